// The crash reporter's dialog rules: when the Terminate/Restart choice and sending are offered,
// the beep, the end of the program, the e-mail test and its place in the report, the font
// faces, the own caption's colours and the classic dialog's and reproduce request's layouts.
#include "base/ModuleOptions.h"
#include "dialogs/DialogRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

using namespace crashreport;

namespace crashreport {
// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the namespace
// of TQzPlace. A failed comparison then reads like "shown 8,59 397x26" instead of a dump of the
// struct's bytes.
void PrintTo(const TQzPlace& p, std::ostream* os)
{
    *os << (p.shown ? "shown " : "hidden ") << p.x << "," << p.y << " " << p.width << "x" << p.height;
}
} // namespace crashreport

TEST(QzdialogRules, TerminateChoiceFromTheFourthReportWithTheShippedOptions)
{
    // Nothing is set on these options, so the loop is tied to the constructor's defaults; changing
    // them can move the first report that offers the choice.
    const TQuenzelModuleOptions shipped;
    for (int report = 1; report <= 5; ++report)
        EXPECT_EQ(TerminateChoiceShown(shipped, report), report >= 4) << "report " << report;
    // The rows pin a strict comparison: the choice appears once reports exceeds errorsNumber, so 1
    // against 0 shows it, while 0 against 0 and 5 against 5 do not. With tbNone even 10 reports
    // against 3 show nothing.
    struct Case {
        TTerminateBtnOperation operation;
        int errorsNumber, reports;
        bool shown;
    } cases[] = {{tbNone, 3, 10, false},
                 {tbTerminate, 0, 1, true},
                 {tbRestart, 0, 0, false},
                 {tbTerminate, 5, 5, false}};
    for (const auto& c : cases)
        EXPECT_EQ(TerminateChoiceShown(c.operation, c.errorsNumber, c.reports), c.shown)
            << int(c.operation) << " " << c.errorsNumber << " " << c.reports;
}

TEST(QzdialogRules, SendingIsOfferedOnlyWithASendModeTheOptionAndNoDuplicate)
{
    // One send mode is enough, SMTP or HTTP, but the option must be on and the report must not be
    // a duplicate. Rows four and five each change one of these conditions in the accepted second
    // row, so a failure points at the condition concerned.
    struct Case {
        TEmailSendMode email;
        TWebSendMode web;
        bool option, duplicate, shown;
    } cases[] = {
        {esmNoSend, wsmNoSend, true, false, false},      {esmSMTPClient, wsmNoSend, true, false, true},
        {esmNoSend, wsmHTTP, true, false, true},         {esmSMTPClient, wsmNoSend, true, true, false},
        {esmSMTPClient, wsmNoSend, false, false, false},
    };
    for (const auto& c : cases) {
        // Fresh options in each pass keep the modes of one row from carrying over into the next.
        TQuenzelModuleOptions options;
        options.EMailSendMode = c.email;
        options.WebSendMode = c.web;
        options.ExceptionDialogOptions.Set(edoShowSendErrorReportOption, c.option);
        EXPECT_EQ(SendOptionShown(options, c.duplicate), c.shown)
            << int(c.email) << " " << int(c.web) << " " << c.option << " " << c.duplicate;
    }
    EXPECT_FALSE(SendOptionShown(TQuenzelModuleOptions(), false)) << "shipped: nothing is sent";
}

TEST(QzdialogRules, BeepAndEndOfTheProgram)
{
    EXPECT_TRUE(BeepsOnShow(true, ndClassic));
    EXPECT_TRUE(BeepsOnShow(true, ndDetailed));
    EXPECT_FALSE(BeepsOnShow(true, ndMessageBox));
    EXPECT_FALSE(BeepsOnShow(false, ndClassic)) << "the detailed dialog after the link";

    // The first argument outranks the configured operation: when it is false, even tbRestart ends
    // nothing. When it is true the program ends in every case, and tbNone falls back to Terminate.
    EXPECT_EQ(EndActionAfterDialogs(false, tbRestart), TQzEndAction::None);
    EXPECT_EQ(EndActionAfterDialogs(true, tbRestart), TQzEndAction::Restart);
    EXPECT_EQ(EndActionAfterDialogs(true, tbTerminate), TQzEndAction::Terminate);
    EXPECT_EQ(EndActionAfterDialogs(true, tbNone), TQzEndAction::Terminate) << "forced without an operation";
}

