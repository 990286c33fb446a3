// The control set's spin button, scroll bar, caret and status bar on a shown
// form: mouse and keys by sent messages, repeats with pool ticks delivered
// here, pictures drawn into 32-bit DIBs, the visual style through a
// recording table of the visual-styles library.

#include "graphics/DibSurface.h"
#include "windowing/Form.h"
#include "persistence/FormReader.h"
#include "persistence/FormWriter.h"
#include "graphics/ScreenColors.h"
#include "streams/Stream.h"
#include "win/controls/ThemeRecording.h"
#include "app/ControlSetStartup.h"
#include "app/TimerPool.h"
#include "app/TimerService.h"
#include "parts/Xktcaret.h"
#include "labels/Xktcustomlabel.h"
#include "labels/Xktinformationlabel.h"
#include "scrollbar/Xktsbar.h"
#include "scrollbar/Xktspinbutton.h"
#include "statusbar/Xktstatusbar.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <windowsx.h>

#include <ostream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// GoogleTest's EXPECT_EQ finds this by argument-dependent lookup. RECT is a global type, so the
// operator has to stand outside the unnamed namespace below; moved in there, GoogleTest's
// templates would not see it.
inline bool operator==(const RECT& a, const RECT& b)
{
    return EqualRect(&a, &b) != 0;
}

