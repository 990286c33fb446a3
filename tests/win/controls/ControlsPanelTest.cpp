// The windowed root and the panels in a form: defaults, the fill and the
// bevel drawn into a DIB, the window border of bmWindows, children aligned
// inside the bevel, the flat border, the posted after-enter and after-exit,
// theme messages and the themed border and erase through the recording style
// table. Writes pictures of a test form, classic and themed, for review.

#include "graphics/Bitmap.h"
#include "windowing/ControlMessages.h"
#include "graphics/DibSurface.h"
#include "windowing/Form.h"
#include "win/support/MessagePump.h"
#include "widgets/Panel.h"
#include "graphics/ScreenColors.h"
#include "win/controls/ThemeRecording.h"
#include "app/ControlSetStartup.h"
#include "common/ControlSetMessages.h"
#include "roots/Xktgraphiccontrol.h"
#include "panels/Xktcustomscrollbox.h"
#include "panels/Xktsimplepanel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

void Pump()
{
    PumpUntil([] { return false; }, 100);
}

FormParams PanelFormParams()
{
    FormParams params;
    params.className = L"TPanelTestForm";
    params.caption = "Panels";
    params.width = 360;
    params.height = 260;
    return params;
}

// Records the window-style updates and exposes the border drawing.
class TProbePanel : public TXKTSimplePanel {
public:
    using TXKTSimplePanel::TXKTSimplePanel;
    int recreated = 0;
    using TXKTSimplePanel::RestoreBorderBack;
    using TXKTSimplePanel::RestoreBorderFront;

protected:
    void RecreateWnd() override
    {
        ++recreated;
        TXKTSimplePanel::RecreateWnd();
    }
};

// A windowed control of the set that draws a themed edit border.
class TThemedEdit : public TXKTCustomControl {
public:
    using TXKTCustomControl::TXKTCustomControl;
    bool readOnly = false;
    bool GetReadOnly() const override { return readOnly; }
    using TXKTCustomControl::RestoreBorderFront;
};

// A windowless child that counts its invalidations.
class TCountingChild : public TXKTGraphicControl {
public:
    using TXKTGraphicControl::TXKTGraphicControl;
    int invalidates = 0;
    void Invalidate() override
    {
        ++invalidates;
        TXKTGraphicControl::Invalidate();
    }
    bool ControlSupportsXP() const override { return true; }
};

TXKTStartupSeams WithoutStyles()
{
    TXKTStartupSeams seams;
    seams.styleLibrary = std::make_unique<NoStyleLibrary>();
    return seams;
}

struct ParentBackground {
    static inline std::vector<HWND> windows;
    static inline HRESULT answer = S_OK;
};
HRESULT WINAPI FakeDrawThemeParentBackground(HWND window, HDC, RECT*)
{
    ParentBackground::windows.push_back(window);
    return ParentBackground::answer;
}

LONG_PTR Style(const TWinControl& control)
{
    return GetWindowLongPtrW(control.Handle(), GWL_STYLE);
}
LONG_PTR ExStyle(const TWinControl& control)
{
    return GetWindowLongPtrW(control.Handle(), GWL_EXSTYLE);
}

class Panels : public ::testing::Test {
protected:
    void SetUp() override
    {
        panel.SetBounds(10, 10, 100, 40);
        form.Show();
        SetForegroundWindow(form.Handle());
    }

    // The panel's client area, painted into a DIB.
    void PaintPanel(DibSurface& surface) { panel.PaintTo(surface.Dc()); }

    TXKTControlSet set{WithoutStyles()};
    TForm form{nullptr, "Form", PanelFormParams()};
    TProbePanel& panel = TComponent::Create<TProbePanel>(form, &form, "Panel");
    TPanel& other = TComponent::Create<TPanel>(form, &form, "Other", TAlign::alNone, 60, 30);
};

