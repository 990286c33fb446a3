// A report of the control library's test build sent by its own options: uploaded over HTTP to the
// stand-in server (stand-ins/report_server.py) as the archive of the log copy and the XML copy,
// with no temporary file left behind; a report that could not make a folder of its own, in the
// temporary folder itself among other programs' files.
#include "win/crashreport/FaultBuildFixture.h"
#include "base/Qztypes.h"
#include "base/ReporterApiEvents.h"
#include "delivery/Qzzip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace crashreport;

namespace {

std::string ServerFile(const std::string& relative)
{
    const std::string state = EnvironmentValue("SONVELO_REPORT_SERVER");
    return ReadWholeFile(UnixToWinePath(state + "/" + relative));
}

class ReportSending : public FaultBuild {
protected:
    void SetUp() override
    {
        FaultBuild::SetUp();
        const std::string port = ServerFile("http_port");
        if (port.empty())
            GTEST_SKIP() << "report server not running (SONVELO_REPORT_SERVER)";
        setWebDelivery_ = Export<unsigned (*)(const char*, int, int, unsigned)>("SonveloSetWebDelivery");
        ASSERT_TRUE(setWebDelivery_);
        port_ = std::stoi(port);
        uploaded_ = UnixToWinePath(EnvironmentValue("SONVELO_REPORT_SERVER") +
                                   "/uploads/qzl_upload_file_0=BugReport.zip");
        DeleteFileW(uploaded_.c_str());
    }
    void TearDown() override
    {
        if (setWebDelivery_)
            setWebDelivery_("", 0, wsmNoSend, sendOptions_);
        FaultBuild::TearDown();
    }
    static bool InTemp(const std::string& name)
    {
        char temp[MAX_PATH + 1] = {};
        GetTempPathA(sizeof temp, temp);
        return GetFileAttributesA((std::string(temp) + name).c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    unsigned (*setWebDelivery_)(const char* url, int port, int mode, unsigned sendOptions) = nullptr;
    unsigned sendOptions_ = 0;
    int port_ = 0;
    std::wstring uploaded_;
};

TEST_F(ReportSending, AReportIsUploadedAsTheArchiveOfItsLogAndXmlCopies)
{
    TCommonSendOptions options;
    options.Include(sndSendXMLLogCopy);
    sendOptions_ =
        setWebDelivery_("http://127.0.0.1/upload", port_, wsmHTTP, static_cast<unsigned>(options.bits));
    auto call = Export<void(WINAPI*)(const wchar_t*, const wchar_t*, const wchar_t*)>("CallQuenzelLog");
    ASSERT_TRUE(call);
    call(L"EOleSysError", L"Sent to the server", L"Form1.Button1Click\r\n");

    const std::string archive = ReadWholeFile(uploaded_);
    ASSERT_FALSE(archive.empty()) << "no upload reached the server";
    std::vector<TZipEntry> entries;
    ASSERT_TRUE(ReadZipArchive(archive, "", entries));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].Name, "SonveloXControl1.qzf");
    EXPECT_NE(entries[0].Content.find("Sent to the server."), std::string::npos) << entries[0].Content;
    EXPECT_EQ(entries[1].Name, "SonveloXControl1.xml");
    const std::string& xml = entries[1].Content;
    EXPECT_EQ(xml.rfind("<Doc>\r\n  <Log ", 0), 0u) << xml;
    EXPECT_NE(xml.find("Sent to the server."), std::string::npos) << xml;
    for (const auto& entry : entries)
        EXPECT_TRUE(entry.Intact) << entry.Name;
    for (const char* name : {"BugReport.zip", "SonveloXControl1.qzf", "SonveloXControl1.xml"})
        EXPECT_FALSE(InTemp(name)) << name;
}

// The variables that name the temporary folder, put back as they were when it ends.
class TemporaryFolderVariables {
public:
    TemporaryFolderVariables() : tmp_(Read("TMP")), temp_(Read("TEMP")) {}
    ~TemporaryFolderVariables()
    {
        SetEnvironmentVariableA("TMP", tmp_ ? tmp_->c_str() : nullptr);
        SetEnvironmentVariableA("TEMP", temp_ ? temp_->c_str() : nullptr);
    }
    TemporaryFolderVariables(const TemporaryFolderVariables&) = delete;
    TemporaryFolderVariables& operator=(const TemporaryFolderVariables&) = delete;