// Lets a failed RECT comparison print its four edges in the order left, top, right, bottom instead
// of raw bytes.
inline std::ostream& operator<<(std::ostream& out, const RECT& r)
{
    return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace {

using Btn = TXKTSingleSpinButton;
using Code = TXKTScrollCode;

// Starts the control set with a style library that offers no styles, so the tests see the classic
// look by default. The two themed tests swap in the recording table later through
// set.Styles().Replace.
TXKTStartupSeams ClassicSeams()
{
    TXKTStartupSeams seams;
    seams.styleLibrary = std::make_unique<NoStyleLibrary>();
    return seams;
}

// The size matches the 320 by 240 surfaces that the tests paint the form into, so coordinates on
// the form can be used directly as pixel positions.
FormParams BarsFormParams()
{
    FormParams params;
    params.className = L"TBarsTestForm";
    params.caption = "Bars";
    params.width = 320;
    params.height = 240;
    return params;
}

// Puts the system's caret blink time back after a test changed it.
class BlinkTimeGuard {
public:
    // The blink time belongs to the system, not to this process's windows, so it is read before a
    // caret can change it and written back even when a test stops at a failed assertion.
    BlinkTimeGuard() : saved_(GetCaretBlinkTime()) {}
    ~BlinkTimeGuard() { SetCaretBlinkTime(saved_); }
    // A copy would write the saved time back a second time, at a moment unrelated to the test's
    // end.
    BlinkTimeGuard(const BlinkTimeGuard&) = delete;
    BlinkTimeGuard& operator=(const BlinkTimeGuard&) = delete;
    UINT Saved() const { return saved_; }

private:
    UINT saved_;
};

// Shared ground of all tests here. The members depend on their order: each timer layer refers to
// the one declared before it, and the form comes last so that it and the controls it owns are
// destroyed while the timers and the control set still exist. The blink guard comes first and so
// restores the blink time after everything else is gone.
class Bars : public ::testing::Test {
protected:
    // The window has to be visible, because a hidden one collects no update region and cannot take
    // the focus. SW_SHOWNOACTIVATE shows it without taking activation from the window in use.
    void SetUp() override { ShowWindow(form.Handle(), SW_SHOWNOACTIVATE); }

    // Sends rather than posts, so the handlers have finished when this returns and a test can
    // check the outcome at once. The coordinates are in the client area of the given window, and
    // keys holds the MK_ flags of the buttons held during the message.
    void Mouse(HWND window, UINT message, int x, int y, WPARAM keys)
    {
        SendMessageW(window, message, keys, MAKELPARAM(x, y));
    }
    // Stands in for the passing of time: no message loop runs in these tests, so repeats happen
    // only as far as ticks are delivered here.
    void Ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            pool.Tick();
    }

    BlinkTimeGuard blink;
    TXKTControlSet set{ClassicSeams()};
    TXKTTimerPool pool{nullptr, 50};
    TXKTTimerIdents idents{pool};
    XKTPoolTimers timers{idents};
    TForm form{nullptr, "BarsForm", BarsFormParams()};
};

// Spin button.

class SpinButtons : public Bars {
protected:
    // The spin button gets its mouse input through the form's window, which is why the helpers
    // below add its origin of 10, 10 to their points. Clicks are logged as letters in one string,
    // so a test checks both their number and their order.
    void SetUp() override
    {
        Bars::SetUp();
        spin.SetBounds(10, 10, 20, 20);
        spin.SetBtns({Btn::sbUp, Btn::sbDown});
        spin.SetTimerService(&timers);
        spin.OnTopClick = [this] { clicks += "T"; };
        spin.OnBottomClick = [this] { clicks += "B"; };
        spin.OnLeftClick = [this] { clicks += "L"; };
        spin.OnRightClick = [this] { clicks += "R"; };
    }
    // Detaches the timers while the click log still exists. A test may end with a timer still
    // held, as the release outside the control shows, and the handlers write to a member that is
    // destroyed before the form is.
    void TearDown() override { spin.SetTimerService(nullptr); }
    // A point of the spin button, in the form's client area.
    void Press(int x, int y, TMouseButton button = TMouseButton::mbLeft)
    {
        // The message and the key flag are chosen together, since a button-down message carries
        // the flag of the button that went down.
        const bool left = button == TMouseButton::mbLeft;
        Mouse(form.Handle(), left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN, 10 + x, 10 + y,
              left ? MK_LBUTTON : MK_RBUTTON);
    }
    // Covers the left button only. The key flags are 0 because the button is already up when this
    // message arrives.
    void Release(int x, int y) { Mouse(form.Handle(), WM_LBUTTONUP, 10 + x, 10 + y, 0); }
    // The default describes a drag with the left button held; pass 0 for keys to hover.
    void Move(int x, int y, WPARAM keys = MK_LBUTTON)
    {
        Mouse(form.Handle(), WM_MOUSEMOVE, 10 + x, 10 + y, keys);
    }

    // Owned by the form as well as placed on it, so the fixture keeps only a reference and must
    // not delete it.
    TXKTSpinButton& spin = TComponent::Create<TXKTSpinButton>(form, &form, "Spin");
    std::string clicks;
};

TEST_F(SpinButtons, ClassicPairSplitsAlongTheDiagonal)
{
    // In the 20 by 20 square the dividing line runs from the bottom left to the top right, so the
    // sum of x and y decides: 16 + 2 = 18 is below 20 and clicks the top part, 12 + 12 = 24 is
    // above and clicks the bottom part.
    struct Case {
        int x, y;
        const char* clicks;
    } const cases[] = {{2, 2, "T"}, {18, 18, "B"}, {16, 2, "T"}, {2, 16, "T"}, {12, 12, "B"}};
    for (const Case& c : cases) {
        clicks.clear();
        // Hovers first, as a real pointer would arrive over a part before pressing it.
        Move(c.x, c.y, 0);
        Press(c.x, c.y);
        Release(c.x, c.y);
        EXPECT_EQ(clicks, c.clicks) << c.x << ", " << c.y;
        Move(-5, -5, 0); // off the control between presses
    }
}

TEST_F(SpinButtons, RepeatsAfterSixTicksThenEveryTwoWhileHeld)
{
    // The press itself clicks once. Tick 6 brings the first repeat, and the four ticks after it
    // bring two more, at ticks 8 and 10.
    Press(2, 2);
    EXPECT_EQ(clicks, "T");
    Ticks(5);
    EXPECT_EQ(clicks, "T");
    Ticks(1);
    EXPECT_EQ(clicks, "TT");
    Ticks(4);
    EXPECT_EQ(clicks, "TTTT");
    // Off the pressed part: no repeats, the timer stays.
    Move(18, 18);
    // The pointer is now on the bottom part while the top one was pressed. Neither may fire: a B
    // in the log would fail this check just as a further T would.
    Ticks(4);
    EXPECT_EQ(clicks, "TTTT");
    EXPECT_TRUE(spin.HasTimer());
    // A release inside removes it.
    Release(18, 18);
    EXPECT_FALSE(spin.HasTimer());
    // The timer must be gone from the pool too, not merely forgotten by the button.
    EXPECT_EQ(pool.GetCount(), 0);
}

TEST_F(SpinButtons, ReleaseOutsideKeepsTheTimerWhichThenFiresNothing)
{
    // The release at 40, 40 lies outside the 20 by 20 control. Ten ticks would give repeats at 6,
    // 8 and 10 if the part still counted as pressed, yet the log keeps its single T.
    Press(2, 2);
    Release(40, 40);
    EXPECT_TRUE(spin.HasTimer());
    Ticks(10);
    EXPECT_EQ(clicks, "T");
}

TEST_F(SpinButtons, NothingFiresForRightPressesDisabledOrSideBySideButtons)
{
    Press(2, 2, TMouseButton::mbRight);
    EXPECT_EQ(clicks, "");
    EXPECT_FALSE(spin.HasTimer());

    // All four parts report the disabled state, including the left and right ones that this button
    // does not show.
    spin.SetEnabled(false);
    for (Btn b : {Btn::sbUp, Btn::sbDown, Btn::sbLeft, Btn::sbRight})
        EXPECT_EQ(spin.PartState(b), TXKTButtonPartState::bpsDisabled);
    Press(2, 2);
    Release(2, 2);
    EXPECT_EQ(clicks, "");
    spin.SetEnabled(true);
    EXPECT_EQ(spin.PartState(Btn::sbUp), TXKTButtonPartState::bpsNormal);

    // A left and right pair gives no click from either side, unlike the up and down pair.
    spin.SetBtns({Btn::sbLeft, Btn::sbRight});
    Press(2, 2);
    Release(2, 2);
    Press(18, 10);
    Release(18, 10);
    EXPECT_EQ(clicks, "");

    // A single part takes the whole face, so a press at 2, 2, far from the right edge, still
    // clicks it.
    spin.SetBtns({Btn::sbRight});
    Press(2, 2);
    Release(2, 2);
    EXPECT_EQ(clicks, "R");
}

TEST_F(SpinButtons, HotAndPressedLookFollowThePointer)
{
    // A move without a held button is what makes a part hot; the press then takes precedence over
    // the hot look.
    Move(2, 2, 0);
    EXPECT_EQ(spin.PartState(Btn::sbUp), TXKTButtonPartState::bpsHot);
    Press(2, 2);
    EXPECT_EQ(spin.PartState(Btn::sbUp), TXKTButtonPartState::bpsPressed);
    Release(2, 2);
    // Leaving returns the part to normal.
    Move(60, 60, 0);
    EXPECT_EQ(spin.PartState(Btn::sbUp), TXKTButtonPartState::bpsNormal);
    // A press on the down part after the up part was hot clicks only the down part.
    Move(2, 2, 0);
    // The press and release above already logged a T, which would otherwise hide which part the
    // next press clicks.
    clicks.clear();
    Press(18, 18);
    EXPECT_EQ(clicks, "B");
    Release(18, 18);
}

// Without a free timer a press clicks once and nothing repeats.
TEST_F(SpinButtons, WithoutAFreeTimerAPressClicksOnce)
{
    std::vector<std::uint16_t> taken;
    // Uses up the slots of the timer table with timers that do nothing, so the button's own
    // request for one finds no room.
    for (int i = 0; i < TXKTTimerIdents::Slots; ++i)
        taken.push_back(idents.AddTimer(50, {}));
    Press(2, 2);
    EXPECT_EQ(clicks, "T");
    EXPECT_FALSE(spin.HasTimer());
    Release(2, 2);
    // Gives the slots back by the identifiers collected above.
    for (std::uint16_t id : taken)
        idents.RemoveTimer(id);
}

TEST_F(SpinButtons, ClassicPictureShowsBothHalvesAndTheHotArrowInRed)
{
    // The form paints its controls at their places, so the button covers columns and rows 10 to 29
    // of this surface. The surface starts black, like the arrows; the count of face pixels below
    // is what rules out a surface left unpainted.
    DibSurface surface(320, 240, clBlack);
    form.PaintTo(surface.Dc());
    const COLORREF face = ColorToRGB(clBtnFace);
    // Up arrow near the top-left, down arrow near the bottom-right: black on the face.
    int black = 0, faceCount = 0;
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 30; ++x) {
            // A comparison adds 1 or 0, so this counts matching pixels. The limits below are loose
            // on purpose of the check: they ask for an arrow on a mostly plain face, not for an
            // exact shape.
            black += surface.Pixel(x, y) == 0;
            faceCount += surface.Pixel(x, y) == face;
        }
    EXPECT_GT(black, 6);
    EXPECT_GT(faceCount, 100);
    Move(2, 2, 0);
    DibSurface hot(320, 240, clBlack);
    form.PaintTo(hot.Dc());
    int red = 0;
    // Only the top left quarter is searched, where the up arrow lies, so red elsewhere would not
    // satisfy the check.
    for (int y = 10; y < 20; ++y)
        for (int x = 10; x < 20; ++x)
            red += hot.Pixel(x, y) == RGB(255, 0, 0);
    EXPECT_GT(red, 3);
}

