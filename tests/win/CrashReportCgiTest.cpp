// The error page of a CGI program that links the reporter (stand-ins/CgiErrorPage.cpp), run with
// and without REQUEST_METHOD: the header lines, the page with its marker and one Ok button; and
// the kinds of web program this test program is not. A console host of the control's test build
// (stand-ins/ConsoleReportHost.cpp) gets its report on its standard output, or as the error page
// of a CGI request, and its main thread ends with exit code 1 after the report.
#include "QzprocessServices.h"
#include "QzwebApplication.h"
#include "QzwebPage.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <regex>
#include <string>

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