    // Names `folder` the temporary folder; answers it as the system gives it (ending with a
    // backslash).
    static std::string Set(const std::string& folder)
    {
        SetEnvironmentVariableA("TMP", folder.c_str());
        SetEnvironmentVariableA("TEMP", folder.c_str());
        char path[MAX_PATH + 1] = {};
        const DWORD length = GetTempPathA(sizeof path, path);
        return std::string(path, length < sizeof path ? length : 0);
    }

private:
    static std::optional<std::string> Read(const char* name)
    {
        char value[MAX_PATH + 1] = {};
        const DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
        if (length == 0 || length >= sizeof value)
            return std::nullopt;
        return std::string(value, length);
    }

    std::optional<std::string> tmp_, temp_;
};

// The folder of the log copy a report offered to its attached-files request; with a folder in
// `moveTemporaryFolder`, the request then names that one the temporary folder.
struct AttachedFilesProbe {
    std::string logCopyFolder;
    std::string moveTemporaryFolder;
};

void NoteLogCopyFolder(void* context, const QuenzelLogEventRecord*, const QuenzelLogLines* lines)
{
    auto* probe = static_cast<AttachedFilesProbe*>(context);
    probe->logCopyFolder.clear();
    for (int i = 0; i < lines->Count(lines->List); ++i) {
        char line[1024] = {};
        lines->Get(lines->List, i, line, sizeof line);
        const std::string file = line;
        const std::size_t name = file.find_last_of('\\') + 1;
        // The log's name, or a name of the copy's own beside a file of that name.
        if (file.compare(name, 16, "SonveloXControl1") == 0 && file.size() > 4 &&
            file.compare(file.size() - 4, 4, ".qzf") == 0)
            probe->logCopyFolder = file.substr(0, name);
    }
    if (!probe->moveTemporaryFolder.empty())
        TemporaryFolderVariables::Set(probe->moveTemporaryFolder);
}

// A report that cannot make a folder of its own (every name it tries is taken) works in the
// temporary folder itself: beside other programs' files of its files' usual names, beside the log
// itself, with that folder named in its short (8.3) form, it writes only files it made new, sends
// them under their usual names (the log copy holds this report, not the log as it is) and removes
// them and nothing else, even when the host names another temporary folder while the report runs.
TEST_F(ReportSending, AReportWithoutAFolderOfItsOwnRemovesNoOtherFileOfTheTemporaryFolder)
{
    auto createHandlers = Export<QuenzelLogCreateHandlersProc>("QuenzelLog_CreateHandlers");
    auto freeHandlers = Export<QuenzelLogFreeHandlersProc>("QuenzelLog_FreeHandlers");
    auto report = Export<void(WINAPI*)(const wchar_t*, const wchar_t*, const wchar_t*)>("CallQuenzelLog");
    auto setOutputPath = Export<void (*)(const char*)>("SonveloSetOutputPath");
    ASSERT_TRUE(createHandlers && freeHandlers && report && setOutputPath);
    AttachedFilesProbe probe;
    QuenzelLogHandlerTable table{};
    table.Context = &probe;
    table.AttachedFilesRequest = &NoteLogCopyFolder;
    const std::unique_ptr<void, QuenzelLogFreeHandlersProc> handlers(createHandlers(&table), freeHandlers);
    ASSERT_TRUE(handlers);
    TCommonSendOptions options;
    options.Include(sndSendXMLLogCopy);
    options.Include(sndSendScreenshot);
    sendOptions_ =
        setWebDelivery_("http://127.0.0.1/upload", port_, wsmHTTP, static_cast<unsigned>(options.bits));
    const TemporaryFolderVariables restore;
    const struct {
        const char* folder;
        bool logInTemp;
        bool shortName; // the temporary folder named in its short form, the log by its long one
    } cases[] = {{"temp-log-elsewhere", false, false},
                 {"temp-with-the-log", true, false},
                 {"temp-short-with-the-log", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        std::filesystem::create_directories(profile_ / c.folder / "first");
        std::filesystem::create_directories(profile_ / c.folder / "second");
        probe.moveTemporaryFolder.clear();

        // A first report learns the name of the folders the reports make.
        const std::string longFirst = TemporaryFolderVariables::Set((profile_ / c.folder / "first").string());
        const std::string first =
            c.shortName ? TemporaryFolderVariables::Set(ShortPath(longFirst)) : longFirst;
        ASSERT_TRUE(!c.shortName || (!first.empty() && first != longFirst)) << first;
        setOutputPath(c.logInTemp ? longFirst.c_str() : nullptr);
        report(L"EOleSysError", L"In a folder of its own", L"Form1.Button1Click\r\n");
        const std::string prefix = "QuenzelLog-" + std::to_string(GetCurrentProcessId()) + "-";
        ASSERT_EQ(probe.logCopyFolder.rfind(first + prefix, 0), 0u) << probe.logCopyFolder;
        const unsigned next = std::stoul(probe.logCopyFolder.substr(first.size() + prefix.size())) + 1;
        for (unsigned n = next; n < next + 1000; ++n)
            std::ofstream(first + prefix + std::to_string(n)).put('x');
        // Other programs' files under the usual names of the report's files.
        std::vector<std::string> others = {"BugReport.zip", "Screenshot.png", "SonveloXControl1.xml"};
        if (!c.logInTemp)
            others.push_back("SonveloXControl1.qzf");
        for (const std::string& name : others)
            std::ofstream(first + name, std::ios::binary) << "another program's " << name;
        std::ofstream(first + "kept.txt") << "another program's file";

        probe.moveTemporaryFolder = (profile_ / c.folder / "second").string();
        DeleteFileW(uploaded_.c_str());
        report(L"EOleSysError", L"In the temporary folder", L"Form1.Button1Click\r\n");
        setOutputPath(nullptr);
        EXPECT_EQ(probe.logCopyFolder, first) << "the report worked in the temporary folder";
        std::vector<TZipEntry> entries;
        ASSERT_TRUE(ReadZipArchive(ReadWholeFile(uploaded_), "", entries)) << "the report was sent";
        std::vector<std::string> names;
        for (const TZipEntry& entry : entries)
            names.push_back(entry.Name);
        EXPECT_EQ(names, (std::vector<std::string>{"SonveloXControl1.qzf", "Screenshot.png",
                                                   "SonveloXControl1.xml"}));
        if (!entries.empty()) {
            EXPECT_NE(entries[0].Content.find("In the temporary folder."), std::string::npos);
            EXPECT_EQ(entries[0].Content.find("In a folder of its own."), std::string::npos)
                << "this report alone, not the log";
        }

        std::vector<std::string> left = others;
        left.push_back("kept.txt");
        if (c.logInTemp)
            left.push_back("SonveloXControl1.qzf");
        std::sort(left.begin(), left.end());
        std::vector<std::string> files = FilesIn(first);
        std::erase_if(files, [&prefix](const std::string& name) { return name.rfind(prefix, 0) == 0; });
        EXPECT_EQ(files, left) << "the report's own files are gone, no other";
        for (const std::string& name : others)
            EXPECT_EQ(FileText(first + name), "another program's " + name);
        if (c.logInTemp) {
            const std::string log = FileText(longFirst + "SonveloXControl1.qzf");
            EXPECT_NE(log.find("In a folder of its own."), std::string::npos) << "the log lost its reports";
            EXPECT_NE(log.find("In the temporary folder."), std::string::npos);
        }
    }
}

} // namespace
