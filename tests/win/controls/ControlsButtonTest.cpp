// Speed buttons in a form, driven by messages posted to the form's window
// and run through the thread's loop: clicks, drags, repeats, groups, the
// enabled look, the hover watchdog, the drop-down part and accelerators.
// The application's timer pool ticks only when a test delivers a tick (one
// tick = 50 ms); the themed faces go through a recording table.

#include "windowing/Action.h"
#include "windowing/ControlMessages.h"
#include "support/Exceptions.h"
#include "windowing/Form.h"
#include "graphics/ImageList.h"
#include "windowing/MessageLoop.h"
#include "win/support/MessagePump.h"
#include "windowing/Menus.h"
#include "win/controls/ThemeRecording.h"
#include "runtime/ThreadTimer.h"
#include "app/ControlSetStartup.h"
#include "buttons/Xktcustommmbutton.h"
#include "buttons/Xktspeedbutton.h"
#include "draw/Xktutils_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using BS = TXKTButtonState;
using US = TXKTUserButtonStyle;

// The pool's clock: ticks come from the tests only.
struct ManualClock : IXKTPoolClock {
    // Reports success without starting anything, so a timer can be armed while time stands still
    // until a test calls Ticks.
    bool Start(unsigned) override { return true; }
    void Stop() override {}
    // An exception thrown inside a tick ends up here and fails the running test instead of passing
    // unnoticed.
    void ReportTickException() noexcept override { ADD_FAILURE() << "a tick raised"; }
};

// The clock is handed over as a factory, called with the pool it is to drive. The style library is
// replaced only for themed runs; otherwise that seam keeps its default.
TXKTStartupSeams ManualSeams(bool themes)
{
    TXKTStartupSeams seams;
    seams.clock = [](TXKTTimerPool&) { return std::make_unique<ManualClock>(); };
    if (themes)
        seams.styleLibrary = std::make_unique<NoStyleLibrary>();
    return seams;
}

// The buttons are held by reference, created through AddControl with this form as the first
// argument. Input goes to the form's window at form coordinates, so the form has to work out which
// button it is meant for.
class ButtonForm : public TForm {
public:
    ButtonForm()
        : TForm(nullptr, "ButtonForm",
                DialogParams(L"TButtonTestForm", "Buttons", 320, 200, TPosition::poDesigned)),
          one(AddControl<TXKTSpeedButton>(*this, "One")), two(AddControl<TXKTSpeedButton>(*this, "Two")),
          download(AddControl<TXKTSpeedButton>(*this, "Download")),
          cancel(AddControl<TXKTSpeedButton>(*this, "Cancel"))
    {
        one.SetBounds(10, 10, 60, 24);
        two.SetBounds(80, 10, 60, 24);
        download.SetBounds(10, 50, 80, 24);
        cancel.SetBounds(100, 50, 80, 24);
        one.SetCaption("One");
        two.SetCaption("Two");
        download.SetCaption("&Download");
        cancel.SetCaption("&Cancel");
        // The lambda copies the pointer b, which changes with each pass; capturing it by reference
        // would leave the handlers with a dangling loop variable. A test that assigns its own
        // OnClick replaces this one, and that button then adds nothing to clicks.
        for (TXKTSpeedButton* b : {&one, &two, &download, &cancel})
            b->OnClick = [this, b] { clicks.push_back(b->Name()); };
    }

    // Posts a mouse message at (x, y) of `button` and runs the loop.
    void Mouse(TControl& button, UINT message, int x, int y)
    {
        // Reads held_ before the next line updates it, so a press has to be named here explicitly.
        // For a drag, the down and the moves carry MK_LBUTTON, while the up carries 0 as in real
        // mouse input.
        const WPARAM keys = message == WM_LBUTTONDOWN || (message == WM_MOUSEMOVE && held_) ? MK_LBUTTON : 0;
        held_ = message == WM_LBUTTONDOWN || (held_ && message != WM_LBUTTONUP);
        // Shifts the point from the button to the form: (5, 5) on the button at (10, 10) is posted
        // as (15, 15). Posting does not move the real cursor; a test that depends on the cursor
        // position must call Pointer as well.
        PostMessageW(Handle(), message, keys, MAKELPARAM(button.Left() + x, button.Top() + y));
        Run();
    }
    // The move comes first so that the button is entered before it is pressed, as with a real
    // mouse.
    void Click(TControl& button)
    {
        Mouse(button, WM_MOUSEMOVE, 5, 5);
        Mouse(button, WM_LBUTTONDOWN, 5, 5);
        Mouse(button, WM_LBUTTONUP, 5, 5);
    }
    static void Run() { DispatchWaitingMessages(); }
    // Puts the pointer on (x, y) of `button` without telling anyone.
    void Pointer(TControl& button, int x, int y) { PointerAt(button.Left() + x, button.Top() + y); }
    // The same at (x, y) of the form's client area.
    void PointerAt(int x, int y)
    {
        // SetCursorPos takes screen coordinates, so the client point is converted first.
        POINT at{x, y};
        ::ClientToScreen(Handle(), &at);
        SetCursorPos(at.x, at.y);
    }