TEST_F(Panels, Defaults)
{
    auto& fresh = TComponent::Create<TXKTSimplePanel>(form, &form, "Fresh", 5, 6);
    EXPECT_EQ(fresh.ControlStyle(), 2251u);
    EXPECT_EQ(fresh.Color(), clBtnFace);
    EXPECT_EQ(fresh.BoundsRect().left, 5);
    EXPECT_EQ(fresh.Width(), 100);
    EXPECT_EQ(fresh.Height(), 40);
    EXPECT_FALSE(fresh.TabStop());
    EXPECT_TRUE(fresh.CtlXP());
    EXPECT_TRUE(fresh.Ctl3D());
    EXPECT_FALSE(fresh.Flat());
    EXPECT_FALSE(fresh.Transparent());
    EXPECT_FALSE(fresh.Locked());
    EXPECT_TRUE(fresh.UseDockManager());
    EXPECT_TRUE(fresh.Bevel().WindowBorderSupport());
    EXPECT_TRUE(Style(fresh) & WS_CLIPCHILDREN);
    EXPECT_TRUE(fresh.GetEmpty());
    fresh.SetTabStop(true);
    EXPECT_TRUE(Style(fresh) & WS_TABSTOP);
}

// On a plain form the panel fills with Color and paints its bevel; the
// background protocol is never used there, transparent or not.
TEST_F(Panels, SimplePanelFillsWithColorAndPaintsItsBevel)
{
    panel.SetColor(clRed);
    panel.Bevel().SetStyleOuter(TXKTBevelStyle::bvRaised);
    EXPECT_EQ(panel.BevelExt(), 1);
    EXPECT_FALSE(panel.GetEmpty());
    for (bool transparent : {false, true}) {
        panel.SetTransparent(transparent);
        EXPECT_FALSE(panel.BackBitmapCheck());
        EXPECT_FALSE(panel.CheckOptimized());
        DibSurface surface(100, 40, clWhite);
        PaintPanel(surface);
        EXPECT_TRUE(surface.AllPixels(RECT{1, 1, 99, 39}, RGB(255, 0, 0))) << transparent;
        EXPECT_EQ(surface.Pixel(0, 0), ColorToRGB(clBtnHighlight)) << transparent;
        EXPECT_EQ(surface.Pixel(99, 39), ColorToRGB(clBtnShadow)) << transparent;
    }
}

TEST_F(Panels, WindowsBevelModeIsTheWindowBorder)
{
    struct Case {
        bool ctl3D;
        bool clientEdge, border;
        int clientWidth;
    };
    for (const Case c : {Case{true, true, false, 96}, Case{false, false, true, 98}}) {
        panel.SetCtl3D(c.ctl3D);
        panel.Bevel().SetMode(TXKTBevelMode::bmWindows);
        EXPECT_EQ((ExStyle(panel) & WS_EX_CLIENTEDGE) != 0, c.clientEdge) << c.ctl3D;
        EXPECT_EQ((Style(panel) & WS_BORDER) != 0, c.border) << c.ctl3D;
        EXPECT_EQ(panel.ClientWidth(), c.clientWidth) << c.ctl3D;
        EXPECT_FALSE(panel.GetEmpty());
        panel.Bevel().SetMode(TXKTBevelMode::bmCustom);
        EXPECT_FALSE(ExStyle(panel) & WS_EX_CLIENTEDGE);
        EXPECT_FALSE(Style(panel) & WS_BORDER);
        EXPECT_EQ(panel.ClientWidth(), 100);
    }
    // Ctl3D switches the border of a bmWindows panel.
    panel.SetCtl3D(true);
    panel.Bevel().SetMode(TXKTBevelMode::bmWindows);
    panel.SetCtl3D(false);
    EXPECT_TRUE(Style(panel) & WS_BORDER);
    EXPECT_FALSE(ExStyle(panel) & WS_EX_CLIENTEDGE);
}