TEST_F(SpinButtons, ThemedLookDrawsTheSpinPartsOfEachState)
{
    // The recording table has to be in place before theme support is switched on, and UseXP
    // confirms that the button really took the themed path before its calls are examined.
    set.Styles().Replace(RecordingStyleTable());
    set.Application().SetXPThemeSupport(true);
    ASSERT_TRUE(spin.UseXP());
    // Drops calls recorded so far, for instance while the styles were switched on, so the list
    // holds this one painting alone.
    ThemeRecord::Clear();
    DibSurface surface(320, 240, clBlack);
    form.PaintTo(surface.Dc());
    ASSERT_FALSE(ThemeRecord::calls.empty());
    std::vector<std::pair<int, int>> drawn;
    for (const ThemeCall& call : ThemeRecord::calls) {
        EXPECT_EQ(call.className, L"SPIN");
        drawn.emplace_back(call.part, call.state);
    }
    // One painting asks for both parts in all four states, eight calls in this order, not merely
    // for the state on show.
    const std::vector<std::pair<int, int>> expected{{1, 1}, {1, 2}, {1, 3}, {1, 4},
                                                    {2, 1}, {2, 2}, {2, 3}, {2, 4}};
    EXPECT_EQ(drawn, expected);
    // Each theme handle opened must be closed again; a smaller count here means that painting
    // leaks handles.
    EXPECT_EQ(ThemeRecord::closed, static_cast<int>(ThemeRecord::opened.size()));
    // Themed halves: the top half is up.
    Press(10, 12);
    Release(10, 12);
    EXPECT_EQ(clicks, "B");
    // Goes back to the classic look before the fixture takes the form and the control set down.
    set.Application().SetXPThemeSupport(false);
}

// Scroll bar.

class ScrollBars : public Bars {
protected:
    // The bar has a window of its own, so unlike the spin button it is sent mouse messages in its
    // own client coordinates. The handler records the code and leaves the proposed position, its
    // last argument, unchanged.
    void SetUp() override
    {
        Bars::SetUp();
        bar.SetBounds(10, 100, 200, 16);
        bar.SetTimerService(&timers);
        bar.OnScroll = [this](TXKTScrollBar&, Code code, std::int32_t&) {
            codes.push_back(static_cast<int>(code));
        };
    }
    void TearDown() override { bar.SetTimerService(nullptr); }
    // Distance of the thumb from the start of the track. The frame's 1 pixel and the first button
    // come off, so the thumb at the minimum gives 0.
    int ThumbOffset() { return bar.Thumb().Left() - 1 - bar.ButtonWidth(); }

    TXKTScrollBar& bar = TComponent::Create<TXKTScrollBar>(form, &form, "Bar");
    // The tests below show the codes in use: 0 and 1 for a small step up and down in value, 2 and
    // 3 for a page up and down, 5 for a drag in progress and 4 for its end, 6 and 7 for the lower
    // and upper end. Code 8 precedes several of them, but not the pages made by key.
    std::vector<int> codes;
};

TEST_F(ScrollBars, DefaultsLayTheTrackBetweenTheArrowButtons)
{
    EXPECT_EQ(bar.Max(), 100);
    EXPECT_EQ(bar.Min(), 0);
    EXPECT_EQ(bar.SmallChange(), 1);
    EXPECT_EQ(bar.LargeChange(), 10);
    // 200 pixels less the frame's 2 and two buttons of 16 leave 166. The second button follows
    // from the same sum: it starts at 200 - 1 - 16 = 183.
    EXPECT_EQ(bar.TrackLength(), 166);
    EXPECT_EQ(bar.ThumbLength(), 16);
    EXPECT_EQ(bar.Thumb().Width(), 16);
    EXPECT_EQ(ThumbOffset(), 0);
    EXPECT_EQ(bar.FirstButton().BoundsRect(), (RECT{1, 1, 17, 15}));
    EXPECT_EQ(bar.SecondButton().BoundsRect(), (RECT{183, 1, 199, 15}));
    EXPECT_EQ(bar.FirstButton().SpinButtons(), TXKTSpinButtons{Btn::sbLeft});
    EXPECT_EQ(bar.SecondButton().SpinButtons(), TXKTSpinButtons{Btn::sbRight});

    bar.SetPosition(50);
    // The thumb's free way is 166 - 16 = 150 pixels, and half of the range puts it at 75.
    EXPECT_EQ(ThumbOffset(), 75);
    bar.SetThumbMode(TXKTThumbMode::tmAuto);
    bar.SetPosition(0);
    // The automatic length is the track less the range, 166 - 100 = 66.
    EXPECT_EQ(bar.Thumb().Width(), 66);
    bar.SetMax(200);
    // A range of 200 exceeds the track of 166, so the difference would be negative; the thumb
    // stops shrinking at 8 pixels.
    EXPECT_EQ(bar.Thumb().Width(), 8);
    // tmAuto ignores a set length.
    bar.SetThumbLength(30);
    EXPECT_EQ(bar.Thumb().Width(), 8);

    // The arrows of both end buttons follow the bar's direction.
    bar.SetKind(TXKTScrollBarKind::skVertical);
    EXPECT_EQ(bar.FirstButton().SpinButtons(), TXKTSpinButtons{Btn::sbUp});
    EXPECT_EQ(bar.SecondButton().SpinButtons(), TXKTSpinButtons{Btn::sbDown});
}

TEST_F(ScrollBars, EqualBoundsKeepTheThumbAtTheStartAndMaxBelowMinTakesMin)
{
    // Raising the minimum to 40 pulls the position up from 0, and the later maximum of 10 is
    // lifted to 40. The range is then empty, a case in which scaling the position by it would
    // divide by zero; the thumb simply stays at the start.
    bar.SetMin(40);
    bar.SetMax(10);
    EXPECT_EQ(bar.Max(), 40);
    EXPECT_EQ(bar.Position(), 40);
    EXPECT_EQ(ThumbOffset(), 0);
}

