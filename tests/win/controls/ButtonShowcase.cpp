// A form of speed buttons to look at (not a test): every face style, a
// pressed group member, a disabled button, a split button and a held one.
//   ButtonShowcase.exe [themed|classic] [seconds]     (classic: visual styles off)
// It stays open until it is closed or the time is up.
#include "windowing/Application.h"
#include "windowing/Form.h"
#include "windowing/Menus.h"
#include "win/controls/ShowcaseSupport.h"
#include "app/ControlSetStartup.h"
#include "buttons/Xktspeedbutton.h"

#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    const ShowcaseOptions options = ReadShowcaseOptions(true);
    const bool classic = !options.themed;

    TXKTControlSet set;
    set.Application().SetXPThemeSupport(!classic);
    TForm form(nullptr, "Showcase",
               FormParams{L"TButtonShowcase", classic ? "Speed buttons (classic)" : "Speed buttons (themed)",
                          600, 330});
    static const char* const names[] = {
        "AutoDetect", "Win31",         "Win40",      "Delphi",   "DelphiFlat",
        "Flat",       "FlatUnColored", "Navigator",  "Explorer", "ExplorerColored",
        "Integrated", "WinXP",         "WinXPCombo", "WinXPTool"};
    for (int i = 0; i < 14; ++i) {
        auto& b = AddControl<TXKTSpeedButton>(form, "Style" + std::to_string(i));
        b.SetBounds(10 + (i % 4) * 140, 10 + (i / 4) * 40, 130, 30);
        b.SetStyle(static_cast<TXKTUserButtonStyle>(i));
        b.SetCaption(names[i]);
    }
    auto& download = AddControl<TXKTSpeedButton>(form, "Download");
    download.SetBounds(10, 180, 100, 26);
    download.SetCaption("&Download");
    auto& cancel = AddControl<TXKTSpeedButton>(form, "Cancel");
    cancel.SetBounds(120, 180, 100, 26);
    cancel.SetCaption("&Cancel");
    auto& left = AddControl<TXKTSpeedButton>(form, "Left");
    left.SetBounds(230, 180, 70, 26);
    left.SetCaption("Left");
    left.SetGroupIndex(1);
    auto& right = AddControl<TXKTSpeedButton>(form, "Right");
    right.SetBounds(300, 180, 70, 26);
    right.SetCaption("Right");
    right.SetGroupIndex(1);
    right.SetPressed(true);
    auto& disabled = AddControl<TXKTSpeedButton>(form, "Disabled");
    disabled.SetBounds(380, 180, 90, 26);
    disabled.SetCaption("Disabled");
    disabled.SetEnabled(false);
    auto& menu = TComponent::Create<TPopupMenu>(form, "Menu");
    TComponent::Create<TMenuItem>(form, menu.Items(), "Item", "Item");
    auto& split = AddControl<TXKTSpeedButton>(form, "Split");
    split.SetBounds(10, 220, 100, 26);
    split.SetCaption("Split");
    split.SetDropDownMenu(&menu);
    split.SetDropDownCombo(true);
    auto& held = AddControl<TXKTSpeedButton>(form, "Held");
    held.SetBounds(130, 220, 100, 26);
    held.SetCaption("Held down");
    held.StateChange(TXKTButtonState::bsDown);
    return RunShowcase(form, options.seconds);
}