    TXKTSpeedButton& one;
    TXKTSpeedButton& two;
    TXKTSpeedButton& download;
    TXKTSpeedButton& cancel;
    std::vector<std::string> clicks;

private:
    // Whether the last press sent through Mouse is still unreleased. It belongs to the form and
    // not to one button, so a drag keeps it while moving elsewhere.
    bool held_ = false;
};

// The order of the members matters: set is built before form and destroyed after it, so the
// application and its timer pool exist for the whole life of the buttons.
class SpeedButton : public ::testing::Test {
protected:
    explicit SpeedButton(bool themes = false) : set(ManualSeams(themes))
    {
        set.Application().SetXPThemeSupport(themes);
        form.Show();
        // A cursor left over a button by an earlier test could start hovering there. Parking it
        // inside the 320 x 200 form but clear of the buttons gives the tests the same start.
        form.PointerAt(300, 160); // away from every button
        ButtonForm::Run();
    }
    void Ticks(int count)
    {
        for (int i = 0; i < count; ++i) {
            // The time moves on before the tick is delivered, so a handler run by the first tick
            // reads 50 and not 0.
            now += 50;
            set.Application().TimerPool().Tick();
        }
    }

    TXKTControlSet set;
    ButtonForm form;
    int now = 0;
};

// An 8 x 8 blue picture whose top-left 2 x 2 corner is transparent.
void AddCorneredPicture(TCustomImageList& images)
{
    TBitmap picture;
    picture.SetSize(8, 8);
    picture.Canvas().Brush().SetColor(clBlue);
    picture.Canvas().FillRect(RECT{0, 0, 8, 8});
    picture.Canvas().Brush().SetColor(clWhite);
    picture.Canvas().FillRect(RECT{0, 0, 2, 2});
    // White is passed as the mask colour, which makes the white corner transparent and leaves the
    // blue part as the picture.
    images.AddMasked(picture, clWhite);
}

TEST_F(SpeedButton, ALinkedActionGivesItsImageOnFuchsiaAndTakesItBack)
{
    TCustomImageList images(8, 8);
    AddCorneredPicture(images);
    auto& list = TComponent::Create<TActionList>(form, "Actions");
    list.SetImages(&images);
    auto& action = TComponent::Create<TAction>(form, "Act");
    action.SetActionList(&list);
    action.SetCaption("Act");
    action.SetImageIndex(0);

    form.one.SetAction(&action);
    EXPECT_EQ(form.one.Caption(), "Act");
    TBitmap& glyph = form.one.Glyph();
    ASSERT_EQ(glyph.Width(), 8);
    ASSERT_EQ(glyph.Height(), 8);
    // The transparent corner arrives as fuchsia and the rest stays blue, so fuchsia can serve as
    // the glyph's transparent colour.
    EXPECT_EQ(glyph.Canvas().Pixel(0, 0), clFuchsia);
    EXPECT_EQ(glyph.Canvas().Pixel(5, 5), clBlue);
    EXPECT_EQ(glyph.TransparentColor(), clFuchsia);
    // Further changes keep the image the action gave.
    action.SetCaption("Again");
    EXPECT_EQ(form.one.Caption(), "Again");
    EXPECT_EQ(form.one.Glyph().Width(), 8);
    // Without an image of the list, the glyph goes.
    for (const int index : {-1, 1, 0}) {
        action.SetImageIndex(index);
        EXPECT_EQ(form.one.Glyph().Empty(), index != 0) << index;
    }
    list.SetImages(nullptr);
    // The new caption gives the action a change to pass on after the list is gone; the same
    // caption is expected on the second button further down.
    action.SetCaption("No list");
    EXPECT_TRUE(form.one.Glyph().Empty());

    // A built-in glyph kind keeps its picture: only the state comes from the action.
    list.SetImages(&images);
    form.two.SetGlyphKind(TXKTGlyphKind::gkFolder);
    form.two.RequestDefaultGlyph();
    const int builtInWidth = form.two.Glyph().Width();
    ASSERT_GT(builtInWidth, 0);
    form.two.SetAction(&action);
    EXPECT_EQ(form.two.Caption(), "No list");
    EXPECT_EQ(form.two.Glyph().Width(), builtInWidth);
    action.SetImageIndex(-1);
    // Taking the image index away would empty a glyph that came from the action; the built-in one
    // has to survive it.
    EXPECT_EQ(form.two.Glyph().Width(), builtInWidth);
}

