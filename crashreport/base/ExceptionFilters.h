// The exception filters of a module's options: which one applies to an exception, and what it
// decides for the report.
#pragma once

#include "base/ModuleOptions.h"

#include <string>
#include <vector>

namespace crashreport {

// Index of the first active filter whose exception type fits the handled flag and whose class
// names the exception's class or an ancestor (`classNames`: the class first; empty for an
// invalid object, which no filter matches); -1 when none does.
int FindMatchingFilter(const std::vector<TQuenzelExceptionFilter>& filters, bool handled,
                       const std::vector<std::string>& classNames);

// What the filters decide for a report.
struct TQzFilterDecision {
    bool matched = false;
    TFilterHandlerType handler = fhtQuenzelLog;
    TFilterActionType action = fatNone;
    TExceptionDialogType dialog = edtMSClassic;
    std::string message; // the filter's message, variables not yet expanded
};

// The options' dialog type and the reporter's handling unless a filter matches (filters are
// not asked when the options' ActivateHandle is clear).
TQzFilterDecision DecideByFilters(const TQuenzelModuleOptions& options, bool handled,
                                  const std::vector<std::string>& classNames);

// Whether the caller's own handling runs when the filter's handler is not the reporter: yes for
// fhtRTL; fhtNone means the exception was dealt with, unreported.
bool CallerHandlesWithoutReport(TFilterHandlerType handler);

} // namespace crashreport
