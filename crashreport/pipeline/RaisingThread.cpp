#include "pipeline/RaisingThread.h"

#include "pipeline/ReportRun.h"
#include "dispatch/ReporterState.h"

#include <cstdint>

namespace crashreport {

void RunInRaisingThread(const std::function<void()>& step)
{
    // A library reports in the raising thread: the step runs here.
    try {
        step();
    } catch (...) {
    }
    ReloadReportOptions();
}

void ReloadReportOptions()
{
    TReporterState* state = ReporterState();
    if (!state || !state->report.running)
        return;
    state->sharedOptions.LoadSharedData(state->report.running->options,
                                        reinterpret_cast<std::uintptr_t>(state->module));
}

} // namespace crashreport
