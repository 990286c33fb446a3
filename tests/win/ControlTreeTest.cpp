// The control tree: windowed and windowless children of one form, their
// alignment, mouse routing, capture, enter and leave, hints and hooks.
#include "Form.h"
#include "HintWindow.h"
#include "Panel.h"
#include "Screen.h"
#include "WindowHook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Shared by the fixture's form and the forms that single tests create, which is why the object
// name is passed separately. At 320 by 240 the point (300, 200) stays clear of all the children
// placed below.
FormParams TreeFormParams()
{
    FormParams params;
    params.className = L"TControlTreeTestForm";
    params.caption = "Control tree";
    params.width = 320;
    params.height = 240;
    return params;
}

// A windowless control that takes only its left half.
class THalfControl : public TControl {
public:
    using TControl::TControl;
    // The coordinates are relative to the control. With a width of 40 the limit is 20: form
    // position 105 gives 5 and hits, 135 gives 35 and falls through to whatever lies below.
    bool HitTest(int x, int) const override { return x < Width() / 2; }
};

// One form: windowless A, B (above A, overlapping it), a left half, a hidden
// and a disabled one, and a windowed panel; every event lands in one log.
class ControlTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The arguments are left, top, width and height. A covers 10 to 60 across and 10 to 40
        // down, B covers 40 to 90 and 20 to 50; the overlap from (40, 20) to (60, 40) is where the
        // order of the two decides.
        a.SetBounds(10, 10, 50, 30);
        b.SetBounds(40, 20, 50, 30);
        half.SetBounds(100, 10, 40, 20);
        hidden.SetBounds(10, 60, 40, 20);
        hidden.Hide();
        disabled.SetBounds(60, 60, 40, 20);
        disabled.SetEnabled(false);
        under.SetBounds(100, 10, 40, 20); // the same place as the half control, below it
        panel.SetBounds(200, 10, 60, 60);
        // The panel is left out because it has a window of its own and the tests send their mouse
        // messages to the form. Each handler copies the name, as the local string ends with its
        // pass through the loop.
        for (TControl* control : std::initializer_list<TControl*>{&form, &a, &b, &half, &hidden, &disabled, &under}) {
            const std::string name = control->Name();
            control->OnClick = [this, name] { log += "click " + name + ";"; };
            control->OnMouseEnter = [this, name] { log += "+" + name + ";"; };
            control->OnMouseLeave = [this, name] { log += "-" + name + ";"; };
        }
        // Shown without being activated, so that a test run does not take the focus from another
        // window.
        ShowWindow(form.Handle(), SW_SHOWNOACTIVATE);
    }

    // Messages go straight to the form's window procedure, whatever the real pointer does. The
    // cast to WORD keeps the low 16 bits of a negative coordinate, so the receiver must read it
    // back as signed for -20 to arrive as -20.
    void Send(UINT message, int x, int y, WPARAM keys = 0)
    {
        SendMessageW(form.Handle(), message, keys, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
    }
    void ClickAt(int x, int y)
    {
        Send(WM_LBUTTONDOWN, x, y, MK_LBUTTON);
        // The key state describes the buttons after the event, so a release carries no left button
        // flag.
        Send(WM_LBUTTONUP, x, y);
    }

    // The form is declared first because the children are created with it as their parent. The
    // order of creation is also the stacking order, later ones on top: moving Under behind Half or
    // A behind B would change what the tests hit.
    TForm form{nullptr, "Form", TreeFormParams()};
    TControl& under = TComponent::Create<TControl>(form, &form, "Under"); // below the half control
    TControl& a = TComponent::Create<TControl>(form, &form, "A");
    TControl& b = TComponent::Create<TControl>(form, &form, "B");
    THalfControl& half = TComponent::Create<THalfControl>(form, &form, "Half");
    TControl& hidden = TComponent::Create<TControl>(form, &form, "Hidden");
    TControl& disabled = TComponent::Create<TControl>(form, &form, "Disabled");
    TPanel& panel = TComponent::Create<TPanel>(form, &form, "Panel", TAlign::alNone, 60, 60);
    std::string log;
};

