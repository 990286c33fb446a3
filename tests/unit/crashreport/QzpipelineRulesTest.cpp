// The report pipeline's rules: sending, bringing the main window back, the reproduce request,
// a filter's termination and the auto-crash rule over recent reports.
#include "pipeline/PipelineRules.h"

#include <gtest/gtest.h>

#include <vector>

using namespace crashreport;

namespace {

// Report times are counted in days, so a second is 1/86400 of a day; 59 * kSecond added to a time
// stays just under a minute.
constexpr double kSecond = 1.0 / 86400;

// Starts from the default options and overrides the three settings alone. Whatever else a rule
// reads keeps its default, which is why the main window test has to replace the common send
// options itself.
TQuenzelModuleOptions Options(TEmailSendMode email, TWebSendMode web, TExceptionDialogType dialog)
{
    TQuenzelModuleOptions options;
    options.SetEMailSendMode(email);
    options.SetWebSendMode(web);
    options.SetExceptionDialogType(dialog);
    return options;
}

} // namespace

TEST(QzpipelineRules, AReportIsSentWithASendModeNoDuplicateAndTheRequestOrNoDialog)
{
    // The last three fields are the two flags passed to MustSendReport and the expected answer.
    // The rows change one condition at a time: without a send mode even a request sends nothing,
    // and in the last row a duplicate stops a report that was requested.
    struct Case {
        TEmailSendMode email;
        TWebSendMode web;
        TExceptionDialogType dialog;
        bool duplicate, requested, sent;
    } cases[] = {
        {esmNoSend, wsmNoSend, edtMSClassic, false, true, false},
        {esmNoSend, wsmNoSend, edtNone, false, true, false},
        {esmEmailClient, wsmNoSend, edtMSClassic, false, true, true},
        {esmNoSend, wsmHTTP, edtMSClassic, false, false, false}, // the user cleared the request
        {esmNoSend, wsmHTTP, edtNone, false, false, true},       // no dialog: sent without asking
        {esmSMTPClient, wsmFTP, edtQuenzelLog, true, true, false},
    };
    // The rows share one expectation, so the modes, the dialog and both flags are streamed to tell
    // which row failed.
    for (const Case& c : cases)
        EXPECT_EQ(MustSendReport(Options(c.email, c.web, c.dialog), c.duplicate, c.requested), c.sent)
            << int(c.email) << " " << int(c.web) << " " << int(c.dialog) << " " << c.duplicate << c.requested;
}

TEST(QzpipelineRules, TheMainWindowComesBackForADialogOrAVisibleSend)
{
    // With the default options a dialog is enough to bring the window back, even though the third
    // argument says nothing is sent.
    TQuenzelModuleOptions shipped;
    EXPECT_TRUE(RestoresMainWindow(shipped, true, false));
    EXPECT_FALSE(RestoresMainWindow(shipped, false, false)) << "a web page shows no window";
    TQuenzelModuleOptions quiet = Options(esmNoSend, wsmHTTP, edtNone);
    // The send options are emptied so that each option added in the loop is the sole reason for
    // the window coming back.
    quiet.SetCommonSendOptions(TCommonSendOptions());
    EXPECT_FALSE(RestoresMainWindow(quiet, true, true)) << "sent without a window";
    // Either option is enough alone, but just for a report that is sent: the same options with a
    // false third argument leave the window as it is.
    for (TCommonSendOption shown : {sndShowSendDialog, sndSendScreenshot}) {
        TCommonSendOptions send;
        send.Include(shown);
        quiet.SetCommonSendOptions(send);
        EXPECT_TRUE(RestoresMainWindow(quiet, true, true)) << shown;
        EXPECT_FALSE(RestoresMainWindow(quiet, true, false)) << "not sent: nothing to show";
    }
}

