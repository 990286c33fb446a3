// The spin edit and its diagonal spin button, in a form: the number in the
// text, typing and keys by posted messages through the thread's loop, the
// steps and repeats of the button with timer ticks delivered here, the
// button's four looks drawn into a 32-bit DIB.

#include "windowing/Button.h"
#include "graphics/DibSurface.h"
#include "widgets/Edit.h"
#include "support/Exceptions.h"
#include "windowing/Form.h"
#include "windowing/GraphicControl.h"
#include "windowing/MessageLoop.h"
#include "win/support/MessagePump.h"
#include "graphics/ScreenColors.h"
#include "runtime/ThreadTimer.h"
#include "app/TimerPool.h"
#include "app/ControlSetStartup.h"
#include "app/TimerService.h"
#include "edit/Xktstdca.h"

#include <gtest/gtest.h>

#include <windowsx.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

void Pump()
{
    PumpUntil([] { return false; }, 100);
}

class CountingSpinEdit : public TXKTSpinEdit {
public:
    using TXKTSpinEdit::TXKTSpinEdit;
    int beeps = 0;

protected:
    void Beep() override { ++beeps; }
};

// A dialog with the spin edit, a plain edit, OK (default) and Cancel.
class SpinDialog : public TForm {
public:
    SpinDialog()
        : TForm(nullptr, "SpinDialog", DialogParams(L"TSpinEditTestDialog", "Spin", 300, 160)),
          spin(AddControl<CountingSpinEdit>(*this, "Spin", 10, 10, 61, 21)),
          other(AddControl<TEdit>(*this, "Other", 10, 50, 100)),
          ok(AddControl<TButton>(*this, "OK", "OK", 100, 90)),
          cancel(AddControl<TButton>(*this, "Cancel", "Cancel", 190, 90))
    {
        ok.SetModalResult(mrOk);
        cancel.SetModalResult(mrCancel);
        SetDefaultButton(&ok);
        SetCancelButton(&cancel);
        spin.SetTimerService(&timers);
    }
    ~SpinDialog() override { spin.SetTimerService(nullptr); }

    HWND ButtonWindow() { return spin.SpinButton().Parent()->Handle(); }
    int Side() { return spin.SpinButton().Width(); }
    void Mouse(UINT message, int x, int y)
    {
        SendMessageW(ButtonWindow(), message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
    }
    // Ticks of the pool, delivered here.
    void Ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            pool.Tick();
    }

    TXKTTimerPool pool{nullptr, 50};
    TXKTTimerIdents idents{pool};
    XKTPoolTimers timers{idents};
    CountingSpinEdit& spin;
    TEdit& other;
    TButton& ok;
    TButton& cancel;
};

TEST(SpinEdit, StartsAtZeroWithItsButtonAtTheRightEdge)
{
    SpinDialog dialog;
    TXKTSpinEdit& spin = dialog.spin;
    EXPECT_EQ(spin.Text(), "0");
    EXPECT_EQ(spin.MinValue(), 0);
    EXPECT_EQ(spin.MaxValue(), 100);
    EXPECT_EQ(spin.LineSize(), 1);
    EXPECT_EQ(spin.PageSize(), 10);
    EXPECT_EQ(spin.Interval(), 100);
    EXPECT_GE(spin.Height(), spin.GetMinHeight());
    EXPECT_EQ(spin.BorderStyle(), TBorderStyle::bsSingle);
    const TControl& container = *spin.SpinButton().Parent();
    const int border = GetSystemMetrics(SM_CYBORDER);
    EXPECT_EQ(container.Left(), spin.Width() - spin.Height());
    EXPECT_EQ(container.Top(), 0);
    EXPECT_EQ(container.Width(), spin.Height() - 4 * border);
    EXPECT_EQ(dialog.Side(), container.Width());
    EXPECT_EQ(spin.SpinButton().Height(), container.Height());
    // The text ends left of the button (the edit keeps its margins inside
    // the rectangle it is given).
    const RECT text = spin.EditRect();
    const int textEnd = spin.ClientWidth() - dialog.Side() - 2;
    EXPECT_LE(text.right, textEnd);
    EXPECT_GT(text.right, textEnd - 8);

    // A height below the font's is raised to it.
    spin.SetBounds(10, 10, 80, 8);
    EXPECT_EQ(spin.Height(), spin.GetMinHeight());
    EXPECT_EQ(spin.SpinButton().Parent()->Left(), 80 - spin.Height());
}

