// The canvas, its pen, brush and font, and the colours, drawn into a 32-bit
// DIB and read back pixel by pixel.

#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/DibSurface.h"
#include "graphics/GraphicsObjects.h"
#include "graphics/ScreenColors.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Draws on a DibSurface filled with a sentinel colour and reads the pixels back, so a test can
// tell what was drawn and also what was left alone. The first test is a table of small drawing
// functions, each run on a new surface. Later tests follow the state around the drawing: pen
// position, clipping, copy modes, change reports from pen, brush and font, and the objects
// selected into a device context. The last ones cover the canvas lock across threads and the
// resolving of system colours.
const COLORREF kSentinel = RGB(255, 0, 255);

struct Expected {
    int x, y;
    COLORREF color;
};

TEST(Canvas, DrawsShapesWherePenAndBrushSay)
{
    struct Case {
        const char* name;
        std::function<void(TCanvas&)> draw;
        std::vector<Expected> pixels;
        int changed; // pixels that differ from the sentinel; -1: not counted
    };
    const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255), green = RGB(0, 128, 0);
    const Case cases[] = {
        {"line: the end point is not drawn",
         [](TCanvas& c) {
             c.Pen().SetColor(clRed);
             c.MoveTo(2, 5);
             // Columns 2 to 11 are drawn, which gives the ten changed pixels.
             c.LineTo(12, 5);
         },
         {{2, 5, red}, {11, 5, red}, {12, 5, kSentinel}, {2, 6, kSentinel}},
         10},
        {"wide pen",
         [](TCanvas& c) {
             // A width of 3 puts one row on either side of the line, so rows 9, 10 and 11 are
             // blue.
             c.Pen().SetWidth(3);
             c.Pen().SetColor(clBlue);
             c.MoveTo(5, 10);
             c.LineTo(25, 10);
         },
         {{10, 9, blue}, {10, 10, blue}, {10, 11, blue}, {10, 13, kSentinel}},
         -1},
        {"fill rect with the brush",
         [](TCanvas& c) {
             c.Brush().SetColor(clGreen);
             // Ten by ten pixels, as column 15 and row 15 are excluded.
             c.FillRect({5, 5, 15, 15});
         },
         {{5, 5, green}, {14, 14, green}, {15, 15, kSentinel}, {4, 4, kSentinel}},
         100},
        {"system colour of the brush",
         [](TCanvas& c) {
             // Holds a reference to a system colour, not a fixed value, so the expected pixel is
             // taken from GetSysColor on the running machine.
             c.Brush().SetColor(clBtnShadow);
             c.FillRect({0, 0, 2, 2});
         },
         {{1, 1, GetSysColor(COLOR_BTNSHADOW)}},
         -1},
        {"frame rect leaves the inside",
         [](TCanvas& c) {
             c.Brush().SetColor(clBlue);
             // The frame is one pixel wide and lies inside the rectangle: four sides of ten less
             // the four shared corners make 36.
             c.FrameRect({5, 5, 15, 15});
         },
         {{5, 5, blue}, {14, 10, blue}, {10, 10, kSentinel}},
         36},
        {"rectangle: pen outline, brush inside",
         [](TCanvas& c) {
             c.Pen().SetColor(clRed);
             c.Brush().SetColor(clBlue);
             // Outline and inside together fill the same 10 x 10 pixels as FillRect would. The
             // right and bottom outline therefore lies at 14, not 15.
             c.Rectangle(5, 5, 15, 15);
         },
         {{5, 5, red}, {14, 14, red}, {10, 10, blue}, {15, 15, kSentinel}},
         100},
        {"clear pen and clear brush draw nothing",
         [](TCanvas& c) {
             c.Pen().SetStyle(TPenStyle::psClear);
             c.Brush().SetStyle(TBrushStyle::bsClear);
             c.Rectangle(5, 5, 15, 15);
             c.Ellipse(5, 5, 15, 15);
         },
         {},
         0},
        {"ellipse fills its middle, not its corners",
         [](TCanvas& c) {
             c.Brush().SetColor(clBlue);
             c.Ellipse(0, 0, 20, 20);
         },
         {{10, 10, blue}, {1, 1, kSentinel}, {18, 18, kSentinel}},
         -1},
        {"polygon",
         [](TCanvas& c) {
             c.Pen().SetStyle(TPenStyle::psClear);
             c.Brush().SetColor(clRed);
             // The last point is joined to the first without being repeated. The long side runs
             // where x + y = 20, so (3, 3) is inside and (15, 15) is not.
             c.Polygon({{0, 0}, {20, 0}, {0, 20}});
         },
         {{3, 3, red}, {15, 15, kSentinel}},
         -1},
        {"polyline",
         [](TCanvas& c) {
             c.Pen().SetColor(clBlue);
             // Columns 0 to 9 of row 2 and rows 2 to 11 of column 10 give 20 pixels. The corner
             // belongs to the second line, and the last point is not drawn.
             c.Polyline({{0, 2}, {10, 2}, {10, 12}});
         },
         {{0, 2, blue}, {10, 5, blue}, {5, 5, kSentinel}},
         20},
        {"pie fills a quarter",
         [](TCanvas& c) {
             c.Pen().SetStyle(TPenStyle::psClear);
             c.Brush().SetColor(clRed);
             // From the right, counter-clockwise to the top: the top-right quarter.
             c.Pie(0, 0, 30, 30, 30, 15, 15, 0);
         },
         {{20, 8, red}, {8, 8, kSentinel}, {20, 20, kSentinel}},
         -1},
        {"bitmap brush: its pattern repeats",
         [](TCanvas& c) {
             TBitmap pattern(8, 8, TPixelFormat::pf24bit);
             pattern.Canvas().Brush().SetColor(clRed);
             pattern.Canvas().FillRect({4, 0, 8, 8});
             pattern.Canvas().Brush().SetColor(clBlue);
             pattern.Canvas().FillRect({0, 0, 4, 8});
             c.Brush().SetBitmap(&pattern);
             c.FillRect({0, 0, 16, 8});
             // The brush was given a pointer to a local bitmap, so it has to let go before that
             // bitmap ends with this function.
             c.Brush().SetBitmap(nullptr);
         },
         {{0, 0, blue}, {5, 3, red}, {8, 7, blue}, {15, 0, red}, {0, 8, kSentinel}},
         128},
        {"pixels set and read back",
         [](TCanvas& c) {
             c.SetPixel(3, 4, clRed);
             c.SetPixel(4, 4, clBtnFace);
         },
         {{3, 4, red}, {4, 4, GetSysColor(COLOR_BTNFACE)}},
         2},
        {"xor pen twice leaves nothing",
         [](TCanvas& c) {
             c.Pen().SetMode(TPenMode::pmXor);
             // White flips all colour bits. The sentinel turns from FF00FF into 00FF00 on the
             // first pass and back again on the second.
             c.Pen().SetColor(clWhite);
             for (int i = 0; i < 2; ++i) {
                 c.MoveTo(0, 1);
                 c.LineTo(10, 1);
             }
         },
         {},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new surface for each case also means a new canvas, so pens, brushes and modes from one
        // case cannot leak into the next.
        DibSurface surface(32, 32, kSentinel);
        c.draw(surface.Canvas());
        for (const Expected& e : c.pixels) {
            EXPECT_EQ(surface.Pixel(e.x, e.y), e.color) << e.x << "," << e.y;
            // The same pixel is read from the surface and through the canvas, and both ways must
            // agree.
            EXPECT_EQ(surface.Canvas().Pixel(e.x, e.y), e.color) << e.x << "," << e.y;
        }
        if (c.changed >= 0) {
            EXPECT_EQ(surface.CountOther(kSentinel), c.changed);
        }
    }
}

