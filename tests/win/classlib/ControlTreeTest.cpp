// The control tree: windowed and windowless children of one form, their
// alignment, mouse routing, capture, enter and leave, hints and hooks.
#include "graphics/DibSurface.h"
#include "windowing/Form.h"
#include "windowing/GraphicControl.h"
#include "windowing/HintWindow.h"
#include "widgets/Panel.h"
#include "windowing/Screen.h"
#include "runtime/WindowHook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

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
    bool HitTest(int x, int) const override { return x < Width() / 2; }
};

// One form: windowless A, B (above A, overlapping it), a left half, a hidden
// and a disabled one, and a windowed panel; every event lands in one log.
class ControlTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        a.SetBounds(10, 10, 50, 30);
        b.SetBounds(40, 20, 50, 30);
        half.SetBounds(100, 10, 40, 20);
        hidden.SetBounds(10, 60, 40, 20);
        hidden.Hide();
        disabled.SetBounds(60, 60, 40, 20);
        disabled.SetEnabled(false);
        under.SetBounds(100, 10, 40, 20); // the same place as the half control, below it
        panel.SetBounds(200, 10, 60, 60);
        for (TControl* control :
             std::initializer_list<TControl*>{&form, &a, &b, &half, &hidden, &disabled, &under}) {
            const std::string name = control->Name();
            control->OnClick = [this, name] { log += "click " + name + ";"; };
            control->OnMouseEnter = [this, name] { log += "+" + name + ";"; };
            control->OnMouseLeave = [this, name] { log += "-" + name + ";"; };
        }
        ShowWindow(form.Handle(), SW_SHOWNOACTIVATE);
    }

    void Send(UINT message, int x, int y, WPARAM keys = 0)
    {
        SendMessageW(form.Handle(), message, keys, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
    }
    void ClickAt(int x, int y)
    {
        Send(WM_LBUTTONDOWN, x, y, MK_LBUTTON);
        Send(WM_LBUTTONUP, x, y);
    }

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
    const struct {
        POINT at;
        const char* clicked;
    } cases[] = {
        {{15, 15}, "click A;"},
        {{45, 25}, "click B;"}, // A and B overlap: B is above
        {{85, 45}, "click B;"},
        {{105, 15}, "click Half;"},  // the half that the control hits
        {{135, 15}, "click Under;"}, // the other half: the control below it
        {{15, 65}, ""},              // hidden: neither hit nor clicked
        {{65, 65}, ""},              // disabled
        {{300, 200}, ""},            // the form itself: no click events by default
    };
    for (const auto& c : cases) {
        log.clear();
        ClickAt(c.at.x, c.at.y);
        EXPECT_EQ(log, c.clicked) << "at " << c.at.x << "," << c.at.y;
    }
    EXPECT_EQ(form.ControlAtPos(POINT{15, 65}), nullptr);
    EXPECT_EQ(form.ControlAtPos(POINT{65, 65}), nullptr);
    EXPECT_EQ(form.ControlAtPos(POINT{65, 65}, true), &disabled);
    EXPECT_EQ(form.ControlAtPos(POINT{215, 15}), nullptr) << "a windowed child gets its own messages";
}

TEST_F(ControlTree, APressKeepsGoingToItsControlUntilTheRelease)
{
    std::vector<std::string> events;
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
    b.OnMouseMove = [&](TShiftState, int, int) { events.push_back("B moved"); };

    Send(WM_LBUTTONDOWN, 15, 15, MK_LBUTTON);
    EXPECT_TRUE(a.MouseCapture());
    EXPECT_EQ(GetCapture(), form.Handle());
    Send(WM_MOUSEMOVE, 45, 25, MK_LBUTTON);   // over B
    Send(WM_MOUSEMOVE, -20, 400, MK_LBUTTON); // outside the form
    Send(WM_LBUTTONUP, -20, 400);
    EXPECT_FALSE(a.MouseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"down 5,5", "drag 35,15", "drag -30,390", "up -30,390"}));
    EXPECT_EQ(log.find("click"), std::string::npos) << "released outside: no click";

    events.clear();
    Send(WM_MOUSEMOVE, 45, 25);
    EXPECT_EQ(events, std::vector<std::string>{"B moved"})
        << "after the release the pointer's control gets the moves";

    // Released inside after a drag through other controls: a click.
    log.clear();
    Send(WM_LBUTTONDOWN, 15, 15, MK_LBUTTON);
    Send(WM_MOUSEMOVE, 300, 200, MK_LBUTTON);
    Send(WM_LBUTTONUP, 20, 20);
    EXPECT_NE(log.find("click A;"), std::string::npos) << log;
}