TEST_F(Panels, Ctl3DFollowsTheParentsWhileParentCtl3D)
{
    auto& inner = TComponent::Create<TXKTSimplePanel>(form, &panel, "Inner");
    auto& box = TComponent::Create<TXKTCustomScrollBox>(form, &panel, "Box");
    auto& onBox = TComponent::Create<TXKTSimplePanel>(form, &box, "OnBox");
    EXPECT_TRUE(panel.ParentCtl3D());
    EXPECT_TRUE(inner.ParentCtl3D());
    EXPECT_FALSE(box.ParentCtl3D()); // its construction sets Ctl3D

    panel.SetCtl3D(false);
    EXPECT_FALSE(panel.ParentCtl3D());
    EXPECT_FALSE(inner.Ctl3D());
    EXPECT_TRUE(box.Ctl3D());
    EXPECT_TRUE(onBox.Ctl3D());
    // The box takes its parent's at once: a plain border, and its own children follow.
    box.SetParentCtl3D(true);
    EXPECT_FALSE(box.Ctl3D());
    EXPECT_TRUE(Style(box) & WS_BORDER);
    EXPECT_FALSE(ExStyle(box) & WS_EX_CLIENTEDGE);
    EXPECT_FALSE(onBox.Ctl3D());
    panel.SetCtl3D(true);
    EXPECT_TRUE(inner.Ctl3D());
    EXPECT_TRUE(box.Ctl3D());
    EXPECT_TRUE(ExStyle(box) & WS_EX_CLIENTEDGE);
    EXPECT_TRUE(onBox.Ctl3D());

    // Its own Ctl3D ends the following.
    inner.SetCtl3D(false);
    EXPECT_FALSE(inner.ParentCtl3D());
    panel.SetCtl3D(false);
    panel.SetCtl3D(true);
    EXPECT_FALSE(inner.Ctl3D());
    // Made on a parent, or moved to another, it takes that one's; a window
    // without a setting of its own (the form) counts as 3-D.
    panel.SetCtl3D(false);
    auto& late = TComponent::Create<TXKTSimplePanel>(form, &panel, "Late");
    EXPECT_FALSE(late.Ctl3D());
    late.SetParent(&form);
    EXPECT_TRUE(late.Ctl3D());
}

TEST_F(Panels, TransparentRecreatesTheWindowOnlyOnAChange)
{
    const int before = panel.recreated;
    panel.SetTransparent(true);
    EXPECT_EQ(panel.recreated, before + 1);
    EXPECT_FALSE(panel.ControlStyle() & csOpaque);
    panel.SetTransparent(true);
    EXPECT_EQ(panel.recreated, before + 1);
    panel.SetTransparent(false);
    EXPECT_TRUE(panel.ControlStyle() & csOpaque);
}

TEST_F(Panels, AlignedChildrenStayInsideTheBevel)
{
    auto& child = TComponent::Create<TPanel>(form, &panel, "Child", TAlign::alClient, 10, 10);
    auto& top = TComponent::Create<TCountingChild>(form, &panel, "Top");
    top.SetAlign(TAlign::alTop);
    top.SetHeight(8);
    panel.Bevel().SetStyleOuter(TXKTBevelStyle::bvRaised);
    panel.Bevel().SetWidthOuter(3);
    EXPECT_EQ(top.BoundsRect().left, 3);
    EXPECT_EQ(top.BoundsRect().top, 3);
    EXPECT_EQ(top.BoundsRect().right, 97);
    const RECT inside = child.BoundsRect();
    EXPECT_EQ(inside.left, 3);
    EXPECT_EQ(inside.top, 11);
    EXPECT_EQ(inside.right, 97);
    EXPECT_EQ(inside.bottom, 37);
    // To bmWindows: the frame is the border, the children fill the client area.
    panel.Bevel().SetMode(TXKTBevelMode::bmWindows);
    EXPECT_EQ(child.BoundsRect().left, 0);
    EXPECT_EQ(child.BoundsRect().right, panel.ClientWidth());
    EXPECT_EQ(child.BoundsRect().bottom, panel.ClientHeight());
}

