#pragma once

// The report of one exception, run by the dispatcher under its processing
// lock in the raising thread: module options, filters, the call stacks of the
// shown threads, the bug identifier, the paused threads, the report text, the
// events, the error dialogs, the log file, the delivery steps and the end of
// the program when one was asked for.

#include "Dispatcher.h"
#include "Qzevents.h"

#include <windows.h>

#include <cstdint>
#include <functional>

using crashreport::TQuenzelExceptionRecord;

// The state of the report being made.
struct TReportRun;

// Runs the report; true when the caller's own handling should still run.
bool ProcessException(const TDispatchParams& params, const TNotifyParams& notify);

// A step that shows the report in place of the error dialogs (test builds).
// It runs in the raising thread after the report text is built and before the
// log is saved; it clears `execute` when nothing was shown. Without one the
// error dialogs show the report.
using TReportDisplay = std::function<void(TQuenzelExceptionRecord& report, bool& execute)>;
void SetReportDisplay(TReportDisplay display);

// After a step that ran in the raising thread: the report's options read
// again from the module's private copy (an event may have changed them).
void ReloadReportOptions();

// Observes each checkpoint of a report (test builds cut reports there by
// throwing).
using TCheckpointObserver = void (*)(std::int64_t checkpoint);
void SetCheckpointObserver(TCheckpointObserver observer);
