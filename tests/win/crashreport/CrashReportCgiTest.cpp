// The error page of a CGI program that links the reporter (stand-ins/CgiErrorPage.cpp), run with
// and without REQUEST_METHOD: the header lines, the page with its marker and one Ok button; and
// the kinds of web program this test program is not. A console host of the control's test build
// (stand-ins/ConsoleReportHost.cpp) gets its report on its standard output, or as the error page
// of a CGI request, and its main thread ends with exit code 1 after the report; as a CGI program
// that wrote a page of its own first, it mails that page's last block with the report. An ISAPI
// extension that links the reporter (stand-ins/IsapiExtension.cpp) has its client writes kept as
// the last page and its error page sent through the request.
#include "base/Qzbase64.h"
#include "system/ProcessServices.h"
#include "base/Qztypes.h"
#include "delivery/WebApplication.h"
#include "delivery/WebErrorPage.h"
#include "delivery/Qzzip.h"
#include "win/support/TestFiles.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <httpext.h>

#include <cstring>
#include <memory>
#include <regex>
#include <string>
#include <vector>

using namespace crashreport;

namespace {

struct RunResult {
    DWORD exitCode = STILL_ACTIVE;
    std::string output;
};

// Runs a program of the tests' folder with the request method set (or not) and reads its
// standard output.
RunResult RunProgram(const char* program, const char* requestMethod, const std::string& argument)
{
    RunResult result;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0))
        return result;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    SetEnvironmentVariableA("REQUEST_METHOD", requestMethod);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    const std::wstring folder = ModuleFolder();
    std::string commandLine = "\"" + std::string(folder.begin(), folder.end()) + program + "\"";
    if (!argument.empty())
        commandLine += " " + argument;
    PROCESS_INFORMATION process{};
    const bool started = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        nullptr, &startup, &process);
    SetEnvironmentVariableA("REQUEST_METHOD", nullptr);
    CloseHandle(writeEnd);
    if (started) {
        char block[4096];
        DWORD read = 0;
        while (ReadFile(readEnd, block, sizeof block, &read, nullptr) && read != 0)
            result.output.append(block, read);
        WaitForSingleObject(process.hProcess, 60000);
        GetExitCodeProcess(process.hProcess, &result.exitCode);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(readEnd);
    return result;
}

RunResult RunCgi(const char* requestMethod, const std::string& argument = std::string())
{
    return RunProgram("CgiErrorPage.exe", requestMethod, argument);
}

std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

} // namespace

TEST(CgiErrorPage, AnswersWithHeaderAndPage)
{
    const RunResult run = RunCgi("GET");
    ASSERT_EQ(run.exitCode, 0u) << run.output;
    std::smatch header;
    const std::regex headerForm(
        "^Status: 200 Error\r\nContent-Type: text/html\r\nContent-Length: (\\d+)\r\nContent:\r\n\r\n");
    ASSERT_TRUE(std::regex_search(run.output, header, headerForm)) << run.output.substr(0, 200);
    const std::string page = run.output.substr(header.length(0));
    EXPECT_EQ(std::to_string(page.size()), header[1].str());
    EXPECT_EQ(Count(page, crashreport::kOkButtonMarkup), 1u);
    EXPECT_NE(page.find("Access violation at address 00401000.<br>\r\nRead of address 00000000."),
              std::string::npos);
    EXPECT_TRUE(std::regex_search(page, std::regex("<!-- QuenzelLog ID: [0-9A-F]{8} -->$"))) << page;

    // Each page carries a marker of its own; the text is escaped.
    const RunResult second = RunCgi("POST", "\"<b>&\"");
    ASSERT_EQ(second.exitCode, 0u);
    EXPECT_NE(second.output.find("&lt;b&gt;&amp;"), std::string::npos);
    EXPECT_NE(second.output.substr(second.output.size() - 32), run.output.substr(run.output.size() - 32));
}

TEST(CgiErrorPage, WithoutRequestMethodNothingIsWritten)
{
    const RunResult run = RunCgi(nullptr);
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_EQ(run.output, "");
}