TEST(SpinEdit, ValueLimitsAndSteps)
{
    SpinDialog dialog;
    CountingSpinEdit& spin = dialog.spin;
    spin.SetMaxValue(30);
    spin.SetMinValue(1);
    EXPECT_EQ(spin.Value(), 1) << "a new minimum pulls the value up";
    spin.SetMaxValue(1);
    EXPECT_EQ(spin.MaxValue(), 30) << "a maximum at the minimum is refused";
    spin.SetValue(50);
    EXPECT_EQ(spin.Text(), "30");
    spin.UpClick();
    EXPECT_EQ(spin.Value(), 30) << "an up step at the maximum";
    spin.SetMaxValue(8);
    EXPECT_EQ(spin.Text(), "8") << "a lower maximum pulls the value down";
    spin.DownClick();
    EXPECT_EQ(spin.Value(), 7);
    for (const char* text : {"", "12x"}) {
        spin.SetText(text);
        EXPECT_EQ(spin.Value(), 1) << text;
        EXPECT_EQ(spin.Text(), "1") << "shows what it read";
    }
    spin.SetText("50");
    EXPECT_EQ(spin.Value(), 50) << "reading does not clamp";

    spin.SetReadOnly(true);
    spin.SetValue(5);
    spin.UpClick();
    spin.DownClick();
    EXPECT_EQ(spin.Value(), 5);
    EXPECT_EQ(spin.beeps, 2);
}

TEST(SpinEdit, TypedNumberIsClampedWhenTheFocusLeaves)
{
    SpinDialog dialog;
    dialog.Show();
    CountingSpinEdit& spin = dialog.spin;
    spin.SetMaxValue(30);
    SetFocus(spin.Handle());
    for (wchar_t c : {L'5', L'0'})
        PostMessageW(spin.Handle(), WM_CHAR, c, 0);
    ASSERT_TRUE(PumpUntil([&] { return spin.Text() == "50"; })) << spin.Text();
    EXPECT_EQ(spin.Value(), 50);
    SetFocus(dialog.other.Handle());
    Pump();
    EXPECT_EQ(spin.Text(), "30");
    EXPECT_EQ(spin.beeps, 0);
}

TEST(SpinEdit, WithTheEditorOffOnlyStepsChangeTheValue)
{
    SpinDialog dialog;
    dialog.Show();
    CountingSpinEdit& spin = dialog.spin;
    spin.SetEditorEnabled(false);
    spin.SetValue(10);
    SetFocus(spin.Handle());
    for (wchar_t c : {L'4', L'\b', L'-', L'x'})
        PostMessageW(spin.Handle(), WM_CHAR, c, 0);
    ASSERT_TRUE(PumpUntil([&] { return spin.beeps == 4; })) << spin.beeps;
    EXPECT_EQ(spin.Text(), "10");
    const struct {
        const char* name;
        UINT message;
        WPARAM wParam;
        int value;
    } steps[] = {
        {"arrow up", WM_KEYDOWN, VK_UP, 11},
        {"arrow down", WM_KEYDOWN, VK_DOWN, 10},
        {"page up", WM_KEYDOWN, VK_PRIOR, 20},
        {"page down", WM_KEYDOWN, VK_NEXT, 10},
        {"wheel up", WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 11},
        {"wheel down", WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 10},
    };
    for (const auto& step : steps) {
        PostMessageW(spin.Handle(), step.message, step.wParam, 0);
        EXPECT_TRUE(PumpUntil([&] { return spin.Value() == step.value; }))
            << step.name << ": " << spin.Text();
    }
    dialog.Mouse(WM_LBUTTONDOWN, 2, 2);
    dialog.Mouse(WM_LBUTTONUP, 2, 2);
    EXPECT_EQ(spin.Value(), 11) << "the button";
    // Cut and paste leave the text alone.
    SendMessageW(spin.Handle(), EM_SETSEL, 0, -1);
    SendMessageW(spin.Handle(), WM_CUT, 0, 0);
    EXPECT_EQ(spin.Text(), "11");
    EXPECT_EQ(spin.beeps, 4);
}

