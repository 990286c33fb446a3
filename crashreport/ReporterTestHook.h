#pragma once

// What the test build reaches in the reporter (the fault switches of the control library's test
// build and the tests): observers of the dispatch and of a report's checkpoints, a display in
// place of the error dialogs, the raise replacement's note, the registered threads, the profile
// the log goes to, the host taken for a windowed program and whether the watchdog runs. Nothing
// here changes a report of the shipped library, where none of it is called.

#include "dispatch/Dispatcher.h"
#include "dialogs/PresentationState.h"
#include "report/ReportState.h"
#include "capture/ThreadRegistry.h"

#include <string>
#include <vector>

namespace crashreport {

// Observes every dispatch that reaches the report step (TDispatchObserver).
void SetDispatchObserver(TDispatchObserver observer);

// Observes each checkpoint of a report (test builds cut reports there by throwing).
void SetCheckpointObserver(TCheckpointObserver observer);

// A display in place of the error dialogs (TReportDisplay); none: the dialogs again.
void SetReportDisplay(TReportDisplay display);

// The raise replacement's note in this thread: cleared, then whether a raise since then went
// through the replacement.
void ClearRaiseReplacementNote();
bool RaiseReplacementNoted();

// The threads the reporter registered (none before start-up and after tear-down).
std::vector<TThreadInfo> RegisteredThreads();

// The profile folder whose "QuenzelLog" folder takes the log; empty: the user's.
void SetReportProfileFolder(const std::string& folder);

// With `on`, the host is taken for a windowed program whatever its subsystem (a console test
// program that shows the dialogs and carries on after a report of its main thread).
void TakeHostAsWindowed(bool on);

// The module's anti-freeze watchdog runs.
bool WatchdogRunning();

} // namespace crashreport