TEST_F(ControlTree, EnterAndLeaveFollowTheControlUnderThePointer)
{
    const struct {
        POINT at; // x < 0: the window's leave notification
        const char* expected;
    } steps[] = {
        {{15, 15}, "+A;"},           {{20, 15}, ""},               // still over A
        {{45, 25}, "-A;+B;"},        {{15, 65}, "-B;+Form;"},      // hidden: the form is under the pointer
        {{105, 15}, "-Form;+Half;"}, {{135, 15}, "-Half;+Under;"}, // outside the half's hit area
        {{-1, -1}, "-Under;"},       {{300, 200}, "+Form;"},
        {{-1, -1}, "-Form;"},
    };
    for (const auto& step : steps) {
        log.clear();
        if (step.at.x < 0)
            SendMessageW(form.Handle(), WM_MOUSELEAVE, 0, 0);
        else
            Send(WM_MOUSEMOVE, step.at.x, step.at.y);
        EXPECT_EQ(log, step.expected) << "at " << step.at.x << "," << step.at.y;
    }

    // A control that goes away under the pointer gets no leave afterwards.
    Send(WM_MOUSEMOVE, 15, 15);
    a.Hide();
    log.clear();
    Send(WM_MOUSEMOVE, 300, 200);
    EXPECT_EQ(log, "+Form;");
}

TEST_F(ControlTree, TheWindowsLeaveTrackingEndsTheHover)
{
    SetWindowPos(form.Handle(), HWND_TOPMOST, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    POINT inA{15, 15};
    ClientToScreen(form.Handle(), &inA);
    SetCursorPos(inA.x, inA.y);
    Send(WM_MOUSEMOVE, 15, 15);
    ASSERT_EQ(log, "+A;");
    SetCursorPos(5, 5);
    const DWORD start = GetTickCount();
    MSG message;
    while (log.find("-A;") == std::string::npos && GetTickCount() - start < 5000) {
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
    TControl& top = TComponent::Create<TControl>(form, &box, "Top");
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
    gone.SetAlign(TAlign::alTop);

    auto expectRect = [](const TControl& control, RECT expected, int w, int h) {
        const RECT r = control.BoundsRect();
        EXPECT_TRUE(EqualRect(&r, &expected)) << control.Name() << " at " << w << "x" << h << ": " << r.left
                                              << "," << r.top << "," << r.right << "," << r.bottom;
    };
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
        MapWindowPoints(nullptr, box.Handle(), reinterpret_cast<POINT*>(&window), 2);
        expectRect(left, window, w, h);
    }

    // Shown again, the hidden child takes its place at the top.
    gone.Show();
    expectRect(gone, {0, 20, 120, 35}, 120, 60);
    expectRect(left, {0, 35, 30, 50}, 120, 60);
    expectRect(rest, {30, 35, 95, 50}, 120, 60);
}

TEST_F(ControlTree, AHintShowsForAControlUntilCancelled)
{
    a.SetHint("Channel A");
    Screen().ActivateHint(a);
    const THintWindow* hint = form.HintWindow();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->Showing());
    EXPECT_EQ(hint->Text(), "Channel A");
    EXPECT_TRUE(IsWindowVisible(hint->Handle()));
    Screen().CancelHint();
    EXPECT_FALSE(hint->Showing());
    EXPECT_FALSE(IsWindowVisible(hint->Handle()));
}

TEST_F(ControlTree, TheScreenListsTheFormsOfTheThread)
{
    TForm second(nullptr, "Second", TreeFormParams());
    const std::vector<TForm*> forms = Screen().Forms();
    EXPECT_EQ(std::count(forms.begin(), forms.end(), &form), 1);
    EXPECT_EQ(std::count(forms.begin(), forms.end(), &second), 1);
    SetActiveWindow(form.Handle());
    EXPECT_EQ(Screen().ActiveForm(), &form);
    const RECT area = Screen().WorkArea();
    EXPECT_GT(area.right - area.left, 0);
}

