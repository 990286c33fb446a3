// The crash reporter's whole report in the control library's test build: each exception appends
// one report to "SonveloXControl1.qzf" in the profile's "QuenzelLog" folder, with the call
// stacks of the exception thread and the others; a report cut at a checkpoint leaves no thread
// paused, and its internal error names the exception it took up (the internal error handler names
// the reporter's own units while it runs); the host carries on. A module the stack walk meets first
// is asked for its password with the report running.
#include "win/crashreport/FaultBuildFixture.h"
#include "win/crashreport/LockedModule.h"
#include "win/support/Process.h"
#include "win/support/SwallowPaint.h"
#include "report/FieldValues.h"
#include "report/Qzlogfile.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <winternl.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

using namespace crashreport;

namespace {

constexpr QzArch kArch = sizeof(void*) == 8 ? QzArch::x86_64 : QzArch::i686;

class ReportPipeline : public FaultBuild {
protected:
    std::string UserFolder() const { return profile_.string() + "\\QuenzelLog"; }
    // Where a fresh profile's first report lands: the folder named after the program.
    std::string ProgramFolder() const
    {
        char path[MAX_PATH] = {};
        GetModuleFileNameA(nullptr, path, MAX_PATH);
        std::string name = std::filesystem::path(path).stem().string();
        return UserFolder() + "\\" + name;
    }
    static TLogFile ReadLog(const std::string& folder)
    {
        TLogFile log;
        std::ifstream file(folder + "\\SonveloXControl1.qzf", std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        log.LoadFromStream(bytes.str());
        return log;
    }
    void CallQuenzelLog(const wchar_t* type, const wchar_t* message)
    {
        auto call = Export<void(WINAPI*)(const wchar_t*, const wchar_t*, const wchar_t*)>("CallQuenzelLog");
        ASSERT_TRUE(call);
        call(type, message, L"Form1.Button1Click\r\nForm1.Init\r\n");
    }
    static int SourceLineOf(const char* file, const std::string& text)
    {
        std::ifstream source(file);
        int number = 0;
        for (std::string line; std::getline(source, line);) {
            ++number;
            if (line.find(text) != std::string::npos)
                return number;
        }
        return 0;
    }
};

TEST_F(ReportPipeline, TheWaveOutputFaultIsLoggedWithItsStackThenAForeignExceptionInTheUserFolder)
{
    const int faultLine = SourceLineOf(SONVELO_WAVE_THREAD_SOURCE, "\"WaveThreadNullRead\"");
    ASSERT_GT(faultLine, 0);
    CreateControl();
    arm_("WaveThreadNullRead");
    OpenOwnFormat();
    // A fresh profile: the first report goes to the program's folder.
    ASSERT_TRUE(PumpMessagesUntil([&] { return ReadLog(ProgramFolder()).GetCount() > 0; }, kReportBound));
    const TDispatchLine fault = Dispatches()[0];
    TLogFile first = ReadLog(ProgramFolder());
    ASSERT_EQ(first.GetCount(), 1u);
    EXPECT_EQ(first.GetItemValue("2.2", 0), AddressText(fault.address, kArch));
    EXPECT_EQ(first.GetItemValue("2.3", 0).rfind("SonveloXControl1.dll", 0), 0u)
        << first.GetItemValue("2.3", 0);
    EXPECT_EQ(first.GetItemValue("2.5", 0), "EAccessViolation");
    EXPECT_EQ(first.GetItemValue("2.6", 0),
              "Access violation at address " + AddressText(fault.address, kArch) +
                  " in module 'SonveloXControl1.dll'. Read of address " + AddressText(0, kArch) + ".");
    EXPECT_EQ(first.GetItemValue("2.7", 0).size(), 4u);
    const std::string report = first.GetItem(0);
    EXPECT_EQ(report.rfind("QuenzelLog 6.0.10\r\n", 0), 0u);
    // The exception thread's block with the wave output's line, then this thread running and
    // as the wave output's starter.
    const std::string exceptionThread = "Exception Thread: ID=" + std::to_string(fault.thread) + ";";
    const std::string running = "Running Thread: ID=" + std::to_string(GetCurrentThreadId()) + ";";
    const std::string calling = "Calling Thread: ID=" + std::to_string(GetCurrentThreadId()) + ";";
    const std::size_t at = report.find(exceptionThread);
    ASSERT_NE(at, std::string::npos) << report;
    const std::size_t line = report.find("|WaveOutThread.cpp", at);
    ASSERT_NE(line, std::string::npos) << report;
    const std::string row = report.substr(line, report.find("\r\n", line) - line);
    EXPECT_NE(row.find("|TWaveOutThread"), std::string::npos) << row;
    EXPECT_NE(row.find("|Execute"), std::string::npos) << row;
    EXPECT_NE(row.find("|" + std::to_string(faultLine) + "["), std::string::npos) << row;
    EXPECT_NE(report.find(calling, at), std::string::npos) << report;
    EXPECT_NE(report.find(running, at), std::string::npos) << report;
    for (const char* section :
         {"Modules Information:", "Processes Information:", "Assembler Information:", "Registers:"})
        EXPECT_NE(report.find(section), std::string::npos) << section;

    // The host carries on: the output opens again.
    ASSERT_EQ(control->CloseIt(-1), S_OK);
    OpenOwnFormat();
    ASSERT_EQ(control->CloseIt(-1), S_OK);

    // The second report goes to the user's folder, with the foreign type text as its type.
    CallQuenzelLog(L"EOleSysError", L"Catastrophic failure");
    TLogFile second = ReadLog(UserFolder());
    ASSERT_EQ(second.GetCount(), 1u);
    EXPECT_EQ(second.GetItemValue("2.5", 0), "EOleSysError");
    EXPECT_EQ(second.GetItemValue("2.6", 0), "Catastrophic failure.");
    EXPECT_NE(second.GetItem(0).find("|Form1.Button1Click"), std::string::npos) << second.GetItem(0);
    EXPECT_EQ(ReadLog(ProgramFolder()).GetCount(), 1u);
}

TEST_F(ReportPipeline, TheThirtyThirdReportDropsTheOldest)
{
    std::filesystem::create_directories(UserFolder());
    for (int i = 1; i <= 33; ++i)
        CallQuenzelLog(L"EOleSysError", (L"Report " + std::to_wstring(i)).c_str());
    TLogFile log = ReadLog(UserFolder());
    ASSERT_EQ(log.GetCount(), 32u);
    EXPECT_EQ(log.GetItemValue("2.6", 0), "Report 2.");
    EXPECT_EQ(log.GetItemValue("2.6", 31), "Report 33.");
}

// A step in the raising thread that changes the module's options changes them for the rest of
// the report.
TEST_F(ReportPipeline, OptionsChangedByTheDisplayStepHoldForTheRestOfTheReport)
{
    auto displayStopsTheLog = Export<void (*)(int)>("SonveloDisplayStopsTheLog");
    ASSERT_TRUE(displayStopsTheLog);
    std::filesystem::create_directories(UserFolder());
    setReportOptions_(kClassicDialog, kNoEnd); // the display step runs
    displayStopsTheLog(1);
    CallQuenzelLog(L"EOleSysError", L"Not logged");
    EXPECT_EQ(ReadLog(UserFolder()).GetCount(), 0u);
    displayStopsTheLog(0);
    CallQuenzelLog(L"EOleSysError", L"Logged");
    TLogFile log = ReadLog(UserFolder());
    ASSERT_EQ(log.GetCount(), 1u);
    EXPECT_EQ(log.GetItemValue("2.6", 0), "Logged.");
}

// The host's handlers: the handler object made last is asked first, the global handler last;
// custom data becomes its own section; a handler may end the report or skip the display.
TEST_F(ReportPipeline, HandlersTakePartInTheReportInTheirOrder)
{
    auto useHandlers = Export<void (*)(int)>("SonveloUseHandlers");
    auto handlerLog = Export<TextExport>("SonveloHandlerLog");
    ASSERT_TRUE(useHandlers && handlerLog);
    std::filesystem::create_directories(UserFolder());

    setReportOptions_(kClassicDialog, kNoEnd); // the watcher answers the dialog
    useHandlers(1);
    CallQuenzelLog(L"EOleSysError", L"With handlers");
    EXPECT_EQ(Text(handlerLog),
              "notify:second notify:first notify:global action:0 action:1 action:2 action:3 ");
    ASSERT_EQ(watcher.Seen().size(), 1u);
    EXPECT_EQ(watcher.Seen()[0].caption, L"Error occurred");
    TLogFile log = ReadLog(UserFolder());
    ASSERT_EQ(log.GetCount(), 1u);
    EXPECT_EQ(log.GetItemValue("8.1", 0), "Ann");
    EXPECT_EQ(log.GetItemValue("8.2", 0), "2");
    const std::string report = log.GetItem(0);
    EXPECT_LT(report.find("Custom Information:"), report.find("Call Stack Information:")) << report;

    useHandlers(2);
    CallQuenzelLog(L"EOleSysError", L"Stopped");
    EXPECT_EQ(Text(handlerLog), "notify:stop ");
    EXPECT_EQ(ReadLog(UserFolder()).GetCount(), 1u) << "a stopped report is not logged";

    useHandlers(3);
    CallQuenzelLog(L"EOleSysError", L"Not shown");
    EXPECT_EQ(Text(handlerLog), "action:0 action:2 action:3 ") << "no display, no announcement of it";
    EXPECT_EQ(ReadLog(UserFolder()).GetCount(), 2u);
    EXPECT_EQ(watcher.Seen().size(), 1u) << "only the first report showed its dialog";
    useHandlers(0);
}

// The classic dialog of a report shows its message, or the text a handler gave for that report
// only; the log keeps the exception's own message.
TEST_F(ReportPipeline, TheDialogShowsTheMessageOrTheTextAHandlerGaveForThatReport)
{
    auto useHandlers = Export<void (*)(int)>("SonveloUseHandlers");
    ASSERT_TRUE(useHandlers);
    std::filesystem::create_directories(UserFolder());
    setReportOptions_(kClassicDialog, kNoEnd);
    useHandlers(4);
    CallQuenzelLog(L"EOleSysError", L"Catastrophic failure");
    useHandlers(0);
    CallQuenzelLog(L"EOleSysError", L"Class not registered");
    const std::vector<SeenDialog> seen = watcher.Seen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].caption, L"Error occurred");
    EXPECT_NE(seen[0].text.find(L"The recorder's audio could not be played."), std::wstring::npos)
        << seen[0].text;
    EXPECT_EQ(seen[0].text.find(L"Catastrophic failure"), std::wstring::npos) << seen[0].text;
    EXPECT_NE(seen[1].text.find(L"Class not registered."), std::wstring::npos) << seen[1].text;
    EXPECT_EQ(seen[1].text.find(L"could not be played"), std::wstring::npos) << "cleared for the next report";
    TLogFile log = ReadLog(UserFolder());
    ASSERT_EQ(log.GetCount(), 2u);
    EXPECT_EQ(log.GetItemValue("2.6", 0), "Catastrophic failure.");
}

