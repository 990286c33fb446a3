#include "base/ExceptionFilters.h"

#include "base/ClassNames.h"

namespace crashreport {

namespace {

bool TypeFits(TFilterExceptionType type, bool handled)
{
    switch (type) {
    case fetAll:
        return true;
    case fetHandled:
        return handled;
    case fetUnhandled:
        return !handled;
    }
    return false;
}

TExceptionDialogType DialogOf(TFilterDialogType type, TExceptionDialogType unchanged)
{
    switch (type) {
    case fdtNone:
        return edtNone;
    case fdtUnchanged:
        return unchanged;
    case fdtMessageBox:
        return edtMessageBox;
    case fdtMSClassic:
        return edtMSClassic;
    case fdtQuenzelLog:
        return edtQuenzelLog;
    }
    return unchanged;
}

} // namespace

int FindMatchingFilter(const std::vector<TQuenzelExceptionFilter>& filters, bool handled,
                       const std::vector<std::string>& classNames)
{
    const std::size_t count = filters.size();
    for (std::size_t i = 0; i < count; ++i) {
        const TQuenzelExceptionFilter& filter = filters[i];
        if (filter.Active && TypeFits(filter.ExceptionType, handled) &&
            NamesInclude(classNames, filter.ExceptionClass))
            return static_cast<int>(i);
    }
    return -1;
}

TQzFilterDecision DecideByFilters(const TQuenzelModuleOptions& options, bool handled,
                                  const std::vector<std::string>& classNames)
{
    TQzFilterDecision decision;
    decision.dialog = options.ExceptionDialogType;
    if (!options.ActivateHandle)
        return decision;
    const int found = FindMatchingFilter(options.ExceptionsFilters, handled, classNames);
    if (found < 0)
        return decision;
    const TQuenzelExceptionFilter& filter = options.ExceptionsFilters[static_cast<std::size_t>(found)];
    decision.matched = true;
    decision.handler = filter.HandlerType;
    decision.action = filter.ActionType;
    decision.dialog = DialogOf(filter.DialogType, options.ExceptionDialogType);
    decision.message = filter.ExceptionMessage;
    return decision;
}

bool CallerHandlesWithoutReport(TFilterHandlerType handler)
{
    return handler == fhtRTL;
}

} // namespace crashreport
