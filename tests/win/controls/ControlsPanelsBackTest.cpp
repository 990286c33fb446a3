// The background panels and the scroll box in a form: the panel's own
// background from an image-list item or a fill, when it is rebuilt, what a
// transparent child copies from it (read back from a DIB), the colour
// message of a gradient fill, the scroll box's repaints while scrolling and
// the windows it frees for children out of sight.

#include "graphics/Bitmap.h"
#include "windowing/ControlMessages.h"
#include "win/controls/DibPixelChecks.h"
#include "graphics/DibSurface.h"
#include "windowing/Form.h"
#include "win/support/RasterFont.h"
#include "win/controls/ThemeRecording.h"
#include "app/ControlSetStartup.h"
#include "lists/Xktbitmaplist.h"
#include "common/ControlSetMessages.h"
#include "panels/Xktcustompanelfill.h"
#include "panels/Xktcustomparentpanel.h"
#include "panels/Xktcustomscrollbox.h"
#include "roots/Xktgraphiccontrol.h"
#include "roots/Xktreswincontrol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

FormParams BackFormParams()
{
    FormParams params;
    params.className = L"TPanelsBackTestForm";
    params.caption = "Backgrounds";
    params.width = 360;
    params.height = 300;
    return params;
}

COLORREF BackAt(int x, int y)
{
    return RGB(x, y, 0x40);
}

void PaintPattern(TBitmap& bitmap, int width, int height)
{
    bitmap.SetSize(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.Canvas().SetPixel(x, y, static_cast<TColor>(BackAt(x, y)));
}

// Copies what its parent offers under it; counts the messages it is sent.
class TChild : public TXKTGraphicControl {
public:
    using TXKTGraphicControl::TXKTGraphicControl;
    bool drew = false;
    std::vector<UINT> messages;

    int Count(UINT message) const
    {
        int count = 0;
        for (UINT m : messages)
            count += m == message ? 1 : 0;
        return count;
    }

protected:
    void Paint() override { drew = BackDrawArea(Canvas(), ClientRect(), TPoint{Left(), Top()}, 0); }
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        messages.push_back(message);
        return TXKTGraphicControl::WndProc(message, wParam, lParam);
    }
};

// A container of the set that offers the pattern as its background.
class TPatternBack : public TXKTCustomControl {
public:
    TPatternBack(TComponent* owner, TWinControl* parent, std::string name)
        : TXKTCustomControl(owner, parent, name)
    {
        SetBounds(0, 0, 300, 250);
        PaintPattern(bitmap, 300, 250);
    }
    TBitmap bitmap;

    bool BackBitmapCheck() override { return true; }
    TBitmap* BackBitmap() override { return &bitmap; }
    TPoint BackMapPoint(TPoint point) override { return point; }
};

TXKTStartupSeams PlainSeams()
{
    TXKTStartupSeams seams;
    seams.styleLibrary = std::make_unique<NoStyleLibrary>();
    return seams;
}

class PanelsBack : public ::testing::Test {
protected:
    void SetUp() override { ShowWindow(form.Handle(), SW_SHOWNOACTIVATE); }

    TXKTControlSet set{PlainSeams()};
    TForm form{nullptr, "Form", BackFormParams()};
};