TEST(CgiErrorPage, StackTextAsksForTheReporter)
{
    const RunResult run = RunCgi(nullptr, "stack");
    ASSERT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.output, "\r\nYou must activate QuenzelLog in the \"CgiErrorPage.exe\" module.");
}

TEST(WebPrograms, ThisTestProgramIsNoWebProgram)
{
    SetEnvironmentVariableA("REQUEST_METHOD", nullptr);
    const HMODULE self = GetModuleHandleW(nullptr);
    EXPECT_TRUE(crashreport::IsConsoleProgram());
    EXPECT_FALSE(crashreport::IsCGI());
    EXPECT_FALSE(crashreport::IsISAPI(self));
    EXPECT_FALSE(crashreport::IsWebApplication(self));
    EXPECT_FALSE(crashreport::CanShowWindows(self)); // a console program

    // Nothing is written for a program of no web kind, and the flag keeps its value.
    bool execute = false;
    crashreport::TQzTexts texts;
    crashreport::DeliverErrorPage(self, "text", std::string(), texts, execute);
    EXPECT_FALSE(execute);
    EXPECT_TRUE(crashreport::SendWebErrorPage(self, "<html></html>"));

    EXPECT_FALSE(crashreport::ShowIntraWebErrorPage());
    EXPECT_EQ(GetLastQuenzelLogErrorCode(), TQuenzelLogErrorCode::eeShowError);
    EXPECT_EQ(GetLastQuenzelLogErrorMsg(),
              "IntraWeb: IntraWebApplication e/o IntraWebServerController are set to nil.");
}

TEST(StackText, ControlWritesTheLinesOfReturnAddresses)
{
    HMODULE control = LoadLibraryW((ModuleFolder() + L"SonveloXControl1.dll").c_str());
    ASSERT_NE(control, nullptr);
    using TLogStackTrace = char* (*)(const std::uintptr_t*, std::uint32_t, char*, bool, bool, bool);
    const auto logStackTrace = reinterpret_cast<TLogStackTrace>(
        reinterpret_cast<void*>(GetProcAddress(control, "FastMM_LogStackTrace")));
    ASSERT_NE(logStackTrace, nullptr);
    // A source line of the control, then a procedure known by its export only, then the end.
    const std::uintptr_t addresses[] = {
        reinterpret_cast<std::uintptr_t>(GetProcAddress(control, "DllGetClassObject")) + 1,
        reinterpret_cast<std::uintptr_t>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "CreateFileW")) +
            1,
        0};
    char buffer[3 * 257 + 1];
    std::memset(buffer, '#', sizeof buffer);
    const char* end = logStackTrace(addresses, 3, buffer, false, false, false);
    ASSERT_GE(end, buffer);
    EXPECT_EQ(*end, '\0');
    const std::string text(static_cast<const char*>(buffer), end);
    EXPECT_TRUE(std::regex_match(
        text, std::regex("\r\n [0-9A-F]{8,16} \\[SonveloXControl1\\.dll\\] [^\r]*\\(Line: \\d+\\)"
                         "\r\n [0-9A-F]{8,16} \\[kernel32\\.dll\\] - CreateFileW ")))
        << text;
    FreeLibrary(control);
}

namespace {

// A profile folder for the host's log, removed afterwards.
struct HostProfile {
    HostProfile()
    {
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        folder = std::string(temp) + "console-host-" + std::to_string(GetCurrentProcessId()) + "-" +
                 std::to_string(GetTickCount());
        CreateDirectoryA(folder.c_str(), nullptr);
        CreateDirectoryA((folder + "\\QuenzelLog").c_str(), nullptr);
    }
    ~HostProfile()
    {
        DeleteFileA(Log().c_str());
        RemoveDirectoryA((folder + "\\QuenzelLog").c_str());
        RemoveDirectoryA(folder.c_str());
    }
    std::string Log() const { return folder + "\\QuenzelLog\\SonveloXControl1.qzf"; }
    bool Logged() const { return GetFileAttributesA(Log().c_str()) != INVALID_FILE_ATTRIBUTES; }
    std::string folder;
};

} // namespace

