#include "dialogs/DialogRules.h"

#include "base/Qzcore.h"
#include "base/ModuleOptions.h"

#include <algorithm>
#include <cmath>

namespace crashreport {

namespace {

constexpr int kTextWidth = 397;   // every placed text
constexpr int kHeaderWidth = 356; // the band's text, beside the picture
constexpr int kBandHeight = 51;
constexpr int kLeft = 8;

std::string WithoutAmpersands(std::string text)
{
    std::erase(text, '&');
    return text;
}

} // namespace

bool TerminateChoiceShown(TTerminateBtnOperation operation, std::int32_t errorsNumberToShow, int reportsInRun)
{
    return operation != tbNone && errorsNumberToShow < reportsInRun;
}

bool TerminateChoiceShown(const TQuenzelModuleOptions& options, int reportsInRun)
{
    return TerminateChoiceShown(options.TerminateBtnOperation, options.ErrorsNumberToShowTerminateBtn,
                                reportsInRun);
}

bool SendOptionShown(const TQuenzelModuleOptions& options, bool duplicate)
{
    const bool sending = options.EMailSendMode != esmNoSend || options.WebSendMode != wsmNoSend;
    return sending && !duplicate && options.ExceptionDialogOptions.Has(edoShowSendErrorReportOption);
}

bool BeepsOnShow(bool firstShow, int nextDialog)
{
    return firstShow && nextDialog != ndMessageBox;
}

TQzEndAction EndActionAfterDialogs(bool terminateFlag, TTerminateBtnOperation operation)
{
    if (!terminateFlag)
        return TQzEndAction::None;
    return operation == tbRestart ? TQzEndAction::Restart : TQzEndAction::Terminate;
}

bool IsValidEmail(const std::string& address)
{
    return address.find('@') != std::string::npos && address.find('.') != std::string::npos;
}

std::string WithReportEmail(const std::string& report, const std::string& address)
{
    static const std::string kItem = "\r\n  3.3 ";
    const std::size_t item = report.find(kItem);
    if (item == std::string::npos)
        return report;
    const std::size_t colon = report.find(": ", item + kItem.size());
    if (colon == std::string::npos)
        return report;
    const std::size_t start = colon + 2;
    std::size_t end = report.find("\r\n", start);
    if (end == std::string::npos)
        end = report.size();
    return report.substr(0, start) + address + report.substr(end);
}

TQzFontFaces DialogFontFaces(std::uint8_t userCharSet)
{
    if (userCharSet == 0) // ANSI
        return {8, "Verdana", "Lucida Console", "Tahoma"};
    return {10, "MS Sans Serif", "Courier New", "Courier New"};
}

std::uint32_t CaptionBandStart(bool active)
{
    // RGB(130, 155, 194) and RGB(151, 151, 151)
    return active ? 0xC29B82u : 0x979797u;
}

std::uint32_t CaptionBandStep(std::uint32_t colour)
{
    std::uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double channel = std::round(((colour >> shift) & 0xFF) * 0.96);
        result |= static_cast<std::uint32_t>(std::min(channel, 255.0)) << shift;
    }
    return result;
}

int ClassicButtonWidth(const std::string& caption, int borderHeight, const TQzMeasure& measure)
{
    const int text = measure(TQzFontKind::Message, WithoutAmpersands(caption), 0).width;
    return std::max(text + 4 * borderHeight + 16, 75);
}

TQzClassicLayout LayoutClassicDialog(const TQzClassicInput& in, const TQzMeasure& measure)
{
    TQzClassicLayout out;
    int y = 0;
    auto place = [&](TQzPlace& control, TQzFontKind font, const std::string& text) {
        const int height = measure(font, text, kTextWidth).height;
        control = {true, kLeft, y, kTextWidth, height};
        y += height;
    };

    const int headerHeight = measure(TQzFontKind::Bold, in.header, kHeaderWidth).height;
    out.header = {true, kLeft, (kBandHeight - headerHeight) / 2, kHeaderWidth, headerHeight};

    y = kBandHeight + 8;
    place(out.message, TQzFontKind::Message, in.message);

    if (in.terminateChoice) {
        y += 10;
        place(out.terminate, TQzFontKind::Message, in.terminateText);
    }
    if (in.sendOption) {
        y += 10;
        place(out.please, TQzFontKind::Bold, in.pleaseText);
        y += 2;
        place(out.description, TQzFontKind::Message, in.descriptionText);
    }
    if (in.detailsLink) {
        y += 12;
        const std::string see = Trim(in.seeDetailsText) + " ";
        const int seeWidth = measure(TQzFontKind::Message, see, 0).width;
        const int top = y;
        const int seeHeight = measure(TQzFontKind::Message, see, kTextWidth).height;
        out.seeDetails = {true, kLeft, top, seeWidth, seeHeight};
        y += seeHeight;
        out.link = {true, seeWidth + kLeft, top, measure(TQzFontKind::Click, in.clickText, 0).width,
                    measure(TQzFontKind::Click, in.clickText, kHeaderWidth).height};
    }

    const int lineHeight = measure(TQzFontKind::Message, "O", 0).height;
    const int fixedLineHeight = measure(TQzFontKind::Fixed, "O", 0).height;
    if (in.reproduceBox) {
        y += 12;
        place(out.reproduceLabel, TQzFontKind::Message, in.reproduceText);
        y += 2;
        const int height = 8 * in.borderHeight + 4 * fixedLineHeight;
        out.reproduceEdit = {true, kLeft, y, kTextWidth, height};
        y += height - 4;
    }
    if (in.sendOption) {
        y += 12;
        const int labelWidth = measure(TQzFontKind::Message, in.emailText + " ", 0).width;
        out.emailEdit = {true, labelWidth + kLeft, y, kTextWidth - labelWidth,
                         lineHeight + 8 * in.borderHeight};
        y += 4 * in.borderHeight;
        const int height = measure(TQzFontKind::Message, in.emailText, kTextWidth).height;
        out.emailLabel = {true, kLeft, y, labelWidth, height};
        y += height;
    }

    y += 12;
    const int buttonLine = in.reproduceBox && !in.sendOption ? fixedLineHeight : lineHeight;
    const int buttonHeight = 4 * in.borderHeight + buttonLine + 6;
    if (in.customButton)
        out.custom = {true, kLeft, y, ClassicButtonWidth(in.customText, in.borderHeight, measure),
                      buttonHeight};
    const int rightWidth = ClassicButtonWidth(in.rightText, in.borderHeight, measure);
    out.right = {true, kLeft + kTextWidth - rightWidth, y, rightWidth, buttonHeight};
    if (in.sendOption) {
        const int sendWidth = ClassicButtonWidth(in.sendText, in.borderHeight, measure);
        out.send = {true, kTextWidth - rightWidth - sendWidth, y, sendWidth, buttonHeight};
    }
    out.height = in.frameHeight + buttonHeight + in.captionHeight + y + 10;
    return out;
}

TQzRequestLayout LayoutReproduceRequest(int windowWidth, int windowHeight, int labelHeight)
{
    TQzRequestLayout out;
    const int a = windowWidth - 27;
    const int h = labelHeight;
    const int e = windowHeight - h - 83;
    out.grow = h - 10;
    out.label = {true, 10, 10, a, h};
    out.edit = {true, 10, h + 14, a, e};
    out.ok = {true, a - 65, h + e + 20, 75, 23};
    return out;
}

} // namespace crashreport
