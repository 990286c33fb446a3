// Reports posted to stand-ins of three web bug trackers (stand-ins/tracker_server.py): the
// first report files an entry with the archive, the next raises its counter, a closed entry
// counts as delivered, and failures name their step; no credential reaches a URL or an error.
#include "win/support/MessageWindowCatcher.h"
#include "system/ProcessServices.h"
#include "base/Qzconsts.h"
#include "delivery/Delivery.h"
#include "dialogs/SendDialog.h"
#include "delivery/HttpConnection.h"
#include "delivery/UrlRoutines.h"
#include "delivery/Qzzip.h"
#include "win/support/TestFiles.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <sstream>

using namespace crashreport;

namespace {

const std::string kReport =
    "QuenzelLog 6.0.10\r\n\r\nApplication:\r\n------------\r\n  1.1 Name: Monitor\r\n\r\n";
const std::string kSummary = "[v2.1 - 1]: 1A2B (EAccessViolation)";

struct Site {
    const char* name;
    TWebSendMode mode;
    const char* fileField;
};
void PrintTo(const Site& site, std::ostream* out)
{
    *out << site.name;
}
const Site kSites[] = {
    {"mantis", wsmMantis, "file"}, {"bugzilla", wsmBugZilla, "data"}, {"fogbugz", wsmFogBugz, "File1"}};

class TrackerServer {
public:
    TrackerServer() : state_(EnvironmentValue("SONVELO_TRACKER_SERVER")) {}
    int Port() const
    {
        const std::string text = ReadWholeFile(UnixToWinePath(state_ + "/port"));
        return text.empty() ? 0 : std::stoi(text);
    }
    std::string File(const std::string& relative) const
    {
        return ReadWholeFile(UnixToWinePath(state_ + "/" + relative));
    }
    // "site|number|status|summary|attached file" lines of one site.
    std::vector<std::string> Bugs(const std::string& site) const
    {
        std::vector<std::string> lines;
        std::istringstream text(File("bugs.txt"));
        for (std::string line; std::getline(text, line);)
            if (line.rfind(site + "|", 0) == 0)
                lines.push_back(line.substr(site.size() + 1));
        return lines;
    }
    void Control(const std::string& page) const
    {
        std::string url = "http://127.0.0.1/control/";
        AddAuthenticationToURL(url, "", "", Port());
        THttpConnection connection(url, "");
        connection.SetRequest(page, rmGET);
        THTTPResponse response;
        ASSERT_TRUE(connection.SendRequest(response, false)) << response.ErrorMessage;
        ASSERT_EQ(response.StatusCode, 200);
    }

private:
    std::string state_;
};

class TrackerDelivery : public ::testing::Test {
protected:
    void Prepare(const Site& site)
    {
        site_ = site;
        if (server.Port() == 0)
            GTEST_SKIP() << "tracker server not running (SONVELO_TRACKER_SERVER)";
        server.Control("reset");
        char temp[MAX_PATH + 1] = {};
        GetTempPathA(sizeof temp, temp);
        char name[64];
        std::snprintf(name, sizeof name, "qztracker-%lu-%lu\\", GetCurrentProcessId(), GetTickCount());
        folder = std::string(temp) + name;
        CreateDirectoryA(folder.c_str(), nullptr);

        for (int i = 0; i < kMessageTypeCount; ++i)
            request.texts[i] = QzVals[i];
        request.textToSend = kReport;
        request.reportText = kReport;
        request.files.tempFolder = folder;
        request.files.logFileName = "C:\\somewhere\\Monitor.txt";
        request.files.computerName = "PC1";
        request.files.exceptionTime = 46369.75;
        request.interactive = false;
        auto& o = request.options;
        o.CommonSendOptions = TCommonSendOptions();
        o.WebSendMode = site_.mode;
        o.WebURL = std::string("http://127.0.0.1/") + site_.name + "/";
        o.WebPort = server.Port();
        o.WebUserID = "webuser";
        o.WebPassword = "webpass";
        o.TrakerUserID = "reporter";
        o.TrakerPassword = "secret";
        o.TrakerProject = "Monitor";
        o.TrakerCategory = "Crash";
        request.tracker = {
            "2.1",   "EAccessViolation",  "Access violation at address 00401000.", "1A2B", "Windows 10",
            "19045", "Pressed play twice"};
    }
    void TearDown() override
    {
        RemoveDirectoryA(folder.c_str());
        // No credential in any URL the trackers saw, nor in the last error.
        const std::string log = server.File("requests.log");
        for (const char* secret : {"secret", "webpass", "wrong-password"}) {
            EXPECT_EQ(log.find(secret), std::string::npos) << log;
            EXPECT_EQ(GetLastQuenzelLogErrorMsg().find(secret), std::string::npos)
                << GetLastQuenzelLogErrorMsg();
        }
    }
    std::string Attached(int number) const
    {
        return std::string(site_.name) + "-" + std::to_string(number) + "-" + site_.fileField +
               "=BugReport.zip";
    }