// The console form: the caption, a blank line and the report on the standard output, logged as
// well; the program ends with exit code 1 after the report of its main thread. Without a dialog
// nothing is written, and the end is the same.
TEST(ConsoleHost, TheReportGoesToTheStandardOutputAndTheMainThreadEndsWithCodeOne)
{
    struct Case {
        const char* dialogType;
        bool written;
    } cases[] = {{"2", true}, {"1", true}, {"0", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialogType);
        HostProfile profile;
        const RunResult run =
            RunProgram("ConsoleReportHost.exe", nullptr, "\"" + profile.folder + "\" " + c.dialogType);
        EXPECT_EQ(run.exitCode, 1u) << run.output;
        EXPECT_EQ(run.output.find("carried on"), std::string::npos) << "ended after the report";
        EXPECT_TRUE(profile.Logged());
        if (!c.written) {
            EXPECT_EQ(run.output, "");
            continue;
        }
        const std::string head =
            "An error has occurred during program execution.\r\nPlease read the following "
            "information for further details.\r\n\r\nQuenzelLog 6.0.10\r\n";
        EXPECT_EQ(run.output.substr(0, head.size()), head) << run.output;
        EXPECT_NE(run.output.find("Console host <failure> & more."), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("Call Stack Information:"), std::string::npos);
        EXPECT_EQ(run.output.substr(run.output.size() - 2), "\r\n");
    }
}

