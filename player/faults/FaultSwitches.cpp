// The test build's fault switches and its exports for the tests: arming a
// switch, the log of what reached the crash reporter's dispatcher, a report
// held until the test lets it go on, the thread registry, a plain thread
// whose throw nothing catches, a raise through the library's own import, a
// report cut at a checkpoint, the profile and folder the log goes to, the
// behaviour options, the internal error handler's text, a meeting of
// reports of several programs before they send, and the reporter's tear-down
// and new start.
#include "faults/FaultSwitches.h"

#include "com/ControlExceptionSink.h"
#include "crashreport/CrashReporter.h"
#include "system/ProcessServices.h"
#include "api/EventsComponent.h"
#include "delivery/Qzsockets.h"
#include "api/ReporterApi.h"
#include "crashreport/ReporterTestHook.h"
#include "capture/ThreadExceptionState.h"
#include "support/WinHandles.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>

using namespace crashreport;

namespace {

struct TTestState {
    std::mutex mutex;
    std::map<std::string, int> armed; // each switch's remaining faults
    std::map<std::string, int> taken; // how often each switch has struck
    std::atomic<unsigned long> blockMs{0};
    std::string dispatchLog;
    // Lines in dispatchLog, for threads that must not wait for the mutex.
    std::atomic<int> dispatchCount{0};
    std::atomic<long long> failAt{0}; // the checkpoint at which the next report is cut
    std::unique_ptr<TQuenzelLog> firstHandlers, secondHandlers;
    std::string handlerLog; // what the handlers saw, in order
};

TTestState& Test()
{
    static TTestState state;
    return state;
}

// Set by SonveloReleaseReport: the report the "ReportHeld" switch holds goes on.
HANDLE ReportRelease()
{
    static const HANDLE release = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    return release;
}

void LogDispatch(const TDispatchParams& params, const TNotifyParams& notify)
{
    char line[512];
    std::snprintf(
        line, sizeof line,
        "thread=%lu address=%p sp=%p low=%p high=%p context=%d record=%lx kind=%d given=%d handled=%d "
        "stack=%u class=%s message=%s\n",
        static_cast<unsigned long>(notify.threadId), params.address,
        reinterpret_cast<void*>(params.stackPointer), reinterpret_cast<void*>(CurrentStackLimit()),
        reinterpret_cast<void*>(CurrentStackTop()), params.context ? 1 : 0,
        params.record ? static_cast<unsigned long>(params.record->ExceptionCode) : 0ul,
        static_cast<int>(params.kind), params.givenCallStack ? 1 : 0, params.handled ? 1 : 0,
        static_cast<unsigned>(params.givenStackText.size()), params.className.c_str(),
        params.message.c_str());
    {
        std::lock_guard lock(Test().mutex);
        Test().dispatchLog += line;
    }
    ++Test().dispatchCount;
    SONVELO_FAULT_POINT("ReportHeld", WaitForSingleObject(ReportRelease(), 30000));
}

int CopyOut(const std::string& text, char* buffer, int size)
{
    if (buffer && size > 0) {
        const std::size_t count = std::min<std::size_t>(text.size(), static_cast<std::size_t>(size - 1));
        std::memcpy(buffer, text.data(), count);
        buffer[count] = '\0';
    }
    return static_cast<int>(text.size()) + 1;
}

void CutAtCheckpoint(std::int64_t checkpoint)
{
    long long wanted = checkpoint;
    if (checkpoint != 0 && Test().failAt.compare_exchange_strong(wanted, 0))
        throw std::runtime_error("Fault switch: checkpoint " + std::to_string(checkpoint));
}

DWORD WINAPI ThrowingThread(LPVOID)
{
    throw std::runtime_error("Fault switch: plain thread");
}

} // namespace

bool TakeFault(const char* name)
{
    std::lock_guard lock(Test().mutex);
    const auto found = Test().armed.find(name);
    if (found == Test().armed.end())
        return false;
    if (--found->second <= 0)
        Test().armed.erase(found);
    ++Test().taken[name];
    return true;
}

unsigned long BlockMilliseconds()
{
    return Test().blockMs;
}

volatile int* NullAddress()
{
    static volatile int* volatile null = nullptr;
    return null;
}

