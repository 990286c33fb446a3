// The reporter's screenshot and sending steps: the screen image kept between the exception
// events and the dialogs, and the report delivered over the configured methods.
#pragma once

#include "pipeline/ReportDelivery.h"

namespace crashreport {

struct TReporterState;

// The steps for the reporter's state (the screenshot is kept in its delivery stage).
TReportDelivery MakeReportDelivery(TReporterState& state);

} // namespace crashreport