// The web form: with a request method the same host answers with the error page of the report
// (the report's text in the page, escaped) instead of writing it plainly.
TEST(ConsoleHost, ACgiRequestGetsTheErrorPageOfTheReport)
{
    HostProfile profile;
    const RunResult run = RunProgram("ConsoleReportHost.exe", "GET", "\"" + profile.folder + "\" 2");
    EXPECT_EQ(run.exitCode, 1u) << run.output;
    EXPECT_EQ(run.output.rfind("Status: 200 Error\r\nContent-Type: text/html\r\n", 0), 0u)
        << run.output.substr(0, 200);
    EXPECT_NE(run.output.find("Console host &lt;failure&gt; &amp; more."), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Console host <failure>"), std::string::npos) << "only escaped";
    EXPECT_NE(run.output.find("QuenzelLog 6.0.10"), std::string::npos);
    EXPECT_EQ(Count(run.output, "</html>"), 1u);
    EXPECT_TRUE(profile.Logged());
}

namespace {

// A file of the SMTP sink's state (stand-ins/mail_server.py); empty when it is not running.
std::string MailServerFile(const std::string& relative)
{
    const std::string state = EnvironmentValue("SONVELO_MAIL_SERVER");
    return state.empty() ? std::string() : ReadWholeFile(UnixToWinePath(state + "/" + relative));
}

// The entries of "BugReport.zip" in the last message the plain sink stored for `recipient`.
std::vector<TZipEntry> ArchiveSentTo(const std::string& recipient)
{
    std::string found;
    for (int n = 1; n < 200; ++n) {
        const std::string message = MailServerFile("messages/smtp_plain-" + std::to_string(n) + ".eml");
        if (message.find("To: <" + recipient + ">") != std::string::npos)
            found = message;
    }
    const std::string header = "filename=\"BugReport.zip\"\r\n\r\n";
    const std::size_t start = found.find(header);
    std::vector<TZipEntry> entries;
    if (start == std::string::npos)
        return entries;
    std::string base64;
    for (std::size_t at = start + header.size(); at < found.size() && found.compare(at, 2, "--") != 0;) {
        const std::size_t end = found.find("\r\n", at);
        if (end == std::string::npos)
            break;
        base64 += found.substr(at, end - at);
        at = end + 2;
    }
    ReadZipArchive(Base64DecodeString(base64), "", entries);
    return entries;
}

const TZipEntry* EntryNamed(const std::vector<TZipEntry>& entries, const std::string& name)
{
    for (const TZipEntry& entry : entries)
        if (entry.Name == name)
            return &entry;
    return nullptr;
}

} // namespace

// The host writes a page of its own in two blocks (stand-ins/ConsoleReportHost.cpp), then
// reports; the report goes to the SMTP sink. With sndSendLastHTMLPage the archive carries the
// second block alone as "LastHTMLPage.html", and the temporary folder's last-page file holds it
// too: the reporter's error page that follows it is no page of the program's. Without the
// option neither is made.
TEST(ConsoleHost, ACgiProgramsLastPageGoesWithItsReport)
{
    const std::string port = MailServerFile("smtp_plain_port");
    if (port.empty())
        GTEST_SKIP() << "mail servers not running (SONVELO_MAIL_SERVER)";
    const std::string page = "Content-Type: text/html\r\n\r\n<html><body>\r\n<p>First block</p>\r\n"
                             "<p>Second block</p>\r\n</body></html>\r\n";
    const std::string secondBlock = page.substr(page.find("<p>Second"));
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, temp);
    const std::wstring lastPageFile = std::wstring(temp) + L"LastHTMLPage.html";
    struct Case {
        unsigned sendOptions;
        bool lastPage;
    } cases[] = {{1u << sndSendLastHTMLPage, true}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sendOptions);
        DeleteFileW(lastPageFile.c_str());
        HostProfile profile;
        const std::string to = "cgi-" + std::to_string(c.sendOptions) + "-" +
                               std::to_string(GetCurrentProcessId()) + "@one.mx.test";
        const RunResult run = RunProgram("ConsoleReportHost.exe", "GET",
                                         "\"" + profile.folder + "\" 2 " + to + " " + port + " " +
                                             std::to_string(c.sendOptions));
        EXPECT_EQ(run.exitCode, 1u) << run.output;
        EXPECT_EQ(run.output.rfind(page + "Status: 200 Error\r\n", 0), 0u) << run.output.substr(0, 300);

        const std::vector<TZipEntry> entries = ArchiveSentTo(to);
        ASSERT_NE(EntryNamed(entries, "SonveloXControl1.qzf"), nullptr)
            << "no report reached the sink; its transcript:\n"
            << MailServerFile("transcript-smtp_plain.log");
        const TZipEntry* attached = EntryNamed(entries, "LastHTMLPage.html");
        const bool saved = GetFileAttributesW(lastPageFile.c_str()) != INVALID_FILE_ATTRIBUTES;
        ASSERT_EQ(attached != nullptr, c.lastPage);
        ASSERT_EQ(saved, c.lastPage);
        if (c.lastPage) {
            EXPECT_EQ(attached->Content, secondBlock);
            EXPECT_EQ(ReadWholeFile(lastPageFile), secondBlock);
        }
    }
    DeleteFileW(lastPageFile.c_str());
}

namespace {

// The server's side of the requests: what the extension wrote to its client, and the status and
// header it sent.
struct ServerSide {
    std::vector<std::string> written;
    std::string status;
    std::string header;
};
ServerSide* gServer = nullptr;

BOOL WINAPI ServerWriteClient(HCONN, LPVOID buffer, LPDWORD bytes, DWORD)
{
    gServer->written.emplace_back(static_cast<const char*>(buffer), *bytes);
    return TRUE;
}

BOOL WINAPI ServerSupport(HCONN, DWORD request, LPVOID buffer, LPDWORD, LPDWORD dataType)
{
    if (request != HSE_REQ_SEND_RESPONSE_HEADER)
        return FALSE;
    gServer->status = static_cast<const char*>(buffer);
    gServer->header = reinterpret_cast<const char*>(dataType);
    return TRUE;
}

} // namespace

