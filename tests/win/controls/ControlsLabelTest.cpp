// The simple label on a shown form: pictures drawn into 32-bit DIBs
// through the form's PaintTo, twinkling on the application's timer pool
// with ticks delivered here, accelerators, and hyperlink clicks through a
// recording shell.

#include "windowing/Action.h"
#include "graphics/DibSurface.h"
#include "widgets/Edit.h"
#include "persistence/Filer.h"
#include "windowing/Form.h"
#include "app/ControlSetStartup.h"
#include "labels/Xktsimplelabel.h"
#include "draw/Xktutils_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using JM = TXKTJumpModes;

// Ticks only when the test calls the pool's Tick.
struct HandClock : IXKTPoolClock {
    // Claims the clock is running without starting anything, so the pool accepts timers while no
    // tick arrives by itself.
    bool Start(unsigned) override { return true; }
    void Stop() override {}
    // ADD_FAILURE records the failure and returns, which lets the function keep its noexcept
    // promise; an exception in a tick would otherwise leave no trace in the test.
    void ReportTickException() noexcept override { ADD_FAILURE() << "a tick raised"; }
};

TXKTStartupSeams HandSeams()
{
    TXKTStartupSeams seams;
    // The factory ignores the pool it is given, so this clock has no way to tick it.
    seams.clock = [](TXKTTimerPool&) { return std::make_unique<HandClock>(); };
    return seams;
}

FormParams LabelFormParams()
{
    // Width and height match the surface that Paint draws into. Ink takes its background from
    // (300, 190), so controls must stay clear of that point.
    FormParams params;
    params.className = L"TLabelTestForm";
    params.caption = "Labels";
    params.width = 320;
    params.height = 200;
    return params;
}

// Names the properties a control stores beyond its published ones.
struct NameFiler : TFiler {
    // Parallel to written: entry i of both describes the same property, in the order of
    // definition.
    std::vector<std::string> names;
    std::vector<bool> written;
    void DefineProperty(const std::string& name, ReadProc, WriteProc, bool hasData) override
    {
        names.push_back(name);
        written.push_back(hasData);
    }
    void DefineBinaryProperty(const std::string& name, StreamProc, StreamProc, bool hasData) override
    {
        // Binary properties go into the same record. The callbacks can be empty because this filer
        // never calls one.
        DefineProperty(name, {}, {}, hasData);
    }
};

class Labels : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.SetColor(clWhite);
        ShowWindow(form.Handle(), SW_SHOWNOACTIVATE);
        label.SetBounds(10, 10, 120, 20);
        label.Font().SetColor(clBlack);
        label.Font().SetSize(12);
        // Reads shellResult at the time of the call, so a test can change the outcome after SetUp
        // has run.
        label.SetShellOpen([this](HWND, const std::string& target) {
            opened.push_back(target);
            return shellResult;
        });
    }

    std::unique_ptr<DibSurface> Paint()
    {
        // Red differs from the form's white and the label's black, so an area the form failed to
        // paint stands out.
        auto surface = std::make_unique<DibSurface>(320, 200, clRed);
        form.PaintTo(surface->Dc());
        return surface;
    }
    // Pixels in the label's bounds other than the form's background.
    int Ink(const DibSurface& surface)
    {
        // Each differing pixel adds one, as the comparison converts to 0 or 1. Right and bottom
        // are exclusive, as usual for a RECT.
        int ink = 0;
        const RECT r = label.BoundsRect();
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                ink += surface.Pixel(x, y) != surface.Pixel(300, 190);
        return ink;
    }

    // Members are built in this order and destroyed in reverse: the control set outlives the form,
    // and the form, which owns the label, must exist before the reference is bound.
    TXKTControlSet set{HandSeams()};
    TForm form{nullptr, "LabelForm", LabelFormParams()};
    TXKTSimpleLabel& label = TComponent::Create<TXKTSimpleLabel>(form, &form, "Label");
    std::vector<std::string> opened;
    // ShellExecute reports success by a value above 32, so 42 stands for an opened target.
    std::intptr_t shellResult = 42;
};