TEST_F(ControlTree, AClickGoesToTheTopmostWindowlessChildThatIsHit)
{
    // Points are in form coordinates. An empty string means that no handler at all may run.
    const struct {
        POINT at;
        const char* clicked;
    } cases[] = {
        {{15, 15}, "click A;"},
        {{45, 25}, "click B;"},         // A and B overlap: B is above
        {{85, 45}, "click B;"},
        {{105, 15}, "click Half;"},      // the half that the control hits
        {{135, 15}, "click Under;"},     // the other half: the control below it
        {{15, 65}, ""},                  // hidden: neither hit nor clicked
        {{65, 65}, ""},                  // disabled
        {{300, 200}, ""},                // the form itself: no click events by default
    };
    // The comparison is for equality, so it also demands that a press and a release alone report
    // no enter or leave.
    for (const auto& c : cases) {
        log.clear();
        ClickAt(c.at.x, c.at.y);
        EXPECT_EQ(log, c.clicked) << "at " << c.at.x << "," << c.at.y;
    }
    EXPECT_EQ(form.ControlAtPos(POINT{15, 65}), nullptr);
    EXPECT_EQ(form.ControlAtPos(POINT{65, 65}), nullptr);
    // The extra argument lets the search return disabled controls as well; without it the same
    // point gives null.
    EXPECT_EQ(form.ControlAtPos(POINT{65, 65}, true), &disabled);
    EXPECT_EQ(form.ControlAtPos(POINT{215, 15}), nullptr) << "a windowed child gets its own messages";
}

TEST_F(ControlTree, APressKeepsGoingToItsControlUntilTheRelease)
{
    std::vector<std::string> events;
    // Each handler writes the coordinates it gets, which are relative to A at (10, 10): the press
    // at (15, 15) reads as "down 5,5".
    a.OnMouseDown = [&](TMouseButton, TShiftState, int x, int y) {
        events.push_back("down " + std::to_string(x) + "," + std::to_string(y));
    };
    a.OnMouseMove = [&](TShiftState shift, int x, int y) {
        events.push_back(std::string(shift & ssLeft ? "drag " : "move ") + std::to_string(x) + "," +
                         std::to_string(y));
    };
    a.OnMouseUp = [&](TMouseButton, TShiftState, int x, int y) {
        events.push_back("up " + std::to_string(x) + "," + std::to_string(y));
    };
    // Stays silent during the drag although the pointer crosses B; any entry from here would break
    // the comparison of the whole list.
    b.OnMouseMove = [&](TShiftState, int, int) { events.push_back("B moved"); };

    Send(WM_LBUTTONDOWN, 15, 15, MK_LBUTTON);
    EXPECT_TRUE(a.MouseCapture());
    // Windows can give the capture only to a window. A has none, so the form holds the capture and
    // remembers which child the messages are for.
    EXPECT_EQ(GetCapture(), form.Handle());
    Send(WM_MOUSEMOVE, 45, 25, MK_LBUTTON);   // over B
    // Goes on to A with its origin taken off and without clipping: -20 - 10 is -30 and 400 - 10 is
    // 390.
    Send(WM_MOUSEMOVE, -20, 400, MK_LBUTTON); // outside the form
    Send(WM_LBUTTONUP, -20, 400);
    EXPECT_FALSE(a.MouseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"down 5,5", "drag 35,15", "drag -30,390", "up -30,390"}));
    // Searched and not compared as a whole, because the moves may also have logged enter and leave
    // entries.
    EXPECT_EQ(log.find("click"), std::string::npos) << "released outside: no click";

    events.clear();
    // The same point as in the drag, where it went to A; the only difference is that the capture
    // is gone.
    Send(WM_MOUSEMOVE, 45, 25);
    EXPECT_EQ(events, std::vector<std::string>{"B moved"}) << "after the release the pointer's control gets the moves";

    // Released inside after a drag through other controls: a click.
    log.clear();
    Send(WM_LBUTTONDOWN, 15, 15, MK_LBUTTON);
    Send(WM_MOUSEMOVE, 300, 200, MK_LBUTTON);
    // (20, 20) lies inside A again. What counts for a click is where the button is released, not
    // where the pointer has been in between.
    Send(WM_LBUTTONUP, 20, 20);
    EXPECT_NE(log.find("click A;"), std::string::npos) << log;
}