// A dialog nobody can see: the report still ends and is logged, and its last error is the
// dialog's, not cleared by the log that followed.
TEST_F(ReportPipeline, ADialogThatCannotBeShownLeavesItsLastErrorAfterTheLog)
{
    auto lastError = Export<TextExport>("SonveloLastError");
    ASSERT_TRUE(lastError);
    std::filesystem::create_directories(UserFolder());
    setReportOptions_(kClassicDialog, kNoEnd);
    HHOOK hook = SetWindowsHookExA(WH_GETMESSAGE, &SwallowPaint, nullptr, GetCurrentThreadId());
    ASSERT_TRUE(hook);
    const auto start = std::chrono::steady_clock::now();
    CallQuenzelLog(L"EOleSysError", L"Not seen");
    UnhookWindowsHookEx(hook);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30)) << "no hang";
    EXPECT_EQ(Text(lastError), "1:Cannot show the DialogBox window.");
    EXPECT_EQ(ReadLog(UserFolder()).GetCount(), 1u);
}

// A throw the control catches itself: nothing by default; with the option, one report as handled
// (the handled event, not the unhandled one) per throw; a filter of handled exceptions that hands
// them to nobody leaves no report.
TEST_F(ReportPipeline, HandledExceptionsAreReportedOnceWhenTheOptionsAskAndTheirFiltersApply)
{
    auto setBehaviour = Export<unsigned (*)(unsigned)>("SonveloSetBehaviourOptions");
    auto useHandlers = Export<void (*)(int)>("SonveloUseHandlers");
    auto handlerLog = Export<TextExport>("SonveloHandlerLog");
    auto filterHandled = Export<void (*)(int)>("SonveloFilterHandled");
    ASSERT_TRUE(setBehaviour && useHandlers && handlerLog && filterHandled);
    std::filesystem::create_directories(UserFolder());
    CreateControl();
    useHandlers(5);
    auto queueHandled = [&] {
        arm_("QueueBufferHandled");
        VARIANT_BOOL queued = VARIANT_FALSE;
        EXPECT_EQ(control->QueueBuffer(ByteString(std::string(1008, '\x11')).get(), &queued), S_OK);
    };
    const std::size_t before = Dispatches().size();
    queueHandled();
    EXPECT_EQ(Dispatches().size(), before) << "handled exceptions are not reported by default";
    EXPECT_EQ(Text(handlerLog), "");

    constexpr unsigned kCatchHandled = 1u << 8;
    const unsigned previous = setBehaviour(88 | kCatchHandled);
    queueHandled();
    std::vector<TDispatchLine> lines = Dispatches();
    ASSERT_EQ(lines.size(), before + 1);
    EXPECT_EQ(lines.back().handled, 1);
    EXPECT_EQ(lines.back().kind, 0);
    EXPECT_EQ(lines.back().thread, GetCurrentThreadId());
    EXPECT_TRUE(InLibrary(lines.back().address));
    EXPECT_EQ(lines.back().message, "Fault switch: handled");
    EXPECT_EQ(Text(handlerLog), "notify:handled ");
    TLogFile log = ReadLog(UserFolder());
    ASSERT_EQ(log.GetCount(), 1u);
    EXPECT_EQ(log.GetItemValue("2.6", 0), "Fault switch: handled.");

    // A throw out of a COM member is reported once, as unhandled, not again when its handler ends.
    arm_("QueueBuffer");
    VARIANT_BOOL queued = VARIANT_FALSE;
    EXPECT_EQ(control->QueueBuffer(ByteString(std::string(1008, '\x11')).get(), &queued), DISP_E_EXCEPTION);
    lines = Dispatches();
    ASSERT_EQ(lines.size(), before + 2);
    EXPECT_EQ(lines.back().handled, 0);
    EXPECT_EQ(Text(handlerLog), "notify:handled notify:unhandled ");

    filterHandled(1);
    queueHandled();
    EXPECT_EQ(Dispatches().size(), before + 3) << "dispatched, then filtered";
    EXPECT_EQ(Text(handlerLog), "notify:handled notify:unhandled ") << "no event for a filtered report";
    EXPECT_EQ(ReadLog(UserFolder()).GetCount(), 2u);
    filterHandled(0);
    useHandlers(0);
    setBehaviour(previous);
}