TEST(SpinEdit, AlignmentChangesTheWindowAtRunTime)
{
    SpinDialog dialog;
    CountingSpinEdit& spin = dialog.spin;
    spin.SetValue(42);
    spin.SetReadOnly(true);
    const auto font = SendMessageW(spin.Handle(), WM_GETFONT, 0, 0);
    const struct {
        TAlignment alignment;
        DWORD style;
    } cases[] = {{TAlignment::taRightJustify, ES_RIGHT},
                 {TAlignment::taCenter, ES_CENTER},
                 {TAlignment::taLeftJustify, ES_LEFT}};
    for (const auto& c : cases) {
        spin.SetAlignment(c.alignment);
        EXPECT_EQ(spin.Alignment(), c.alignment);
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(spin.Handle(), GWL_STYLE));
        EXPECT_EQ(style & (ES_LEFT | ES_CENTER | ES_RIGHT), c.style) << c.style;
        EXPECT_TRUE(style & ES_MULTILINE);
        EXPECT_TRUE(spin.ReadOnly());
        EXPECT_EQ(spin.Text(), "42");
        EXPECT_EQ(SendMessageW(spin.Handle(), WM_GETFONT, 0, 0), font);
        EXPECT_EQ(GetParent(dialog.ButtonWindow()), spin.Handle());
        EXPECT_EQ(spin.SpinButton().Parent()->Left(), spin.Width() - spin.Height());
        EXPECT_LE(spin.EditRect().right, spin.ClientWidth() - dialog.Side() - 2);
    }
}