TEST_F(ScrollBars, ThumbDragMovesByTheScaledDistance)
{
    // The thumb has its own window, so the drag goes there and its coordinates count from the
    // thumb's corner.
    const HWND thumb = bar.Thumb().Handle();
    Mouse(thumb, WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
    EXPECT_TRUE(bar.Dragging());
    Mouse(thumb, WM_MOUSEMOVE, 8, 5, MK_LBUTTON);
    // 3 pixels of 150 free ones, over a range of 100, make a position of 2.
    EXPECT_EQ(bar.Position(), 2);
    EXPECT_EQ(codes, (std::vector<int>{5}));
    Mouse(thumb, WM_LBUTTONUP, 8, 5, 0);
    EXPECT_FALSE(bar.Dragging());
    // The release adds 8 and 4 to the 5 from the move.
    EXPECT_EQ(codes, (std::vector<int>{5, 8, 4}));
    // Without AllowMousePos the thumb stays put.
    bar.SetAllowMousePos(false);
    Mouse(thumb, WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
    Mouse(thumb, WM_MOUSEMOVE, 20, 5, MK_LBUTTON);
    Mouse(thumb, WM_LBUTTONUP, 20, 5, 0);
    // A drag of 15 pixels would have moved the position by 10. The same check shows that the
    // release at the end of the first drag did not step it further.
    EXPECT_EQ(bar.Position(), 2);
}

TEST_F(ScrollBars, ArrowClicksStepBySmallChangeAndStopAtTheEnds)
{
    // 99 + 5 would pass the maximum, so the step is cut to 100 and still reported as a small step.
    // By mouse, reaching the end brings no code 7, unlike the keys.
    bar.SetPosition(99);
    bar.SetSmallChange(5);
    // The second arrow button, in the bar's window.
    Mouse(bar.Handle(), WM_LBUTTONDOWN, 190, 8, MK_LBUTTON);
    Mouse(bar.Handle(), WM_LBUTTONUP, 190, 8, 0);
    EXPECT_EQ(bar.Position(), 100);
    EXPECT_EQ(codes, (std::vector<int>{8, 0}));
    codes.clear();
    // At the end already, the same click changes nothing and so reports nothing.
    Mouse(bar.Handle(), WM_LBUTTONDOWN, 190, 8, MK_LBUTTON);
    Mouse(bar.Handle(), WM_LBUTTONUP, 190, 8, 0);
    EXPECT_EQ(bar.Position(), 100);
    EXPECT_TRUE(codes.empty());
    Mouse(bar.Handle(), WM_LBUTTONDOWN, 8, 8, MK_LBUTTON);
    Mouse(bar.Handle(), WM_LBUTTONUP, 8, 8, 0);
    EXPECT_EQ(bar.Position(), 95);
    EXPECT_EQ(codes, (std::vector<int>{8, 1}));
}

TEST_F(ScrollBars, KeysStepAndReportTheEnds)
{
    // With a page of 10, Page Up from 5 stops at 0 and reports the end after the page: 3, then 8
    // and 6. An arrow key at the maximum leaves the position alone but still reports the end,
    // while Home is not handled and reports nothing.
    struct Case {
        int position;
        WPARAM key;
        int after;
        std::vector<int> codes;
    } const cases[] = {
        {5, VK_PRIOR, 0, {3, 8, 6}},  {50, VK_PRIOR, 40, {3}},   {95, VK_NEXT, 100, {2, 8, 7}},
        {50, VK_LEFT, 49, {8, 1}},    {50, VK_DOWN, 51, {8, 0}}, {1, VK_UP, 0, {8, 1, 8, 6}},
        {100, VK_RIGHT, 100, {8, 7}}, {50, VK_HOME, 50, {}},
    };
    for (const Case& c : cases) {
        bar.SetPosition(c.position);
        // Cleared after the position is set, so only codes caused by the key are compared.
        codes.clear();
        SendMessageW(bar.Handle(), WM_KEYDOWN, c.key, 0);
        EXPECT_EQ(bar.Position(), c.after) << c.position << " key " << c.key;
        EXPECT_EQ(codes, c.codes) << c.position << " key " << c.key;
    }
    // The two bits are DLGC_WANTARROWS and DLGC_WANTCHARS. Without the first, a dialog's keyboard
    // handling would keep the arrow keys to move the focus between controls.
    EXPECT_EQ(SendMessageW(bar.Handle(), WM_GETDLGCODE, 0, 0) & 0x81, 0x81);
}

TEST_F(ScrollBars, PagePressRepeatsUntilTheThumbReachesThePointer)
{
    // Right of the thumb: pages up every two ticks.
    Mouse(bar.Handle(), WM_MOUSEMOVE, 150, 8, 0);
    Mouse(bar.Handle(), WM_LBUTTONDOWN, 150, 8, MK_LBUTTON);
    EXPECT_EQ(bar.Position(), 10);
    EXPECT_EQ(codes, (std::vector<int>{8, 2}));
    EXPECT_TRUE(bar.HasTimer());
    // Two ticks are enough for the first repeat here; the spin button above waits six.
    Ticks(2);
    EXPECT_EQ(bar.Position(), 20);
    // At 80 the thumb (137 .. 153) lies under the pointer: no more steps.
    Ticks(30);
    // At 70 the thumb covers 122 to 138 and does not reach 150 yet, so one more page follows.
    // Going from 20 to 80 takes 12 ticks; the remaining 18 prove that the bar stops and gives up
    // its timer while the button is still held.
    EXPECT_EQ(bar.Position(), 80);
    EXPECT_FALSE(bar.HasTimer());
    Mouse(bar.Handle(), WM_LBUTTONUP, 150, 8, 0);

    // The release ends the repeat.
    Mouse(bar.Handle(), WM_MOUSEMOVE, 20, 8, 0);
    Mouse(bar.Handle(), WM_LBUTTONDOWN, 20, 8, MK_LBUTTON);
    // The pointer at 20 is now left of the thumb, so the page goes down in value.
    EXPECT_EQ(bar.Position(), 70);
    Mouse(bar.Handle(), WM_LBUTTONUP, 20, 8, 0);
    EXPECT_FALSE(bar.HasTimer());
    // Four ticks would have brought two more pages had the timer survived the release.
    Ticks(4);
    EXPECT_EQ(bar.Position(), 70);
}

TEST_F(ScrollBars, FocusShowsATiledCaretOverTheThumb)
{
    // SetFocus delivers its messages before returning, so the caret can be checked right after it.
    // The assertion stops the test if the window did not get the focus, since the caret checks
    // would then mean nothing.
    SetFocus(bar.Handle());
    ASSERT_EQ(GetFocus(), bar.Handle());
    EXPECT_TRUE(bar.Caret().Built());
    EXPECT_TRUE(bar.Caret().Shown());
    // 3 pixels less than the thumb's width of 16.
    EXPECT_EQ(bar.Caret().Width(), 13);
    EXPECT_EQ(bar.Caret().Height(), 11);
    SetFocus(form.Handle());
    EXPECT_FALSE(bar.Caret().Built());
    // Losing the focus must also give back the blink time, which all programs share.
    EXPECT_EQ(GetCaretBlinkTime(), blink.Saved());
    // A bar that cannot be focused swallows the focus message.
    bar.SetCanBeFocused(false);
    SetFocus(bar.Handle());
    EXPECT_FALSE(bar.Caret().Built());
}

TEST_F(ScrollBars, TrackShowsACheckerOfWhiteAndTheButtonFace)
{
    const COLORREF face = ColorToRGB(clBtnFace);
    // With a white button face both colours of the pattern would be the same and the checks below
    // could not tell them apart.
    ASSERT_NE(face, RGB(255, 255, 255));
    DibSurface surface(320, 240, clBlack);
    bar.PaintTo(surface.Dc());
    // A row of the track between the thumb and the second button.
    int white = 0, faces = 0;
    // The thumb ends at column 33 and the second button starts at 183, so columns 60 to 79 show
    // plain track. Each pixel must differ from its right and lower neighbour, which makes the 20
    // pixels split into 10 and 10.
    for (int x = 60; x < 80; ++x) {
        const COLORREF here = surface.Pixel(x, 7);
        white += here == RGB(255, 255, 255);
        faces += here == face;
        EXPECT_NE(here, surface.Pixel(x + 1, 7)) << x;
        EXPECT_NE(here, surface.Pixel(x, 8)) << x;
    }
    EXPECT_EQ(white, 10);
    EXPECT_EQ(faces, 10);
    // A user fill takes the place of the pattern.
    bar.SetBackStyle(TXKTBackStyle::bsUser);
    bar.Back().SetFillStyle(TXKTFillStyle::sfBrush);
    bar.Back().Brush().SetColor(clRed);
    DibSurface user(320, 240, clBlack);
    bar.PaintTo(user.Dc());
    EXPECT_EQ(user.Pixel(70, 7), RGB(255, 0, 0));
}

// The grey lines of the thumb's grip, centred in the thumb: columns of a
// horizontal bar's thumb, rows of a vertical one's.
void ExpectClassicThumb(TXKTScrollBarThumb& thumb, bool vertical, const std::string& name)
{
    // The surface has exactly the thumb's size and starts black, so the count at the end can tell
    // an unpainted pixel from a painted one.
    const int w = thumb.Width(), h = thumb.Height();
    DibSurface surface(w, h, clBlack);
    thumb.PaintTo(surface.Dc());
    const COLORREF face = ColorToRGB(clBtnFace), grey = RGB(0x80, 0x80, 0x80);
    // The raised bevel: light along the top and left, dark along the bottom and right.
    const COLORREF light = ColorToRGB(clBtnHighlight);
    EXPECT_EQ(surface.Pixel(w / 2, 0), light) << name;
    EXPECT_EQ(surface.Pixel(0, h / 2), light) << name;
    // The dark edge is tested only as neither face nor highlight, which leaves its exact shade
    // open.
    EXPECT_NE(surface.Pixel(w / 2, h - 1), face) << name;
    EXPECT_NE(surface.Pixel(w / 2, h - 1), light) << name;
    EXPECT_NE(surface.Pixel(w - 1, h / 2), face) << name;
    // The grip: 12 pixels along the bar, the thumb's breadth less 2 across.
    const int along = vertical ? h : w, across = vertical ? w : h;
    // For a thumb 16 long the grip starts at (16 - 12) / 2 = 2. The second value always comes to
    // 1, the margin left on the sides.
    const int start = (along - 12) / 2, side = (across - (across - 2)) / 2;
    for (int a = start; a < start + 12; ++a) {
        // Offsets 1, 3, 5, 7 and 9 are lines, five in all, with the band's own colour between
        // them. A thumb 16 long thus has lines at 3, 5, 7, 9 and 11.
        const bool line = a - start >= 1 && a - start <= 9 && (a - start) % 2 == 1;
        // Stays inside the ends of the lines, so only their middle stretch is compared.
        for (int c = side + 1; c < side + across - 3; ++c) {
            // Swaps the two axes for a vertical bar, so that one loop serves both directions.
            const int x = vertical ? c : a, y = vertical ? a : c;
            EXPECT_EQ(surface.Pixel(x, y), line ? grey : face) << name << " at " << x << ", " << y;
        }
    }
    EXPECT_EQ(surface.CountOther(RGB(0, 0, 0)), w * h) << name << ": every pixel painted";
}

TEST_F(ScrollBars, ClassicThumbIsARaisedPanelShowingItsGrip)
{
    ASSERT_FALSE(bar.Thumb().UseXP());
    ExpectClassicThumb(bar.Thumb(), false, "horizontal");
    bar.SetKind(TXKTScrollBarKind::skVertical);
    // The bounds are turned along with the kind, giving the vertical bar the same length and
    // breadth as the horizontal one had.
    bar.SetBounds(10, 10, 16, 200);
    ExpectClassicThumb(bar.Thumb(), true, "vertical");
    // Another colour: the grip's band takes it.
    bar.SetThumbColor(clYellow);
    DibSurface yellow(bar.Thumb().Width(), bar.Thumb().Height(), clBlack);
    bar.Thumb().PaintTo(yellow.Dc());
    // In a thumb 16 long, row 8 is offset 6 of the grip, an even one that shows the band's colour.
    // Row 9 is offset 7 and so a grey line.
    EXPECT_EQ(yellow.Pixel(bar.Thumb().Width() / 2, bar.Thumb().Height() / 2), RGB(255, 255, 0));
    EXPECT_EQ(yellow.Pixel(bar.Thumb().Width() / 2, bar.Thumb().Height() / 2 + 1), RGB(0x80, 0x80, 0x80));
}

TEST_F(ScrollBars, DisablingHidesTheThumbAndDisablesTheArrows)
{
    // The arrow buttons are disabled but stay, whereas the thumb disappears; enabling the bar
    // brings back both.
    bar.SetEnabled(false);
    EXPECT_FALSE(bar.Thumb().Visible());
    EXPECT_FALSE(bar.FirstButton().Enabled());
    EXPECT_FALSE(bar.SecondButton().Enabled());
    bar.SetEnabled(true);
    EXPECT_TRUE(bar.Thumb().Visible());
    EXPECT_TRUE(bar.SecondButton().Enabled());
}

TEST_F(ScrollBars, SettingsObjectAppliesToABar)
{
    TXKTScrollBarObject settings;
    int changes = 0;
    settings.OnChange = [&](TObject&) { ++changes; };
    // The settings are addressed by index. As the checks below show, integers 0, 1 and 2 are the
    // button width, the small change and the large change, and colour 1 is the thumb's.
    settings.SetInteger(0, 20);
    settings.SetInteger(1, 3);
    settings.SetInteger(2, 25);
    settings.SetColor(1, clRed);
    settings.SetInteger(2, 25);
    // Five calls but four notifications: setting the large change to 25 again changes nothing and
    // stays silent.
    EXPECT_EQ(changes, 4);
    settings.AssignToScrollBar(bar);
    EXPECT_EQ(bar.ButtonWidth(), 20);
    EXPECT_EQ(bar.SmallChange(), 3);
    EXPECT_EQ(bar.LargeChange(), 25);
    EXPECT_EQ(bar.ThumbColor(), clRed);
    // The new width has to reach the button itself, not only the bar's property.
    EXPECT_EQ(bar.FirstButton().Width(), 20);
    // Its Ctl3D, then whether the bar takes its parent's (the form's 3-D look) instead.
    settings.SetFlag(1, false);
    settings.SetFlag(2, false);
    settings.AssignToScrollBar(bar);
    EXPECT_FALSE(bar.Ctl3D());
    EXPECT_FALSE(bar.ParentCtl3D());
    settings.SetFlag(2, true);
    settings.AssignToScrollBar(bar);
    EXPECT_TRUE(bar.ParentCtl3D());
    // The settings still hold a Ctl3D of false, but the parent's value wins once the bar follows
    // its parent.
    EXPECT_TRUE(bar.Ctl3D());

    TXKTScrollBarObject copy;
    int copyChanges = 0;
    copy.OnChange = [&](TObject&) { ++copyChanges; };
    copy.SetCursor(crHandPoint);
    // Setting the cursor may notify, so the count restarts here and measures Assign alone, which
    // copies without notifying.
    copyChanges = 0;
    copy.Assign(&settings);
    EXPECT_EQ(copyChanges, 0);
    EXPECT_EQ(copy.LargeChange(), 25);
    EXPECT_EQ(copy.Cursor(), crHandPoint); // not copied
}

// Caret.

TEST_F(Bars, CaretTilesOrStretchesItsBitmapAndRestoresTheBlinkTime)
{
    // One red pixel in the corner of a white 4 by 4 bitmap tells tiling from stretching: tiling
    // repeats the dot, stretching enlarges it.
    TBitmap small(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            small.Canvas().SetPixel(x, y, x == 0 && y == 0 ? clRed : clWhite);
    TXKTCaret caret(&form);
    caret.SetBitmap(small);
    caret.SetStyle(TXKTCaretStyle::csBitmap);
    caret.SetWidth(16);
    caret.SetHeight(16);
    // Picks a rate that surely differs from the system's, since otherwise a missing change or a
    // missing restore would go unnoticed.
    caret.SetBlinkRate(static_cast<std::uint16_t>(blink.Saved() == 333 ? 334 : 333));

    caret.SetCaretBmpMode(TXKTCaretBitmap::cbTile);
    caret.BuildCaret();
    ASSERT_NE(caret.SizedBitmap(), nullptr);
    // Building the caret already applies its blink rate, before it is shown.
    EXPECT_EQ(GetCaretBlinkTime(), caret.BlinkRate());
    // Across 16 pixels the tile repeats every 4, so red stands where both coordinates are
    // multiples of 4.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(caret.SizedBitmap()->Canvas().Pixel(x, y), x % 4 == 0 && y % 4 == 0 ? clRed : clWhite)
                << "tile " << x << ", " << y;

    caret.SetCaretBmpMode(TXKTCaretBitmap::cbStretch);
    caret.BuildCaret();
    // Stretching 4 pixels to 16 enlarges them fourfold, so the red corner becomes a 4 by 4 block.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(caret.SizedBitmap()->Canvas().Pixel(x, y), x < 4 && y < 4 ? clRed : clWhite)
                << "stretch " << x << ", " << y;
    // Sizing works on a separate bitmap; the one assigned keeps its size and pixels.
    EXPECT_EQ(caret.Bitmap().Width(), 4);
    EXPECT_EQ(caret.Bitmap().Canvas().Pixel(1, 0), clWhite);

    caret.Enable();
    EXPECT_TRUE(caret.Shown());
    EXPECT_EQ(GetCaretBlinkTime(), caret.BlinkRate());
    // Both Disable and DestroyCaret have to restore the system's blink time, so the caret is
    // enabled again in between to test them separately.
    caret.Disable();
    EXPECT_FALSE(caret.Shown());
    EXPECT_EQ(GetCaretBlinkTime(), blink.Saved());
    caret.Enable();
    EXPECT_EQ(GetCaretBlinkTime(), caret.BlinkRate());
    caret.DestroyCaret();
    EXPECT_EQ(GetCaretBlinkTime(), blink.Saved());
}

TEST_F(Bars, CaretAssignsOnlyFromACaret)
{
    TXKTCaret caret(&form);
    TXKTCaret other(&form);
    other.SetWidth(7);
    other.SetStyle(TXKTCaretStyle::csBlock);
    other.SetCaretBmpMode(TXKTCaretBitmap::cbStretch);
    caret.Assign(&other);
    EXPECT_EQ(caret.Width(), 7);
    EXPECT_EQ(caret.Style(), TXKTCaretStyle::csBlock);
    // The bitmap mode is not part of the assignment: it stays at cbBmpSize although the source had
    // cbStretch.
    EXPECT_EQ(caret.CaretBmpMode(), TXKTCaretBitmap::cbBmpSize);
    TXKTBevel notACaret;
    // An object of another type is passed over without an error and leaves the caret as it was.
    caret.Assign(&notACaret);
    EXPECT_EQ(caret.Width(), 7);
    EXPECT_EQ(caret.GetPos(5), 0);
    caret.SetPos(1, 42);
    EXPECT_EQ(caret.GetPos(1), 42);
}

// Status bar.

class CountingStatusBar : public TXKTStatusBar {
public:
    using TXKTStatusBar::TXKTStatusBar;
    int paints = 0;

protected:
    void Paint() override
    {
        ++paints;
        TXKTStatusBar::Paint();
    }
};

class StatusBars : public Bars {
protected:
    // Paints what is pending and forgets it.
    void Settle()
    {
        // Paints synchronously when something is pending, so the update region is empty afterwards
        // and later checks see only what the test itself causes.
        UpdateWindow(bar.Handle());
        bar.paints = 0;
    }
    bool WholeBarPending()
    {
        RECT pending{};
        // Reads the pending area without erasing or validating it, so the check does not disturb
        // what it measures.
        GetUpdateRect(bar.Handle(), &pending, FALSE);
        const RECT client = bar.ClientRect();
        return EqualRect(&pending, &client) != 0;
    }
    // Without a rectangle to fill, the return value alone says whether an update region exists.
    bool NothingPending() { return GetUpdateRect(bar.Handle(), nullptr, FALSE) == 0; }

    CountingStatusBar& bar = TComponent::Create<CountingStatusBar>(form, &form, "Status");
};

TEST_F(StatusBars, ANewBarIsOldStyleWithAGripAlongTheBottom)
{
    EXPECT_EQ(bar.Height(), 19);
    EXPECT_EQ(bar.Align(), TAlign::alBottom);
    // The bar's lower edge has to meet the client area's lower edge, and it spans the full width.
    EXPECT_EQ(bar.Top() + bar.Height(), form.ClientHeight());
    EXPECT_EQ(bar.Width(), form.ClientWidth());
    EXPECT_TRUE(bar.OldStyle());
    EXPECT_TRUE(bar.SizeGrip());
    EXPECT_TRUE(bar.AutoSizeLastPanel());
    EXPECT_FALSE(bar.SimplePanel());
    EXPECT_EQ(bar.Panels().Count(), 0);
    EXPECT_EQ(bar.ControlGap(), 3);
    EXPECT_EQ(bar.GetControlGap(), 3);

    // The grip's shadow lines at the bottom right; a panel's text only in the new style.
    TXKTStatusPanel& panel = bar.Panels().Add();
    panel.SetText("WWWW");
    // Counts shadow and black pixels in a span of columns. The two outermost rows at the top and
    // bottom are left out so that the bar's edge lines do not count as grip or text.
    const auto darkPixels = [&](int fromX, int toX) {
        DibSurface surface(320, 240, clBlack);
        bar.PaintTo(surface.Dc());
        int dark = 0;
        for (int y = 2; y < bar.Height() - 2; ++y)
            for (int x = fromX; x < toX; ++x)
                dark += surface.Pixel(x, y) == ColorToRGB(clBtnShadow) || surface.Pixel(x, y) == 0;
        return dark;
    };
    const int w = bar.Width();
    EXPECT_GT(darkPixels(w - 13, w - 1), 6);
    // The panel already has its text, yet the old style draws nothing of it; the same columns fill
    // once the style changes.
    EXPECT_EQ(darkPixels(4, 50), 0);
    bar.SetOldStyle(false);
    EXPECT_GT(darkPixels(4, 50), 10);
}

TEST_F(StatusBars, PanelSizeRepaintsTheBarItsTextOnlyThePanel)
{
    bar.SetOldStyle(false);
    TXKTStatusPanel& first = bar.Panels().Add();
    bar.Panels().Add();
    std::vector<int> drawn;
    // An owner-drawn panel reports its number each time it is drawn, which shows exactly which
    // panel a change repaints.
    first.SetStyle(TXKTStatusPanelStyle::spOwnerDraw);
    bar.OnOwnerDrawPanel = [&](TXKTStatusBar&, int nr, const RECT&, TCanvas&) { drawn.push_back(nr); };
    Settle();

    drawn.clear();
    first.SetText("ready");
    // The text change has drawn the panel directly: the handler ran once and no update region was
    // left for later.
    EXPECT_TRUE(NothingPending());
    EXPECT_EQ(drawn, (std::vector<int>{0}));

    first.SetSize(80);
    // A new size shifts the panels after it, so redrawing this one alone would not do.
    EXPECT_TRUE(WholeBarPending());
    Settle();

    // The last panel's text repaints the whole bar.
    bar.Panels().Items(1).SetText("last");
    EXPECT_TRUE(WholeBarPending());
}

TEST_F(StatusBars, PanelClicksNumberThePanelUnderThePointer)
{
    bar.SetOldStyle(false);
    bar.Panels().Add().SetSize(50);
    bar.Panels().Add().SetSize(60);
    Settle();
    std::vector<int> clicked;
    bar.OnPanelClick = [&](TXKTStatusBar&, int nr) { clicked.push_back(nr); };
    // Column 2 lies before the first panel and reports nothing, so four clicks give three numbers.
    // Column 200 lies past the set sizes of 50 + 60 and still counts as panel 1, because the last
    // panel extends to fill the bar.
    for (int x : {2, 10, 60, 200})
        SendMessageW(bar.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 5));
    EXPECT_EQ(clicked, (std::vector<int>{0, 1, 1}));
    bar.SetOldStyle(true);
    SendMessageW(bar.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 5));
    // In the old style panels take no clicks, so the count stays at 3.
    EXPECT_EQ(clicked.size(), 3u);
}

TEST_F(StatusBars, ContainerPanelComesAndGoesWithItsStyle)
{
    bar.SetOldStyle(false);
    TXKTStatusPanel& panel = bar.Panels().Add();
    bar.Panels().Add();
    // Setting this style creates the container. Its parent is the bar, where it appears, but its
    // owner is the form, and the two sides are matched by an id.
    panel.SetStyle(TXKTStatusPanelStyle::spPanel);
    TXKTStatusCustomPanel* custom = panel.CustomPanel();
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->Parent(), &bar);
    EXPECT_EQ(custom->Owner(), &form);
    EXPECT_EQ(panel.BarPanelId(), custom->BarPanelId());
    DibSurface surface(320, 240, clBlack);
    // The container's place and visibility are checked after a painting of the bar.
    bar.PaintTo(surface.Dc());
    EXPECT_TRUE(custom->Visible());
    EXPECT_EQ(custom->Left(), 4 + 1);
    // Counted with the container present, so going back to text must lower it by one: the
    // container is destroyed, not just hidden.
    const int before = form.ComponentCount();
    panel.SetStyle(TXKTStatusPanelStyle::spText);
    EXPECT_EQ(panel.CustomPanel(), nullptr);
    EXPECT_EQ(form.ComponentCount(), before - 1);

    // A container freed elsewhere turns its panel back to text.
    panel.SetStyle(TXKTStatusPanelStyle::spPanel);
    ASSERT_NE(panel.CustomPanel(), nullptr);
    // The panel must notice that its container is gone. Keeping the pointer would leave it
    // dangling, so both the pointer and the style are reset.
    form.DestroyComponent(*panel.CustomPanel());
    EXPECT_EQ(panel.CustomPanel(), nullptr);
    EXPECT_EQ(panel.Style(), TXKTStatusPanelStyle::spText);
}