// A flat panel shows its bevel only while focused or under the mouse:
// otherwise the bevel's strips are repainted with Color.
TEST_F(Panels, FlatShowsTheBevelOnlyWhenFocusedOrHovered)
{
    panel.SetColor(clRed);
    panel.Bevel().SetStyleOuter(TXKTBevelStyle::bvRaised);
    panel.Bevel().SetWidthOuter(2);
    panel.SetFlat(true);
    DibSurface flat(100, 40, clWhite);
    PaintPanel(flat);
    EXPECT_TRUE(flat.AllPixels(RECT{0, 0, 100, 40}, RGB(255, 0, 0)));

    SetFocus(panel.Handle());
    ASSERT_TRUE(panel.Focused());
    EXPECT_TRUE(panel.Entered());
    DibSurface focused(100, 40, clWhite);
    PaintPanel(focused);
    EXPECT_EQ(focused.Pixel(0, 0), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(focused.Pixel(1, 1), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(focused.Pixel(99, 39), ColorToRGB(clBtnShadow));
    EXPECT_EQ(focused.Pixel(50, 20), RGB(255, 0, 0));

    SetFocus(other.Handle());
    EXPECT_FALSE(panel.Entered());
    DibSurface left(100, 40, clWhite);
    PaintPanel(left);
    EXPECT_TRUE(left.AllPixels(RECT{0, 0, 100, 40}, RGB(255, 0, 0)));

    // Entering with the mouse raises the bevel on the window at once;
    // leaving repaints its strips with Color.
    const auto live = [&] {
        auto surface = std::make_unique<DibSurface>(100, 40, clWhite);
        HDC window = GetDC(panel.Handle());
        BitBlt(surface->Dc(), 0, 0, 100, 40, window, 0, 0, SRCCOPY);
        ReleaseDC(panel.Handle(), window);
        return surface;
    };
    Pump();
    EXPECT_EQ(live()->Pixel(0, 0), RGB(255, 0, 0));
    panel.Perform(cmMouseEnter, 0, 0);
    EXPECT_TRUE(panel.MouseAbove());
    EXPECT_EQ(live()->Pixel(0, 0), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(live()->Pixel(99, 39), ColorToRGB(clBtnShadow));
    panel.Perform(cmMouseLeave, 0, 0);
    EXPECT_FALSE(panel.MouseAbove());
    EXPECT_TRUE(live()->AllPixels(RECT{0, 0, 100, 40}, RGB(255, 0, 0)));
    // Not flat: the bevel always shows.
    panel.SetFlat(false);
    DibSurface plain(100, 40, clWhite);
    PaintPanel(plain);
    EXPECT_EQ(plain.Pixel(0, 0), ColorToRGB(clBtnHighlight));
}

TEST_F(Panels, AfterEnterAndAfterExitArePostedAfterTheFocusChange)
{
    std::vector<std::string> log;
    panel.OnEnter = [&](TObject&) { log.push_back("enter"); };
    panel.OnExit = [&](TObject&) { log.push_back("exit"); };
    panel.OnAfterEnter = [&](TObject& sender) {
        EXPECT_EQ(&sender, &panel);
        log.push_back("after enter");
    };
    panel.OnAfterExit = [&](TObject&) { log.push_back("after exit"); };

    SetFocus(panel.Handle());
    EXPECT_EQ(log, (std::vector<std::string>{"enter"}));
    MSG waiting{};
    EXPECT_TRUE(PeekMessageW(&waiting, panel.Handle(), 0xB0CF, 0xB0CF, PM_NOREMOVE));
    ASSERT_TRUE(PumpUntil([&] { return log.size() == 2; }));
    SetFocus(other.Handle());
    EXPECT_TRUE(PeekMessageW(&waiting, panel.Handle(), 0xB0D0, 0xB0D0, PM_NOREMOVE));
    ASSERT_TRUE(PumpUntil([&] { return log.size() == 4; }));
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "after enter", "exit", "after exit"}));
}