TEST(SpinEdit, KeyAndWheelEventsReachTheHostAroundTheirSteps)
{
    SpinDialog dialog;
    CountingSpinEdit& spin = dialog.spin;
    spin.SetValue(10);
    std::vector<std::string> heard;
    spin.OnKeyDown = [&](TObject& sender, WORD& key, TShiftState) {
        EXPECT_EQ(&sender, &spin);
        heard.push_back("down " + std::to_string(key) + " at " + spin.Text());
        if (key == VK_END)
            key = 0; // kept from the edit
    };
    spin.OnKeyPress = [&](TObject&, wchar_t& key) {
        heard.push_back(std::string("press ") + static_cast<char>(key));
        if (key == L'9')
            key = 0;
    };
    spin.OnMouseWheel = [&](TShiftState, int delta, POINT) {
        heard.push_back("wheel " + std::to_string(delta) + " at " + spin.Text());
        return false;
    };
    spin.OnMouseWheelUp = [&](TObject&, TShiftState, POINT) {
        heard.push_back("wheel up at " + spin.Text());
    };
    spin.OnMouseWheelDown = [&](TObject&, TShiftState, POINT) {
        heard.push_back("wheel down at " + spin.Text());
    };

    SendMessageW(spin.Handle(), WM_KEYDOWN, VK_UP, 0);
    SendMessageW(spin.Handle(), WM_KEYDOWN, VK_NEXT, 0);
    SendMessageW(spin.Handle(), EM_SETSEL, 0, 0);
    SendMessageW(spin.Handle(), WM_KEYDOWN, VK_END, 0);
    SendMessageW(spin.Handle(), WM_CHAR, L'x', 0); // refused: beeps, no event
    SendMessageW(spin.Handle(), WM_CHAR, L'9', 0); // cleared by the handler
    SendMessageW(spin.Handle(), WM_CHAR, L'5', 0);
    SendMessageW(spin.Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    SendMessageW(spin.Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    const std::vector<std::string> expected{
        "down 38 at 11",   "down 34 at 1",   "down 35 at 1",     "press 9",          "press 5",
        "wheel 120 at 51", "wheel up at 51", "wheel -120 at 52", "wheel down at 52",
    };
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(spin.beeps, 1);
    // End never reached the edit: the caret stayed in front, where 5 went.
    EXPECT_EQ(spin.Value(), 51);
}

TEST(SpinEdit, EnterAndEscapeReachTheFormsButtons)
{
    const struct {
        const char* name;
        std::vector<wchar_t> typed;
        int result;
        const char* text;
    } cases[] = {
        {"Enter presses the default button and is swallowed", {L'7', L'\r'}, mrOk, "7"},
        {"Escape presses the cancel button", {L'7', 0x1B}, mrCancel, "7"},
    };
    for (const auto& c : cases) {
        SpinDialog dialog;
        int defaults = 0;
        dialog.ok.OnClick = [&] { ++defaults; };
        bool typed = false;
        TThreadTimer script(
            [&] {
                if (std::exchange(typed, true))
                    return;
                SetFocus(dialog.spin.Handle());
                for (wchar_t key : c.typed)
                    PostMessageW(dialog.spin.Handle(), WM_CHAR, key, 0);
            },
            50);
        TThreadTimer giveUp([&] { dialog.SetModalResult(-1); }, 5000);
        script.Start();
        giveUp.Start();
        const int result = dialog.ShowModal();
        script.Stop();
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(dialog.spin.Text(), c.text) << c.name;
        EXPECT_EQ(defaults, c.result == mrOk ? 1 : 0) << c.name;
    }
}

TEST(SpinButton, StepsAtThePressThenRepeatsAfterSixTicksThenEveryTwo)
{
    SpinDialog dialog;
    dialog.Show();
    TXKTSpinEdit& spin = dialog.spin;
    spin.SetValue(50);
    const int side = dialog.Side();
    dialog.Mouse(WM_LBUTTONDOWN, 2, 2); // up half
    EXPECT_EQ(spin.Value(), 51);
    dialog.Ticks(5);
    EXPECT_EQ(spin.Value(), 51);
    dialog.Ticks(1);
    EXPECT_EQ(spin.Value(), 52);
    dialog.Ticks(4);
    EXPECT_EQ(spin.Value(), 54);

    // Into the other half: no steps, and not the other direction.
    dialog.Mouse(WM_MOUSEMOVE, side - 2, side - 2);
    dialog.Ticks(6);
    EXPECT_EQ(spin.Value(), 54);
    // Back into the pressed half: the steps resume.
    dialog.Mouse(WM_MOUSEMOVE, 3, 3);
    dialog.Ticks(2);
    EXPECT_EQ(spin.Value(), 55);
    // Outside the button: no steps.
    dialog.Mouse(WM_MOUSEMOVE, side + 5, 3);
    dialog.Ticks(6);
    EXPECT_EQ(spin.Value(), 55);
    dialog.Mouse(WM_MOUSEMOVE, 3, 3);
    dialog.Ticks(2);
    EXPECT_EQ(spin.Value(), 56);
    // A release inside removes the timer.
    dialog.Mouse(WM_LBUTTONUP, 3, 3);
    EXPECT_EQ(dialog.pool.GetCount(), 0);
    dialog.Ticks(10);
    EXPECT_EQ(spin.Value(), 56);

    // The down half; a point on the diagonal is up.
    dialog.Mouse(WM_LBUTTONDOWN, side - 2, side - 2);
    dialog.Mouse(WM_LBUTTONUP, side - 2, side - 2);
    EXPECT_EQ(spin.Value(), 55);
    dialog.Mouse(WM_LBUTTONDOWN, side / 2, side - 1 - side / 2);
    dialog.Mouse(WM_LBUTTONUP, side / 2, side - 1 - side / 2);
    EXPECT_EQ(spin.Value(), 56);
}

// Without a service of its own, a press takes its repeat timer from the
// application's pool while the control set runs.
TEST(SpinButton, RepeatsOnTheApplicationsPoolWhileTheSetRuns)
{
    TXKTControlSet set;
    SpinDialog dialog;
    dialog.spin.SetTimerService(nullptr);
    dialog.Show();
    TXKTTimerPool& pool = set.Application().TimerPool();
    const int before = pool.GetCount();
    dialog.Mouse(WM_LBUTTONDOWN, 2, 2);
    EXPECT_EQ(pool.GetCount(), before + 1);
    EXPECT_EQ(dialog.pool.GetCount(), 0);
    dialog.Mouse(WM_LBUTTONUP, 2, 2);
    EXPECT_EQ(pool.GetCount(), before);
}

TEST(SpinButton, APressWithoutATimerRaisesAndTheButtonStaysUsable)
{
    SpinDialog dialog;
    dialog.Show();
    TXKTSpinEdit& spin = dialog.spin;
    TControl& button = dialog.spin.SpinButton();
    const auto press = [&] { button.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2)); };
    const auto release = [&] { button.Perform(WM_LBUTTONUP, 0, MAKELPARAM(2, 2)); };

    // Every identifier of the pool taken.
    std::vector<std::uint16_t> taken;
    for (int i = 0; i < TXKTTimerIdents::Slots; ++i)
        taken.push_back(dialog.idents.AddTimer(50, {}));
    ASSERT_NE(taken.back(), 0);
    try {
        press();
        ADD_FAILURE() << "no exception";
    } catch (const EOutOfResources& error) {
        EXPECT_EQ(error.Message(), "Not enough timers available");
    }
    release();
    EXPECT_EQ(spin.Value(), 1) << "the press stepped once";
    dialog.idents.RemoveTimer(taken.back());
    dialog.Mouse(WM_LBUTTONDOWN, 2, 2);
    EXPECT_EQ(spin.Value(), 2);
    dialog.Ticks(6);
    EXPECT_EQ(spin.Value(), 3) << "the next press repeats";
    dialog.Mouse(WM_LBUTTONUP, 2, 2);
    for (std::uint16_t id : taken)
        dialog.idents.RemoveTimer(id);

    // 75 + 200 ms is no multiple of the pool's 50 ms, nor of the window
    // timers' that serve without a pool.
    for (bool pooled : {true, false}) {
        spin.SetTimerService(pooled ? &dialog.timers : nullptr);
        spin.SetInterval(75);
        const std::int32_t before = spin.Value();
        try {
            press();
            ADD_FAILURE() << "no exception";
        } catch (const Exception& error) {
            EXPECT_EQ(error.Message(), "Interval not compatible with MinInterval property!");
        }
        release();
        spin.SetInterval(100);
        press();
        release();
        EXPECT_EQ(spin.Value(), before + 2) << pooled;
    }
    spin.SetTimerService(&dialog.timers);
}

