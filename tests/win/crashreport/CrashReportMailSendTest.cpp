// A report of the control library's test build sent by its own options by mail: to the stand-in
// SMTP sink (stand-ins/mail_server.py) directly, and through the MX record of the stand-in DNS
// responder, with the archive "BugReport.zip" attached; two programs reporting at once, and a log
// kept in the temporary folder itself.
#include "win/crashreport/FaultBuildFixture.h"
#include "win/support/Process.h"
#include "base/Qzbase64.h"
#include "base/Qztypes.h"
#include "delivery/Qzzip.h"
#include "support/WinHandles.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace crashreport;

namespace {

std::string ServerFile(const std::string& relative)
{
    return ReadWholeFile(UnixToWinePath(EnvironmentValue("SONVELO_MAIL_SERVER") + "/" + relative));
}

void RemoveServerFile(const std::string& relative)
{
    DeleteFileW(UnixToWinePath(EnvironmentValue("SONVELO_MAIL_SERVER") + "/" + relative).c_str());
}

// A run of this program as one of several reporting at once (SONVELO_MAIL_CHILD: its number,
// recipient, the sink's port, the names of the meeting's semaphore and event, its profile, each
// followed by "|"): one report mailed to the plain sink after the meeting, then the end.
const bool gMailChild = [] {
    std::istringstream fields(EnvironmentValue("SONVELO_MAIL_CHILD"));
    std::string number, recipient, port, arrived, go, profile;
    for (std::string* field : {&number, &recipient, &port, &arrived, &go, &profile})
        std::getline(fields, *field, '|');
    if (profile.empty())
        return false;
    HMODULE library = LoadLibraryW((ModuleFolder() + L"faults\\SonveloXControl1.dll").c_str());
    auto find = [library](const char* name) {
        return reinterpret_cast<void*>(GetProcAddress(library, name));
    };
    auto windowedHost = reinterpret_cast<void (*)(int)>(find("SonveloTakeAsWindowedHost"));
    auto setProfile = reinterpret_cast<void (*)(const char*)>(find("SonveloSetReportProfile"));
    auto setOptions = reinterpret_cast<void (*)(int, int)>(find("SonveloSetReportOptions"));
    auto setEmail =
        reinterpret_cast<unsigned (*)(int, const char*, const char*, const char*, int, const char*,
                                      const char*, unsigned)>(find("SonveloSetEmailDelivery"));
    auto meet = reinterpret_cast<void (*)(const char*, const char*)>(find("SonveloMeetBeforeSending"));
    auto report = reinterpret_cast<void(WINAPI*)(const wchar_t*, const wchar_t*, const wchar_t*)>(
        find("CallQuenzelLog"));
    if (!windowedHost || !setProfile || !setOptions || !setEmail || !meet || !report)
        ExitProcess(3);
    windowedHost(1);
    setProfile(profile.c_str());
    setOptions(0, 0);
    setEmail(esmSMTPClient, recipient.c_str(), "reporter@monitor.test", "127.0.0.1", std::stoi(port), "", "",
             0);
    meet(arrived.c_str(), go.c_str());
    report(L"EOleSysError", (L"Report of program " + std::wstring(number.begin(), number.end())).c_str(),
           L"Form1.Button1Click\r\n");
    ExitProcess(0);
}();

class ReportMailing : public FaultBuild {
protected:
    using SetEmail = unsigned (*)(int, const char*, const char*, const char*, int, const char*, const char*,
                                  unsigned);
    void SetUp() override
    {
        FaultBuild::SetUp();
        if (ServerFile("dns_port").empty())
            GTEST_SKIP() << "mail servers not running (SONVELO_MAIL_SERVER)";
        setEmail_ = Export<SetEmail>("SonveloSetEmailDelivery");
        setDns_ = Export<void (*)(const char*, int)>("SonveloSetDnsServer");
        ASSERT_TRUE(setEmail_ && setDns_);
        plainPort_ = std::stoi(ServerFile("smtp_plain_port"));
        RemoveServerFile("transcript-smtp_plain.log");
    }
    void TearDown() override
    {
        if (setEmail_)
            setEmail_(esmNoSend, "", "", "", 25, "", "", sendOptions_);
        if (setDns_)
            setDns_(nullptr, 0);
        FaultBuild::TearDown();
    }
    // The archive of the last message the plain sink stored for `recipient`.
    std::string ArchiveSentTo(const std::string& recipient) const
    {
        std::string found;
        for (int n = 1; n < 200; ++n) {
            const std::string message = ServerFile("messages/smtp_plain-" + std::to_string(n) + ".eml");
            if (!message.empty() && message.find("To: <" + recipient + ">") != std::string::npos)
                found = message;
        }
        const std::size_t header = found.find("filename=\"BugReport.zip\"\r\n\r\n");
        if (header == std::string::npos)
            return {};
        const std::size_t start = header + std::string("filename=\"BugReport.zip\"\r\n\r\n").size();
        std::string base64;
        for (std::size_t at = start; at < found.size() && found.compare(at, 2, "--") != 0;) {
            const std::size_t end = found.find("\r\n", at);
            base64 += found.substr(at, end - at);
            at = end + 2;
        }
        return Base64DecodeString(base64);
    }
    void Report(const wchar_t* message)
    {
        auto call = Export<void(WINAPI*)(const wchar_t*, const wchar_t*, const wchar_t*)>("CallQuenzelLog");
        ASSERT_TRUE(call);
        call(L"EOleSysError", message, L"Form1.Button1Click\r\n");
    }