TEST_F(StatusBars, ThemedGripIsTheStatusClassGripper)
{
    set.Styles().Replace(RecordingStyleTable());
    set.Application().SetXPThemeSupport(true);
    ASSERT_TRUE(bar.UseXP());
    ThemeRecord::Clear();
    DibSurface surface(320, 240, clBlack);
    bar.PaintTo(surface.Dc());
    std::vector<ThemeCall> grips;
    // Painting may involve other theme classes, so only calls for the status class are kept, and
    // exactly one is expected.
    for (const ThemeCall& call : ThemeRecord::calls)
        if (call.className == L"STATUS")
            grips.push_back(call);
    ASSERT_EQ(grips.size(), 1u);
    EXPECT_EQ(grips[0].part, 3);
    EXPECT_EQ(grips[0].state, 1);
    const int w = bar.ClientWidth();
    const int h = bar.ClientHeight();
    // The gripper takes the last 19 columns at the right and leaves out the bottom row.
    EXPECT_EQ(grips[0].rect, (RECT{w - 19, 0, w, h - 1}));
    set.Application().SetXPThemeSupport(false);
}

TEST_F(StatusBars, SimpleTextIsDrawnInsideTheBevel)
{
    bar.SetSimpleText("WWWWWW");
    // The font is set to pure black and the surface starts white, so black pixels can only come
    // from something drawn. The first count of 0 shows that the text alone does not appear until
    // the simple panel is switched on.
    bar.Font().SetColor(clBlack);
    const auto black = [&] {
        DibSurface surface(320, 240, clWhite);
        bar.PaintTo(surface.Dc());
        int count = 0;
        for (int y = 0; y < bar.Height(); ++y)
            for (int x = 0; x < 80; ++x)
                count += surface.Pixel(x, y) == 0;
        return count;
    };
    EXPECT_EQ(black(), 0);
    bar.SetSimplePanel(true);
    EXPECT_GT(black(), 20);
}