TEST_F(Labels, AnEmptyTransparentCaptionPaintsNothingAnOpaqueOneItsBackground)
{
    // Without this the bounds would follow the caption, and the pixel checks would no longer cover
    // the 120 x 20 area of SetUp.
    label.SetAutoSize(false);
    label.SetCaption("");
    ASSERT_TRUE(label.Transparent());
    EXPECT_EQ(Ink(*Paint()), 0);
    EXPECT_TRUE(label.GetEmpty());

    label.SetTransparent(false);
    label.SetColor(clBlue);
    // Emptiness depends on the background as well as the caption: the caption is still "", yet the
    // opaque label has something to paint.
    EXPECT_FALSE(label.GetEmpty());
    const auto surface = Paint();
    EXPECT_TRUE(surface->AllPixels(label.BoundsRect(), RGB(0, 0, 255)));

    label.SetTransparent(true);
    label.SetCaption("Text");
    EXPECT_GT(Ink(*Paint()), 0);
}

TEST_F(Labels, AutoSizeTakesTheMeasuredText)
{
    label.SetCaption("A short one");
    RECT measured{0, 0, label.Width(), label.Height()};
    // Measures the same caption with the label's own fonts; the rectangle is input and result, so
    // the label's size is only its starting value.
    XKTDrawTextCalc("A short one", &label.Font3D(), measured, label.Font(), false, true, 0, 0);
    EXPECT_EQ(label.Width(), measured.right - measured.left);
    EXPECT_EQ(label.Height(), measured.bottom - measured.top);
    const int shortWidth = label.Width();
    label.SetCaption("A much longer caption than before");
    EXPECT_GT(label.Width(), shortWidth);

    label.SetAutoSize(false);
    label.SetBounds(10, 10, 30, 40);
    label.SetCaption("Another text");
    EXPECT_EQ(label.Width(), 30);
    EXPECT_EQ(label.Height(), 40);
}

TEST_F(Labels, TwinkleFlipsEveryFourteenTicksAndHidesTheText)
{
    label.SetCaption("Blink");
    // Kept as the reference for the end of the test, where the steady label must paint exactly as
    // many pixels again.
    const int shown = Ink(*Paint());
    ASSERT_GT(shown, 0);
    TXKTTimerPool& pool = set.Application().TimerPool();
    label.SetTwinkle(true);
    ASSERT_NE(label.TwinkleTimer(), -1);
    ASSERT_EQ(pool.GetCount(), 1);
    // Round 0 starts visible, and ticks 1 to 13 change nothing; the fourteenth hides the text.
    // Round 1 shows it again and round 2 hides it, so an odd number of rounds leaves the label
    // hidden for the colour check below.
    for (int round = 0; round < 3; ++round) {
        const bool visible = round % 2 == 0;
        for (int tick = 1; tick < 14; ++tick) {
            pool.Tick();
            ASSERT_EQ(label.TwinkleShowing(), visible) << "round " << round << " tick " << tick;
        }
        pool.Tick();
        EXPECT_EQ(label.TwinkleShowing(), !visible) << "round " << round;
        EXPECT_EQ(Ink(*Paint()) > 0, !visible) << "round " << round;
    }
    // Hidden now: with a twinkle colour the text shows in it.
    ASSERT_FALSE(label.TwinkleShowing());
    // Without a twinkle colour the hidden phase paints nothing, as the rounds showed; with one it
    // paints the text in that colour.
    label.SetTwinkleColor(clLime);
    const auto lime = Paint();
    int limePixels = 0;
    const RECT r = label.BoundsRect();
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            limePixels += lime->Pixel(x, y) == RGB(0, 255, 0);
    EXPECT_GT(limePixels, 0);

    // Switched off in the hidden phase: the label must give its timer back and also return to
    // showing, or the text would stay invisible.
    label.SetTwinkle(false);
    EXPECT_EQ(pool.GetCount(), 0);
    EXPECT_EQ(label.TwinkleTimer(), -1);
    EXPECT_TRUE(label.TwinkleShowing());
    EXPECT_EQ(Ink(*Paint()), shown);
}

