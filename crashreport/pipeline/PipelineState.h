#pragma once

// The pipeline's own state: the steps it calls for the screenshot and the sending, and the
// recent reports for the auto-crash rule.

#include "pipeline/PipelineRules.h"
#include "pipeline/ReportDelivery.h"

namespace crashreport {

struct TPipelineState {
    TReportDelivery deliverySteps;  // screenshot and sending steps (empty: none)
    TQzRecentReports recentReports; // for the auto-crash rule
};

} // namespace crashreport
