#include "crashreport/ReporterTestHook.h"

#include "dispatch/ReporterState.h"
#include "capture/ThreadExceptionState.h"

#include <utility>

namespace crashreport {

void SetDispatchObserver(TDispatchObserver observer)
{
    if (TReporterState* state = ReporterState())
        state->observer = observer;
}

void SetCheckpointObserver(TCheckpointObserver observer)
{
    if (TReporterState* state = ReporterState())
        state->report.checkpointObserver = observer;
}

void SetReportDisplay(TReportDisplay display)
{
    if (TReporterState* state = ReporterState())
        state->presentation.reportDisplay = std::move(display);
}

void ClearRaiseReplacementNote()
{
    CurrentExceptionState().hookStackPointer = 0;
}

bool RaiseReplacementNoted()
{
    return CurrentExceptionState().hookStackPointer != 0;
}

std::vector<TThreadInfo> RegisteredThreads()
{
    const TReporterState* state = ReporterState();
    return state ? state->capture.registry.Snapshot() : std::vector<TThreadInfo>();
}

void SetReportProfileFolder(const std::string& folder)
{
    if (TReporterState* state = ReporterState()) {
        TProcessingLock lock(*state);
        state->report.profileFolder = folder;
    }
}

void TakeHostAsWindowed(bool on)
{
    if (TReporterState* state = ReporterState()) {
        TProcessingLock lock(*state);
        state->presentation.windowedHost = on;
    }
}

bool WatchdogRunning()
{
    const TReporterState* state = ReporterState();
    return state && state->capture.watchdog.Running();
}

} // namespace crashreport