TEST_F(PanelsBack, ImageItemBecomesTheBackgroundTransparentChildrenShow)
{
    auto& list = TComponent::Create<TXKTBitmapList>(form, "Pictures");
    list.Add();
    TBitmap picture;
    PaintPattern(picture, 200, 150);
    list.GetArrayItem(0).SetBitmap(picture);

    auto& panel = TComponent::Create<TXKTCustomParentPanel>(form, &form, "Panel");
    panel.SetBounds(10, 10, 200, 150);
    EXPECT_EQ(panel.Background(), nullptr) << "no image, not transparent";
    EXPECT_FALSE(panel.BackBitmapCheck());
    panel.SetImageList(&list);
    ASSERT_NE(panel.Background(), nullptr);
    EXPECT_TRUE(panel.CheckOptimized());

    auto& child = TComponent::Create<TChild>(form, &panel, "Child");
    child.SetBounds(15, 12, 40, 30);
    child.SetTransparent(true);
    DibSurface alone(40, 30, clWhite);
    child.Perform(WM_PAINT, reinterpret_cast<WPARAM>(alone.Dc()), 0);
    EXPECT_TRUE(child.drew);
    ExpectPixels(
        alone, [](int x, int y) { return BackAt(15 + x, 12 + y); }, "child");

    DibSurface whole(200, 150, clWhite);
    panel.PaintTo(whole.Dc());
    ExpectPixels(whole, BackAt, "panel");

    // Without the list there is nothing to lend.
    form.DestroyComponent(list);
    EXPECT_EQ(panel.ImageList(), nullptr);
    EXPECT_EQ(panel.Background(), nullptr);
    child.Perform(WM_PAINT, reinterpret_cast<WPARAM>(alone.Dc()), 0);
    EXPECT_FALSE(child.drew);
}

TEST_F(PanelsBack, TransparentPanelLendsItsParentsBackground)
{
    auto& back = TComponent::Create<TPatternBack>(form, &form, "Back");
    auto& panel = TComponent::Create<TXKTCustomPanelFill>(form, &back, "Panel");
    panel.SetBounds(30, 20, 120, 90);
    panel.FillObject().SetFillStyle(TXKTFillStyle::sfBrush);
    panel.SetTransparent(true);
    EXPECT_EQ(panel.Background(), nullptr);
    EXPECT_EQ(panel.BackBitmap(), &back.bitmap);

    auto& child = TComponent::Create<TChild>(form, &panel, "Child");
    child.SetBounds(5, 6, 20, 10);
    child.SetTransparent(true);
    DibSurface alone(20, 10, clWhite);
    child.Perform(WM_PAINT, reinterpret_cast<WPARAM>(alone.Dc()), 0);
    ExpectPixels(
        alone, [](int x, int y) { return BackAt(35 + x, 26 + y); }, "child");
}

// A brush (or bitmap) fill is rebuilt only when the panel outgrows it; a
// gradient at every resize, and the children hear of that.
TEST_F(PanelsBack, WhenTheFillIsRebuilt)
{
    struct Case {
        const char* name;
        TXKTFillStyle style;
        SIZE afterShrink;
        int colourMessages;
    };
    for (const Case c : {Case{"brush", TXKTFillStyle::sfBrush, {150, 70}, 0},
                         Case{"gradient", TXKTFillStyle::sfGradient, {80, 40}, 2}}) {
        SCOPED_TRACE(c.name);
        auto& panel = TComponent::Create<TXKTCustomPanelFill>(form, &form, std::string("Panel") + c.name);
        panel.SetBounds(0, 0, 100, 50);
        EXPECT_EQ(panel.Background(), nullptr) << "an empty fill";
        panel.FillObject().SetFillStyle(c.style);
        ASSERT_NE(panel.Background(), nullptr);
        EXPECT_EQ(panel.Background()->Width(), 100);
        auto& child = TComponent::Create<TChild>(form, &panel, std::string("Child") + c.name);
        child.messages.clear();

        panel.SetBounds(0, 0, 150, 70);
        EXPECT_EQ(panel.Background()->Width(), 150);
        EXPECT_EQ(panel.Background()->Height(), 70);
        panel.SetBounds(0, 0, 80, 40);
        EXPECT_EQ(panel.Background()->Width(), c.afterShrink.cx);
        EXPECT_EQ(panel.Background()->Height(), c.afterShrink.cy);
        EXPECT_EQ(child.Count(cmColorChanged), c.colourMessages);

        // The fill paints the panel.
        panel.FillObject().SetFillStyle(TXKTFillStyle::sfBrush);
        panel.FillObject().Brush().SetColor(clRed);
        DibSurface whole(80, 40, clWhite);
        panel.PaintTo(whole.Dc());
        EXPECT_TRUE(whole.AllPixels(RECT{0, 0, 80, 40}, RGB(255, 0, 0)));
        form.DestroyComponent(panel);
    }
}