TEST_F(ControlTree, EnterAndLeaveFollowTheControlUnderThePointer)
{
    // Each step starts from the state that the one before it left, so the rows cannot be reordered
    // or removed on their own. A leave is logged before the enter that belongs to it.
    const struct {
        POINT at; // x < 0: the window's leave notification
        const char* expected;
    } steps[] = {
        {{15, 15}, "+A;"},
        {{20, 15}, ""},                 // still over A
        {{45, 25}, "-A;+B;"},
        {{15, 65}, "-B;+Form;"},        // hidden: the form is under the pointer
        {{105, 15}, "-Form;+Half;"},
        {{135, 15}, "-Half;+Under;"},   // outside the half's hit area
        {{-1, -1}, "-Under;"},
        {{300, 200}, "+Form;"},
        {{-1, -1}, "-Form;"},
    };
    for (const auto& step : steps) {
        log.clear();
        // No message loop runs in this test, so a leave notification that Windows posts is not
        // dispatched. The table therefore sends the message itself.
        if (step.at.x < 0)
            SendMessageW(form.Handle(), WM_MOUSELEAVE, 0, 0);
        else
            Send(WM_MOUSEMOVE, step.at.x, step.at.y);
        EXPECT_EQ(log, step.expected) << "at " << step.at.x << "," << step.at.y;
    }

    // A control that goes away under the pointer gets no leave afterwards.
    Send(WM_MOUSEMOVE, 15, 15);
    a.Hide();
    // Cleared after hiding, so the test leaves open whether Hide itself reports a leave; it only
    // demands that none follows later.
    log.clear();
    Send(WM_MOUSEMOVE, 300, 200);
    EXPECT_EQ(log, "+Form;");
}

// Uses the real pointer and the tracking of Windows, where the test above sends the leave
// notification by hand.
TEST_F(ControlTree, TheWindowsLeaveTrackingEndsTheHover)
{
    // Topmost, so that no other window covers the point, and placed at (100, 100), so that the
    // screen position (5, 5) used below lies outside the form.
    SetWindowPos(form.Handle(), HWND_TOPMOST, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    POINT inA{15, 15};
    ClientToScreen(form.Handle(), &inA);
    SetCursorPos(inA.x, inA.y);
    // The move is sent while the real pointer is already over A. Otherwise Windows could report a
    // leave at once, because the tracked window would not be under the pointer.
    Send(WM_MOUSEMOVE, 15, 15);
    ASSERT_EQ(log, "+A;");
    SetCursorPos(5, 5);
    const DWORD start = GetTickCount();
    MSG message;
    // Waits for at most five seconds. Unsigned subtraction keeps the elapsed time right even if
    // the tick count wraps around in between.
    while (log.find("-A;") == std::string::npos && GetTickCount() - start < 5000) {
        // The leave notification is a posted message and reaches the form only when the queue is
        // emptied here.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        Sleep(10);
    }
    EXPECT_NE(log.find("-A;"), std::string::npos) << log;
}

// A panel holding aligned children, windowed and windowless, in a hidden form.
TEST(ControlTreeAlignment, AlignedChildrenShareTheClientAreaAfterEveryResize)
{
    TForm form(nullptr, "AlignForm", TreeFormParams());
    TPanel& box = TComponent::Create<TPanel>(form, &form, "Box", TAlign::alNone, 200, 100);
    // The children are created in an order that differs from the one in which space is given out:
    // Left comes before Bottom, yet Bottom must still span the full width. The kind of alignment
    // decides, not the order of creation.
    TControl& top = TComponent::Create<TControl>(form, &box, "Top");
    // For an aligned child only the extent across its edge survives: the height of 20 stays, the
    // width of 10 is stretched to that of the box.
    top.SetBounds(0, 0, 10, 20);
    top.SetAlign(TAlign::alTop);
    TPanel& left = TComponent::Create<TPanel>(form, &box, "Left", TAlign::alLeft, 30, 10);
    TControl& bottom = TComponent::Create<TControl>(form, &box, "Bottom");
    bottom.SetBounds(0, 0, 10, 10);
    bottom.SetAlign(TAlign::alBottom);
    TControl& right = TComponent::Create<TControl>(form, &box, "Right");
    right.SetBounds(0, 0, 25, 10);
    right.SetAlign(TAlign::alRight);
    TControl& rest = TComponent::Create<TControl>(form, &box, "Rest");
    rest.SetAlign(TAlign::alClient);
    TControl& gone = TComponent::Create<TControl>(form, &box, "Gone"); // hidden: takes no space
    gone.SetBounds(0, 0, 50, 15);
    gone.Hide();
    // Aligned while hidden, so it must not shift the others until it is shown at the end of the
    // test.
    gone.SetAlign(TAlign::alTop);

    // The size of the box is passed only for the failure message; the expected rectangle already
    // has it worked in.
    auto expectRect = [](const TControl& control, RECT expected, int w, int h) {
        const RECT r = control.BoundsRect();
        EXPECT_TRUE(EqualRect(&r, &expected))
            << control.Name() << " at " << w << "x" << h << ": " << r.left << "," << r.top << "," << r.right << ","
            << r.bottom;
    };
    // Grows and then shrinks, so stale positions show in both directions. At 200 by 100 Left is
    // {0, 20, 30, 90}, Right {175, 20, 200, 90} and Rest {30, 20, 175, 90}.
    for (const SIZE size : {SIZE{200, 100}, SIZE{300, 150}, SIZE{120, 60}}) {
        const int w = size.cx, h = size.cy;
        box.SetBounds(0, 0, w, h);
        expectRect(top, {0, 0, w, 20}, w, h);
        expectRect(bottom, {0, h - 10, w, h}, w, h);
        expectRect(left, {0, 20, 30, h - 10}, w, h);
        expectRect(right, {w - 25, 20, w, h - 10}, w, h);
        expectRect(rest, {30, 20, w - 25, h - 10}, w, h);
        // The windowed child's window is where its object says.
        RECT window{};
        GetWindowRect(left.Handle(), &window);
        // Screen coordinates are turned into those of the box, the system that BoundsRect uses for
        // a child of the box.
        MapWindowPoints(nullptr, box.Handle(), reinterpret_cast<POINT*>(&window), 2);
        expectRect(left, window, w, h);
    }

    // Shown again, the hidden child takes its place at the top.
    gone.Show();
    // The box is still 120 by 60 from the last pass. The child is 15 high and goes below Top,
    // which ends at 20, so it reaches 35; the children in the middle now start there and keep
    // their lower edge at 50.
    expectRect(gone, {0, 20, 120, 35}, 120, 60);
    expectRect(left, {0, 35, 30, 50}, 120, 60);
    expectRect(rest, {30, 35, 95, 50}, 120, 60);
}

TEST_F(ControlTree, AHintShowsForAControlUntilCancelled)
{
    a.SetHint("Channel A");
    // Shows the hint directly, with no pointer and no waiting time involved.
    Screen().ActivateHint(a);
    const THintWindow* hint = form.HintWindow();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->Showing());
    EXPECT_EQ(hint->Text(), "Channel A");
    EXPECT_TRUE(IsWindowVisible(hint->Handle()));
    Screen().CancelHint();
    // The hint window outlives the hint: it is hidden but still there, so the same pointer can be
    // asked again.
    EXPECT_FALSE(hint->Showing());
    EXPECT_FALSE(IsWindowVisible(hint->Handle()));
}