TEST(SpinButton, CellsOfTheFourStates)
{
    SpinDialog dialog;
    dialog.Show();
    TXKTSpinEdit& spin = dialog.spin;
    spin.SetValue(50);
    const int s = dialog.Side();
    const auto round = [](double value) { return static_cast<int>(std::nearbyint(value)); };
    const COLORREF face = ColorToRGB(clBtnFace), shadow = ColorToRGB(clBtnShadow),
                   highlight = ColorToRGB(clBtnHighlight), frame = ColorToRGB(clWindowFrame),
                   black = RGB(0, 0, 0);
    const auto paint = [&] {
        DibSurface surface(s, s, RGB(255, 0, 255));
        spin.SpinButton().Parent()->PaintTo(surface.Dc());
        return std::vector<COLORREF>{surface.Pixel(0, 0), surface.Pixel(s / 2, s - 1 - s / 2),
                                     surface.Pixel(s / 2 - 3, 1), surface.Pixel(s / 2, s - 2),
                                     surface.Pixel(3, s / 2 + 1)};
    };
    // Arrow apexes: up at (x + 1, y) of its box, down at (x + 2, y + 2).
    const auto upApex = [&](int d) { return POINT{round(s / 4.0 - 2) + d + 1, round(s / 4.0 - 2) + d}; };
    const auto downTip = [&](int e) {
        return POINT{round(3 * s / 4.0 - 2) - e + 2, round(3 * s / 4.0 - 2) - e + 2};
    };
    const auto pixelAt = [&](POINT at) {
        DibSurface surface(s, s, RGB(255, 0, 255));
        spin.SpinButton().Parent()->PaintTo(surface.Dc());
        return surface.Pixel(at.x, at.y);
    };
    // frame corner, diagonal, top edge of the up half, bottom edge of the down half, face.
    EXPECT_EQ(paint(), (std::vector<COLORREF>{frame, frame, highlight, shadow, face})) << "normal";
    EXPECT_EQ(pixelAt(upApex(1)), black);
    EXPECT_EQ(pixelAt(downTip(1)), black);

    dialog.Mouse(WM_LBUTTONDOWN, 2, 2);
    EXPECT_EQ(paint(), (std::vector<COLORREF>{frame, frame, shadow, shadow, face})) << "up pressed";
    EXPECT_EQ(pixelAt(upApex(2)), black);
    EXPECT_EQ(pixelAt(upApex(1)), face) << "the arrow moved down and right";
    dialog.Mouse(WM_LBUTTONUP, 2, 2);

    dialog.Mouse(WM_LBUTTONDOWN, s - 2, s - 2);
    EXPECT_EQ(paint(), (std::vector<COLORREF>{frame, frame, highlight, highlight, face})) << "down pressed";
    EXPECT_EQ(pixelAt(downTip(0)), black);
    dialog.Mouse(WM_LBUTTONUP, s - 2, s - 2);

    spin.SetEnabled(false);
    EXPECT_EQ(paint(), (std::vector<COLORREF>{frame, frame, highlight, shadow, face})) << "disabled";
    EXPECT_EQ(pixelAt(upApex(1)), ColorToRGB(clGrayText));
    EXPECT_EQ(pixelAt({upApex(1).x + 3, upApex(1).y + 3}), ColorToRGB(clHighlightText))
        << "the highlight copy";
    // A disabled button does not step.
    dialog.Mouse(WM_LBUTTONDOWN, 2, 2);
    dialog.Mouse(WM_LBUTTONUP, 2, 2);
    EXPECT_EQ(spin.Value(), 50);
}

} // namespace