// Scrolling a box: what each message of a script does.
// The box around the pixels of `colour` in the surface; empty when there are none.
RECT InkBox(const DibSurface& surface, COLORREF colour)
{
    RECT box{surface.Width(), surface.Height(), 0, 0};
    for (int y = 0; y < surface.Height(); ++y)
        for (int x = 0; x < surface.Width(); ++x)
            if (surface.Pixel(x, y) == colour) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return box;
}

TEST_F(PanelsBack, PanelFillDrawsItsCaptionWhereItsAlignmentSaysTurnedByItsEffect)
{
    auto& panel = TComponent::Create<TXKTCustomPanelFill>(form, &form, "Captioned");
    panel.SetBounds(10, 10, 160, 100);
    panel.Bevel().SetMode(TXKTBevelMode::bmCustom);
    panel.Bevel().SetStyleOuter(TXKTBevelStyle::bvNone);
    panel.FillObject().SetFillStyle(TXKTFillStyle::sfBrush);
    panel.FillObject().Brush().SetColor(clWhite);
    panel.Font().SetColor(clBlack);
    panel.Font().SetName("Arial");
    panel.SetCaption("Caption");
    const auto ink = [&] {
        DibSurface surface(160, 100, clLime);
        panel.PaintTo(surface.Dc());
        return InkBox(surface, RGB(0, 0, 0));
    };
    struct Case {
        TXKTAlignment alignment;
        bool left, top, right, bottom; // near that edge
    };
    for (const Case& c : {Case{TXKTAlignment::agTopLeft, true, true, false, false},
                          Case{TXKTAlignment::agCenter, false, false, false, false},
                          Case{TXKTAlignment::agBottomRight, false, false, true, true}}) {
        panel.SetAlignment(c.alignment);
        const RECT box = ink();
        const int name = static_cast<int>(c.alignment);
        ASSERT_LT(box.left, box.right) << name;
        EXPECT_EQ(box.left < 10, c.left) << name << " left " << box.left;
        EXPECT_EQ(box.top < 10, c.top) << name << " top " << box.top;
        EXPECT_EQ(box.right > 150, c.right) << name << " right " << box.right;
        EXPECT_EQ(box.bottom > 90, c.bottom) << name << " bottom " << box.bottom;
        if (c.alignment == TXKTAlignment::agCenter) {
            EXPECT_NEAR((box.left + box.right) / 2, 80, 3);
            EXPECT_NEAR((box.top + box.bottom) / 2, 50, 3);
        }
    }
    // Turned upright: taller than wide, still centred.
    panel.SetAlignment(TXKTAlignment::agCenter);
    const RECT flat = ink();
    panel.FontFX().SetAngle(90);
    const RECT upright = ink();
    EXPECT_GT(flat.right - flat.left, flat.bottom - flat.top);
    EXPECT_GT(upright.bottom - upright.top, upright.right - upright.left);
    EXPECT_NEAR((upright.top + upright.bottom) / 2, 50, 3);
    EXPECT_NEAR((upright.left + upright.right) / 2, 80, 3);
}

// A panel whose background is a picture of 256 colours with its palette.
// A turned caption needs a TrueType font: turning it while the font is a raster one makes the
// font Arial.
TEST_F(PanelsBack, PanelFillTurnsItsCaptionOnlyInATrueTypeFont)
{
    const InstalledRasterFont raster;
    ASSERT_TRUE(raster.Installed());
    auto& panel = TComponent::Create<TXKTCustomPanelFill>(form, &form, "Raster");
    panel.Font().SetName(InstalledRasterFont::kFace);
    panel.FontFX().SetAngle(0);
    EXPECT_EQ(panel.Font().Name(), InstalledRasterFont::kFace) << "unturned, any font";
    panel.FontFX().SetAngle(90);
    EXPECT_EQ(panel.Font().Name(), "Arial");
    EXPECT_EQ(panel.FontFX().Angle(), 90);
}