TEST_F(StatusBars, TheWindowIsTheCommonStatusBarSizingItsFormByTheGrip)
{
    wchar_t className[64]{};
    GetClassNameW(bar.Handle(), className, 64);
    EXPECT_STREQ(className, STATUSCLASSNAMEW);
    const auto style = [&] { return GetWindowLongPtrW(bar.Handle(), GWL_STYLE); };
    // The two bits are masked together because they alternate: with a grip only SBARS_SIZEGRIP is
    // set, without one only CCS_TOP.
    EXPECT_EQ(style() & (SBARS_SIZEGRIP | CCS_TOP), SBARS_SIZEGRIP);
    const auto hit = [&] {
        RECT r{};
        GetWindowRect(bar.Handle(), &r);
        // WM_NCHITTEST takes screen coordinates, hence the window rectangle. A point 3 pixels in
        // from the corner lies on the grip, and the answer HTBOTTOMRIGHT is what makes Windows
        // size the form from there.
        return SendMessageW(bar.Handle(), WM_NCHITTEST, 0, MAKELPARAM(r.right - 3, r.bottom - 3));
    };
    EXPECT_EQ(hit(), HTBOTTOMRIGHT);
    bar.SetSizeGrip(false);
    EXPECT_EQ(style() & (SBARS_SIZEGRIP | CCS_TOP), CCS_TOP);
    EXPECT_NE(hit(), HTBOTTOMRIGHT);

    // The common control does not move or size the bar itself.
    form.SetBounds(form.Left(), form.Top(), 400, 300);
    EXPECT_EQ(bar.Height(), 19);
    EXPECT_EQ(bar.Width(), form.ClientWidth());
    EXPECT_EQ(bar.Top() + bar.Height(), form.ClientHeight());
    RECT window{};
    GetWindowRect(bar.Handle(), &window);
    EXPECT_EQ(window.bottom - window.top, 19);
}