extern "C" {

__declspec(dllexport) void SonveloArmFault(const char* name)
{
    SetDispatchObserver(&LogDispatch);
    std::lock_guard lock(Test().mutex);
    ++Test().armed[name];
}

// How often the switch has struck: a test waits for a thread to reach it.
__declspec(dllexport) int SonveloFaultTaken(const char* name)
{
    std::lock_guard lock(Test().mutex);
    const auto found = Test().taken.find(name);
    return found == Test().taken.end() ? 0 : found->second;
}

__declspec(dllexport) int SonveloDispatchLog(char* buffer, int size)
{
    SetDispatchObserver(&LogDispatch);
    std::lock_guard lock(Test().mutex);
    return CopyOut(Test().dispatchLog, buffer, size);
}

// Lock-free: a thread that a report may suspend polls this, never the log itself.
__declspec(dllexport) int SonveloDispatchCount()
{
    SetDispatchObserver(&LogDispatch);
    return Test().dispatchCount.load();
}

__declspec(dllexport) int SonveloThreadRegistry(char* buffer, int size)
{
    std::string text;
    for (const TThreadInfo& entry : RegisteredThreads()) {
        char line[160];
        std::snprintf(line, sizeof line, "thread=%lu starter=%lu stackcopy=%u object=%d\n",
                      static_cast<unsigned long>(entry.threadId),
                      static_cast<unsigned long>(entry.starterThreadId),
                      static_cast<unsigned>(entry.stackCopy.size()), entry.threadObject ? 1 : 0);
        text += line;
    }
    return CopyOut(text, buffer, size);
}

__declspec(dllexport) HANDLE SonveloStartThrowingThread()
{
    SetDispatchObserver(&LogDispatch);
    return CreateThread(nullptr, 0, &ThrowingThread, nullptr, 0, nullptr);
}

// Raises `code` through the library's import of RaiseException (the caller
// continues it); 1 when the reporter noted the raise.
__declspec(dllexport) int SonveloRaise(DWORD code)
{
    ClearRaiseReplacementNote();
    const char* name = "named";
    const ULONG_PTR info[4] = {0x1000, reinterpret_cast<ULONG_PTR>(name), static_cast<ULONG_PTR>(-1), 0};
    RaiseException(code, 0, 4, info);
    return RaiseReplacementNoted() ? 1 : 0;
}

// The stack of the last exception, one entry a line: address, detail,
// exception-address flag, module file, unit, class, procedure, line (tab
// separated); then the table CallStackToStrings writes of it. Empty before
// the first exception.
__declspec(dllexport) int SonveloLastExceptionStack(char* buffer, int size)
{
    std::string text;
    if (const auto stack = GetLastExceptionCallStack()) {
        for (const crashreport::TQuenzelDebugInfo& entry : *stack) {
            char head[64];
            std::snprintf(head, sizeof head, "%llx\t%d\t%d\t", static_cast<unsigned long long>(entry.address),
                          static_cast<int>(entry.detail), entry.exceptionAddress ? 1 : 0);
            text += head + entry.moduleName + "\t" + entry.unitName + "\t" + entry.className + "\t" +
                    entry.procedureName + "\t" + std::to_string(entry.line) + "\n";
        }
        std::vector<std::string> table;
        CallStackToStrings(&*stack, table);
        for (const std::string& line : table)
            text += line + "\n";
    }
    return CopyOut(text, buffer, size);
}

// What CurrentQuenzelLogOptions gives: "ActivateLog=N" of the options, or
// the message it raises.
__declspec(dllexport) int SonveloCurrentOptions(char* buffer, int size)
{
    std::string text;
    try {
        text = "ActivateLog=" + std::to_string(CurrentQuenzelLogOptions().ActivateLog ? 1 : 0);
    } catch (const std::exception& error) {
        text = error.what();
    }
    return CopyOut(text, buffer, size);
}

// The next report ends with a fault at that checkpoint.
__declspec(dllexport) void SonveloCutReportAt(int checkpoint)
{
    Test().failAt = checkpoint;
    SetCheckpointObserver(&CutAtCheckpoint);
}

// With `on`, the report's display step turns the log off through the module's options (which
// the report then reads again); without, the display goes and the log is on again.
__declspec(dllexport) void SonveloDisplayStopsTheLog(int on)
{
    if (on) {
        SetReportDisplay([](crashreport::TQuenzelExceptionRecord&, bool&) {
            CurrentQuenzelLogOptions().SetSaveLogFile(false);
        });
    } else {
        SetReportDisplay(nullptr);
        CurrentQuenzelLogOptions().SetSaveLogFile(true);
    }
}

// The report's handlers, writing what they see to the handler log: 0 none; 1 two handler objects
// and the global handler, the first object giving custom data; 2 an exception handler that
// stops the report; 3 an action handler that skips the display (which logs when it runs); 4 an
// exception handler that gives the dialogs a text of its own.
__declspec(dllexport) void SonveloUseHandlers(int scenario)
{
    TTestState& test = Test();
    TQuenzelLogHandlers* globals = QuenzelLogGlobalHandlers();
    if (!globals)
        return;
    test.firstHandlers.reset();
    test.secondHandlers.reset();
    *globals = TQuenzelLogHandlers();
    SetReportDisplay(nullptr);
    test.handlerLog.clear();
    auto note = [](const char* name) {
        return [name](const TQuenzelExceptionRecord&, bool&) {
            Test().handlerLog += std::string("notify:") + name + " ";
        };
    };
    if (scenario == 1) {
        test.firstHandlers = std::make_unique<TQuenzelLog>();
        test.secondHandlers = std::make_unique<TQuenzelLog>();
        test.firstHandlers->OnExceptionNotify = note("first");
        test.secondHandlers->OnExceptionNotify = note("second");
        globals->OnExceptionNotify = note("global");
        test.firstHandlers->OnCustomDataRequest = [](const TQuenzelExceptionRecord&,
                                                     std::vector<std::string>& lines) {
            lines.push_back("Operator=Ann");
            lines.push_back("Channel=2");
        };
        globals->OnExceptionActionNotify = [](const TQuenzelExceptionRecord&, TQuenzelActionType action,
                                              bool&) {
            Test().handlerLog += "action:" + std::to_string(static_cast<int>(action)) + " ";
        };
    } else if (scenario == 2) {
        globals->OnExceptionNotify = [](const TQuenzelExceptionRecord&, bool& handled) {
            Test().handlerLog += "notify:stop ";
            handled = false;
        };
    } else if (scenario == 4) {
        globals->OnExceptionNotify = [](const TQuenzelExceptionRecord&, bool&) {
            SetCustomErrorMessage("The recorder's audio could not be played.");
        };
    } else if (scenario == 5) {
        globals->OnExceptionNotify = note("unhandled");
        globals->OnHandledExceptionNotify = note("handled");
    } else if (scenario == 3) {
        globals->OnExceptionActionNotify = [](const TQuenzelExceptionRecord&, TQuenzelActionType action,
                                              bool& execute) {
            Test().handlerLog += "action:" + std::to_string(static_cast<int>(action)) + " ";
            if (action == atShowingExceptionInfo)
                execute = false;
        };
        SetReportDisplay(
            [](crashreport::TQuenzelExceptionRecord&, bool&) { Test().handlerLog += "display "; });
    }
}

// The module's dialog type and auto-crash operation (tests keep both off unless they show dialogs).
// Nothing once the reporter is gone.
__declspec(dllexport) void SonveloSetReportOptions(int dialogType, int autoCrashOperation)
{
    try {
        crashreport::TQuenzelModuleOptions& options = CurrentQuenzelLogOptions();
        options.SetExceptionDialogType(static_cast<crashreport::TExceptionDialogType>(dialogType));
        options.SetAutoCrashOperation(static_cast<crashreport::TTerminateBtnOperation>(autoCrashOperation));
    } catch (const std::exception&) {
    }
}

// Web delivery through the module's options: address, port, send mode and common send options
// (mode 0 sends nothing). Returns the earlier common send options.
__declspec(dllexport) unsigned SonveloSetWebDelivery(const char* url, int port, int mode,
                                                     unsigned sendOptions)
{
    try {
        crashreport::TQuenzelModuleOptions& options = CurrentQuenzelLogOptions();
        const auto previous = static_cast<unsigned>(options.CommonSendOptions.bits);
        options.SetWebURL(url ? url : "");
        options.SetWebPort(port);
        options.SetWebSendMode(static_cast<crashreport::TWebSendMode>(mode));
        options.SetCommonSendOptions(crashreport::TCommonSendOptions(sendOptions));
        return previous;
    } catch (const std::exception&) {
        return 0;
    }
}

// Mail delivery through the module's options: send mode (0 sends nothing), recipients, sender,
// SMTP server, port, user and password, and the common send options. Returns the earlier
// common send options.
__declspec(dllexport) unsigned SonveloSetEmailDelivery(int mode, const char* recipients, const char* sender,
                                                       const char* host, int port, const char* user,
                                                       const char* password, unsigned sendOptions)
{
    try {
        crashreport::TQuenzelModuleOptions& options = CurrentQuenzelLogOptions();
        const auto previous = static_cast<unsigned>(options.CommonSendOptions.bits);
        options.SetEMailSendMode(static_cast<crashreport::TEmailSendMode>(mode));
        options.SetEMailAddresses(recipients ? recipients : "");
        options.SetSMTPFrom(sender ? sender : "");
        options.SetSMTPHost(host ? host : "");
        options.SetSMTPPort(static_cast<std::uint16_t>(port));
        options.SetSMTPUserID(user ? user : "");
        options.SetSMTPPassword(password ? password : "");
        options.SetCommonSendOptions(crashreport::TCommonSendOptions(sendOptions));
        return previous;
    } catch (const std::exception&) {
        return 0;
    }
}

// The DNS servers of the mail exchanger lookup: only `address` at `port`; none restores the
// system's.
__declspec(dllexport) void SonveloSetDnsServer(const char* address, int port)
{
    if (!address || !*address) {
        crashreport::SetDnsServerOverride(nullptr);
        return;
    }
    const crashreport::TDnsServerList servers{{address}, static_cast<std::uint16_t>(port)};
    crashreport::SetDnsServerOverride(&servers);
}

// The watchdog through the module's options: its timeout, then on or off.
__declspec(dllexport) void SonveloSetFreeze(int activate, int timeoutSeconds)
{
    try {
        crashreport::TQuenzelModuleOptions& options = CurrentQuenzelLogOptions();
        options.SetFreezeTimeout(timeoutSeconds);
        options.SetFreezeActivate(activate != 0);
    } catch (const std::exception&) {
    }
}

// The reporter's last error: "code:message".
__declspec(dllexport) int SonveloLastError(char* buffer, int size)
{
    return CopyOut(std::to_string(static_cast<int>(GetLastQuenzelLogErrorCode())) + ":" +
                       GetLastQuenzelLogErrorMsg(),
                   buffer, size);
}

__declspec(dllexport) int SonveloHandlerLog(char* buffer, int size)
{
    return CopyOut(Test().handlerLog, buffer, size);
}

// Lets the report the "ReportHeld" switch holds go on.
__declspec(dllexport) void SonveloReleaseReport()
{
    SetEvent(ReportRelease());
}

// The profile folder whose "QuenzelLog" folder takes the reports.
__declspec(dllexport) void SonveloSetReportProfile(const char* folder)
{
    SetReportProfileFolder(folder ? folder : "");
}

// The module's log folder (OutputPath); empty: the profile's.
__declspec(dllexport) void SonveloSetOutputPath(const char* folder)
{
    CurrentQuenzelLogOptions().SetOutputPath(folder ? folder : "");
}

// The internal error handler's text for a failure of the section, from this module's reporter.
__declspec(dllexport) int SonveloInternalErrorText(const char* section, char* buffer, int size)
{
    return CopyOut(InternalErrorText(section ? section : "", nullptr, "Fault switch"), buffer, size);
}

// The internal error handler for a failure of the section, as it runs on a failure of this module's
// reporter (only under a debugger).
__declspec(dllexport) void SonveloRunInternalErrorHandler(const char* section)
{
    InternalErrorHandler(section ? section : "", nullptr, "Fault switch");
}

// With names, every report meets the reports of other programs before it sends: it releases the
// named semaphore `arrived`, then waits for the named event `go` (30 s at most). Null: no meeting.
__declspec(dllexport) void SonveloMeetBeforeSending(const char* arrived, const char* go)
{
    TQuenzelLogHandlers* globals = QuenzelLogGlobalHandlers();
    if (!globals)
        return;
    if (!arrived || !go) {
        globals->OnExceptionActionNotify = nullptr;
        return;
    }
    globals->OnExceptionActionNotify = [semaphoreName = std::string(arrived), eventName = std::string(go)](
                                           const TQuenzelExceptionRecord&, TQuenzelActionType action, bool&) {
        if (action != atSendingEmail && action != atSendingWebMessage)
            return;
        const KernelHandle semaphore(OpenSemaphoreA(SEMAPHORE_MODIFY_STATE, FALSE, semaphoreName.c_str()));
        const KernelHandle event(OpenEventA(SYNCHRONIZE, FALSE, eventName.c_str()));
        if (semaphore)
            ReleaseSemaphore(semaphore.Get(), 1, nullptr);
        if (event)
            WaitForSingleObject(event.Get(), 30000);
    };
}

// Sets the module's behaviour options; returns the earlier ones.
__declspec(dllexport) unsigned SonveloSetBehaviourOptions(unsigned bits)
{
    crashreport::TQuenzelModuleOptions& options = CurrentQuenzelLogOptions();
    const auto previous = static_cast<unsigned>(options.BehaviourOptions.bits);
    options.SetBehaviourOptions(crashreport::TBehaviourOptions(bits));
    return previous;
}

// With `on`, a filter of handled exceptions of the standard exception classes that hands them
// to nobody; without, no filters.
__declspec(dllexport) void SonveloFilterHandled(int on)
{
    crashreport::TQuenzelModuleOptions& options = CurrentQuenzelLogOptions();
    options.ClearFilters();
    if (on) {
        crashreport::TQuenzelExceptionFilter filter;
        filter.ExceptionClass = "std::exception";
        filter.ExceptionType = crashreport::fetHandled;
        filter.HandlerType = crashreport::fhtNone;
        options.AddFilter(filter);
    }
}

// Sets the module's log options; returns the earlier ones.
__declspec(dllexport) unsigned SonveloSetLogOptions(unsigned bits)
{
    crashreport::TQuenzelModuleOptions& options = CurrentQuenzelLogOptions();
    const auto previous = static_cast<unsigned>(options.LogOptions.bits);
    options.SetLogOptions(crashreport::TLogOptions(bits));
    return previous;
}

// The module's SMTPFrom; with `sender`, sets it first.
__declspec(dllexport) int SonveloSmtpFrom(const char* sender, char* buffer, int size)
{
    crashreport::TQuenzelModuleOptions& options = CurrentQuenzelLogOptions();
    if (sender)
        options.SetSMTPFrom(sender);
    return CopyOut(options.SMTPFrom, buffer, size);
}

// With `on`, the host is taken for a windowed program (a console test program that shows the
// dialogs and carries on after a report of its main thread).
__declspec(dllexport) void SonveloTakeAsWindowedHost(int on)
{
    TakeHostAsWindowed(on != 0);
}

// Active of the module's options.
__declspec(dllexport) void SonveloSetOptionsActive(int on)
{
    CurrentQuenzelLogOptions().SetActive(on != 0);
}

__declspec(dllexport) void SonveloStopCrashReporter()
{
    StopCrashReporter();
}

// Starts it again as loading the library does: a test that stopped it leaves
// the library as the next test of the program may find it still loaded.
__declspec(dllexport) void SonveloStartCrashReporter()
{
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&SonveloStartCrashReporter), &module);
    StartControlExceptionHandling(module);
}

} // extern "C"