TEST(Canvas, PenPositionFollowsLinesAndText)
{
    DibSurface surface(64, 32);
    TCanvas& canvas = surface.Canvas();
    canvas.MoveTo(3, 4);
    canvas.LineTo(10, 12);
    // The position moves to the end point even though that pixel is not drawn, so the next line
    // can start there.
    EXPECT_EQ(canvas.PenPos().x, 10);
    EXPECT_EQ(canvas.PenPos().y, 12);
    // Positions outside the surface are kept as given and not clamped to zero.
    canvas.SetPenPos({-1, 0});
    EXPECT_EQ(canvas.PenPos().x, -1);
    canvas.TextOut(2, 3, "Ab");
    // Text moves the pen to the right by its own width and keeps it at the height where the text
    // began: 2 plus the width, and 3.
    EXPECT_EQ(canvas.PenPos().x, 2 + canvas.TextWidth("Ab"));
    EXPECT_EQ(canvas.PenPos().y, 3);
}

TEST(Canvas, TextHasExtentAndDrawsOnlyInsideItsRect)
{
    DibSurface surface(100, 40, kSentinel);
    TCanvas& canvas = surface.Canvas();
    const SIZE extent = canvas.TextExtent("Wide text");
    EXPECT_GT(extent.cx, 0);
    EXPECT_GT(extent.cy, 0);
    EXPECT_EQ(canvas.TextWidth("Wide text"), extent.cx);
    EXPECT_EQ(canvas.TextHeight("Wide text"), extent.cy);
    // Compares two texts in the same font, so an extent that ignored the string would fail here.
    EXPECT_LT(canvas.TextWidth("i"), canvas.TextWidth("Wide text"));

    // A clear brush: only the glyphs are drawn.
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    // The glyph colour must differ from the sentinel, or the count below would miss them.
    canvas.Font().SetColor(clBlack);
    canvas.TextOut(0, 0, "Wide text");
    const int glyphs = surface.CountOther(kSentinel);
    EXPECT_GT(glyphs, 0);
    EXPECT_TRUE(surface.AllPixels({extent.cx, 0, 100, 40}, kSentinel));

    // Text rect: the rectangle filled with the brush, nothing outside it,
    // though the text runs on.
    surface.Fill(kSentinel);
    // Setting a colour also makes the clear brush solid again; without that TextRect would have
    // nothing to fill with.
    canvas.Brush().SetColor(clWhite);
    canvas.TextRect({0, 0, 10, 40}, 0, 0, "Wide text");
    EXPECT_TRUE(surface.AllPixels({10, 0, 100, 40}, kSentinel));
    // This is the last pixel inside the rectangle, far below the line of text, so the white comes
    // from the fill.
    EXPECT_EQ(surface.Pixel(9, 39), RGB(255, 255, 255));
}