TEST_F(ControlTree, AHookSeesAControlsMessagesUntilItGoes)
{
    std::vector<UINT> seen;
    {
        TWindowHook hook(panel.Handle(), [&](UINT message, WPARAM, LPARAM, LRESULT& result) {
            seen.push_back(message);
            if (message == WM_USER + 1) {
                result = 42;
                return true;
            }
            return false;
        });
        EXPECT_EQ(SendMessageW(panel.Handle(), WM_USER + 1, 0, 0), 42);
        panel.SetCaption("Hooked");
        EXPECT_EQ(panel.Caption(), "Hooked") << "messages the hook leaves reach the control";
    }
    const std::size_t count = seen.size();
    EXPECT_GE(count, 2u);
    SendMessageW(panel.Handle(), WM_USER + 1, 0, 0);
    EXPECT_EQ(seen.size(), count) << "the hook still runs after it was removed";
    EXPECT_EQ(SendMessageW(panel.Handle(), WM_USER + 1, 0, 0), 0);
}

// Fills far beyond its bounds (the clip must hold it) and marks its own (0, 0).
class TPainter : public TGraphicControl {
public:
    TPainter(TComponent* owner, TWinControl* parent, std::string name, RECT bounds, TColor color)
        : TGraphicControl(owner, parent, std::move(name)), color_(color)
    {
        SetBounds(bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top);
    }
    TColor color_;
    int paints = 0;

protected:
    void Paint() override
    {
        ++paints;
        Canvas().Brush().SetColor(color_);
        Canvas().FillRect(RECT{-1000, -1000, 1000, 1000});
        Canvas().SetPixel(0, 0, clBlack);
    }
};

// A windowed parent that paints a mark at its own corner first.
class TMarkedBox : public TCustomControl {
public:
    using TCustomControl::TCustomControl;

protected:
    void Paint() override
    {
        Canvas().Brush().SetColor(clYellow);
        Canvas().FillRect(RECT{0, 0, 6, 6});
    }
};

constexpr TColor kSentinel = 0x00123456;