    SetEmail setEmail_ = nullptr;
    void (*setDns_)(const char*, int) = nullptr;
    unsigned sendOptions_ = 0;
    int plainPort_ = 0;
};

TEST_F(ReportMailing, ClientAndServerModesDeliverTheArchive)
{
    const std::string recipient = "ops-" + std::to_string(GetCurrentProcessId()) + "@one.mx.test";
    struct Case {
        TEmailSendMode mode;
        const char* host;
    } cases[] = {
        {esmSMTPClient, "127.0.0.1"},
        {esmSMTPServer, "no-such-host.invalid"}, // the MX record names 127.0.0.1
    };
    setDns_("127.0.0.1", std::stoi(ServerFile("dns_port")));
    for (const auto& c : cases) {
        const std::string to = std::to_string(c.mode) + recipient;
        sendOptions_ = setEmail_(c.mode, to.c_str(), "reporter@monitor.test", c.host, plainPort_, "", "", 0);
        Report(L"Mailed to the sink");
        const std::string archive = ArchiveSentTo(to);
        ASSERT_FALSE(archive.empty())
            << "no message with the archive reached the sink, mode " << static_cast<int>(c.mode)
            << ", the reporter's last error " << Text(Export<TextExport>("SonveloLastError"))
            << ", the sink's transcript:\n"
            << ServerFile("transcript-smtp_plain.log");
        std::vector<TZipEntry> entries;
        ASSERT_TRUE(ReadZipArchive(archive, "", entries));
        ASSERT_FALSE(entries.empty());
        EXPECT_EQ(entries[0].Name, "SonveloXControl1.qzf");
        EXPECT_NE(entries[0].Content.find("Mailed to the sink."), std::string::npos) << entries[0].Content;
    }
}

// A report's files live in a folder of its own, which goes with them: a name taken in the
// temporary folder (here by a folder called "BugReport.zip") stops nothing, and nothing stays.
TEST_F(ReportMailing, TheReportsFilesLiveInAFolderOfItsOwnThatGoesWithThem)
{
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, temp);
    const std::wstring taken = std::wstring(temp) + L"BugReport.zip";
    const bool madeTaken = CreateDirectoryW(taken.c_str(), nullptr) != FALSE;
    const std::string to = "own-" + std::to_string(GetCurrentProcessId()) + "@one.mx.test";
    sendOptions_ =
        setEmail_(esmSMTPClient, to.c_str(), "reporter@monitor.test", "127.0.0.1", plainPort_, "", "", 0);
    Report(L"Mailed from its own folder");
    if (madeTaken)
        RemoveDirectoryW(taken.c_str());
    const std::string archive = ArchiveSentTo(to);
    ASSERT_FALSE(archive.empty()) << "the reporter's last error "
                                  << Text(Export<TextExport>("SonveloLastError"));
    std::vector<TZipEntry> entries;
    ASSERT_TRUE(ReadZipArchive(archive, "", entries));
    ASSERT_FALSE(entries.empty());
    EXPECT_NE(entries[0].Content.find("Mailed from its own folder."), std::string::npos);

    WIN32_FIND_DATAW found{};
    const std::wstring left =
        std::wstring(temp) + L"QuenzelLog-" + std::to_wstring(GetCurrentProcessId()) + L"-*";
    const HANDLE search = FindFirstFileW(left.c_str(), &found);
    EXPECT_EQ(search, INVALID_HANDLE_VALUE) << "a report folder stayed";
    if (search != INVALID_HANDLE_VALUE)
        FindClose(search);
}