TEST_F(StatusBars, LabelsOnTheBarKeepItsControlGap)
{
    // The null pointer passed in serves only to name the label type and is never dereferenced.
    // Both labels get the same caption and differ only in their parent, so a difference in width
    // comes from the bar. Returning base pointers lets both label types share the loops below.
    const auto pair = [&](auto* type, const char* name) {
        using Label = std::remove_pointer_t<decltype(type)>;
        auto& free = TComponent::Create<Label>(form, &form, std::string(name) + "Free");
        auto& onBar = TComponent::Create<Label>(form, &bar, std::string(name) + "OnBar");
        free.SetCaption("Gap");
        onBar.SetCaption("Gap");
        return std::pair<TXKTBaseLabel*, TXKTBaseLabel*>{&free, &onBar};
    };
    const auto custom = pair(static_cast<TXKTCustomLabel*>(nullptr), "Custom");
    const auto info = pair(static_cast<TXKTInformationLabel*>(nullptr), "Info");
    for (const auto& [free, onBar] : {custom, info}) {
        EXPECT_GT(free->Width(), 0) << free->Name();
        // The extra 3 pixels are the bar's default ControlGap.
        EXPECT_EQ(onBar->Width(), free->Width() + 3) << onBar->Name();
    }
    // Labels already on the bar must take up the new gap at once, without a new caption.
    bar.SetControlGap(10);
    for (const auto& [free, onBar] : {custom, info})
        EXPECT_EQ(onBar->Width(), free->Width() + 10) << onBar->Name();
}