class TPalettedPanel : public TXKTCustomParentPanel {
public:
    using TXKTCustomParentPanel::TXKTCustomParentPanel;

protected:
    void CreateBack(bool full) override
    {
        if (TBitmap* back = PrepareBack(full)) {
            back->SetPixelFormat(TPixelFormat::pf8bit);
            back->Canvas().Brush().SetColor(clRed);
            back->Canvas().FillRect(RECT{0, 0, back->Width(), back->Height()});
        }
    }
};

TEST_F(PanelsBack, QuickDrawCopiesTheBackgroundWithoutItsPalette)
{
    auto& panel = TComponent::Create<TPalettedPanel>(form, &form, "Paletted");
    panel.SetBounds(0, 0, 40, 30);
    ASSERT_NE(panel.Background(), nullptr);
    const HPALETTE palette = panel.Background()->Palette();
    ASSERT_NE(palette, nullptr);
    for (const bool quick : {false, true}) {
        panel.SetQuickDraw(quick);
        DibSurface surface(40, 30, clBlack);
        EXPECT_TRUE(panel.BackDrawArea(surface.Canvas(), RECT{0, 0, 20, 10}, TPoint{5, 5}, 0));
        EXPECT_EQ(GetCurrentObject(surface.Dc(), OBJ_PAL) == palette, !quick) << quick;
        EXPECT_EQ(surface.Pixel(10, 5), RGB(255, 0, 0)) << quick;
    }
}