TEST_F(SpeedButton, NeededSizeIsTheCaptionBesideOrAboveTheGlyph)
{
    TXKTSpeedButton& button = form.download;
    button.SetBounds(10, 50, 120, 60);
    button.SetCaption("Go ahead");
    RECT text{0, 0, 120, 0};
    // Measures the caption with the button's own font and effects, so the expected sizes follow
    // the fonts of the machine and are not fixed numbers.
    XKTDrawTextCalc("Go ahead", &button.FontFX(), text, button.Font(), false, true, 0, 0);
    const int textW = text.right - text.left, textH = text.bottom - text.top;
    ASSERT_GT(textW, 0);
    // Checks that the needed rectangle lies within the 120 x 60 button, then takes off two pixels
    // at both ends of each dimension. A rectangle 54 wide therefore counts as 50.
    const auto size = [&] {
        const RECT needed = button.GetNeededSizeRect();
        EXPECT_GE(needed.left, 0);
        EXPECT_GE(needed.top, 0);
        EXPECT_LE(needed.right, 120);
        EXPECT_LE(needed.bottom, 60);
        // Less the measuring routine's margin of two pixels on every side.
        return std::pair{static_cast<int>(needed.right - needed.left) - 4,
                         static_cast<int>(needed.bottom - needed.top) - 4};
    };
    EXPECT_EQ(size(), std::pair(textW, textH));

    // A strip of two 16 x 16 cells: one cell counts.
    TBitmap strip;
    strip.SetSize(32, 16);
    button.SetGlyph(&strip);
    // Two glyphs in a strip 32 wide make cells of 16, so 16 and not 32 enters the sums below.
    button.SetNumGlyphs(2);
    button.ButtonLayout().SetSpacing(4);
    struct Case {
        TXKTTextArrange arrange;
        int width, height;
    };
    // The caption sits one pixel right of and below its place beside the glyph.
    for (const Case& c : {Case{TXKTTextArrange::taLeft, textW + 4 + 16 - 1, std::max(textH, 16)},
                          Case{TXKTTextArrange::taTop, std::max(textW, 16), textH + 4 + 16 - 1}}) {
        button.ButtonLayout().SetAlignText2Glyph(c.arrange);
        EXPECT_EQ(size(), std::pair(c.width, c.height)) << static_cast<int>(c.arrange);
    }
    // Without its caption only the glyph counts.
    button.SetUseCaption(false);
    EXPECT_EQ(size(), std::pair(16, 16));
}

TEST_F(SpeedButton, IsAHotTrackingToolButtonOfItsOwnStyle)
{
    TXKTSpeedButton& b = form.one;
    EXPECT_EQ(b.ControlStyle(), 2242u);
    EXPECT_TRUE(b.HotTracking());
    EXPECT_FALSE(b.ShapedHitTest());
    EXPECT_TRUE(b.CtlXP());
    EXPECT_EQ(b.Style(), US::ubsAutoDetect);
    EXPECT_EQ(b.ButtonState(), BS::bsUp);
    // A new button is needed here because the form has already given its own four their bounds.
    TXKTSpeedButton& fresh = AddControl<TXKTSpeedButton>(form, "Fresh");
    EXPECT_EQ(fresh.Width(), 23);
    EXPECT_EQ(fresh.Height(), 22);

    // Explorer styles are transparent; back to the default they are opaque again.
    b.SetStyle(US::ubsExplorer);
    EXPECT_TRUE(b.Transparent());
    EXPECT_EQ(b.ControlStyle() & csOpaque, 0u);
    EXPECT_EQ(b.GlyphHolder().Style(), TXKTGlyphStyle::gsExplorer);
    b.SetStyle(US::ubsAutoDetect);
    EXPECT_FALSE(b.Transparent());
    EXPECT_NE(b.ControlStyle() & csOpaque, 0u);
    EXPECT_EQ(b.GlyphHolder().Style(), TXKTGlyphStyle::gsStandard);

    // The combo part widens the button, and narrows it again.
    b.SetDropDownCombo(true);
    // The combo part adds 12 pixels to the 60 by default. Setting it to 16 while it is on resizes
    // the button at once to 76, and switching it off takes off the current 16, not the first 12.
    EXPECT_EQ(b.Width(), 72);
    b.SetDropDownComboWidth(16);
    EXPECT_EQ(b.Width(), 76);
    b.SetDropDownCombo(false);
    EXPECT_EQ(b.Width(), 60);
}