TEST_F(Labels, TwinkleTimesReachTheTimerAtTheNextToggle)
{
    label.SetTwinkleInVisible(1400);
    label.SetTwinkle(true);
    TXKTTimerPool& pool = set.Application().TimerPool();
    const auto ident = static_cast<std::uint16_t>(label.TwinkleTimer());
    // The first phase is the visible one, so the timer starts with the visible time of 700 and not
    // with the 1400 just set for the hidden phase.
    EXPECT_EQ(pool.GetTimer(ident)->Interval(), 700);
    label.SetTwinkleVisible(350);
    std::vector<std::uint16_t> intervals;
    bool showing = label.TwinkleShowing();
    // At fourteen ticks for 700, a tick is worth 50, so the toggles are due after 14, 28 and 7
    // ticks, 49 in all. The bound of 200 ends the loop if the label stops toggling.
    for (int tick = 0; tick < 200 && intervals.size() < 3; ++tick) {
        pool.Tick();
        if (label.TwinkleShowing() != showing) {
            showing = label.TwinkleShowing();
            intervals.push_back(pool.GetTimer(ident)->Interval());
        }
    }
    EXPECT_EQ(intervals, (std::vector<std::uint16_t>{1400, 350, 1400}));
}

TEST_F(Labels, TheAcceleratorFocusesTheFocusControl)
{
    TEdit& edit = TComponent::Create<TEdit>(form, &form, "Edit", 10, 60, 100);
    TEdit& other = TComponent::Create<TEdit>(form, &form, "Other", 10, 90, 100);
    label.SetCaption("&Name");
    SetFocus(other.Handle());
    // The message carries the typed character; the label answers 1 when it takes it as its
    // accelerator and 0 otherwise.
    EXPECT_EQ(label.Perform(0xB006, 'n'), 0) << "no focus control";

    label.SetFocusControl(&edit);
    EXPECT_EQ(label.Perform(0xB006, 'x'), 0);
    EXPECT_EQ(GetFocus(), other.Handle());
    // The caption marks a capital N; the lower-case 'n' used elsewhere in this test is refused for
    // other reasons, not for its case.
    EXPECT_EQ(label.Perform(0xB006, 'N'), 1);
    EXPECT_EQ(GetFocus(), edit.Handle());

    SetFocus(other.Handle());
    // The caption still holds "&Name", but with accelerators off the mark has no effect. A
    // disabled label ignores it as well, and the focus check after both covers the two refusals.
    label.SetShowAccelChar(false);
    EXPECT_EQ(label.Perform(0xB006, 'n'), 0);
    label.SetShowAccelChar(true);
    label.SetEnabled(false);
    EXPECT_EQ(label.Perform(0xB006, 'n'), 0);
    EXPECT_EQ(GetFocus(), other.Handle());

    label.SetEnabled(true);
    // The label holds a plain pointer to the edit. It has to be cleared when the edit goes, or the
    // next accelerator would use a destroyed control.
    form.DestroyComponent(edit);
    EXPECT_EQ(label.FocusControl(), nullptr);
    EXPECT_EQ(label.Perform(0xB006, 'n'), 0);
}

TEST_F(Labels, InternetJumpsOpenTheTargetThroughTheShell)
{
    label.SetJumpMode(JM::jmInternet);
    struct Case {
        const char* caption;
        const char* jump;
        const char* target;
    } const cases[] = {
        {"someone@example.com", "", "mailto:someone@example.com"},
        {"www.example.com", "", "www.example.com"},
        {"someone@example.com", "   ", "mailto:someone@example.com"},
        {"Write to us", "http://example.com/a@b", "http://example.com/a@b"},
        {"Write to us", " x ", " x "},
    };
    int clicks = 0;
    label.OnClick = [&] { ++clicks; };
    for (const Case& c : cases) {
        opened.clear();
        label.SetCaption(c.caption);
        label.SetJump(c.jump);
        label.Execute();
        EXPECT_EQ(opened, (std::vector<std::string>{c.target})) << c.caption << " / '" << c.jump << "'";
    }
    EXPECT_EQ(clicks, 0) << "a jump raises no OnClick";
    // One count for each of the five cases; changing caption or jump between them does not reset
    // it.
    EXPECT_EQ(label.GetCounter(), 5);
    EXPECT_EQ(label.Font().Color(), label.ActiveColor());

    label.SetJumpMode(JM::jmApplication);
    label.SetJump("");
    label.SetCaption("notepad@exe");
    opened.clear();
    label.Execute();
    EXPECT_EQ(opened, (std::vector<std::string>{"notepad@exe"})) << "no mailto: for programs";

    // The custom mode leaves the action to the program: nothing reaches the shell and OnClick
    // fires, for the first time in this test.
    label.SetJumpMode(JM::jmCustom);
    opened.clear();
    label.Execute();
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(clicks, 1);
}