// Without safecall handling, a text of a safecall exception raised again is not reported, nor is
// a fault that a COM member's boundary hands to its caller in the main thread; with it, both are.
// Options switched off report nothing, and the COM caller still gets its text.
TEST_F(ReportPipeline, SafeCallHandlingAndActiveOfTheOptionsDecideWhetherAReportIsMade)
{
    auto setBehaviour = Export<unsigned (*)(unsigned)>("SonveloSetBehaviourOptions");
    auto setActive = Export<void (*)(int)>("SonveloSetOptionsActive");
    ASSERT_TRUE(setBehaviour && setActive);
    std::filesystem::create_directories(UserFolder());
    CreateControl();
    auto queueFault = [&](const char* name) {
        arm_(name);
        VARIANT_BOOL queued = VARIANT_FALSE;
        EXPECT_EQ(control->QueueBuffer(ByteString(std::string(1008, '\x11')).get(), &queued),
                  DISP_E_EXCEPTION);
        return ErrorDescription();
    };
    constexpr unsigned kSafeCall = 1u << 6;
    const std::size_t before = Dispatches().size();
    const unsigned previous = setBehaviour(88 & ~kSafeCall);
    CallQuenzelLog(L"EOleException", L"[SafeCall Exception]: Raised again");
    EXPECT_EQ(queueFault("QueueBufferNullRead").rfind(L"[SafeCall Exception]: Access violation", 0), 0u);
    EXPECT_EQ(Dispatches().size(), before);
    EXPECT_EQ(ReadLog(UserFolder()).GetCount(), 0u);

    setBehaviour(88);
    CallQuenzelLog(L"EOleException", L"[SafeCall Exception]: Raised again");
    EXPECT_EQ(queueFault("QueueBufferNullRead").rfind(L"[SafeCall Exception]: Access violation", 0), 0u);
    std::vector<TDispatchLine> lines = Dispatches();
    ASSERT_EQ(lines.size(), before + 2);
    EXPECT_EQ(lines.back().kind, 1);
    EXPECT_EQ(lines.back().className, "EAccessViolation");
    EXPECT_TRUE(InLibrary(lines.back().address)) << lines.back().message;
    TLogFile log = ReadLog(UserFolder());
    ASSERT_EQ(log.GetCount(), 2u);
    EXPECT_EQ(log.GetItemValue("2.6", 0), "[SafeCall Exception]: Raised again.")
        << "no fault's state carried over";

    setActive(0);
    CallQuenzelLog(L"EOleSysError", L"Inactive");
    EXPECT_EQ(queueFault("QueueBuffer"), L"[SafeCall Exception]: Fault switch: QueueBuffer");
    setActive(1);
    EXPECT_EQ(Dispatches().size(), before + 2);
    EXPECT_EQ(ReadLog(UserFolder()).GetCount(), 2u);
    setBehaviour(previous);
}