TEST(Canvas, ClipRectKeepsOutsidePixels)
{
    DibSurface surface(40, 40, kSentinel);
    TCanvas& canvas = surface.Canvas();
    // With no clipping set, the clip rectangle is the whole surface.
    EXPECT_EQ(canvas.ClipRect().right, 40);
    canvas.SetClipRect({10, 10, 20, 25});
    const RECT clip = canvas.ClipRect();
    EXPECT_EQ(clip.left, 10);
    EXPECT_EQ(clip.bottom, 25);
    canvas.Brush().SetColor(clBlue);
    canvas.FillRect({0, 0, 40, 40});
    canvas.Pen().SetColor(clRed);
    canvas.MoveTo(0, 15);
    canvas.LineTo(40, 15);
    // The clip is 10 wide and 15 high. The red line recolours pixels that are already blue, so it
    // does not add to the 150.
    EXPECT_EQ(surface.CountOther(kSentinel), 10 * 15);
    EXPECT_EQ(surface.Pixel(19, 15), RGB(255, 0, 0));
    EXPECT_EQ(surface.Pixel(20, 15), kSentinel);

    // Intersecting narrows it; setting replaces it.
    canvas.IntersectClipRect({0, 0, 15, 40});
    // The old clip ran from 10 to 20 and the new rectangle ends at 15, so the right edge moves in.
    EXPECT_EQ(canvas.ClipRect().right, 15);
    // This area does not overlap the narrowed clip. Had it been intersected, the result would be
    // empty.
    canvas.SetClipRect({30, 30, 40, 40});
    EXPECT_EQ(canvas.ClipRect().left, 30);
    EXPECT_EQ(canvas.ClipRect().right, 40);
}