TEST_F(ControlTree, TheScreenListsTheFormsOfTheThread)
{
    TForm second(nullptr, "Second", TreeFormParams());
    const std::vector<TForm*> forms = Screen().Forms();
    // Counts one form instead of comparing the whole list, so neither the order nor another form
    // on this thread matters.
    EXPECT_EQ(std::count(forms.begin(), forms.end(), &form), 1);
    EXPECT_EQ(std::count(forms.begin(), forms.end(), &second), 1);
    SetActiveWindow(form.Handle());
    EXPECT_EQ(Screen().ActiveForm(), &form);
    const RECT area = Screen().WorkArea();
    EXPECT_GT(area.right - area.left, 0);
}

TEST_F(ControlTree, AHookSeesAControlsMessagesUntilItGoes)
{
    // Declared outside the inner block, so it outlives the hook that writes to it and can still be
    // read afterwards.
    std::vector<UINT> seen;
    {
        // Returning true ends the handling, and the sender gets the value in result. Returning
        // false lets the message go on to the control.
        TWindowHook hook(panel.Handle(), [&](UINT message, WPARAM, LPARAM, LRESULT& result) {
            seen.push_back(message);
            if (message == WM_USER + 1) {
                result = 42;
                return true;
            }
            return false;
        });
        EXPECT_EQ(SendMessageW(panel.Handle(), WM_USER + 1, 0, 0), 42);
        // Changing the caption sends at least one message through the hook. With the one before it
        // that makes the two that are expected below.
        panel.SetCaption("Hooked");
        EXPECT_EQ(panel.Caption(), "Hooked") << "messages the hook leaves reach the control";
    }
    const std::size_t count = seen.size();
    EXPECT_GE(count, 2u);
    // The hook ended with its block, so this message must leave the list as it is. The last line
    // sends it again to see that the answer is no longer 42.
    SendMessageW(panel.Handle(), WM_USER + 1, 0, 0);
    EXPECT_EQ(seen.size(), count) << "the hook still runs after it was removed";
    EXPECT_EQ(SendMessageW(panel.Handle(), WM_USER + 1, 0, 0), 0);
}

} // namespace