// Reports that pause the other threads: a report cut after the pause leaves none of them paused,
// and writes no log.
TEST_F(ReportPipeline, AReportCutAtACheckpointLeavesNoThreadPaused)
{
    auto setBehaviour = Export<unsigned (*)(unsigned)>("SonveloSetBehaviourOptions");
    auto cutAt = Export<void (*)(int)>("SonveloCutReportAt");
    ASSERT_TRUE(setBehaviour && cutAt);
    CreateControl();
    OpenOwnFormat();                                   // the wave output's thread runs
    const unsigned previous = setBehaviour(0x1 | 0x4); // pause class-library and plain threads
    std::filesystem::create_directories(UserFolder());
    for (int checkpoint : {6, 7, 702, 704, 16}) {
        SCOPED_TRACE(checkpoint);
        cutAt(checkpoint);
        CallQuenzelLog(L"EOleSysError", L"Cut");
        std::istringstream registry(Text(registry_));
        int others = 0;
        for (std::string entry; std::getline(registry, entry);) {
            const DWORD id = std::stoul(entry.substr(entry.find('=') + 1));
            if (id == GetCurrentThreadId())
                continue;
            HANDLE thread = OpenThread(THREAD_SUSPEND_RESUME, FALSE, id);
            ASSERT_TRUE(thread) << entry;
            EXPECT_EQ(SuspendThread(thread), 0u) << "thread " << id << " left paused";
            ResumeThread(thread);
            CloseHandle(thread);
            ++others;
        }
        EXPECT_GE(others, 1) << "the wave output's thread is registered";
    }
    EXPECT_EQ(ReadLog(UserFolder()).GetCount(), 1u) << "only the report cut after its log was saved is kept";
    setBehaviour(previous);
    ASSERT_EQ(control->CloseIt(-1), S_OK);
}