TEST(Canvas, CopyRectAppliesTheCopyMode)
{
    // The bits are mixed so that the modes give different results. In the red channel 0xF0 and
    // 0x3C make 0x30 for and, 0xFC for paint, 0xCC for invert and 0xC0 for erase.
    const COLORREF source = RGB(0xF0, 0x0F, 0x33);
    const COLORREF dest = RGB(0x3C, 0x3C, 0xC3);
    // Inverting a colour also sets its top byte, which is not part of the RGB value and would
    // spoil the comparison.
    auto rgb = [](unsigned value) { return static_cast<COLORREF>(value & 0xFFFFFF); };
    struct Case {
        const char* name;
        TCopyMode mode;
        COLORREF expected;
    };
    const Case cases[] = {
        {"copy", cmSrcCopy, source},
        {"and", cmSrcAnd, rgb(source & dest)},
        {"paint", cmSrcPaint, rgb(source | dest)},
        {"invert", cmSrcInvert, rgb(source ^ dest)},
        {"not copy", cmNotSrcCopy, rgb(~source)},
        {"erase", cmSrcErase, rgb(source & ~dest)},
        {"blackness", cmBlackness, RGB(0, 0, 0)},
        {"destination inverted", cmDstInvert, rgb(~dest)},
        // Pattern where the source is set, else the destination: the brush
        // is the pattern.
        {"raw code", 0x00E20746, rgb((source & RGB(0, 0xFF, 0)) | (~source & dest))},
    };
    DibSurface from(8, 8, 0);
    from.Fill(source);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DibSurface to(8, 8, 0);
        to.Fill(dest);
        // Matters to the raw code, which takes the brush as its pattern. In the green channel
        // source 0x0F and destination 0x3C give 0x0F | 0x30 = 0x3F.
        to.Canvas().Brush().SetColor(clLime);
        to.Canvas().SetCopyMode(c.mode);
        EXPECT_EQ(to.Canvas().CopyMode(), c.mode);
        // Columns and rows 2 to 5 are written, so (1, 1) and (6, 6) are the nearest pixels outside
        // the two corners.
        to.Canvas().CopyRect({2, 2, 6, 6}, from.Canvas(), {0, 0, 4, 4});
        EXPECT_EQ(to.Pixel(3, 3), c.expected);
        EXPECT_EQ(to.Pixel(1, 1), dest);
        EXPECT_EQ(to.Pixel(6, 6), dest);
    }
    // Stretched: a 2 x 2 area fills 6 x 6.
    DibSurface to(8, 8, kSentinel);
    to.Canvas().CopyRect({0, 0, 6, 6}, from.Canvas(), {0, 0, 2, 2});
    EXPECT_EQ(to.CountOther(kSentinel), 36);
}