TEST(QzdialogRules, EmailIsValidWithAtSignAndFullStopAndReplacesItemThreeThree)
{
    // Only the presence of both characters counts, not their order or the text around them, which
    // is why ".@" passes.
    struct Case {
        const char* address;
        bool valid;
    } cases[] = {{"", false},
                 {"ann@example.org", true},
                 {"ann.example.org", false},
                 {"ann@example", false},
                 {".@", true}};
    for (const auto& c : cases)
        EXPECT_EQ(IsValidEmail(c.address), c.valid) << c.address;

    // The second colon in "Ltd: yes" catches a replacement that reaches past its own line. Just
    // the value of item 3.3 may change; the padding before its colon has to survive.
    const std::string report = "3. User\r\n  3.1 ID           : op\r\n  3.3 Email        : old@x.org\r\n"
                               "  3.4 Company      : Ltd: yes\r\n";
    EXPECT_EQ(WithReportEmail(report, "ann@example.org"),
              "3. User\r\n  3.1 ID           : op\r\n  3.3 Email        : ann@example.org\r\n"
              "  3.4 Company      : Ltd: yes\r\n");
    EXPECT_EQ(WithReportEmail("\r\n  3.3 Email : \r\n", "a@b.c"), "\r\n  3.3 Email : a@b.c\r\n")
        << "empty value";
    // Without a closing CRLF the old value runs to the end of the string, and no line end is
    // added.
    EXPECT_EQ(WithReportEmail("x\r\n  3.3 Email : old", "a@b.c"), "x\r\n  3.3 Email : a@b.c") << "last line";
    // A report that lacks item 3.3 comes back unchanged; the address is not appended.
    EXPECT_EQ(WithReportEmail("no user section\r\n", "a@b.c"), "no user section\r\n");
}

TEST(QzdialogRules, FontFacesByCharacterSetAndCaptionBandColours)
{
    // The argument is a Windows character set: 0 is ANSI, 204 is Russian. The faces are C strings,
    // hence EXPECT_STREQ, which compares characters and not pointers.
    const TQzFontFaces ansi = DialogFontFaces(0);
    EXPECT_EQ(ansi.points, 8);
    EXPECT_STREQ(ansi.caption, "Verdana");
    EXPECT_STREQ(ansi.fixed, "Lucida Console");
    EXPECT_STREQ(ansi.list, "Tahoma");
    const TQzFontFaces cyrillic = DialogFontFaces(204);
    EXPECT_EQ(cyrillic.points, 10);
    EXPECT_STREQ(cyrillic.caption, "MS Sans Serif");
    EXPECT_STREQ(cyrillic.fixed, "Courier New");
    EXPECT_STREQ(cyrillic.list, "Courier New");

    EXPECT_EQ(CaptionBandStart(true), 0xC29B82u);
    EXPECT_EQ(CaptionBandStart(false), 0x979797u);
    // 130, 155, 194 times 0.96, rounded: 125, 149, 186.
    EXPECT_EQ(CaptionBandStep(0xC29B82u), 0xBA957Du);
    // 255 times 0.96 is 244.8, so 0xF5 (245) needs rounding to the nearest value; cutting off the
    // fraction would give 0xF4.
    EXPECT_EQ(CaptionBandStep(0xFFFFFFu), 0xF5F5F5u);
}