// A report cut short: the internal error's text names the class of the exception the pipeline
// took up last, also when the report failed before it identified the bug.
TEST_F(ReportPipeline, AnInternalErrorNamesTheExceptionTheCutReportTookUp)
{
    auto cutAt = Export<void (*)(int)>("SonveloCutReportAt");
    auto internalErrorText = Export<int (*)(const char*, char*, int)>("SonveloInternalErrorText");
    ASSERT_TRUE(cutAt && internalErrorText);
    auto lastExcept = [&] {
        std::string text(static_cast<std::size_t>(internalErrorText("1", nullptr, 0)), '\0');
        internalErrorText("1", text.data(), static_cast<int>(text.size()));
        const std::size_t at = text.find("\r\nLastExcept: ");
        return at == std::string::npos ? text : text.substr(at + 14, text.find("\r\n", at + 2) - at - 14);
    };
    CallQuenzelLog(L"EConvertError", L"Taken up whole");
    EXPECT_EQ(lastExcept(), "EConvertError");
    for (int checkpoint : {1, 702}) {
        SCOPED_TRACE(checkpoint);
        cutAt(checkpoint);
        CallQuenzelLog(checkpoint == 1 ? L"EOleSysError" : L"EInOutError", L"Cut short");
        EXPECT_EQ(lastExcept(), checkpoint == 1 ? "EOleSysError" : "EInOutError");
    }
}