// Each block the extension writes reaches the server and the last one is its last page, kept in
// memory alone: though its options keep sndSendLastHTMLPage of the defaults, no last-page file is
// written (that file is a CGI program's). The reporter's error page goes out through the request
// it is sent in (status "200 Error", then the page the header announces) and is no page of the
// extension's. Outside a request (before the first, after the last) there is no block to answer
// through.
TEST(IsapiExtension, ItsClientWritesAreItsLastPageAndTheErrorPageGoesThroughItsRequest)
{
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, temp);
    const std::wstring lastPageFile = std::wstring(temp) + L"LastHTMLPage.html";
    DeleteFileW(lastPageFile.c_str());
    const std::unique_ptr<std::remove_pointer_t<HMODULE>, decltype(&FreeLibrary)> extension(
        LoadLibraryW((ModuleFolder() + L"IsapiExtension.dll").c_str()), &FreeLibrary);
    ASSERT_TRUE(extension);
    auto find = [&](const char* name) {
        return reinterpret_cast<void*>(GetProcAddress(extension.get(), name));
    };
    auto proc = reinterpret_cast<PFN_HTTPEXTENSIONPROC>(find("HttpExtensionProc"));
    auto lastPage = reinterpret_cast<int (*)(char*, int)>(find("IsapiLastPage"));
    auto sendErrorPage = reinterpret_cast<int (*)(char*, int)>(find("IsapiSendErrorPage"));
    auto requestErrorPage = reinterpret_cast<int (*)(char*, int)>(find("IsapiRequestErrorPage"));
    ASSERT_TRUE(proc && lastPage && sendErrorPage && requestErrorPage);
    auto lastPageText = [&] {
        const int size = lastPage(nullptr, 0);
        if (size < 0)
            return std::string("(none)");
        std::string text(static_cast<std::size_t>(size) + 1, '\0');
        lastPage(text.data(), size + 1);
        text.resize(static_cast<std::size_t>(size));
        return text;
    };
    char error[256] = {};
    EXPECT_EQ(sendErrorPage(error, sizeof error), 0);
    EXPECT_STREQ(error, "ISAPI: ServerECB = nil");

    ServerSide server;
    gServer = &server;
    auto request = [&](const char* query) {
        auto block = std::make_unique<EXTENSION_CONTROL_BLOCK>();
        block->cbSize = sizeof *block;
        block->ConnID = reinterpret_cast<HCONN>(1);
        block->lpszQueryString = const_cast<char*>(query);
        block->WriteClient = &ServerWriteClient;
        block->ServerSupportFunction = &ServerSupport;
        EXPECT_EQ(proc(block.get()), static_cast<DWORD>(HSE_STATUS_SUCCESS));
        return block;
    };
    request("");
    EXPECT_EQ(server.written,
              (std::vector<std::string>{"<p>First block</p>\r\n", "<p>Second block</p>\r\n"}));
    EXPECT_EQ(lastPageText(), "<p>Second block</p>\r\n");
    EXPECT_EQ(GetFileAttributesW(lastPageFile.c_str()), INVALID_FILE_ATTRIBUTES) << "no last-page file";
    EXPECT_EQ(sendErrorPage(error, sizeof error), 0);
    EXPECT_STREQ(error, "ISAPI: ServerECB = nil");

    const auto block = request("error");
    EXPECT_EQ(requestErrorPage(error, sizeof error), 1) << error;
    EXPECT_EQ(block->dwHttpStatusCode, 200u);
    EXPECT_EQ(server.status, "200 Error");
    ASSERT_EQ(server.written.size(), 3u);
    const std::string& page = server.written[2];
    EXPECT_NE(page.find("Access violation at address 00401000."), std::string::npos) << page;
    EXPECT_EQ(server.header, "Content-Type: text/html\r\nContent-Length: " + std::to_string(page.size()) +
                                 "\r\nContent:\r\n\r\n");
    EXPECT_EQ(lastPageText(), "<p>Second block</p>\r\n");
    EXPECT_EQ(GetFileAttributesW(lastPageFile.c_str()), INVALID_FILE_ATTRIBUTES) << "no last-page file";
    gServer = nullptr;
    DeleteFileW(lastPageFile.c_str());
}