namespace {

// Characters 6 pixels wide; lines 13 pixels high in the message font, 15 bold, 12 fixed;
// a text wraps into as many lines as its width needs.
TQzTextSize FakeMeasure(TQzFontKind font, const std::string& text, int wrapWidth)
{
    const int line = font == TQzFontKind::Bold ? 15 : font == TQzFontKind::Fixed ? 12 : 13;
    const int width = 6 * static_cast<int>(text.size());
    // A width of zero or less means no wrapping: the text stays on one line at its full width.
    if (wrapWidth <= 0)
        return {width, line};
    // Division rounded up: 100 characters are 600 pixels, and (600 + 396) / 397 gives 2 lines. An
    // empty text would give 0, so the maximum keeps one line. Word boundaries play no part, which
    // keeps the expected sizes easy to work out.
    const int lines = std::max(1, (width + wrapWidth - 1) / wrapWidth);
    return {std::min(width, wrapWidth), lines * line};
}

// Takes its texts and switches from default options, so the report count is the only thing that
// varies. customText and reproduceText are not filled here; a test that turns on the custom button
// or the reproduce box sets them itself.
TQzClassicInput ShippedInput(int reportsInRun)
{
    const TQuenzelModuleOptions o;
    TQzClassicInput in;
    in.header = o.GetCustomizedTexts(mtMSDialog_ErrorMsgCaption);
    in.message = std::string(100, 'm'); // two lines of 397 pixels
    in.terminateChoice = TerminateChoiceShown(o, reportsInRun);
    in.terminateText = o.GetCustomizedTexts(mtMSDialog_RestartCaption);
    in.detailsLink = o.ExceptionDialogOptions.Has(edoShowDetailsButton);
    // The added space is measured with the text and so makes the gap before the link, which starts
    // where this text ends.
    in.seeDetailsText = o.GetCustomizedTexts(mtMSDialog_SeeDetailsCaption) + " ";
    in.clickText = o.GetCustomizedTexts(mtMSDialog_SeeClickCaption);
    in.reproduceBox = o.LogOptions.Has(loAppendReproduceText);
    in.sendOption = SendOptionShown(o, false);
    in.rightText = o.GetCustomizedTexts(mtDialog_OKButtonCaption);
    in.sendText = o.GetCustomizedTexts(mtMSDialog_SendButtonCaption);
    in.emailText = o.GetCustomizedTexts(mtMSDialog_EmailCaption);
    in.pleaseText = o.GetCustomizedTexts(mtMSDialog_PleaseCaption);
    in.descriptionText = o.GetCustomizedTexts(mtMSDialog_DescriptionCaption);
    in.customButton = o.ExceptionDialogOptions.Has(edoShowCustomButton);
    // Fixed window metrics keep the expected sizes independent of the desktop the test runs on.
    in.borderHeight = 1;
    in.frameHeight = 6;
    in.captionHeight = 18;
    return in;
}

} // namespace

TEST(QzdialogRules, ShippedClassicDialogHasMessageLinkAndOneRightHandOk)
{
    const TQzClassicLayout l = LayoutClassicDialog(ShippedInput(1), FakeMeasure);
    // The header: 79 characters wrap into two bold lines of 356 pixels, centred in the band.
    EXPECT_EQ(l.header, (TQzPlace{true, 8, (51 - 30) / 2, 356, 30}));
    // 600 pixels of message wrap into two lines of 13, so it ends at 59 + 26 = 85. The positions
    // below count on from there.
    EXPECT_EQ(l.message, (TQzPlace{true, 8, 59, 397, 26}));
    for (const TQzPlace* hidden : {&l.terminate, &l.please, &l.description, &l.reproduceLabel,
                                   &l.reproduceEdit, &l.emailLabel, &l.emailEdit, &l.send, &l.custom})
        EXPECT_FALSE(hidden->shown);
    // "To see what data the error report contains, " is 44 characters.
    EXPECT_EQ(l.seeDetails, (TQzPlace{true, 8, 59 + 26 + 12, 264, 13}));
    EXPECT_EQ(l.link, (TQzPlace{true, 272, 97, 6 * 11, 13})) << "\"click here.\" right of the text";
    const int buttons = 97 + 13 + 12;
    const int buttonHeight = 4 + 13 + 6;
    // "OK" alone would need far less than 75 pixels, so the minimum applies. The button ends at
    // 405, the right edge of the message (8 + 397).
    EXPECT_EQ(l.right, (TQzPlace{true, 405 - 75, buttons, 75, buttonHeight})) << "\"&OK\" at least 75 wide";
    EXPECT_EQ(l.width, 419);
    EXPECT_EQ(l.height, 6 + buttonHeight + 18 + buttons + 10);
}