int (*gPublicCall)(const char* name, const char* text) = nullptr;

// Called back from inside the locked module: a throw reported by the test build's manager.
int ThrowReported()
{
    return gPublicCall("Throw", "Thrown under the locked module");
}

// A module the report's stack walk meets first (its frame is on the stack of the throw) is asked
// for its password with the record of the report running: its thread and address.
TEST_F(ReportPipeline, AModuleFirstMetInTheStackWalkIsAskedWithTheRunningReport)
{
    gPublicCall = Export<int (*)(const char*, const char*)>("SonveloPublicCall");
    ASSERT_TRUE(gPublicCall);
    std::filesystem::create_directories(UserFolder());
    const LockedModule locked(profile_.string(), "password_module_ex.dll");
    ASSERT_TRUE(locked.Ready()) << "the locked copy of password_module_ex.dll";
    locked.Answer("s3cret");
    locked.Call(&ThrowReported);
    ASSERT_EQ(Dispatches().size(), 1u);
    EXPECT_EQ(locked.Asked(), 1) << "its data was opened in the report";
    unsigned thread = 0;
    const void* address = nullptr;
    ASSERT_TRUE(locked.ReportPlace(thread, address));
    EXPECT_EQ(thread, GetCurrentThreadId());
    TLogFile log = ReadLog(UserFolder());
    ASSERT_EQ(log.GetCount(), 1u);
    EXPECT_EQ(log.GetItemValue("2.6", 0), "Thrown under the locked module.");
    EXPECT_EQ(AddressText(reinterpret_cast<std::uintptr_t>(address), kArch), log.GetItemValue("2.2", 0));
}

// The internal error handler, with its question answered here ("No": no mail program starts).
class InternalErrorHandling : public FaultBuildLibrary {};