TEST_F(StatusBars, ContainerPanelsComeBackFromTheFormFile)
{
    TForm source{nullptr, "Source", BarsFormParams()};
    auto& original = TComponent::Create<TXKTStatusBar>(source, &source, "Status");
    original.SetOldStyle(false);
    original.SetControlGap(5);
    original.Panels().Add().SetText("first");
    TXKTStatusPanel& item = original.Panels().Add();
    item.SetStyle(TXKTStatusPanelStyle::spPanel);
    item.SetSize(77);
    ASSERT_NE(item.CustomPanel(), nullptr);
    item.CustomPanel()->SetColor(clRed);
    // The container was named when it was created; the name is kept because the copy below must
    // hold a container of the same name for the reader to find.
    const std::string panelName = item.CustomPanel()->Name();
    EXPECT_FALSE(panelName.empty());
    TMemoryStream stream;
    TWriter(stream).WriteRoot(source);
    // Back to the start, as writing left the position at the end of the data.
    stream.SetPosition(0);

    // Read into a form that holds the bar and the container by name.
    TForm copy{nullptr, "Copy", BarsFormParams()};
    auto& bar2 = TComponent::Create<TXKTStatusBar>(copy, &copy, "Status");
    auto& panel2 = TComponent::Create<TXKTStatusCustomPanel>(copy, &bar2, panelName);
    TReader(stream).ReadRoot(copy);
    EXPECT_FALSE(bar2.OldStyle());
    EXPECT_EQ(bar2.ControlGap(), 5);
    ASSERT_EQ(bar2.Panels().Count(), 2);
    EXPECT_EQ(bar2.Panels().Items(0).Text(), "first");
    TXKTStatusPanel& back = bar2.Panels().Items(1);
    EXPECT_EQ(back.Style(), TXKTStatusPanelStyle::spPanel);
    EXPECT_EQ(back.Size(), 77);
    // The id read from the stream ties the panel to its container. The panel must find the one
    // already on the copy rather than make another.
    EXPECT_EQ(back.BarPanelId(), item.BarPanelId());
    EXPECT_EQ(back.CustomPanel(), &panel2);
    // The container's own properties come back as well, not only its link to the panel.
    EXPECT_EQ(panel2.Color(), clRed);

    // Freed elsewhere, the container leaves a text panel.
    copy.DestroyComponent(panel2);
    // A link restored by reading has to be cleared like one made by setting the style.
    EXPECT_EQ(back.CustomPanel(), nullptr);
    EXPECT_EQ(back.Style(), TXKTStatusPanelStyle::spText);
}

} // namespace