TEST(QzdialogRules, RestartBoxFromTheFourthReportPushesTheRestDown)
{
    const TQzClassicLayout third = LayoutClassicDialog(ShippedInput(3), FakeMeasure);
    const TQzClassicLayout fourth = LayoutClassicDialog(ShippedInput(4), FakeMeasure);
    EXPECT_FALSE(third.terminate.shown);
    EXPECT_EQ(fourth.terminate, (TQzPlace{true, 8, 59 + 26 + 10, 397, 13}));
    // The box adds its gap of 10 and its height of 13. The gap of 12 above the link stays, so the
    // link moves from 97 to 120, and the button and the window's height follow by the same 23.
    EXPECT_EQ(fourth.seeDetails.y, third.seeDetails.y + 10 + 13);
    EXPECT_EQ(fourth.right.y, third.right.y + 10 + 13);
    EXPECT_EQ(fourth.height, third.height + 10 + 13);
}

TEST(QzdialogRules, ClassicDialogWithSendingDescriptionAndCustomButton)
{
    TQzClassicInput in = ShippedInput(1);
    in.sendOption = true;
    in.reproduceBox = true;
    in.customButton = true;
    in.detailsLink = false;
    in.customText = "&Help";
    in.rightText = "&Don't Send";
    in.reproduceText = "What were you doing?";
    const TQzClassicLayout l = LayoutClassicDialog(in, FakeMeasure);
    // y follows the layout from the end of the message at 85, one block at a time, so the order of
    // these steps is the order of the controls on the dialog.
    int y = 59 + 26;
    y += 10;
    EXPECT_EQ(l.please, (TQzPlace{true, 8, y, 397, 15})) << "bold";
    y += 15 + 2;
    EXPECT_EQ(l.description.y, y);
    // The height is taken from the layout itself, so a reworded description that wraps differently
    // does not break the checks below.
    y += l.description.height;
    EXPECT_FALSE(l.seeDetails.shown);
    EXPECT_FALSE(l.link.shown);
    // The hidden link takes no room: the reproduce label follows the description after a single
    // gap of 12.
    y += 12;
    EXPECT_EQ(l.reproduceLabel.y, y);
    y += 13 + 2;
    EXPECT_EQ(l.reproduceEdit, (TQzPlace{true, 8, y, 397, 8 + 4 * 12}));
    // The e-mail box is 8 pixels higher than its label's 13. It starts 4 pixels early so that the
    // label, placed 4 lower, is centred beside it.
    y += 8 + 4 * 12 - 4 + 12;
    const int label = 6 * static_cast<int>(in.emailText.size() + 1);
    EXPECT_EQ(l.emailEdit, (TQzPlace{true, 8 + label, y, 397 - label, 13 + 8}));
    y += 4;
    EXPECT_EQ(l.emailLabel, (TQzPlace{true, 8, y, label, 13}));
    y += 13 + 12;
    const int right = 6 * 10 + 4 + 16; // "Don't Send" without "&"
    const int send = 6 * 17 + 4 + 16;  // "Send Error Report"
    EXPECT_EQ(l.right, (TQzPlace{true, 405 - right, y, right, 23}));
    // The buttons are set from the right: "Don't Send" is 80 wide and starts at 325, then 8 pixels
    // of gap, then the 122 of "Send Error Report" from 195 to 317.
    EXPECT_EQ(l.send, (TQzPlace{true, 397 - right - send, y, send, 23}));
    EXPECT_EQ(l.custom, (TQzPlace{true, 8, y, 75, 23}));
}

TEST(QzdialogRules, ReproduceRequestGrowsWithItsLabel)
{
    const TQzRequestLayout l = LayoutReproduceRequest(500, 300, 26);
    EXPECT_EQ(l.grow, 16);
    EXPECT_EQ(l.label, (TQzPlace{true, 10, 10, 473, 26}));
    // A higher label pushes the box down and takes the same amount from its height: it starts at
    // 10 + 26 + 4 = 40 and keeps 191 pixels. The box and the button both end at x = 483.
    EXPECT_EQ(l.edit, (TQzPlace{true, 10, 40, 473, 300 - 26 - 83}));
    EXPECT_EQ(l.ok, (TQzPlace{true, 408, 26 + 191 + 20, 75, 23}));
}
