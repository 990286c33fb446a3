// A library that links the crash reporter and carries its data, for a host that links it too
// (stand-ins/DelegationHost.cpp): a throw in a thread it starts, a throw and a fault on the
// caller's thread inside it, each ended at a boundary of the library, and an exception it notifies;
// the reports its own reporter made and the address of the last exception it noted; its reporter
// switched off or on; whether its watchdog starts when its options ask for it.
#include "runtime/ExceptionSink.h"
#include "api/ReporterApi.h"
#include "crashreport/CrashReporter.h"
#include "crashreport/ReporterTestHook.h"
#include "dispatch/Dispatcher.h"
#include "runtime/Thread.h"

#include <windows.h>

#include <atomic>
#include <stdexcept>

using namespace crashreport;

namespace {

std::atomic<int> gReports{0};

bool CountReport(const TDispatchParams&, const TNotifyParams&)
{
    ++gReports;
    return false;
}

class TThrowingThread : public TThread {
protected:
    void Execute() override { throw std::runtime_error("thrown in a thread of the library"); }
};

volatile int* NullAddress()
{
    static volatile int* volatile null = nullptr;
    return null;
}

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    if (reason == DLL_PROCESS_ATTACH) {
        StartCrashReporter(instance, nullptr);
        SetReportStep(&CountReport);
    } else if (reason == DLL_PROCESS_DETACH) {
        StopCrashReporter(reserved != nullptr);
    }
    return TRUE;
}

extern "C" {

__declspec(dllexport) int DelegationLibraryReports()
{
    return gReports.load();
}

__declspec(dllexport) const void* DelegationLibraryLastAddress()
{
    return GetLastExceptionAddress();
}

// Starts the thread, waits for its end and answers its id.
__declspec(dllexport) DWORD DelegationThrowInThread()
{
    TThrowingThread thread;
    if (!thread.Start())
        return 0;
    thread.WaitFor();
    return thread.ThreadId();
}

__declspec(dllexport) void DelegationThrowHere()
{
    CatchAtBoundary(TBoundary::Timer, 0,
                    []() -> int { throw std::logic_error("thrown on the caller's thread"); });
}

__declspec(dllexport) void DelegationFaultHere()
{
    CatchAtBoundary(TBoundary::Timer, 0, [] { return *NullAddress(); });
}

__declspec(dllexport) void DelegationNotifyHere()
{
    const std::runtime_error error("notified by the library");
    StandardQuenzelNotify(&error, reinterpret_cast<const void*>(&DelegationNotifyHere));
}

__declspec(dllexport) void DelegationSwitch(int on)
{
    SetQuenzelLogState(on != 0);
}

// Whether the watchdog starts when the library's options switch it on, with or without
// boUseMainModuleOptions among their behaviour options; the options are as before afterwards.
__declspec(dllexport) int DelegationWatchdogStarts(int useMainModuleOptions)
{
    TQuenzelModuleOptions& options = CurrentQuenzelLogOptions();
    const TBehaviourOptions behaviour = options.BehaviourOptions;
    TBehaviourOptions asked = behaviour;
    asked.Set(boUseMainModuleOptions, useMainModuleOptions != 0);
    options.SetBehaviourOptions(asked);
    options.SetFreezeTimeout(60);
    options.SetFreezeActivate(true);
    const bool runs = WatchdogRunning();
    options.SetFreezeActivate(false);
    options.SetBehaviourOptions(behaviour);
    return runs ? 1 : 0;
}

} // extern "C"