TEST_F(PanelsBack, ScrollBoxRepaintsEveryDeltaAndAtTheEnd)
{
    struct Case {
        const char* name;
        bool transparent;
        bool deltaRepaint;
        // Per message: 'r' repainted, 's' OnScroll, '-' neither.
        std::vector<std::string> expected;
    };
    const std::vector<WORD> script{SB_LINEDOWN, SB_LINEDOWN,  SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN,
                                   SB_LINEDOWN, SB_ENDSCROLL, SB_LINEDOWN, SB_ENDSCROLL};
    const std::vector<Case> cases{
        {"delta 3", true, true, {"-", "-", "rs", "-", "-", "rs", "r", "-", "r"}},
        {"only at the end", true, false, {"-", "-", "-", "-", "-", "-", "r", "-", "r"}},
        {"opaque", false, true, {"s", "s", "s", "s", "s", "s", "-", "s", "-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TForm host{nullptr, "Host", BackFormParams()};
        auto& back = TComponent::Create<TPatternBack>(host, &host, "Back");
        auto& box = TComponent::Create<TXKTCustomScrollBox>(host, &back, "Box", 10, 10);
        box.SetBounds(10, 10, 120, 100);
        auto& content = TComponent::Create<TChild>(host, &box, "Content");
        content.SetBounds(0, 0, 60, 600);
        box.UpdateScrollBars();
        ASSERT_TRUE(box.VertScrollBarVisible());
        box.SetTransparent(c.transparent);
        box.SetDeltaRepaint(c.deltaRepaint);
        box.SetDelta(3);
        EXPECT_EQ(box.CheckOptimized(), c.transparent);
        int scrolls = 0;
        box.OnScroll = [&](TXKTCustomScrollBox&) { ++scrolls; };

        std::vector<std::string> seen;
        for (WORD code : script) {
            const int repaints = content.Count(CM_XKTSCROLLBOXSCROLLEVENT);
            const int before = scrolls;
            SendMessageW(box.Handle(), WM_VSCROLL, code, 0);
            std::string what;
            if (content.Count(CM_XKTSCROLLBOXSCROLLEVENT) > repaints)
                what += 'r';
            if (scrolls > before)
                what += 's';
            seen.push_back(what.empty() ? "-" : what);
        }
        EXPECT_EQ(seen, c.expected);
        EXPECT_EQ(box.VertScrollBar().Position(), 7 * box.VertScrollBar().Increment());
        EXPECT_EQ(content.Top(), -box.VertScrollBar().Position());
    }
}

TEST_F(PanelsBack, ScrollBoxDeltaKeepsItsValueOnZero)
{
    auto& box = TComponent::Create<TXKTCustomScrollBox>(form, &form, "Box");
    EXPECT_EQ(box.Width(), 185);
    EXPECT_EQ(box.Height(), 41);
    EXPECT_EQ(box.Delta(), 1);
    box.SetDelta(4);
    box.SetDelta(0);
    EXPECT_EQ(box.Delta(), 4);
    // A plain windowed parent offers nothing, whatever Transparent says.
    box.SetTransparent(true);
    EXPECT_FALSE(box.BackBitmapCheck());
    EXPECT_FALSE(box.CheckOptimized());
}

TEST_F(PanelsBack, ScrollBoxLendsTheBackgroundUnderIt)
{
    auto& back = TComponent::Create<TPatternBack>(form, &form, "Back");
    auto& box = TComponent::Create<TXKTCustomScrollBox>(form, &back, "Box", 40, 30);
    box.SetBounds(40, 30, 150, 120);
    box.SetTransparent(true);
    ASSERT_TRUE(box.CheckOptimized());
    // The client edge: half the frame on each side.
    const int half = (box.Width() - box.ClientWidth()) / 2;
    ASSERT_GT(half, 0);
    EXPECT_EQ(box.BackMapPoint(TPoint{3, 4}), (TPoint{40 + half + 3, 30 + half + 4}));

    auto& child = TComponent::Create<TChild>(form, &box, "Child");
    child.SetBounds(7, 9, 20, 15);
    child.SetTransparent(true);
    DibSurface alone(20, 15, clWhite);
    child.Perform(WM_PAINT, reinterpret_cast<WPARAM>(alone.Dc()), 0);
    EXPECT_TRUE(child.drew);
    ExpectPixels(
        alone, [&](int x, int y) { return BackAt(40 + half + 7 + x, 30 + half + 9 + y); }, "child");
}

TEST_F(PanelsBack, SaveResourcesFreesTheWindowsOutOfSight)
{
    auto& box = TComponent::Create<TXKTCustomScrollBox>(form, &form, "Box");
    box.SetBounds(0, 0, 150, 100);
    auto& inSight = TComponent::Create<TXKTResWinControl>(form, &box, "Near", 0, 0, 50, 30);
    auto& outOfSight = TComponent::Create<TXKTResWinControl>(form, &box, "Far", 0, 300, 50, 30);
    box.UpdateScrollBars();
    ASSERT_TRUE(inSight.HandleAllocated());
    ASSERT_TRUE(outOfSight.HandleAllocated());

    box.SetSaveResources(true);
    EXPECT_TRUE(inSight.HandleAllocated());
    EXPECT_FALSE(outOfSight.HandleAllocated());
    EXPECT_EQ(outOfSight.Top(), 300) << "the bounds stay";

    box.VertScrollBar().SetPosition(280);
    SendMessageW(box.Handle(), WM_VSCROLL, SB_ENDSCROLL, 0);
    EXPECT_FALSE(inSight.HandleAllocated());
    ASSERT_TRUE(outOfSight.HandleAllocated());
    EXPECT_EQ(GetParent(outOfSight.Handle()), box.Handle());
    RECT bounds{};
    GetWindowRect(outOfSight.Handle(), &bounds);
    EXPECT_EQ(bounds.bottom - bounds.top, 30);

    // A control of its own frees and makes its window again.
    outOfSight.FreeResources();
    EXPECT_FALSE(outOfSight.HandleAllocated());
    outOfSight.HandleNeeded();
    EXPECT_TRUE(outOfSight.HandleAllocated());
    EXPECT_EQ(outOfSight.Width(), 50);
}

} // namespace