TEST_F(ControlTree, WindowlessChildrenArePaintedByTheirParentInZOrderEachClippedToItself)
{
    TMarkedBox& box = TComponent::Create<TMarkedBox>(form, &form, "Box", 10, 10, 120, 80);
    TPainter& low = TComponent::Create<TPainter>(form, &box, "Low", RECT{10, 10, 50, 40}, clRed);
    TPainter& high = TComponent::Create<TPainter>(form, &box, "High", RECT{30, 20, 70, 50}, clBlue);
    TPainter& hidden = TComponent::Create<TPainter>(form, &box, "Hidden", RECT{80, 5, 110, 30}, clLime);
    hidden.Hide();
    TPainter& edge =
        TComponent::Create<TPainter>(form, &box, "Edge", RECT{90, 60, 140, 100}, clAqua); // past the box

    DibSurface surface(120, 80, kSentinel);
    box.PaintTo(surface.Dc());

    auto expected = [&](int x, int y) -> COLORREF {
        COLORREF color = kSentinel;
        if (x < 6 && y < 6)
            color = clYellow;
        for (const TPainter* p : {&low, &high, &edge}) {
            const RECT r = p->BoundsRect();
            if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
                color = (x == r.left && y == r.top) ? clBlack : p->color_;
        }
        return color;
    };
    int wrong = 0;
    for (int y = 0; y < surface.Height(); ++y)
        for (int x = 0; x < surface.Width(); ++x)
            if (surface.Pixel(x, y) != expected(x, y) && ++wrong <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << surface.Pixel(x, y)
                              << " instead of " << expected(x, y);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(hidden.paints, 0);
    EXPECT_EQ(low.paints, 1);
}

TEST_F(ControlTree, AWindowlessControlDrawsAtOnceOnlyWhereItIsShown)
{
    TPainter& shown = TComponent::Create<TPainter>(form, &form, "Shown", RECT{20, 100, 60, 130}, clRed);
    TPainter& gone = TComponent::Create<TPainter>(form, &form, "Gone", RECT{70, 100, 90, 130}, clRed);
    gone.Hide();
    TPainter& orphan = TComponent::Create<TPainter>(form, nullptr, "Orphan", RECT{0, 0, 10, 10}, clRed);

    // Outside painting: a context of the parent window, origin and clip on the control.
    const RECT clip = shown.Canvas().ClipRect();
    EXPECT_TRUE(EqualRect(&clip, std::data({RECT{0, 0, 40, 30}})));
    const POINT origin = shown.Canvas().Origin();
    EXPECT_EQ(origin.x, 20);
    EXPECT_EQ(origin.y, 100);
    for (TPainter* nowhere : {&gone, &orphan}) {
        const RECT none = nowhere->Canvas().ClipRect();
        EXPECT_TRUE(IsRectEmpty(&none)) << nowhere->Name() << " can draw";
    }

    // Invalidating marks the parent's area under the control, nothing for a hidden one.
    UpdateWindow(form.Handle());
    gone.Invalidate();
    EXPECT_FALSE(GetUpdateRect(form.Handle(), nullptr, FALSE));
    shown.Invalidate();
    RECT update{};
    ASSERT_TRUE(GetUpdateRect(form.Handle(), &update, FALSE));
    EXPECT_TRUE(EqualRect(&update, std::data({shown.BoundsRect()})));

    // Repainting paints the shown control, an opaque one at once; never a hidden one.
    shown.SetControlStyle(shown.ControlStyle() | csOpaque);
    const int before = shown.paints;
    ValidateRect(form.Handle(), nullptr);
    shown.Repaint();
    EXPECT_EQ(shown.paints, before + 1);
    gone.Repaint();
    orphan.Repaint();
    EXPECT_EQ(gone.paints, 0);
    EXPECT_EQ(orphan.paints, 0);
}

TEST_F(ControlTree, ColourAndFontReachTheChildrenThatTakeTheParents)
{
    a.SetParentColor(true);
    b.SetColor(clRed);
    b.SetParentFont(true);
    form.SetColor(clNavy);
    EXPECT_EQ(a.Color(), clNavy);
    EXPECT_TRUE(a.ParentColor());
    EXPECT_EQ(b.Color(), clRed);
    form.Font().SetName("Courier New");
    EXPECT_EQ(b.Font().Name(), "Courier New");
    EXPECT_NE(a.Font().Name(), "Courier New");
    b.Font().SetSize(20); // its own font from now on
    EXPECT_FALSE(b.ParentFont());
    form.Font().SetName("Arial");
    EXPECT_EQ(b.Font().Name(), "Courier New");
}

TEST_F(ControlTree, ShowHintFollowsTheParentUntilItsOwnIsSet)
{
    TControl& inner = TComponent::Create<TControl>(form, &panel, "Inner");
    EXPECT_TRUE(a.ParentShowHint());
    EXPECT_FALSE(a.ShowHint());
    form.SetShowHint(true);
    EXPECT_FALSE(form.ParentShowHint());
    // Through the panel to the control on it.
    EXPECT_TRUE(a.ShowHint());
    EXPECT_TRUE(panel.ShowHint());
    EXPECT_TRUE(inner.ShowHint());

    b.SetShowHint(true); // its own from now on
    EXPECT_FALSE(b.ParentShowHint());
    form.SetShowHint(false);
    EXPECT_FALSE(a.ShowHint());
    EXPECT_FALSE(inner.ShowHint());
    EXPECT_TRUE(b.ShowHint());
    b.SetParentShowHint(true); // the parent's at once
    EXPECT_FALSE(b.ShowHint());

    // A control made on a parent, or moved to another, takes that parent's.
    panel.SetShowHint(true);
    TControl& late = TComponent::Create<TControl>(form, &panel, "Late");
    EXPECT_TRUE(late.ShowHint());
    late.SetParent(&form);
    EXPECT_FALSE(late.ShowHint());
    a.SetShowHint(true);
    a.SetParent(&panel);
    EXPECT_TRUE(a.ShowHint());
    panel.SetShowHint(false);
    EXPECT_TRUE(a.ShowHint());
}

} // namespace
