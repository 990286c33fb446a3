#pragma once

// The report of one exception, run by the dispatcher under its processing
// lock in the raising thread: module options, filters, the call stacks of the
// shown threads, the bug identifier, the paused threads, the report text, the
// events, the error dialogs, the log file, the delivery steps and the end of
// the program when one was asked for.

#include "dispatch/DispatchParams.h"
#include "pipeline/PipelineState.h"
#include "dispatch/ReporterState.h"

namespace crashreport {

// Runs the report; true when the caller's own handling should still run.
bool ProcessException(TReporterState& state, TPipelineState& pipeline, const TDispatchParams& params,
                      const TNotifyParams& notify);

} // namespace crashreport