TEST_F(SpeedButton, PressAndReleaseInsideClicksOnceAndADragOffNone)
{
    // The real cursor and the posted move are put at the same point, so the button finds the same
    // position whichever of them it consults.
    form.Pointer(form.one, 5, 5);
    form.Mouse(form.one, WM_MOUSEMOVE, 5, 5);
    EXPECT_EQ(form.one.ButtonState(), BS::bsMouseOver);
    form.Mouse(form.one, WM_LBUTTONDOWN, 5, 5);
    EXPECT_EQ(form.one.ButtonState(), BS::bsDown);
    form.Mouse(form.one, WM_LBUTTONUP, 5, 5);
    EXPECT_EQ(form.clicks, std::vector<std::string>{"One"});
    EXPECT_EQ(form.one.ButtonState(), BS::bsMouseOver);

    form.clicks.clear();
    form.Mouse(form.one, WM_LBUTTONDOWN, 5, 5);
    form.Mouse(form.one, WM_MOUSEMOVE, 5, 60); // off the button, onto the form
    // Leaving with the mouse button down shows the up state but does not end the press, which is
    // why coming back without a new press shows it down again.
    EXPECT_EQ(form.one.ButtonState(), BS::bsUp);
    form.Mouse(form.one, WM_MOUSEMOVE, 6, 6); // back: down again
    EXPECT_EQ(form.one.ButtonState(), BS::bsDown);
    form.Mouse(form.one, WM_MOUSEMOVE, 5, 60);
    // The cursor follows before the release, so that the button does not find it still inside when
    // it settles its state.
    form.Pointer(form.one, 5, 60);
    form.Mouse(form.one, WM_LBUTTONUP, 5, 60);
    EXPECT_TRUE(form.clicks.empty());
    EXPECT_EQ(form.one.ButtonState(), BS::bsUp);
    EXPECT_FALSE(form.one.LeftButtonHeld());
}

TEST_F(SpeedButton, HeldWithRepeatedClickClicksAtTheDelayThenEveryInterval)
{
    std::vector<int> at;
    // Captures now by reference, so each entry is the fixture's time at the moment of the click.
    form.one.OnClick = [&] { at.push_back(now); };
    form.one.SetRepeatedClick(true);
    form.Pointer(form.one, 5, 5);
    form.Mouse(form.one, WM_MOUSEMOVE, 5, 5);
    form.Mouse(form.one, WM_LBUTTONDOWN, 5, 5);
    Ticks(24); // 1.2 s
    form.Mouse(form.one, WM_LBUTTONUP, 5, 5);
    Ticks(10);
    // The press clicks at once at 0, the first repeat follows after 10 ticks (500 ms) and further
    // ones every 2 ticks (100 ms) up to tick 24. The ten ticks after the release add nothing.
    EXPECT_EQ(at, (std::vector<int>{0, 500, 600, 700, 800, 900, 1000, 1100, 1200}));
    EXPECT_EQ(form.one.RepeatTimer(), 0);
}

TEST_F(SpeedButton, PressingAGroupMemberReleasesTheOther)
{
    form.one.SetGroupIndex(1);
    form.two.SetGroupIndex(1);
    form.Click(form.one);
    EXPECT_TRUE(form.one.Pressed());
    EXPECT_EQ(form.one.ButtonState(), BS::bsOptionSet);
    form.Click(form.two);
    EXPECT_TRUE(form.two.Pressed());
    EXPECT_FALSE(form.one.Pressed());
    EXPECT_EQ(form.one.ButtonState(), BS::bsUp);
    // The pressed one stays pressed and does not click.
    form.Click(form.two);
    EXPECT_TRUE(form.two.Pressed());
    // Three clicks were made but two recorded, since the second one on the pressed member does not
    // reach OnClick.
    EXPECT_EQ(form.clicks, (std::vector<std::string>{"One", "Two"}));

    // Disabled while pressed it shows so; enabled again it is set.
    form.two.SetEnabled(false);
    EXPECT_EQ(form.two.ButtonState(), BS::bsDisabledDown);
    form.two.SetEnabled(true);
    EXPECT_EQ(form.two.ButtonState(), BS::bsOptionSet);
    // This member was released by the other, so disabling it gives the up variant of the disabled
    // look.
    form.one.SetEnabled(false);
    EXPECT_EQ(form.one.ButtonState(), BS::bsDisabledUp);
}

