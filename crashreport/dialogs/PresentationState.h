#pragma once

// The presentation stage's state: how a report is shown (the module's display at the
// boundaries, a test build's display in place of the dialogs, the host taken for a windowed
// one), the dialogs' session of the report being shown, the text they show in place of the
// message, and the program's end asked for there or outside a report.

#include "base/Qztypes.h"

#include <functional>
#include <optional>
#include <string>

namespace crashreport {

class ICrashDisplay;
class TQuenzelModuleOptions;
struct TQuenzelExceptionRecord;
struct TQzDialogSession;

// A step that shows the report in place of the error dialogs (test builds). It runs in the
// raising thread after the report text is built and before the log is saved; it clears
// `execute` when nothing was shown. Without one the error dialogs show the report.
using TReportDisplay = std::function<void(TQuenzelExceptionRecord& report, bool& execute)>;

struct TPresentationState {
    ICrashDisplay* display = nullptr;
    TReportDisplay reportDisplay;
    // The host is taken for a windowed program whatever its subsystem (test programs that show
    // the dialogs from a console program).
    bool windowedHost = false;
    // The dialogs' state of the report being processed and its options (set by the pipeline
    // for the report's run, null otherwise), and what is asked for before one runs.
    TQzDialogSession* dialogSession = nullptr;
    TQuenzelModuleOptions* reportOptions = nullptr;
    bool terminateRequested = false; // ForceApplicationTermination outside a report
    // The operation ForceApplicationTermination asked for (else the report's options decide).
    std::optional<TTerminateBtnOperation> terminateOperation;
    std::string customErrorMessage; // cleared at the start of every report
};

} // namespace crashreport