namespace {

std::string EnvironmentText(const char* name)
{
    const DWORD size = GetEnvironmentVariableA(name, nullptr, 0);
    if (size == 0)
        return {};
    std::string text(size, '\0');
    text.resize(GetEnvironmentVariableA(name, text.data(), size));
    return text;
}

int Number(const std::map<std::string, std::string>& values, const char* key, int fallback)
{
    const auto found = values.find(key);
    if (found == values.end())
        return fallback;
    try {
        return std::stoi(found->second, nullptr, 0);
    } catch (const std::exception&) {
        return fallback;
    }
}

} // namespace

void ApplyFaultEnvironment()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const std::string text = EnvironmentText("SONVELO_FAULTS");
        std::map<std::string, std::string> values;
        for (std::size_t start = 0; start < text.size();) {
            std::size_t end = text.find(';', start);
            if (end == std::string::npos)
                end = text.size();
            const std::string item = text.substr(start, end - start);
            start = end + 1;
            if (item.empty())
                continue;
            if (const auto equals = item.find('='); equals != std::string::npos) {
                values[item.substr(0, equals)] = item.substr(equals + 1);
                continue;
            }
            const auto star = item.find('*');
            const std::string name = item.substr(0, star);
            const int times = star == std::string::npos ? 1 : std::atoi(item.c_str() + star + 1);
            for (int i = 0; i < times; ++i)
                SonveloArmFault(name.c_str());
        }
        if (values.count("Profile"))
            SonveloSetReportProfile(values["Profile"].c_str());
        if (values.count("Dialog") || values.count("AutoCrash"))
            SonveloSetReportOptions(Number(values, "Dialog", 2), Number(values, "AutoCrash", 2));
        if (values.count("WebSendMode"))
            SonveloSetWebDelivery(values["WebURL"].c_str(), Number(values, "WebPort", 80),
                                  Number(values, "WebSendMode", 0),
                                  static_cast<unsigned>(Number(values, "SendOptions", 0)));
        Test().blockMs = static_cast<unsigned long>(Number(values, "BlockMs", 0));
        if (values.count("Freeze"))
            SonveloSetFreeze(1, Number(values, "Freeze", 60));
    });
}