TEST_F(Panels, ThemeMessagesReachTheChildren)
{
    auto& child = TComponent::Create<TCountingChild>(form, &panel, "Child");
    child.SetCtlXP(true);
    const int before = child.invalidates;
    SendMessageW(panel.Handle(), WM_THEMECHANGED, 0, 0);
    EXPECT_EQ(child.invalidates, before + 1);
    panel.Perform(CM_XKTTHEMECHANGED, 0, 0);
    EXPECT_EQ(child.invalidates, before + 2);
    // CtlXP off and on again: the same.
    panel.SetCtlXP(false);
    panel.SetCtlXP(false);
    EXPECT_EQ(child.invalidates, before + 3);
}

// Through the recording style table: the themed edit border's state, later
// conditions winning, and the themed erase of a transparent control.
class ThemedPanels : public Panels {
protected:
    void SetUp() override
    {
        TXKTXPStyles table = RecordingStyleTable();
        table.DrawThemeParentBackground = &FakeDrawThemeParentBackground;
        set.Styles().Replace(table);
        set.Application().SetXPThemeSupport(true);
        ASSERT_TRUE(set.Application().UseXPThemes());
        ThemeRecord::Clear();
        ParentBackground::windows.clear();
        Panels::SetUp();
    }
    int LastState() const { return ThemeRecord::calls.empty() ? 0 : ThemeRecord::calls.back().state; }

    TThemedEdit& edit = TComponent::Create<TThemedEdit>(form, &form, "Edit", 150, 10);
};

TEST_F(ThemedPanels, EditBorderStatesLaterWinning)
{
    ASSERT_TRUE(edit.UseXP());
    // The bevel panel never draws themed.
    EXPECT_FALSE(panel.UseXP());

    edit.SetFlat(true); // unfocused, not hovered: the flat look
    ASSERT_FALSE(ThemeRecord::calls.empty());
    EXPECT_EQ(ThemeRecord::calls.back().className, L"EDIT");
    EXPECT_EQ(ThemeRecord::calls.back().part, 1);
    EXPECT_EQ(LastState(), 1);
    EXPECT_EQ(ThemeRecord::closed, static_cast<int>(ThemeRecord::opened.size()));

    SetFocus(edit.Handle()); // the raised look on entering
    EXPECT_EQ(LastState(), 5);
    edit.Perform(cmMouseEnter, 0, 0);
    edit.RestoreBorderFront();
    EXPECT_EQ(LastState(), 2);
    edit.readOnly = true;
    edit.RestoreBorderFront();
    EXPECT_EQ(LastState(), 6);
    edit.SetEnabled(false);
    edit.RestoreBorderFront();
    EXPECT_EQ(LastState(), 4);
    EXPECT_EQ(ThemeRecord::calls.back().rect.right, edit.ClientWidth());
    EXPECT_EQ(ThemeRecord::calls.back().rect.bottom, edit.ClientHeight());
}

TEST_F(ThemedPanels, TransparentControlLetsTheStyleEraseItsBackground)
{
    edit.SetColor(clRed);
    EXPECT_TRUE(edit.ControlStyle() & csOpaque);
    edit.SetTransparent(true);
    EXPECT_FALSE(edit.ControlStyle() & csOpaque);
    ASSERT_TRUE(edit.XPSupportsTransparency());
    for (HRESULT answer : {S_OK, E_FAIL}) {
        ParentBackground::answer = answer;
        ParentBackground::windows.clear();
        DibSurface surface(100, 40, clWhite);
        EXPECT_EQ(SendMessageW(edit.Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(surface.Dc()), 0), 1);
        ASSERT_EQ(ParentBackground::windows.size(), 1u);
        EXPECT_EQ(ParentBackground::windows[0], edit.Handle());
        EXPECT_EQ(edit.ParentBackgroundDrawn(), answer == S_OK);
        // The fill leaves the style's background alone.
        edit.PaintTo(surface.Dc());
        EXPECT_EQ(surface.CountOther(RGB(255, 255, 255)), 0);
    }
    // Opaque: no style; the fill paints Color.
    edit.SetTransparent(false);
    ParentBackground::windows.clear();
    DibSurface surface(100, 40, clWhite);
    SendMessageW(edit.Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(surface.Dc()), 0);
    EXPECT_TRUE(ParentBackground::windows.empty());
    edit.PaintTo(surface.Dc());
    EXPECT_TRUE(surface.AllPixels(RECT{0, 0, 100, 40}, RGB(255, 0, 0)));
}