// Two programs report at once, each waiting before it sends until both have made their
// archives: each archive arrives whole, with its own report, and no report folder stays.
TEST_F(ReportMailing, TwoProgramsReportingAtOnceSendTheirOwnArchives)
{
    ASSERT_FALSE(gMailChild);
    const std::string tag = std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount());
    const std::string arrivedName = "qzmeet-arrived-" + tag, goName = "qzmeet-go-" + tag;
    const KernelHandle arrived(CreateSemaphoreA(nullptr, 0, 2, arrivedName.c_str()));
    const KernelHandle go(CreateEventA(nullptr, TRUE, FALSE, goName.c_str()));
    ASSERT_TRUE(arrived && go);
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::vector<std::string> recipients;
    std::vector<std::unique_ptr<ChildProcess>> children;
    for (int i = 1; i <= 2; ++i) {
        recipients.push_back("both" + std::to_string(i) + "-" + tag + "@one.mx.test");
        const std::string child = std::to_string(i) + "|" + recipients.back() + "|" +
                                  std::to_string(plainPort_) + "|" + arrivedName + "|" + goName + "|" +
                                  profile_.string() + "\\" + std::to_string(i) + "|";
        std::filesystem::create_directories(profile_ / std::to_string(i));
        SetEnvironmentVariableA("SONVELO_MAIL_CHILD", child.c_str());
        children.push_back(
            std::make_unique<ChildProcess>(L"\"" + std::wstring(self) + L"\" --gtest_list_tests"));
        SetEnvironmentVariableA("SONVELO_MAIL_CHILD", nullptr);
        ASSERT_TRUE(children.back()->Started());
    }
    int met = 0;
    while (met < 2 && WaitForSingleObject(arrived.Get(), kReportBound) == WAIT_OBJECT_0)
        ++met;
    SetEvent(go.Get());
    EXPECT_EQ(met, 2) << "both reports reach their sending";
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, temp);
    for (const auto& child : children) {
        EXPECT_EQ(child->Wait(kReportBound), 0u);
        WIN32_FIND_DATAW found{};
        const std::wstring left = std::wstring(temp) + L"QuenzelLog-" + std::to_wstring(child->Id()) + L"-*";
        const HANDLE search = FindFirstFileW(left.c_str(), &found);
        EXPECT_EQ(search, INVALID_HANDLE_VALUE) << "a report folder stayed";
        if (search != INVALID_HANDLE_VALUE)
            FindClose(search);
    }
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE(i);
        const std::string archive = ArchiveSentTo(recipients[i - 1]);
        std::vector<TZipEntry> entries;
        ASSERT_TRUE(ReadZipArchive(archive, "", entries)) << "archive of " << archive.size() << " bytes";
        ASSERT_FALSE(entries.empty());
        for (const TZipEntry& entry : entries)
            EXPECT_TRUE(entry.Intact) << entry.Name;
        EXPECT_NE(entries[0].Content.find("Report of program " + std::to_string(i) + "."), std::string::npos)
            << entries[0].Content;
        EXPECT_EQ(entries[0].Content.find("Report of program " + std::to_string(3 - i) + "."),
                  std::string::npos)
            << entries[0].Content;
    }
}

// A log kept in the temporary folder itself stays after its report was sent, and holds the
// report: the report's copies live in the report's own folder.
TEST_F(ReportMailing, ALogInTheTemporaryFolderOutlivesItsDelivery)
{
    auto setOutputPath = Export<void (*)(const char*)>("SonveloSetOutputPath");
    ASSERT_TRUE(setOutputPath);
    char temp[MAX_PATH + 1] = {};
    GetTempPathA(MAX_PATH + 1, temp);
    const std::string log = std::string(temp) + "SonveloXControl1.qzf";
    DeleteFileA(log.c_str());
    const std::string to = "kept-" + std::to_string(GetCurrentProcessId()) + "@one.mx.test";
    sendOptions_ =
        setEmail_(esmSMTPClient, to.c_str(), "reporter@monitor.test", "127.0.0.1", plainPort_, "", "", 0);
    setOutputPath(temp);
    Report(L"Kept in the temporary folder");
    setOutputPath(nullptr);
    EXPECT_FALSE(ArchiveSentTo(to).empty())
        << "the reporter's last error " << Text(Export<TextExport>("SonveloLastError"));
    const std::string kept = ReadWholeFile(std::wstring(log.begin(), log.end()));
    EXPECT_NE(kept.find("Kept in the temporary folder."), std::string::npos) << kept;
    DeleteFileA(log.c_str());
}

} // namespace