TEST_F(Labels, AFailingShellDisablesAnInternetLabelOnly)
{
    // Values up to 32 are errors in ShellExecute's convention; 2 means that the file was not
    // found.
    shellResult = 2;
    label.SetCaption("www.example.com");
    label.SetJumpMode(JM::jmApplication);
    label.Execute();
    EXPECT_TRUE(label.Enabled());
    EXPECT_EQ(label.JumpMode(), JM::jmApplication);

    label.SetJumpMode(JM::jmInternet);
    label.Execute();
    // The shell was asked in both modes, so the application label did not merely skip the call.
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_FALSE(label.Enabled());
    EXPECT_EQ(label.JumpMode(), JM::jmNone);
    // SetJumpMode(jmNone) would have turned the font black, as
    // JumpModesSetColoursUnderlineAndCursor shows. Here the visited colour remains although the
    // mode is jmNone.
    EXPECT_EQ(label.Font().Color(), label.ActiveColor()) << "switched without the setter's side effects";
}

TEST_F(Labels, ALinkedActionReachesTheLabelOnlyInTheCustomJumpMode)
{
    auto& action = TComponent::Create<TAction>(form, "Act");
    action.SetCaption("From the action");
    label.SetCaption("Own");
    label.SetAction(&action);
    EXPECT_EQ(label.Caption(), "Own");
    action.SetEnabled(false);
    EXPECT_TRUE(label.Enabled());

    // Changing the mode alone is not checked; the next change of the action brings over its
    // caption and also the disabled state set earlier.
    label.SetJumpMode(TXKTJumpModes::jmCustom);
    action.SetCaption("Custom");
    EXPECT_EQ(label.Caption(), "Custom");
    EXPECT_FALSE(label.Enabled());
    label.SetJumpMode(TXKTJumpModes::jmInternet);
    action.SetCaption("Internet");
    EXPECT_EQ(label.Caption(), "Custom");
}

TEST_F(Labels, JumpModesSetColoursUnderlineAndCursor)
{
    label.SetJumpMode(JM::jmInternet);
    // A TColor holds blue in its high byte, so 0xFF0000 is blue, the colour of a link not yet
    // followed.
    EXPECT_EQ(label.Font().Color(), TColor(0xFF0000));
    EXPECT_TRUE(label.Font().Style().Contains(TFontStyle::fsUnderline));
    EXPECT_EQ(label.Cursor(), crHandPoint);

    // The button press alone performs the jump, with no release needed; the label counts it and
    // takes the visited colour.
    label.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    EXPECT_EQ(label.GetCounter(), 1);
    EXPECT_EQ(label.Font().Color(), TColor(0x800080));
    label.ResetCounter();
    EXPECT_EQ(label.GetCounter(), 0);
    EXPECT_EQ(label.Font().Color(), TColor(0xFF0000));

    label.SetJumpMode(JM::jmNone);
    EXPECT_EQ(label.Font().Color(), TColor(0));
    EXPECT_FALSE(label.Font().Style().Contains(TFontStyle::fsUnderline));
    EXPECT_EQ(label.Cursor(), crDefault);
}

TEST_F(Labels, ALegacyJumpFlagLoadsAsAnInternetLink)
{
    NameFiler filer;
    label.DefineProperties(filer);
    // Relies on UseAsJump being the last property the label defines; one defined after it would
    // break this check.
    ASSERT_EQ(filer.names.back(), "UseAsJump");
    EXPECT_FALSE(filer.written.back()) << "never written back";

    TXKTSimpleLabel& legacy = TComponent::Create<TXKTSimpleLabel>(form, &form, "Legacy");
    // The old flag is read inside Load, as from a stored form, and the label must come out of
    // loading in the internet mode.
    legacy.Load([&] { legacy.ReadUseAsJump(true); });
    EXPECT_EQ(legacy.JumpMode(), JM::jmInternet);
    // The colour reaches the font at once, since the loaded link has not been followed.
    legacy.SetInActiveColor(clGreen);
    EXPECT_EQ(legacy.Font().Color(), clGreen);

    TXKTSimpleLabel& plain = TComponent::Create<TXKTSimpleLabel>(form, &form, "Plain");
    plain.Load([] {});
    EXPECT_EQ(plain.JumpMode(), JM::jmNone);
}

} // namespace