// A test form of panels (plain, raised, flat and focused, bmWindows with and
// without Ctl3D, nested, a flat edit-like control), classic and with the
// system's visual style, read back from the form's window and saved as
// pictures for review.
TEST(PanelPictures, TestFormClassicAndThemed)
{
    const std::filesystem::path folder = SONVELO_ARTEFACTS_DIR;
    std::filesystem::create_directories(folder);
    for (bool themed : {false, true}) {
        TXKTControlSet set(themed ? TXKTStartupSeams{} : WithoutStyles());
        EXPECT_EQ(set.Application().UseXPThemes(), themed && set.Application().XPThemesSupported());
        TForm form{nullptr, "Pictures", PanelFormParams()};
        form.Show();
        auto add = [&](const char* name, int left, int top) -> TXKTSimplePanel& {
            auto& panel = TComponent::Create<TXKTSimplePanel>(form, &form, name, left, top);
            panel.SetBounds(left, top, 150, 50);
            return panel;
        };
        add("Plain", 10, 10);
        TXKTSimplePanel& raised = add("Raised", 180, 10);
        raised.Bevel().SetStyleOuter(TXKTBevelStyle::bvRaised);
        raised.Bevel().SetStyleInner(TXKTBevelStyle::bvLowered);
        raised.Bevel().SetBorderWidth(3);
        TXKTSimplePanel& flat = add("Flat", 10, 70);
        flat.Bevel().SetStyleOuter(TXKTBevelStyle::bvFrameRaised);
        flat.SetFlat(true);
        TXKTSimplePanel& focused = add("Focused", 180, 70);
        focused.Bevel().SetStyleOuter(TXKTBevelStyle::bvFrameRaised);
        focused.SetFlat(true);
        SetFocus(focused.Handle());
        TXKTSimplePanel& edge = add("Edge", 10, 130);
        edge.Bevel().SetMode(TXKTBevelMode::bmWindows);
        TXKTSimplePanel& border = add("Border", 180, 130);
        border.SetCtl3D(false);
        border.Bevel().SetMode(TXKTBevelMode::bmWindows);
        auto& nested = TComponent::Create<TXKTSimplePanel>(form, &raised, "Nested");
        nested.SetColor(clWindow);
        nested.SetAlign(TAlign::alRight);
        nested.SetWidth(40);
        auto& edit = TComponent::Create<TThemedEdit>(form, &edge, "Edit", 20, 10);
        edit.SetBounds(20, 10, 100, 22);
        edit.SetColor(clWindow);
        edit.SetFlat(true);
        Pump();

        DibSurface surface(form.ClientWidth(), form.ClientHeight(), clWhite);
        HDC window = GetDC(form.Handle());
        BitBlt(surface.Dc(), 0, 0, surface.Width(), surface.Height(), window, 0, 0, SRCCOPY);
        ReleaseDC(form.Handle(), window);
        EXPECT_GT(surface.CountOther(RGB(255, 255, 255)), 0);
        TBitmap picture;
        picture.SetSize(surface.Width(), surface.Height());
        BitBlt(picture.Canvas().Handle(), 0, 0, surface.Width(), surface.Height(), surface.Dc(), 0, 0,
               SRCCOPY);
        const std::filesystem::path file = folder / (themed ? "panels-themed.bmp" : "panels-classic.bmp");
        picture.SaveToFile(file.string());
        EXPECT_TRUE(std::filesystem::exists(file));
    }
}

} // namespace