TEST_F(SpeedButton, WatchdogReturnsToUpWhenThePointerLeftUnseen)
{
    form.Pointer(form.one, 5, 5);
    form.Mouse(form.one, WM_MOUSEMOVE, 5, 5);
    ASSERT_EQ(form.one.ButtonState(), BS::bsMouseOver);
    ASSERT_NE(form.one.HoverTimer(), 0);
    // Four ticks (200 ms) with the cursor still over the button must not end the hovering.
    Ticks(4);
    EXPECT_EQ(form.one.ButtonState(), BS::bsMouseOver);
    // The pointer goes without a message reaching the form.
    form.PointerAt(300, 160);
    // The loop is not run after the cursor moves, so no mouse message can tell the button. The
    // ticks alone must make it compare the cursor with its bounds, drop the hover state and give
    // its timer back.
    Ticks(2);
    EXPECT_EQ(form.one.ButtonState(), BS::bsUp);
    EXPECT_EQ(form.one.HoverTimer(), 0);
}

TEST_F(SpeedButton, ComboPartOpensTheMenuAndTheMainPartClicks)
{
    TPopupMenu& menu = TComponent::Create<TPopupMenu>(form, "Menu");
    TComponent::Create<TMenuItem>(form, menu.Items(), "Item", "Item");
    TXKTSpeedButton& b = form.one;
    b.SetDropDownMenu(&menu);
    b.SetDropDownCombo(true);
    ASSERT_TRUE(b.ComboPartActive());
    std::vector<BS> opened;
    // An open menu runs its own modal loop, so the press below would not return by itself. The
    // pool cannot help, because its ticks come from the test that is blocked; this separate timer
    // ends the menu after 50 ms.
    TThreadTimer close([] { EndMenu(); }, 50);
    b.OnDropDown = [&](TObject*) {
        opened.push_back(b.ButtonState());
        // The timer starts from the drop-down event, which comes before the menu is shown, so the
        // 50 ms are not used up beforehand.
        close.Start();
    };
    // Taken after the combo part has widened the button: 72 - 5 = 67, inside the strip from 60 to
    // 71.
    const int comboX = b.Width() - 5;
    form.Pointer(b, comboX, 5);
    form.Mouse(b, WM_MOUSEMOVE, comboX, 5);
    form.Mouse(b, WM_LBUTTONDOWN, comboX, 5);
    close.Stop();
    EXPECT_EQ(opened, std::vector<BS>{BS::bsDropDownOpen});
    EXPECT_EQ(b.ButtonState(), BS::bsMouseOver);
    form.Mouse(b, WM_LBUTTONUP, comboX, 5);
    EXPECT_TRUE(form.clicks.empty());

    // Clicks at (5, 5), in the main part, so the menu count stays at one and the ordinary click is
    // recorded.
    form.Click(b);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(form.clicks, std::vector<std::string>{"One"});
}

TEST_F(SpeedButton, AcceleratorsClickLikeTheMouse)
{
    // Both letter cases and both the plain and the Alt form of the character message must reach
    // the caption's marked letter. No caption marks x, so that row expects no click.
    const struct {
        wchar_t key;
        UINT message;
        std::vector<std::string> clicks;
    } cases[] = {
        {L'd', WM_CHAR, {"Download"}},
        {L'D', WM_SYSCHAR, {"Download"}},
        {L'c', WM_CHAR, {"Cancel"}},
        {L'x', WM_CHAR, {}},
    };
    for (const auto& c : cases) {
        form.clicks.clear();
        PostMessageW(form.Handle(), c.message, c.key, 0);
        ButtonForm::Run();
        EXPECT_EQ(form.clicks, c.clicks) << static_cast<char>(c.key);
    }
    // Not while disabled.
    form.download.SetEnabled(false);
    form.clicks.clear();
    PostMessageW(form.Handle(), WM_CHAR, L'd', 0);
    ButtonForm::Run();
    EXPECT_TRUE(form.clicks.empty());
}

