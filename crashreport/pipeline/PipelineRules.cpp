/*
 * Decides from a report's options and a few flags which steps the pipeline runs. MustSendReport
 * serves twice: before the dialogs with the configured send mode as the request, for
 * RestoresMainWindow, and after them with the user's choice. The auto-crash rule alone keeps
 * state: Note has to add a report's time before AutoCrashDue judges the queue.
 */
#include "pipeline/PipelineRules.h"

#include <algorithm>

namespace crashreport {

bool SendModeSet(const TQuenzelModuleOptions& options)
{
    return options.EMailSendMode != esmNoSend || options.WebSendMode != wsmNoSend;
}

bool MustSendReport(const TQuenzelModuleOptions& options, bool duplicate, bool sendRequested)
{
    return SendModeSet(options) && !duplicate && (options.ExceptionDialogType == edtNone || sendRequested);
}

bool RestoresMainWindow(const TQuenzelModuleOptions& options, bool local, bool mustSend)
{
    if (!local)
        return false;
    const TCommonSendOptions& send = options.CommonSendOptions;
    return options.ExceptionDialogType != edtNone ||
           (mustSend && (send.Has(sndShowSendDialog) || send.Has(sndSendScreenshot)));
}

bool ReproduceRequestShown(const TQuenzelModuleOptions& options, TExceptionDialogType dialogType,
                           bool duplicate, bool userSend)
{
    return dialogType == edtQuenzelLog && options.LogOptions.Has(loAppendReproduceText) && !duplicate &&
           (userSend || options.SaveLogFile);
}

std::optional<TTerminateBtnOperation> FilterTermination(TFilterActionType action)
{
    switch (action) {
    case fatTerminate:
        return tbTerminate;
    case fatRestart:
        return tbRestart;
    default:
        return std::nullopt;
    }
}

void TQzRecentReports::Note(double time, const TQuenzelModuleOptions& options)
{
    if (options.AutoCrashOperation == tbNone)
        return;
    times_.push_back(time);
    // A negative number counts as 0, which empties the queue; cast unclamped, it would become a
    // huge size and nothing would be dropped.
    while (!times_.empty() && times_.size() > static_cast<std::size_t>(std::max(options.AutoCrashNumber, 0)))
        times_.pop_front();
}

std::optional<TTerminateBtnOperation> TQzRecentReports::AutoCrashDue(
    const TQuenzelModuleOptions& options) const
{
    if (options.AutoCrashOperation == tbNone || options.AutoCrashNumber <= 0 ||
        times_.size() != static_cast<std::size_t>(options.AutoCrashNumber))
        return std::nullopt;
    // Times are in days, hence minutes / 1440. With number 3 and 5 minutes, reports at minutes 0,
    // 2 and 4 span 4 and are due.
    if (times_.back() - times_.front() > options.AutoCrashMinutes / 1440.0)
        return std::nullopt;
    return options.AutoCrashOperation;
}

} // namespace crashreport