// The handler shows the reporter's own units in its call stack while it runs, and only then. It
// runs under a debugger only: the process's flag says so while it runs.
TEST_F(InternalErrorHandling, NamesTheReportersOwnUnitsWhileItRunsAndAsksBeforeMailing)
{
    auto handler = Export<void (*)(const char*)>("SonveloRunInternalErrorHandler");
    auto internalErrorText = Export<int (*)(const char*, char*, int)>("SonveloInternalErrorText");
    ASSERT_TRUE(handler && internalErrorText);
    auto callStack = [](const std::string& text) {
        const std::size_t at = text.find("\r\nCall Stack: ");
        return at == std::string::npos ? std::string() : text.substr(at);
    };
    auto plainStack = [&] {
        std::string text(static_cast<std::size_t>(internalErrorText("1", nullptr, 0)), '\0');
        internalErrorText("1", text.data(), static_cast<int>(text.size()));
        return callStack(text);
    };
    const std::string ownUnit = "InternalErrorHandler";
    const std::string before = plainStack();
    ASSERT_NE(before.find("SonveloXControl1.dll"), std::string::npos) << before;
    EXPECT_EQ(before.find(ownUnit), std::string::npos) << before;

    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring logFile = program;
    logFile.replace(logFile.rfind(L'.'), std::wstring::npos, L".log");
    DeleteFileW(logFile.c_str());

    std::atomic<bool> asked{false};
    std::atomic<bool> done{false};
    std::thread answer([&] {
        while (!done) {
            if (HWND box = FindWindowW(nullptr, L"Probably internal bug")) {
                asked = true;
                PostMessageW(box, WM_COMMAND, IDNO, 0);
                return;
            }
            Sleep(50);
        }
    });
    PEB* process = NtCurrentTeb()->ProcessEnvironmentBlock;
    const BYTE wasDebugged = process->BeingDebugged;
    process->BeingDebugged = TRUE;
    handler("7");
    process->BeingDebugged = wasDebugged;
    done = true;
    answer.join();
    EXPECT_TRUE(asked);

    std::ifstream log(std::filesystem::path(logFile), std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    log.close();
    DeleteFileW(logFile.c_str());
    EXPECT_NE(written.find("\r\nSection   : 7\r\n"), std::string::npos) << written;
    EXPECT_NE(callStack(written).find(ownUnit), std::string::npos) << written;
    const std::string after = plainStack();
    EXPECT_EQ(after.find(ownUnit), std::string::npos) << after;
}

// A run of this program as a child: it loads the test build and reports until the reporter
// ends it; each report that returns is noted in "returned.txt". SONVELO_END_MODE "force" asks for
// the end before the first report, "autocrash" lets the auto-crash rule end it.
const bool gEndChild = [] {
    const std::string folder = EnvironmentValue("SONVELO_END_CHILD");
    if (folder.empty())
        return false;
    const std::string mode = EnvironmentValue("SONVELO_END_MODE");
    HMODULE library = LoadLibraryW((ModuleFolder() + L"faults\\SonveloXControl1.dll").c_str());
    auto find = [library](const char* name) {
        return reinterpret_cast<void*>(GetProcAddress(library, name));
    };
    auto setProfile = reinterpret_cast<void (*)(const char*)>(find("SonveloSetReportProfile"));
    auto setOptions = reinterpret_cast<void (*)(int, int)>(find("SonveloSetReportOptions"));
    auto force = reinterpret_cast<BOOL (*)(int)>(find("ForceApplicationTermination"));
    auto report = reinterpret_cast<void(WINAPI*)(const wchar_t*, const wchar_t*, const wchar_t*)>(
        find("CallQuenzelLog"));
    auto windowedHost = reinterpret_cast<void (*)(int)>(find("SonveloTakeAsWindowedHost"));
    if (!setProfile || !setOptions || !force || !report || !windowedHost)
        ExitProcess(3);
    windowedHost(1); // ended by the reporter's rules, not as a console program
    setProfile(folder.c_str());
    setOptions(0, mode == "autocrash" ? 1 : 0);
    if (mode == "force" && !force(1))
        ExitProcess(4);
    for (int i = 1; i <= 12; ++i) {
        report(L"EOleSysError", (L"Report " + std::to_wstring(i)).c_str(), L"");
        std::ofstream(folder + "\\returned.txt") << i;
    }
    ExitProcess(0);
}();

struct EndRun {
    DWORD code = 0;
    std::string returned; // the last report that returned, empty for none
    TLogFile log;
};

EndRun RunEndChild(const std::string& mode)
{
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    const std::filesystem::path folder =
        std::filesystem::path(temp) / ("end-child-" + std::to_string(GetCurrentProcessId()) + "-" + mode);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "QuenzelLog");
    SetEnvironmentVariableA("SONVELO_END_CHILD", folder.string().c_str());
    SetEnvironmentVariableA("SONVELO_END_MODE", mode.c_str());
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    EndRun run;
    {
        ChildProcess child(L"\"" + std::wstring(self) + L"\" --gtest_list_tests");
        SetEnvironmentVariableA("SONVELO_END_CHILD", nullptr);
        SetEnvironmentVariableA("SONVELO_END_MODE", nullptr);
        run.code = child.Started() ? child.Wait(kReportBound) : STILL_ACTIVE;
    }
    std::getline(std::ifstream(folder / "returned.txt"), run.returned);
    std::ifstream file(folder / "QuenzelLog" / "SonveloXControl1.qzf", std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    run.log.LoadFromStream(bytes.str());
    file.close();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return run;
}

} // namespace

// The end asked for through the export, and the one of the auto-crash rule (ten reports within
// a minute, here to end, not restart): the program ends with exit code 1 after the report that
// asked for it was logged, never before.
TEST(ReportEnd, TheProgramEndsWithCodeOneAfterTheReportThatAskedForIt)
{
    ASSERT_FALSE(gEndChild);
    struct Case {
        const char* mode;
        std::size_t logged;
        const char* returned;
    } cases[] = {{"force", 1, ""}, {"autocrash", 10, "9"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const EndRun run = RunEndChild(c.mode);
        EXPECT_EQ(run.code, 1u);
        EXPECT_EQ(run.returned, c.returned);
        ASSERT_EQ(run.log.GetCount(), c.logged);
        EXPECT_EQ(run.log.GetItemValue("2.6", static_cast<int>(c.logged) - 1),
                  "Report " + std::to_string(c.logged) + ".");
    }
}