    Site site_{};
    TrackerServer server;
    std::string folder;
    TQzDeliveryRequest request;
    TQzDeliveryEvents events;
};

class Tracker : public TrackerDelivery, public ::testing::WithParamInterface<Site> {
protected:
    void SetUp() override { Prepare(GetParam()); }
};

class MantisTracker : public TrackerDelivery {
protected:
    void SetUp() override { Prepare(kSites[0]); }
};

TEST_P(Tracker, FilesAnEntryThenRaisesItsCounter)
{
    ASSERT_TRUE(DeliverReport(request, events)) << GetLastQuenzelLogErrorMsg();
    ASSERT_EQ(server.Bugs(GetParam().name),
              std::vector<std::string>{"1|open|" + kSummary + "|" + Attached(1)});
    const std::string archive = server.File("uploads/" + Attached(1));
    ASSERT_GE(archive.size(), 4u);
    EXPECT_EQ(archive.substr(0, 4), std::string("PK\x03\x04", 4));

    ASSERT_TRUE(DeliverReport(request, events)) << GetLastQuenzelLogErrorMsg();
    EXPECT_EQ(server.Bugs(GetParam().name),
              std::vector<std::string>{"1|open|[v2.1 - 2]: 1A2B (EAccessViolation)|" + Attached(1)});
}

TEST_P(Tracker, ClosedOrFullEntriesStayAndCountAsDelivered)
{
    ASSERT_TRUE(DeliverReport(request, events)) << GetLastQuenzelLogErrorMsg();
    server.Control(std::string("set?site=") + GetParam().name + "&count=9999");
    ASSERT_TRUE(DeliverReport(request, events)) << GetLastQuenzelLogErrorMsg();
    EXPECT_EQ(server.Bugs(GetParam().name),
              std::vector<std::string>{"1|open|[v2.1 - 9999]: 1A2B (EAccessViolation)|" + Attached(1)});

    server.Control(std::string("set?site=") + GetParam().name + "&count=3&status=closed");
    // With the send window shown, the bug-closed message takes the place of the outcome message.
    request.interactive = true;
    request.sendWindow = &MakeSendDialog;
    request.options.CommonSendOptions.Include(sndShowSendDialog);
    request.options.CommonSendOptions.Include(sndShowSuccessFailureMsg);
    std::vector<std::string> boxes;
    {
        MessageWindowCatcher catcher(L"#32770");
        EXPECT_TRUE(DeliverReport(request, events)) << GetLastQuenzelLogErrorMsg();
        boxes = catcher.Take();
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("These BUG is just closed.", 0), 0u) << boxes[0];
    EXPECT_EQ(server.Bugs(GetParam().name),
              std::vector<std::string>{"1|closed|[v2.1 - 3]: 1A2B (EAccessViolation)|" + Attached(1)});
}

// Beside another program's file of the archive's name (a report without a folder of its own
// works in the temporary folder itself), the entry gets the report's archive under its usual
// name, and the other file stays as it was.
TEST_P(Tracker, TheArchiveMadeBesideAFileOfItsNameGoesUnderItsUsualName)
{
    const std::string other = folder + "BugReport.zip";
    std::ofstream(other, std::ios::binary) << "another program's archive";
    const bool delivered = DeliverReport(request, events);
    const std::string left = FileText(other);
    DeleteFileA(other.c_str());
    ASSERT_TRUE(delivered) << GetLastQuenzelLogErrorMsg();
    EXPECT_EQ(left, "another program's archive");
    EXPECT_EQ(server.Bugs(GetParam().name),
              std::vector<std::string>{"1|open|" + kSummary + "|" + Attached(1)});
    std::vector<TZipEntry> entries;
    ASSERT_TRUE(ReadZipArchive(server.File("uploads/" + Attached(1)), "", entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Name, "Monitor.txt");
}

TEST_P(Tracker, WrongCredentialsEndAtTheLogin)
{
    request.options.TrakerPassword = "wrong-password";
    EXPECT_FALSE(DeliverReport(request, events));
    EXPECT_EQ(GetLastQuenzelLogErrorCode(), TQuenzelLogErrorCode::eeWebTrakerError);
    EXPECT_EQ(GetLastQuenzelLogErrorMsg(),
              "Invalid login request.\r\n\r\nError Code: 0\r\nError Message: \"\"");
    EXPECT_TRUE(server.Bugs(GetParam().name).empty());
}

INSTANTIATE_TEST_SUITE_P(Sites, Tracker, ::testing::ValuesIn(kSites),
                         [](const ::testing::TestParamInfo<Site>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(MantisTracker, UnknownProjectIsAnInvalidSelection)
{
    request.options.TrakerProject = "Dictaphone";
    EXPECT_FALSE(DeliverReport(request, events));
    EXPECT_EQ(
        GetLastQuenzelLogErrorMsg().rfind(std::string(QzVals[mtSend_InvalidSelectionMsg]) + "\r\n\r\n", 0),
        0u)
        << GetLastQuenzelLogErrorMsg();
    EXPECT_TRUE(server.Bugs("mantis").empty());
}

} // namespace
