// Rules of the report pipeline that need no system: whether a report is sent, whether the main
// window is brought back first, whether the reproduce request follows the dialogs, the
// termination a filter asks for, and the auto-crash rule over the times of recent reports.
#pragma once

#include "base/ModuleOptions.h"

#include <deque>
#include <optional>

namespace crashreport {

// A send mode is set (e-mail or web).
bool SendModeSet(const TQuenzelModuleOptions& options);

// The report is sent: a send mode is set, it is no duplicate, and either the options show no
// dialog or the send request stood after the dialogs.
bool MustSendReport(const TQuenzelModuleOptions& options, bool duplicate, bool sendRequested);

// The program's main window is brought back before the report's steps in a windowed program
// (`local`: the display mode asks for a window) when a dialog will show or a sent report shows
// its send window or screenshot.
bool RestoresMainWindow(const TQuenzelModuleOptions& options, bool local, bool mustSend);

// The reproduce request follows the dialogs of the options' own dialog type edtQuenzelLog, with
// the log option for it, for a report that is no duplicate and is sent or saved.
bool ReproduceRequestShown(const TQuenzelModuleOptions& options, TExceptionDialogType dialogType,
                           bool duplicate, bool userSend);

// The termination a filter's action asks for, none for fatNone.
std::optional<TTerminateBtnOperation> FilterTermination(TFilterActionType action);

// The times (in days) of the recent reports for the auto-crash rule.
class TQzRecentReports {
public:
    // Noted when the options' AutoCrashOperation is set; the oldest goes beyond AutoCrashNumber.
    void Note(double time, const TQuenzelModuleOptions& options);
    // AutoCrashNumber reports were noted within AutoCrashMinutes: the options' operation.
    std::optional<TTerminateBtnOperation> AutoCrashDue(const TQuenzelModuleOptions& options) const;
    std::size_t Count() const { return times_.size(); }

private:
    std::deque<double> times_;
};

} // namespace crashreport
