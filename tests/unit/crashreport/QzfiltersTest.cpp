// The exception filters: the first active filter that fits the exception decides its report.
#include "base/ExceptionFilters.h"

#include <gtest/gtest.h>

namespace {

using namespace crashreport;

// Builds a filter in which only the fields under test vary. The message is always the same text,
// so a decision that carries it shows that a filter was matched, and an empty message shows that
// none was.
TQuenzelExceptionFilter Filter(const char* className, TFilterExceptionType type, TFilterHandlerType handler,
                               TFilterDialogType dialog = fdtUnchanged, bool active = true)
{
    TQuenzelExceptionFilter filter;
    filter.Active = active;
    filter.ExceptionClass = className;
    filter.ExceptionType = type;
    filter.HandlerType = handler;
    filter.DialogType = dialog;
    filter.ActionType = fatNone;
    filter.ExceptionMessage = "%_ExceptMsg%";
    return filter;
}

TEST(QzFilters, TheFirstActiveFittingFilterDecides)
{
    // The class names run from the thrown class up to its ancestors. A filter fits if it names one
    // of them, so a filter for "Exception" also catches an access violation.
    const std::vector<std::string> accessViolation = {"EAccessViolation", "EExternal", "Exception",
                                                      "TObject"};
    // The thrown class is qualified by its namespace here, so a filter that gives only
    // "equenzelsocketerror" has to be compared with the part after the last "::", ignoring case.
    const std::vector<std::string> thrown = {"crashreport::EQuenzelSocketError", "Exception"};
    struct Case {
        const char* name;
        std::vector<TQuenzelExceptionFilter> filters;
        bool handled;
        const std::vector<std::string>* classes;
        // Position of the deciding filter in the list, or -1 when none fits; the handler and
        // dialog are then the ones used without filters.
        int index;
        TFilterHandlerType handler;
        TExceptionDialogType dialog;
        bool callerRuns; // for a handler other than the reporter
    };
    // Position in the list decides, not closeness of the class: in the inactive row both
    // "EExternal" and "Exception" fit, and the earlier one wins with index 1. In the fetHandled
    // row the exception is unhandled, so filter 0 is passed over although its class is exact, and
    // filter 1 fits through the ancestor. fdtUnchanged leaves the options' own dialog,
    // edtMSClassic by default, as the first row shows.
    const Case cases[] = {
        {"no filter", {}, false, &accessViolation, -1, fhtQuenzelLog, edtMSClassic, false},
        {"fhtNone: no report, dealt with",
         {Filter("EAccessViolation", fetAll, fhtNone)},
         false,
         &accessViolation,
         0,
         fhtNone,
         edtMSClassic,
         false},
        {"fhtRTL: the class library's handling",
         {Filter("EAccessViolation", fetAll, fhtRTL, fdtNone)},
         false,
         &accessViolation,
         0,
         fhtRTL,
         edtNone,
         true},
        {"fetHandled skips an unhandled one",
         {Filter("EAccessViolation", fetHandled, fhtNone),
          Filter("Exception", fetUnhandled, fhtQuenzelLog, fdtMessageBox)},
         false,
         &accessViolation,
         1,
         fhtQuenzelLog,
         edtMessageBox,
         false},
        {"fetUnhandled skips a handled one",
         {Filter("EAccessViolation", fetUnhandled, fhtNone),
          Filter("Exception", fetHandled, fhtRTL, fdtQuenzelLog)},
         true,
         &accessViolation,
         1,
         fhtRTL,
         edtQuenzelLog,
         true},
        {"an inactive filter is skipped",
         {Filter("EAccessViolation", fetAll, fhtNone, fdtUnchanged, false),
          Filter("EExternal", fetAll, fhtRTL), Filter("Exception", fetAll, fhtNone)},
         false,
         &accessViolation,
         1,
         fhtRTL,
         edtMSClassic,
         true},
        {"an ancestor in other case, with spaces",
         {Filter("  eXcEpTiOn ", fetAll, fhtNone, fdtMSClassic)},
         false,
         &thrown,
         0,
         fhtNone,
         edtMSClassic,
         false},
        {"a class by its last part",
         {Filter("equenzelsocketerror", fetAll, fhtRTL)},
         false,
         &thrown,
         0,
         fhtRTL,
         edtMSClassic,
         true},
        {"another class",
         {Filter("EConvertError", fetAll, fhtNone)},
         false,
         &accessViolation,
         -1,
         fhtQuenzelLog,
         edtMSClassic,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TQuenzelModuleOptions options;
        options.ExceptionsFilters = c.filters;
        // The search and the decision are checked on the same input, so that the index found and
        // the matched flag cannot drift apart.
        EXPECT_EQ(FindMatchingFilter(options.ExceptionsFilters, c.handled, *c.classes), c.index);
        const TQzFilterDecision decision = DecideByFilters(options, c.handled, *c.classes);
        EXPECT_EQ(decision.matched, c.index >= 0);
        EXPECT_EQ(decision.handler, c.handler);
        EXPECT_EQ(decision.dialog, c.dialog);
        // The message is handed on as written in the filter, with its placeholder still
        // unexpanded.
        EXPECT_EQ(decision.message, c.index >= 0 ? "%_ExceptMsg%" : "");
        // The question only makes sense once the reporter has been ruled out. Of the two other
        // handlers, fhtRTL makes the caller run its own handling, while fhtNone means the
        // exception is already dealt with and nothing more runs.
        if (c.handler != fhtQuenzelLog) {
            EXPECT_EQ(CallerHandlesWithoutReport(c.handler), c.callerRuns);
        }
    }
}

// Two separate reasons for no match are checked with a filter that would otherwise fit: first a
// missing class list, then handling that is switched off.
TEST(QzFilters, NoFilterIsAskedWithoutActivateHandleNorForAnInvalidObject)
{
    TQuenzelModuleOptions options;
    options.ExceptionsFilters = {Filter("Exception", fetAll, fhtNone)};
    // An exception object that cannot be examined has no class names. With an empty list even a
    // filter for the base class finds nothing to compare with.
    EXPECT_EQ(FindMatchingFilter(options.ExceptionsFilters, false, {}), -1);
    // The class list now names exactly the filter's class, so only this switch can explain the
    // missing match. The decision falls back to the reporter rather than to no handling.
    options.ActivateHandle = false;
    const TQzFilterDecision decision = DecideByFilters(options, false, {"Exception"});
    EXPECT_FALSE(decision.matched);
    EXPECT_EQ(decision.handler, fhtQuenzelLog);
}

} // namespace
