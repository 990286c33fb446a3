// A form with progress bars and labels of the control set, for looking at
// them: `controls_showcase [themed|classic] [seconds]` shows it until it is
// closed or the time is up (tools/screenshot-controls.sh captures it).

#include "windowing/Application.h"
#include "widgets/Edit.h"
#include "windowing/Form.h"
#include "win/controls/ShowcaseSupport.h"
#include "app/ControlSetStartup.h"
#include "meters/Xktprogress.h"
#include "labels/Xktsimplelabel.h"

#include <string>

namespace {

FormParams ShowcaseParams(bool themed)
{
    FormParams params;
    params.className = L"TControlsShowcaseForm";
    params.caption = themed ? "Progress bars and labels (themed)" : "Progress bars and labels (classic)";
    params.width = 520;
    params.height = 330;
    return params;
}

TXKTProgress& AddBar(TForm& form, const char* name, TXKTProgressStyle style, int left, int top, int width,
                     int height, int percent, bool themed)
{
    auto& bar = TComponent::Create<TXKTProgress>(form, &form, name);
    bar.SetStyle(style);
    bar.SetBounds(left, top, width, height);
    bar.SetCtlXP(themed);
    bar.SetPosition(percent);
    return bar;
}

TXKTSimpleLabel& AddLabel(TForm& form, const char* name, const std::string& caption, int left, int top)
{
    auto& label = TComponent::Create<TXKTSimpleLabel>(form, &form, name);
    label.SetBounds(left, top, 10, 10);
    label.SetCaption(caption);
    return label;
}

} // namespace

int main()
{
    const ShowcaseOptions options = ReadShowcaseOptions(false);
    const bool themed = options.themed;
    TXKTControlSet set;
    set.Application().SetXPThemeSupport(themed);
    TForm form(nullptr, "Showcase", ShowcaseParams(themed));

    auto& solid = AddBar(form, "Solid", TXKTProgressStyle::pgBar, 20, 20, 220, 22, 60, false);
    solid.SetTextOptions(TXKTMeterTextOptions::toPercent);
    solid.Bevel().SetMode(TXKTBevelMode::bmWindows);
    AddBar(form, "Segments", TXKTProgressStyle::pgSmallBar, 20, 55, 220, 20, 40, false);
    auto& coloured = AddBar(form, "Coloured", TXKTProgressStyle::pgSmallBarColor, 20, 90, 220, 20, 80, false);
    coloured.OnGetColor = [](TXKTCustomProgress&, std::uint8_t nr, TColor& color) {
        color = nr < 5 ? clGreen : nr < 7 ? clOlive : clRed;
    };
    AddBar(form, "Reverse", TXKTProgressStyle::pgSmallBar, 20, 125, 220, 20, 30, false)
        .SetDirection(TXKTMeterDirection::mdHorizontalReverse);
    AddBar(form, "Styled", TXKTProgressStyle::pgXPBar, 20, 160, 220, 20, 50, themed);
    auto& vertical = AddBar(form, "Vertical", TXKTProgressStyle::pgSmallBar, 260, 20, 22, 160, 70, false);
    vertical.SetDirection(TXKTMeterDirection::mdVerticalReverse);
    auto& caption = AddBar(form, "Caption", TXKTProgressStyle::pgBar, 300, 20, 22, 160, 45, false);
    caption.SetDirection(TXKTMeterDirection::mdVerticalReverse);

    auto& name = AddLabel(form, "NameLabel", "&Name:", 340, 24);
    auto& edit = TComponent::Create<TEdit>(form, &form, "Name", 400, 20, 100);
    name.SetFocusControl(&edit);
    AddLabel(form, "Link", "someone@example.com", 340, 60).SetJumpMode(TXKTJumpModes::jmInternet);
    auto& raised = AddLabel(form, "Raised", "Raised text", 340, 90);
    raised.Font().SetSize(14);
    raised.Font3D().SetStyle(TXKTThreeDStyle::tdRaisedShadow);
    auto& blink = AddLabel(form, "Blink", "Twinkling", 340, 125);
    blink.SetTwinkle(true);
    auto& centred = AddLabel(form, "Centred", "Two lines,\ncentred", 20, 200);
    centred.SetAutoSize(false);
    centred.SetMultiLine(true);
    centred.SetAlignment(TXKTAlignment::agCenter);
    centred.SetTransparent(false);
    centred.SetColor(clWhite);
    centred.SetBounds(20, 200, 220, 60);
    auto& update = AddLabel(form, "LabelUpdate", "A new version is available.", 260, 200);
    update.Font().SetColor(clNavy);

    return RunShowcase(form, options.seconds);
}