TEST(QzpipelineRules, TheReproduceRequestFollowsOnlyTheOwnDialogTypeWithItsLogOption)
{
    TQuenzelModuleOptions options;
    // The default log options lack loAppendReproduceText, so the right dialog type and a sent
    // report do not suffice.
    EXPECT_FALSE(ReproduceRequestShown(options, edtQuenzelLog, false, true)) << "without the log option";
    TLogOptions log;
    log.Include(loAppendReproduceText);
    options.SetLogOptions(log);
    // Nothing is sent here, yet the request is shown, because saving the log file is on by default
    // and the text has a place to go.
    EXPECT_TRUE(ReproduceRequestShown(options, edtQuenzelLog, false, false)) << "saved to the log";
    EXPECT_FALSE(ReproduceRequestShown(options, edtMSClassic, false, true));
    EXPECT_FALSE(ReproduceRequestShown(options, edtQuenzelLog, true, true)) << "a duplicate";
    // With the log file off, the last argument alone decides: unsent hides the request, sent shows
    // it.
    options.SetSaveLogFile(false);
    EXPECT_FALSE(ReproduceRequestShown(options, edtQuenzelLog, false, false)) << "neither sent nor saved";
    EXPECT_TRUE(ReproduceRequestShown(options, edtQuenzelLog, false, true));
}

TEST(QzpipelineRules, FilterActionsAskForTheirTermination)
{
    // No action gives an empty optional instead of a termination value, so a caller must test it
    // before using it.
    EXPECT_EQ(FilterTermination(fatNone), std::nullopt);
    EXPECT_EQ(FilterTermination(fatTerminate), tbTerminate);
    EXPECT_EQ(FilterTermination(fatRestart), tbRestart);
}

TEST(QzpipelineRules, ShippedAutoCrashRestartsAtTheTenthReportWithinAMinute)
{
    const TQuenzelModuleOptions shipped;
    TQzRecentReports recent;
    // Nine reports a second apart stay one short of the shipped number, so the rule must stay
    // quiet after each of them.
    for (int i = 0; i < 9; ++i) {
        recent.Note(100 + i * kSecond, shipped);
        EXPECT_EQ(recent.AutoCrashDue(shipped), std::nullopt) << "report " << i + 1;
    }
    // The tenth report comes 59 seconds after the first, which was noted at exactly 100, so all
    // ten fall within the minute.
    recent.Note(100 + 59 * kSecond, shipped);
    EXPECT_EQ(recent.AutoCrashDue(shipped), tbRestart);
    EXPECT_EQ(recent.Count(), 10u);
}

TEST(QzpipelineRules, AutoCrashCountsOnlyTheLastReportsWithinTheTime)
{
    TQuenzelModuleOptions options;
    options.SetAutoCrashNumber(3);
    options.SetAutoCrashMinutes(2);
    options.SetAutoCrashOperation(tbTerminate);
    // The seconds are offsets from a common start. With 0, 200, 210 and 220 the last three span 20
    // seconds and are due; with 0, 1, 2 and 300 they span 299 seconds, over the limit of 120.
    struct Case {
        std::vector<double> seconds;
        bool due;
    } cases[] = {
        {{0, 10}, false},           // too few
        {{0, 60, 120}, true},       // exactly the limit
        {{0, 60, 121}, false},      // beyond it
        {{0, 200, 210, 220}, true}, // the oldest dropped
        {{0, 1, 2, 300}, false},    // the last three span too long
    };
    for (const Case& c : cases) {
        // A new list for each row, since reports noted by the row before would count as well.
        TQzRecentReports recent;
        for (double s : c.seconds)
            recent.Note(1000 + s * kSecond, options);
        // The rows with four reports show that older ones are dropped once the configured number
        // is reached.
        EXPECT_LE(recent.Count(), 3u);
        EXPECT_EQ(recent.AutoCrashDue(options).has_value(), c.due)
            << c.seconds.size() << " " << c.seconds.back();
    }
    options.SetAutoCrashOperation(tbNone);
    // Three reports at the same moment would meet both limits, so the empty list comes from tbNone
    // alone.
    TQzRecentReports off;
    for (int i = 0; i < 3; ++i)
        off.Note(1000, options);
    EXPECT_EQ(off.Count(), 0u) << "not noted without an operation";
    EXPECT_EQ(off.AutoCrashDue(options), std::nullopt);
}
