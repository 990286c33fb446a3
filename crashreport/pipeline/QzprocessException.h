#pragma once

// The report of one exception, run by the dispatcher under its processing
// lock in the raising thread: module options, filters, the call stacks of the
// shown threads, the bug identifier, the paused threads, the report text, the
// events, the error dialogs, the log file, the delivery steps and the end of
// the program when one was asked for.

#include "Qzdispatcher.h"
#include "Qzevents.h"

#include <windows.h>

#include <cstdint>
#include <functional>

namespace crashreport {

// Runs the report; true when the caller's own handling should still run.
bool ProcessException(const TDispatchParams& params, const TNotifyParams& notify);

// After a step that ran in the raising thread: the report's options read
// again from the module's private copy (an event may have changed them).
void ReloadReportOptions();

} // namespace crashreport
