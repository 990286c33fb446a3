// The test build's fault switches and its exports for the tests: arming a
// switch, the log of what reached the crash reporter's dispatcher, the
// thread registry, a plain thread whose throw nothing catches, a raise
// through the library's own import, and the reporter's tear-down.
#include "FaultSwitches.h"

#include "CrashReporter.h"
#include "Dispatcher.h"
#include "ReporterApi.h"
#include "ReporterState.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>

namespace {

struct TTestState {
    std::mutex mutex;
    std::set<std::string> armed;
    std::string dispatchLog;
};

TTestState& Test()
{
    static TTestState state;
    return state;
}

void LogDispatch(const TDispatchParams& params, const TNotifyParams& notify)
{
    char line[512];
    std::snprintf(line, sizeof line,
        "thread=%lu address=%p sp=%p low=%p high=%p kind=%d given=%d stack=%u class=%s message=%s\n",
        static_cast<unsigned long>(notify.threadId), params.address, reinterpret_cast<void*>(params.stackPointer),
        reinterpret_cast<void*>(CurrentStackLimit()), reinterpret_cast<void*>(CurrentStackTop()),
        static_cast<int>(params.kind), params.givenCallStack ? 1 : 0,
        static_cast<unsigned>(params.givenStackText.size()), params.className.c_str(), params.message.c_str());
    std::lock_guard lock(Test().mutex);
    Test().dispatchLog += line;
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

DWORD WINAPI ThrowingThread(LPVOID)
{
    throw std::runtime_error("Fault switch: plain thread");
}

} // namespace

bool TakeFault(const char* name)
{
    std::lock_guard lock(Test().mutex);
    return Test().armed.erase(name) > 0;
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
    Test().armed.insert(name);
}

__declspec(dllexport) int SonveloDispatchLog(char* buffer, int size)
{
    SetDispatchObserver(&LogDispatch);
    std::lock_guard lock(Test().mutex);
    return CopyOut(Test().dispatchLog, buffer, size);
}

__declspec(dllexport) int SonveloThreadRegistry(char* buffer, int size)
{
    std::string text;
    if (const TReporterState* state = ReporterState()) {
        for (const TThreadInfo& entry : state->registry.Snapshot()) {
            char line[160];
            std::snprintf(line, sizeof line, "thread=%lu starter=%lu stackcopy=%u object=%d\n",
                static_cast<unsigned long>(entry.threadId), static_cast<unsigned long>(entry.starterThreadId),
                static_cast<unsigned>(entry.stackCopy.size()), entry.threadObject ? 1 : 0);
            text += line;
        }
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
    TThreadExceptionState& state = CurrentExceptionState();
    state.hookStackPointer = 0;
    const char* name = "named";
    const ULONG_PTR info[4] = {0x1000, reinterpret_cast<ULONG_PTR>(name), static_cast<ULONG_PTR>(-1), 0};
    RaiseException(code, 0, 4, info);
    return state.hookStackPointer != 0 ? 1 : 0;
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

__declspec(dllexport) void SonveloStopCrashReporter()
{
    StopCrashReporter();
}

} // extern "C"