TEST(Canvas, ObjectsReportChangesAndTheCanvasPicksThemUp)
{
    TFont font;
    int changes = 0;
    font.OnChange = [&] { ++changes; };
    const std::vector<std::pair<const char*, std::function<void()>>> setters = {
        {"name", [&] { font.SetName("Arial"); }},
        {"size", [&] { font.SetSize(12); }},
        {"height", [&] { font.SetHeight(-20); }},
        {"style",
         [&] {
             font.SetStyle({TFontStyle::fsBold, TFontStyle::fsUnderline});
         }},
        {"colour", [&] { font.SetColor(clRed); }},
        {"charset", [&] { font.SetCharset(ANSI_CHARSET); }},
        {"pitch", [&] { font.SetPitch(TFontPitch::fpFixed); }},
    };
    for (const auto& [name, set] : setters) {
        SCOPED_TRACE(name);
        const int before = changes;
        set();
        // Exactly one report per call: a setter that went through another reporting setter would
        // count twice.
        EXPECT_EQ(changes, before + 1);
    }
    EXPECT_EQ(font.Name(), "Arial");
    // Size and height describe the same thing, so the height set last has replaced the one that
    // came from size 12.
    EXPECT_EQ(font.Height(), -20);
    EXPECT_EQ(font.Style(), (TFontStyles{TFontStyle::fsBold, TFontStyle::fsUnderline}));
    EXPECT_EQ(font.Color(), clRed);
    EXPECT_EQ(font.Charset(), ANSI_CHARSET);
    EXPECT_EQ(font.Pitch(), TFontPitch::fpFixed);
    font.SetSize(8);
    EXPECT_EQ(font.Size(), 8);
    // Size is in points, 72 to the inch. At 96 pixels per inch, 8 points make 10.67, which MulDiv
    // rounds to 11, and the height is -11. The minus sign tells Windows to measure the characters
    // without their internal leading.
    EXPECT_EQ(font.Height(), -MulDiv(8, font.PixelsPerInch(), 72));

    TPen pen;
    TBrush brush;
    int penChanges = 0, brushChanges = 0;
    pen.OnChange = [&] { ++penChanges; };
    brush.OnChange = [&] { ++brushChanges; };
    pen.SetColor(clRed);
    pen.SetWidth(2);
    pen.SetStyle(TPenStyle::psDot);
    pen.SetMode(TPenMode::pmXor);
    EXPECT_EQ(penChanges, 4);
    EXPECT_EQ(pen.Rop2(), R2_XORPEN);
    brush.SetStyle(TBrushStyle::bsClear);
    brush.SetColor(clRed);
    EXPECT_EQ(brushChanges, 2);
    EXPECT_EQ(brush.Style(), TBrushStyle::bsSolid) << "a colour makes a clear brush solid";

    // A canvas takes a changed font out of its context before the old font
    // is deleted, and selects the new one when it next draws text.
    DibSurface surface(100, 60);
    TCanvas& canvas = surface.Canvas();
    // Measuring also selects the canvas's font into the context, which the next checks rely on.
    const int small = canvas.TextHeight("X");
    HGDIOBJ old = GetCurrentObject(surface.Dc(), OBJ_FONT);
    EXPECT_EQ(old, canvas.Font().Handle());
    // The change report reaches the canvas at once, before any new drawing. A font must leave the
    // context before it is deleted.
    canvas.Font().SetSize(24);
    EXPECT_NE(GetCurrentObject(surface.Dc(), OBJ_FONT), old);
    // GetObjectType returns 0 for a handle that no longer names an object.
    EXPECT_EQ(GetObjectType(old), 0u) << "the old font is deleted";
    // Measuring again makes the canvas select the new, larger font, as the next check confirms.
    EXPECT_GT(canvas.TextHeight("X"), small);
    EXPECT_EQ(GetCurrentObject(surface.Dc(), OBJ_FONT), canvas.Font().Handle());

    // Assign copies the description and reports it.
    TFont copy;
    int copyChanges = 0;
    copy.OnChange = [&] { ++copyChanges; };
    copy.Assign(canvas.Font());
    EXPECT_EQ(copyChanges, 1);
    EXPECT_EQ(copy.Height(), canvas.Font().Height());
    EXPECT_EQ(copy.Name(), canvas.Font().Name());

    // A raw handle (an escapement-rotated copy) is taken over and read back.
    LOGFONTA rotated{};
    rotated.lfHeight = -15;
    // Escapement counts in tenths of a degree, so 900 is a quarter turn.
    rotated.lfEscapement = 900;
    rotated.lfWeight = FW_BOLD;
    lstrcpyA(rotated.lfFaceName, "Arial");
    // The font owns the new handle from here on, so nothing else in the test deletes it. Taking it
    // over counts as one change.
    copy.SetHandle(CreateFontIndirectA(&rotated));
    EXPECT_EQ(copyChanges, 2);
    EXPECT_EQ(copy.Height(), -15);
    EXPECT_TRUE(copy.Style().Contains(TFontStyle::fsBold));
    LOGFONTA back{};
    // Reads the description behind the handle, since the escapement must survive along with the
    // height and weight.
    GetObjectA(copy.Handle(), sizeof back, &back);
    EXPECT_EQ(back.lfEscapement, 900);
}

