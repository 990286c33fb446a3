// How a report is shown: the error dialogs, the standard output of a console program or the
// error page of a web request, and the pipeline's steps the dialogs reach.
#pragma once

#include "pipeline/ReportRun.h"
#include "dispatch/ReporterState.h"

#include <string>

namespace crashreport {

// A console program whose main thread has no window (a console host that made a form of its own
// takes the dialogs like a windowed program), unless the test build takes its host for a
// windowed one.
bool IsConsoleHost(const TReporterState& state);
// The texts of the report's options.
TQzTexts ReportTexts(const TQuenzelModuleOptions& options);
// A section inserted behind the general part, which then covers it: the General page shows it
// and the next section follows it.
void InsertSection(TReportRun& run, const std::string& section);
TQzDialogReport DialogReport(const TReporterState& state, TReportRun& run, bool duplicate);
// The pipeline's steps the dialogs reach (they run in the raising thread already).
TQzDialogEvents DialogEvents(TReporterState& state, TReportRun& run);
TShowType ShowTypeOf(const TReporterState& state, TRaiserType mode);
// The display step: the error dialogs, the console or the web page (or the display a test build
// put in their place). A fault here is noted as the last error and clears Execute; the report
// goes on.
void ShowReport(TReporterState& state, TReportRun& run, bool duplicate, TShowType form, bool& execute);

} // namespace crashreport