TEST_F(SpeedButton, NoFreeTimerRaisesTheSetsError)
{
    TXKTApplication& application = set.Application();
    // Takes up all the slots with timers that have no handler. This relies on no button holding a
    // timer yet, which the parked cursor provides for.
    for (int i = 0; i < TXKTTimerIdents::Slots; ++i)
        ASSERT_NE(application.AddTimer(50, {}), 0);
    try {
        // Performed directly and not posted, so the error raised on entering comes straight back
        // to this try block and does not pass through the message loop.
        form.one.Perform(cmMouseEnter, 0, 0);
        FAIL() << "no error";
    } catch (const EOutOfResources& error) {
        EXPECT_STREQ(error.what(), "Not enough timers available");
    }
    // The failed start must leave no timer identifier behind, as zero is how the button says it
    // has none.
    EXPECT_EQ(form.one.HoverTimer(), 0);
}

// A button that counts its paintings.
template <class Base>
class Counting : public Base {
public:
    using Base::Base;
    int paints = 0;

protected:
    void Paint() override
    {
        // Counts the painting and then passes it to the base class, so the button looks and
        // behaves as without the counter.
        ++paints;
        Base::Paint();
    }
};

TEST_F(SpeedButton, BaseButtonClicksOnceAndOnlyTheMultimediaButtonShowsPlainHovering)
{
    auto& plain = AddControl<Counting<TXKTBaseGraphicButton>>(form, "Plain");
    auto& multimedia = AddControl<Counting<TXKTCustomMMButton>>(form, "Multimedia");
    plain.SetBounds(10, 100, 40, 25);
    multimedia.SetBounds(60, 100, 40, 25);
    int clicks = 0;
    plain.OnClick = [&] { ++clicks; };
    form.Mouse(plain, WM_LBUTTONDOWN, 5, 5);
    form.Mouse(plain, WM_LBUTTONUP, 5, 5);
    EXPECT_EQ(clicks, 1);

    // Carries out the paintings still pending from the click, which would otherwise be counted as
    // an effect of the state changes below.
    ButtonForm::Run();
    const int plainBefore = plain.paints, multimediaBefore = multimedia.paints;
    plain.StateChange(BS::bsMouseOver);
    multimedia.StateChange(BS::bsMouseOver);
    // A repaint may only be requested by the state change and carried out by the loop, so the
    // counts are compared after it has run.
    ButtonForm::Run();
    EXPECT_EQ(plain.paints, plainBefore);
    EXPECT_GT(multimedia.paints, multimediaBefore);
}

class ThemedSpeedButton : public SpeedButton {
protected:
    // The base fixture has already built and shown the form when this body runs, so the recording
    // table goes in afterwards and theme support is then set again with it in place.
    ThemedSpeedButton() : SpeedButton(true)
    {
        set.Styles().Replace(RecordingStyleTable());
        set.Application().SetXPThemeSupport(true);
    }
};

TEST_F(ThemedSpeedButton, ShowsItsStatesAsThemedButtonStates)
{
    ASSERT_TRUE(form.one.UseXP());
    struct Step {
        const char* name;
        std::function<void()> act;
        int themeState;
    };
    TXKTSpeedButton& b = form.one;
    // The steps build on each other: down needs the cursor that hover left on the button, and
    // disabled first releases the press made by down. They cannot be reordered or run singly.
    const Step steps[] = {
        {"up", [&] { b.Repaint(); }, 1},
        {"hover",
         [&] {
             form.Pointer(b, 5, 5);
             form.Mouse(b, WM_MOUSEMOVE, 5, 5);
         },
         2},
        {"down", [&] { form.Mouse(b, WM_LBUTTONDOWN, 5, 5); }, 3},
        {"disabled",
         [&] {
             form.Mouse(b, WM_LBUTTONUP, 5, 5);
             b.SetEnabled(false);
             b.Repaint();
         },
         4},
    };
    for (const Step& s : steps) {
        // Emptying the record first ensures that the last call examined below was made by this
        // step.
        ThemeRecord::Clear();
        s.act();
        ButtonForm::Run();
        ASSERT_FALSE(ThemeRecord::calls.empty()) << s.name;
        // A step may paint more than once on its way, so the last call stands for the look the
        // button ends up with.
        const ThemeCall& call = ThemeRecord::calls.back();
        EXPECT_EQ(call.className, L"BUTTON") << s.name;
        EXPECT_EQ(call.part, 1) << s.name;
        EXPECT_EQ(call.state, s.themeState) << s.name;
    }
}

} // namespace