TEST(Canvas, StateIsRestoredAndTheContextGetsItsObjectsBack)
{
    MemoryDcHandle dc = CreateMemoryDc();
    // Made to match the screen, because a new memory context starts with a monochrome bitmap and
    // would yield another one. The owners end in reverse order: deselect, delete the bitmap,
    // delete the context.
    BitmapHandle bitmap(CreateCompatibleBitmap(WindowDc(nullptr).Get(), 20, 20));
    SelectedObject selected(dc.Get(), bitmap.Get());
    // Remembered before a canvas touches the context, so that the end of the test can compare the
    // very same objects.
    const HGDIOBJ ownPen = GetCurrentObject(dc.Get(), OBJ_PEN);
    const HGDIOBJ ownBrush = GetCurrentObject(dc.Get(), OBJ_BRUSH);
    const HGDIOBJ ownFont = GetCurrentObject(dc.Get(), OBJ_FONT);
    {
        // Lives in a block of its own so that it ends before the context does and the checks after
        // the block can look at what it left.
        TCanvas canvas;
        canvas.SetHandle(dc.Get());
        canvas.Pen().SetColor(clRed);
        canvas.Brush().SetColor(clBlue);
        canvas.Rectangle(0, 0, 5, 5);
        canvas.TextOut(0, 0, "x");
        EXPECT_NE(GetCurrentObject(dc.Get(), OBJ_PEN), ownPen);

        // The returned level names this state, and RestoreState takes it back later.
        const int level = canvas.SaveState();
        canvas.Pen().SetColor(clGreen);
        canvas.Brush().SetStyle(TBrushStyle::bsClear);
        canvas.Font().SetSize(30);
        canvas.SetCopyMode(cmSrcAnd);
        canvas.SetClipRect({1, 1, 3, 3});
        canvas.MoveOrigin(4, 5);
        {
            // A nested save: the pen width of 5 is gone when the block ends, while the green pen
            // from the outer state stays.
            CanvasStateSaver inner(canvas);
            canvas.Pen().SetWidth(5);
            canvas.Rectangle(0, 0, 5, 5);
        }
        EXPECT_EQ(canvas.Pen().Width(), 1);
        EXPECT_EQ(canvas.Pen().Color(), clGreen);
        // Puts the changed pen and brush into the context, so RestoreState has to cope with
        // objects that were selected after the save.
        canvas.Rectangle(0, 0, 5, 5);
        canvas.RestoreState(level);

        EXPECT_EQ(canvas.Pen().Color(), clRed);
        EXPECT_EQ(canvas.Brush().Color(), clBlue);
        EXPECT_EQ(canvas.Brush().Style(), TBrushStyle::bsSolid);
        EXPECT_EQ(canvas.Font().Size(), 8);
        EXPECT_EQ(canvas.CopyMode(), cmSrcCopy);
        EXPECT_EQ(canvas.ClipRect().right, 20);
        EXPECT_EQ(canvas.Origin().x, 0);
        canvas.Brush().SetColor(clLime);
        canvas.FillRect({0, 0, 20, 20});
        // This corner lies outside the 1 to 3 clip set above, so it turns lime only if that clip
        // is really gone.
        EXPECT_EQ(GetPixel(dc.Get(), 19, 19), RGB(0, 255, 0));
        EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_BRUSH), canvas.Brush().Handle());

        // Letting go with a state still saved restores it too.
        canvas.SaveState();
        canvas.SetClipRect({0, 0, 1, 1});
        // Leaves the context while it has a saved state and canvas objects selected. Both must be
        // undone, or the context's owner would get a tiny clip and foreign objects.
        canvas.SetHandle(nullptr);
        RECT clip{};
        GetClipBox(dc.Get(), &clip);
        EXPECT_EQ(clip.right, 20);
        EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_PEN), ownPen);
        EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_BRUSH), ownBrush);
        EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_FONT), ownFont);
        EXPECT_FALSE(canvas.HandleAllocated());
        EXPECT_THROW(canvas.Handle(), std::runtime_error) << "a plain canvas has no context of its own";
        canvas.SetHandle(dc.Get());
        // Drawing selects the canvas's pen and brush again, which gives its destructor something
        // to put back.
        canvas.Rectangle(0, 0, 5, 5);
    }
    // The canvas let go when it ended.
    EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_PEN), ownPen);
    EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_BRUSH), ownBrush);
}

TEST(Canvas, LockSerialisesThreads)
{
    DibSurface surface(4, 4);
    TCanvas& canvas = surface.Canvas();
    canvas.Lock();
    // The same thread may lock again without blocking, and each Lock needs its own Unlock.
    canvas.Lock();
    EXPECT_EQ(canvas.LockCount(), 2);
    bool taken = true;
    // The attempt has to come from another thread, since this one already holds the lock and would
    // succeed. Joining before the check makes the result ready to read.
    std::thread([&] { taken = canvas.TryLock(); }).join();
    EXPECT_FALSE(taken);
    canvas.Unlock();
    canvas.Unlock();
    std::thread([&] {
        taken = canvas.TryLock();
        // The lock belongs to the thread that took it, so it is given back there before the thread
        // ends.
        if (taken)
            canvas.Unlock();
    }).join();
    EXPECT_TRUE(taken);
    EXPECT_EQ(canvas.LockCount(), 0);
}

TEST(Colors, SystemColoursResolveThroughTheScheme)
{
    EXPECT_EQ(ColorToRGB(clBtnFace), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(ColorToRGB(clWindowText), GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(ColorToRGB(clRed), RGB(255, 0, 0));
    // The 0x02 in the top byte marks a palette-relative colour, as in PALETTERGB. It is no system
    // colour index, so the value comes back unchanged.
    EXPECT_EQ(ColorToRGB(0x02123456), 0x02123456u);
    const int depth = ScreenColorDepth();
    EXPECT_GE(depth, 8);
    {
        // Overrides the depth for the block; the check after it makes sure the real value returns.
        ScopedScreenColorDepth palette(8);
        EXPECT_EQ(ScreenColorDepth(), 8);
    }
    EXPECT_EQ(ScreenColorDepth(), depth);
}

} // namespace
