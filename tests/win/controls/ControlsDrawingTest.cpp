// The control set's drawing routines, drawn into a 32-bit DIB filled with a
// sentinel colour and read back pixel by pixel; the expected pixels are
// worked out here from the geometry of each case.

#include "graphics/Bitmap.h"
#include "win/controls/DibPixelChecks.h"
#include "graphics/DibSurface.h"
#include "graphics/ScreenColors.h"
#include "draw/Xktutils_bitmaps.h"
#include "draw/Xktutils_bmpDraw.h"
#include "draw/Xktutils_edges.h"
#include "draw/Xktutils_fills.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

// No quadrant uses this colour, so a pixel that still holds it was left unpainted. With red and
// blue full and green zero it also serves as the destination operand in the pattern test, where
// the expected pixels are ANDed with it.
const COLORREF kSentinel = RGB(255, 0, 255);
const COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255),
               kYellow = RGB(255, 255, 0);

// 2 x 2 quadrants of one colour each: red, green / blue, yellow.
COLORREF QuadrantColor(int x, int y, int width, int height)
{
    // The halves split by integer division: at width 20, x 0 to 9 is left and 10 to 19 is right.
    // Coordinates count from the bitmap's own corner, so callers subtract the drawn rectangle's
    // origin first.
    const bool right = x >= width / 2, bottom = y >= height / 2;
    return bottom ? (right ? kYellow : kBlue) : (right ? kGreen : kRed);
}

void FillQuadrants(TBitmap& bitmap)
{
    // Each quarter takes its colour from QuadrantColor at its top-left corner, so the painted
    // bitmap and the expected pixels follow one rule. A 26 x 16 bitmap splits at x = 13 and y = 8.
    const int w = bitmap.Width(), h = bitmap.Height();
    const RECT quarters[] = {
        {0, 0, w / 2, h / 2}, {w / 2, 0, w, h / 2}, {0, h / 2, w / 2, h}, {w / 2, h / 2, w, h}};
    for (const RECT& quarter : quarters) {
        bitmap.Canvas().Brush().SetColor(QuadrantColor(quarter.left, quarter.top, w, h));
        bitmap.Canvas().FillRect(quarter);
    }
}

TBitmap& Quadrants(TBitmap& bitmap, int width, int height)
{
    // The size must be set first, because FillQuadrants derives the quarters from the bitmap's
    // current width and height.
    bitmap.SetSize(width, height);
    FillQuadrants(bitmap);
    return bitmap;
}

bool Inside(int x, int y, const RECT& rect)
{
    // Right and bottom are excluded, as in GDI: {5, 5, 25, 25} holds 20 x 20 pixels and (25, 5)
    // lies outside.
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

TEST(DrawingUtilities, TriangleRows)
{
    struct Case {
        const char* name;
        int size;
        bool down;
        // Pixels of row i: from first(i) to last(i) included; rows beyond `size` none.
        std::function<bool(int i, int dx)> lit;
    };
    // Upwards, size 4 has its tip at dx = 2 and row 3 runs from -1 to 5, one pixel left of the x
    // passed in. Downwards, the rows hold 7, 5, 3 and 1 pixels. The upward ranges are empty for a
    // negative i, but the downward one would light up above the triangle, hence its i >= 0. Sizes
    // 1 and 16 are expected to draw nothing.
    const Case cases[] = {
        {"size 4 up", 4, false, [](int i, int dx) { return i < 4 && dx >= 2 - i && dx <= 2 + i; }},
        {"size 4 down", 4, true,
         [](int i, int dx) { return (i >= 0 && i < 3 && dx >= i && dx <= 6 - i) || (i == 3 && dx == 3); }},
        {"size 2 up", 2, false, [](int i, int dx) { return i < 2 && dx >= 1 - i && dx <= 1 + i; }},
        {"size 1", 1, false, [](int, int) { return false; }},
        {"size 16", 16, true, [](int, int) { return false; }},
    };
    for (const Case& c : cases) {
        DibSurface surface(40, 40, kSentinel);
        XKTDrawTriangle(surface.Canvas(), 5, 6, c.size, clBlue, c.down, true);
        ExpectPixels(
            surface, [&](int x, int y) { return c.lit(y - 6, x - 5) ? kBlue : kSentinel; }, c.name);
    }
    // The row widths are counted once more without the case table's predicates, so a mistake in
    // those cannot hide one in the drawing. The scan covers the full surface width and would also
    // count blue pixels lying apart from the triangle.
    DibSurface surface(40, 40, kSentinel);
    XKTDrawTriangle(surface.Canvas(), 5, 6, 4, clBlue, false, true);
    int widths[4] = {};
    for (int row = 0; row < 4; ++row)
        for (int x = 0; x < 40; ++x)
            widths[row] += surface.Pixel(x, 6 + row) == kBlue;
    EXPECT_EQ(widths[0], 1);
    EXPECT_EQ(widths[1], 3);
    EXPECT_EQ(widths[2], 5);
    EXPECT_EQ(widths[3], 7);
}

TEST(DrawingUtilities, DisabledTriangleLiesOverItsHighlightCopy)
{
    DibSurface surface(40, 40, kSentinel);
    // A pen colour that the triangle does not use shows whether the call puts the caller's pen
    // back.
    surface.Canvas().Pen().SetColor(clRed);
    XKTDrawTriangle(surface.Canvas(), 5, 6, 5, clBlue, true, false);
    EXPECT_EQ(surface.Canvas().Pen().Color(), clRed);
    // Size 5 pointing down: rows 0 to 3 run from i to 8 - i, which is 9, 7, 5 and 3 pixels, and
    // row 4 is the single pixel at dx = 4.
    const auto lit = [](int i, int dx) {
        return (i >= 0 && i < 4 && dx >= i && dx <= 8 - i) || (i == 4 && dx == 4);
    };
    // System colours depend on the desktop's settings, so they are resolved at run time instead of
    // being written as numbers.
    const COLORREF grey = ColorToRGB(clGrayText), highlight = ColorToRGB(clHighlightText);
    ExpectPixels(
        surface,
        [&](int x, int y) {
            // Grey is tested first because it lies on top. Pixel (6, 7) belongs to both triangles
            // and must be grey; (14, 7) is past the end of the grey row 1 but is the last pixel of
            // the copy's row 0, so it shows the highlight.
            if (lit(y - 6, x - 5))
                return grey;
            return lit(y - 7, x - 6) ? highlight : kSentinel;
        },
        "disabled");
}

TEST(DrawingUtilities, BorderAndBorderWidth)
{
    DibSurface surface(20, 20, kSentinel);
    const RECT r{2, 3, 12, 9};
    XKTDrawBorder(surface.Canvas(), r, clRed, clBlue);
    ExpectPixels(
        surface,
        [&](int x, int y) {
            const bool rows = y >= r.top && y < r.bottom, columns = x >= r.left && x < r.right;
            // The top line stops at x = 10 and leaves the corner (11, 3) to the blue right edge.
            // The left line runs the full height, and since red is tested before blue, the corner
            // (2, 8) is expected red although the bottom line covers it too.
            if ((x == r.left && rows) || (y == r.top && x >= r.left && x <= r.right - 2))
                return kRed;
            if ((x == r.right - 1 && rows) || (y == r.bottom - 1 && columns))
                return kBlue;
            return kSentinel;
        },
        "border");
    // Without a border style the width is 0 even with the last flag set. A single border is 1
    // wide, and either of the two flags alone makes it 2.
    EXPECT_EQ(XKTGetCtrlBorderWidth(false, TBorderStyle::bsNone, true), 0);
    EXPECT_EQ(XKTGetCtrlBorderWidth(false, TBorderStyle::bsSingle, false), 1);
    EXPECT_EQ(XKTGetCtrlBorderWidth(true, TBorderStyle::bsSingle, false), 2);
    EXPECT_EQ(XKTGetCtrlBorderWidth(false, TBorderStyle::bsSingle, true), 2);
}

TEST(DrawingUtilities, BitmapPlacement)
{
    TBitmap square;
    Quadrants(square, 20, 20);
    TBitmap large;
    Quadrants(large, 26, 16);
    struct Case {
        const char* name;
        TBitmap& bitmap;
        RECT dest;
        std::uint16_t flags;
        RECT drawn;
        // The source pixel shown at (x, y) of the drawn rectangle of w x h.
        std::function<COLORREF(int x, int y, int w, int h)> shown;
    };
    // At natural size the colours follow the source's dimensions and the drawn size is ignored.
    // When stretched, the quadrants grow with the picture, so the drawn width and height take the
    // source's place.
    const auto natural = [](int sw, int sh) {
        return [=](int x, int y, int, int) { return QuadrantColor(x, y, sw, sh); };
    };
    const auto scaled = [](int x, int y, int w, int h) { return QuadrantColor(x, y, w, h); };
    // Without flags the bitmap keeps its 20 x 20 pixels at the destination's corner, whatever the
    // destination's extent. Centring 26 x 16 in a 10 x 10 rectangle gives 10 + (10 - 26) / 2 = 2
    // and 10 + (10 - 16) / 2 = 7, so it reaches outside on all sides. Fitting 20 x 20 into 100 x
    // 50 is limited by the height: a factor of 2.5 gives 50 x 50.
    const Case cases[] = {
        {"natural size", square, {5, 5, 60, 60}, 0, {5, 5, 25, 25}, natural(20, 20)},
        {"centred, source larger: negative offsets",
         large,
         {10, 10, 20, 20},
         XKTBmpFlags::Center,
         {2, 7, 28, 23},
         natural(26, 16)},
        {"stretched", square, {0, 0, 60, 30}, XKTBmpFlags::Stretch, {0, 0, 60, 30}, scaled},
        {"stretched, fitted at the top-left",
         square,
         {0, 0, 100, 50},
         XKTBmpFlags::Stretch | XKTBmpFlags::Fit,
         {0, 0, 50, 50},
         scaled},
    };
    for (const Case& c : cases) {
        DibSurface surface(100, 60, kSentinel);
        const RECT drawn = XKTBmpDraw(surface.Canvas(), c.dest, c.bitmap, c.flags, 0);
        EXPECT_TRUE(EqualRect(&drawn, &c.drawn))
            << c.name << ": " << drawn.left << ',' << drawn.top << ',' << drawn.right << ',' << drawn.bottom;
        // The size comes from the expected rectangle, not the returned one, so a wrong return
        // value cannot shift the expected pixels along with it.
        const int w = c.drawn.right - c.drawn.left, h = c.drawn.bottom - c.drawn.top;
        ExpectPixels(
            surface,
            [&](int x, int y) {
                return Inside(x, y, c.drawn) ? c.shown(x - c.drawn.left, y - c.drawn.top, w, h) : kSentinel;
            },
            c.name);
    }
}

TEST(DrawingUtilities, TilingClippedNeverPaintsOutside)
{
    TBitmap tile;
    Quadrants(tile, 10, 8);
    // The rectangle is 32 x 25, no multiple of the 10 x 8 tile in either direction, so the last
    // column and row of tiles have to be cut.
    const RECT dest{5, 4, 37, 29};
    // Left of or above the rectangle the remainders would be negative, so this is called after
    // Inside has accepted the point.
    const auto tiled = [&](int x, int y) { return QuadrantColor((x - 5) % 10, (y - 4) % 8, 10, 8); };

    DibSurface clipped(60, 50, kSentinel);
    XKTBmpClipDraw(clipped.Canvas(), dest, tile, XKTBmpFlags::Clip | XKTBmpFlags::Tile, 0, 0);
    ExpectPixels(
        clipped, [&](int x, int y) { return Inside(x, y, dest) ? tiled(x, y) : kSentinel; }, "clipped");

    // Unclipped, the extra row and column of tiles lie beyond the rectangle.
    DibSurface open(60, 50, kSentinel);
    XKTBmpClipDraw(open.Canvas(), dest, tile, XKTBmpFlags::Tile, 0, 0);
    // 32 / 10 leaves a remainder, so four columns would cover the width and the fifth is the extra
    // one; likewise five rows for a height of 25. The tiles end at x = 55 and y = 45 - 1 = 44,
    // still within the 60 x 50 surface, so all of them can be checked.
    const RECT tiles{5, 4, 5 + 5 * 10, 4 + 5 * 8};
    ExpectPixels(
        open, [&](int x, int y) { return Inside(x, y, tiles) ? tiled(x, y) : kSentinel; }, "unclipped");

    // The clip rectangle moved by (3, 2): the offset's low and high words.
    DibSurface moved(60, 50, kSentinel);
    XKTBmpClipDraw(moved.Canvas(), dest, tile, XKTBmpFlags::Clip | XKTBmpFlags::Tile, 3 | 2 << 16, 0);
    // The clip moves but the tiles stay anchored at (5, 4), so tiled is used unchanged: the first
    // visible pixel (8, 6) shows the tile's pixel (3, 2).
    const RECT shifted{8, 6, 40, 31};
    ExpectPixels(
        moved, [&](int x, int y) { return Inside(x, y, shifted) ? tiled(x, y) : kSentinel; }, "moved clip");
    // The context has no clip region left.
    RECT box{};
    // With no clip region the box is the whole surface; a region left selected would end it at 40
    // and 31.
    GetClipBox(moved.Dc(), &box);
    EXPECT_EQ(box.right, 60);
    EXPECT_EQ(box.bottom, 50);
}

TEST(DrawingUtilities, Transparency)
{
    TBitmap bitmap;
    Quadrants(bitmap, 20, 20);
    const RECT dest{4, 6, 24, 26};
    // The inner lambda copies its captures because both parameters are gone once drawnExcept
    // returns.
    const auto drawnExcept = [&](COLORREF hidden, COLORREF replacement) {
        return [=](int x, int y) {
            if (!Inside(x, y, dest))
                return kSentinel;
            const COLORREF color = QuadrantColor(x - dest.left, y - dest.top, 20, 20);
            return color == hidden ? replacement : color;
        };
    };

    DibSurface byColor(40, 40, kSentinel);
    // The last argument names the colour to leave out, here the green quadrant, and the surface
    // shows through it.
    XKTBmpDraw(byColor.Canvas(), dest, bitmap, XKTBmpFlags::TransparentColor, clLime);
    ExpectPixels(byColor, drawnExcept(kGreen, kSentinel), "by colour");

    DibSurface byBrush(40, 40, kSentinel);
    bitmap.SetTransparentColor(clBlue);
    // Here the colour to hide comes from the bitmap itself, and the last argument is the colour
    // painted in its place. Nothing of the surface shows through.
    XKTBmpDraw(byBrush.Canvas(), dest, bitmap, XKTBmpFlags::BrushCopy, clAqua);
    ExpectPixels(byBrush, drawnExcept(kBlue, RGB(0, 255, 255)), "by brush copy");

    // The caller's mask: white where transparent, with an image black there.
    TBitmap mask, image;
    // Yellow fills the bottom-right quadrant, so (15, 15) is a transparent sample and the other
    // points are opaque ones. White in a mask and black in an image are the neutral values for AND
    // and OR, which is why the two belong together.
    XKTBmpCreateMasks(bitmap, &mask, &image, clYellow);
    EXPECT_TRUE(mask.Monochrome());
    EXPECT_EQ(mask.Canvas().Pixel(15, 15), RGB(255, 255, 255));
    EXPECT_EQ(mask.Canvas().Pixel(5, 5), RGB(0, 0, 0));
    EXPECT_EQ(image.PixelColor(15, 15), RGB(0, 0, 0));
    EXPECT_EQ(image.PixelColor(5, 15), kBlue);
    DibSurface byMask(40, 40, kSentinel);
    XKTBmpDrawExt(byMask.Canvas(), dest, &image.Canvas(), {0, 0, 20, 20}, XKTBmpFlags::Mask, 0, nullptr,
                  {nullptr, &mask.Canvas()});
    ExpectPixels(byMask, drawnExcept(kYellow, kSentinel), "by mask");
}

TEST(DrawingUtilities, MaskedBitmapOverABackground)
{
    TBitmap bitmap, background(20, 20, TPixelFormat::pf32bit);
    Quadrants(bitmap, 20, 20); // green transparent
    background.Canvas().Brush().SetColor(clNavy);
    background.Canvas().FillRect({0, 0, 20, 20});
    background.Canvas().Brush().SetColor(clAqua); // transparent
    // The aqua band covers just the upper half of the area under the green quadrant. That way both
    // outcomes below a transparent pixel occur: navy from the background, and the untouched
    // surface where the background is transparent as well.
    background.Canvas().FillRect({10, 0, 20, 5});
    DibSurface surface(30, 30, kSentinel);
    const RECT dest{5, 5, 25, 25};
    XKTMaskBmpDraw(&surface.Canvas(), dest, &bitmap, &background, clLime, clAqua);
    ExpectPixels(
        surface,
        [&](int x, int y) {
            if (!Inside(x, y, dest))
                return kSentinel;
            const COLORREF top = QuadrantColor(x - 5, y - 5, 20, 20);
            if (top != kGreen)
                return top;
            // Rows 0 to 4 of the green quadrant fall through both layers; rows 5 to 9 stop at the
            // navy background.
            return y - 5 < 5 ? kSentinel : RGB(0, 0, 128);
        },
        "masked");
    // The call uses up its source: the bitmap is monochrome afterwards and its colours are lost. A
    // caller who still needs them has to pass a copy.
    EXPECT_TRUE(bitmap.Monochrome());
}

TEST(DrawingUtilities, EmptyBitmapMarkerDrawsNothing)
{
    TBitmap bitmap;
    Quadrants(bitmap, 10, 10);
    // The bitmap keeps its 10 x 10 size, so it is the mark and not a zero extent that must stop
    // both drawing calls.
    XKTBmpMarkEmpty(bitmap);
    DibSurface surface(20, 20, kSentinel);
    const RECT drawn = XKTBmpDraw(surface.Canvas(), {0, 0, 20, 20}, bitmap, XKTBmpFlags::Stretch, 0);
    XKTBmpClipDraw(surface.Canvas(), {0, 0, 20, 20}, bitmap, XKTBmpFlags::Tile, 0, 0);
    EXPECT_TRUE(IsRectEmpty(&drawn));
    EXPECT_EQ(surface.CountOther(kSentinel), 0);
}

TEST(DrawingUtilities, SolidBitmapsAndIcons)
{
    TBitmap solid;
    // Only the rectangle's extent counts: 13 - 3 = 10 by 10 - 4 = 6.
    XKTBmpCreateFromRect(&solid, {3, 4, 13, 10}, clBtnFace);
    ASSERT_EQ(solid.Width(), 10);
    ASSERT_EQ(solid.Height(), 6);
    for (auto [x, y] : {std::pair{0, 0}, {9, 5}, {4, 2}})
        EXPECT_EQ(solid.PixelColor(x, y), ColorToRGB(clBtnFace));
    XKTBmpCreateFromRect(&solid, {3, 4, 3, 10}, clRed);
    EXPECT_EQ(solid.Width(), 10) << "an empty rectangle changes nothing";
    // A null bitmap must be tolerated; the check is that the call returns.
    XKTBmpCreateFromRect(nullptr, {0, 0, 5, 5}, clRed);

    TBitmap sized;
    XKTCopyBmpSize(solid, sized);
    EXPECT_EQ(sized.Width(), 10);
    EXPECT_EQ(sized.Height(), 6);

    // An 8 x 8 icon: red, with a transparent left half (black in the colour image).
    TBitmap colour(8, 8, TPixelFormat::pf32bit);
    colour.Canvas().Brush().SetColor(clRed);
    colour.Canvas().FillRect({4, 0, 8, 8});
    colour.Canvas().Brush().SetColor(clBlack);
    // Windows combines the colour image with the destination by XOR where the mask is white, so
    // these pixels have to be black to leave the background as it is.
    colour.Canvas().FillRect({0, 0, 4, 8});
    TBitmap mask(8, 8, TPixelFormat::pf1bit);
    mask.Canvas().Brush().SetColor(clBlack);
    mask.Canvas().FillRect({0, 0, 8, 8});
    mask.Canvas().Brush().SetColor(clWhite);
    mask.Canvas().FillRect({0, 0, 4, 8});
    // GDI lets a bitmap be selected into one device context at a time, so both are freed before
    // their handles go to CreateIconIndirect. That function copies the bitmaps, and the two
    // objects here keep their own.
    colour.FreeContext();
    mask.FreeContext();
    ICONINFO info{TRUE, 0, 0, mask.Handle(), colour.Handle()};
    HICON icon = CreateIconIndirect(&info);
    ASSERT_NE(icon, nullptr);
    TBitmap fromIcon;
    XKTIcon2Bitmap(&fromIcon, icon, clBlue);
    // The icon goes before the result is read, so the bitmap must not depend on it.
    DestroyIcon(icon);
    ASSERT_EQ(fromIcon.Width(), 8);
    ASSERT_EQ(fromIcon.Height(), 8);
    EXPECT_EQ(fromIcon.Canvas().Pixel(1, 3), kBlue) << "the background under the transparent half";
    EXPECT_EQ(fromIcon.Canvas().Pixel(6, 3), kRed);
}

TEST(DrawingUtilities, GreyscaleToneThresholds)
{
    // Brightness sums of the pixels after the transparent one: mean 300,
    // so the thresholds are 650, 350 and 150.
    const COLORREF pixels[] = {kSentinel,          RGB(217, 217, 217), RGB(250, 250, 150),
                               RGB(117, 117, 117), RGB(150, 100, 100), RGB(51, 50, 50),
                               RGB(50, 50, 50),    RGB(97, 0, 0),      RGB(0, 0, 0)};
    const TColor tones[] = {kSentinel,   clWhite, clBtnHighlight, clBtnHighlight, clBtnShadow,
                            clBtnShadow, clBlack, clBlack,        clBlack};
    // 24 bits keep each channel exact; a format with fewer colours could round a sum across its
    // threshold.
    TBitmap source(9, 1, TPixelFormat::pf24bit);
    for (int x = 0; x < 9; ++x)
        source.Canvas().SetPixel(x, 0, pixels[x]);
    TBitmap grey;
    XKTBmpCreateGrayscale(grey, source);
    for (int x = 0; x < 9; ++x)
        EXPECT_EQ(grey.PixelColor(x, 0), ColorToRGB(tones[x])) << x;
}

TEST(DrawingUtilities, DisabledBitmapIsEmbossed)
{
    TBitmap source(8, 8, TPixelFormat::pf24bit);
    source.Canvas().Brush().SetColor(clBlack);
    source.Canvas().FillRect({0, 0, 8, 8});
    source.Canvas().Brush().SetColor(clWhite);
    source.Canvas().FillRect({2, 1, 6, 5});
    TBitmap mono;
    mono.Assign(source);
    mono.SetMonochrome(true);
    // The bounds come first because the callers subtract the offsets and so ask for negative
    // places, which must count as not white.
    const auto white = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < 8 && y < 8 && mono.PixelColor(x, y) == RGB(255, 255, 255);
    };
    TBitmap dest(12, 12, TPixelFormat::pf32bit);
    XKTBmpDrawDisabledState(dest, source, 2, 2);
    int shadow = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            // The shadow lies over a highlight copy one pixel further right and down. The 4 x 4
            // white square puts the shadow at x 4 to 7, y 3 to 6, and leaves the highlight visible
            // along its right and bottom edges.
            const COLORREF expected = white(x - 2, y - 2)   ? ColorToRGB(clBtnShadow)
                                      : white(x - 3, y - 3) ? ColorToRGB(clBtnHighlight)
                                                            : RGB(0, 0, 0);
            EXPECT_EQ(dest.PixelColor(x, y), expected) << x << ',' << y;
            shadow += expected == ColorToRGB(clBtnShadow);
        }
    // This pins the expectation itself: had the monochrome copy come out all black, the loop above
    // would have compared nothing but black.
    EXPECT_EQ(shadow, 16);
}

TEST(DrawingUtilities, PaletteRealisedByTheRule)
{
    TBitmap bitmap(6, 6, TPixelFormat::pf8bit);
    ASSERT_NE(bitmap.Palette(), nullptr);
    struct Case {
        std::uint16_t flags;
        bool option;
        int depth;
        bool realised;
    };
    // The palette is realised when the flag is set, except with the option on at a depth of 8.
    // Without the flag neither option nor depth matters.
    const Case cases[] = {
        {XKTBmpFlags::Palette, false, 32, true},
        {XKTBmpFlags::Palette, true, 32, true},
        {XKTBmpFlags::Palette, true, 8, false},
        {XKTBmpFlags::Palette, false, 8, true},
        {0, false, 32, false},
        {0, true, 8, false},
    };
    for (const Case& c : cases) {
        ScopedScreenColorDepth depth(c.depth);
        ScopedPaletteOption option(c.option);
        DibSurface surface(10, 10, kSentinel);
        const HGDIOBJ before = GetCurrentObject(surface.Dc(), OBJ_PAL);
        HGDIOBJ during = nullptr;
        // The palette is put back before the call returns, so it has to be sampled from inside,
        // through the change hook. If the hook does not run, the variable stays null and counts as
        // not realised.
        surface.Canvas().OnChanging = [&] { during = GetCurrentObject(surface.Dc(), OBJ_PAL); };
        XKTBmpDraw(surface.Canvas(), {0, 0, 10, 10}, bitmap, c.flags, 0);
        EXPECT_EQ(during == bitmap.Palette(), c.realised) << c.flags << ' ' << c.option << ' ' << c.depth;
        EXPECT_EQ(GetCurrentObject(surface.Dc(), OBJ_PAL), before);
    }
}

TEST(DrawingUtilities, TextureTilesFromTheOffset)
{
    TBitmap texture(4, 3, TPixelFormat::pf32bit);
    // Each of the twelve cells gets its own colour, so a shift by a single pixel in either
    // direction is noticed.
    const auto cell = [](int x, int y) { return RGB(40 * x + 10, 60 * y + 20, 100); };
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            texture.Canvas().SetPixel(x, y, cell(x, y));
    const RECT rect{2, 1, 13, 9};
    const struct {
        POINT offset;
        int startX, startY; // where inside the bitmap the first tile starts
    } cases[] = {{{1, 2}, 1, 2}, {{4, 0}, 0, 0}, {{9, 7}, 1, 1}, {{0, 3}, 0, 0}};
    for (const auto& c : cases) {
        DibSurface surface(16, 12, kSentinel);
        XKTFillTexture(surface.Dc(), rect, texture, c.offset);
        ExpectPixels(
            surface,
            [&](int x, int y) {
                return Inside(x, y, rect) ? cell((x - 2 + c.startX) % 4, (y - 1 + c.startY) % 3) : kSentinel;
            },
            "offset " + std::to_string(c.offset.x) + "," + std::to_string(c.offset.y));
    }
    // A negative offset and a rectangle of zero width are both refused without painting.
    DibSurface untouched(16, 12, kSentinel);
    XKTFillTexture(untouched.Dc(), rect, texture, {-1, 0});
    XKTFillTexture(untouched.Dc(), {2, 2, 2, 9}, texture, {0, 0});
    EXPECT_EQ(untouched.CountOther(kSentinel), 0);
}

TEST(DrawingUtilities, PatternCombinesWithTheDestination)
{
    TBitmap pattern(8, 8, TPixelFormat::pf32bit);
    // ANDed with the sentinel, white leaves it unchanged and green turns it black, so the two
    // kinds of cell stay distinguishable.
    const auto cell = [](int x, int y) { return (x + y) % 2 ? RGB(255, 255, 255) : RGB(0, 255, 0); };
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pattern.Canvas().SetPixel(x, y, cell(x, y));
    DibSurface surface(20, 20, kSentinel);
    const HGDIOBJ brush = GetCurrentObject(surface.Dc(), OBJ_BRUSH),
                  pen = GetCurrentObject(surface.Dc(), OBJ_PEN);
    const RECT rect{3, 2, 15, 11};
    XKTFillPattern(surface.Dc(), rect, pattern);
    ExpectPixels(
        surface,
        [&](int x, int y) { return Inside(x, y, rect) ? (cell(x % 8, y % 8) & kSentinel) : kSentinel; },
        "pattern");
    EXPECT_EQ(GetCurrentObject(surface.Dc(), OBJ_BRUSH), brush);
    EXPECT_EQ(GetCurrentObject(surface.Dc(), OBJ_PEN), pen);
}

// A drawing call that fails half-way (here: the canvas's change hook throws)
// leaves the canvas and its context as they were.
TEST(DrawingUtilities, ContextRestoredWhenAnExceptionPasses)
{
    TBitmap bitmap;
    Quadrants(bitmap, 10, 10);
    const std::function<void(TCanvas&)> calls[] = {
        [&](TCanvas& c) {
            XKTBmpClipDraw(c, {5, 5, 25, 25}, bitmap, XKTBmpFlags::Clip | XKTBmpFlags::Tile, 0, 0);
        },
        [&](TCanvas& c) {
            XKTBmpClipDraw(c, {5, 5, 25, 25}, bitmap, XKTBmpFlags::Clip | XKTBmpFlags::TransparentColor, 0,
                           clRed);
        },
        [&](TCanvas& c) {
            XKTBmpDraw(c, {5, 5, 25, 25}, bitmap, XKTBmpFlags::BrushCopy, clAqua);
        },
        [](TCanvas& c) { XKTDrawTriangle(c, 3, 3, 6, clBlue, true, false); },
        [](TCanvas& c) {
            XKTDrawBorder(c, {1, 1, 20, 20}, clRed, clBlue);
        },
    };
    int index = 0;
    for (const auto& call : calls) {
        // The hook throws at the first, second or third change. A call that makes fewer changes
        // simply finishes, and the same checks then hold for the normal way out.
        for (int failAt = 1; failAt <= 3; ++failAt) {
            DibSurface surface(30, 30, kSentinel);
            TCanvas& canvas = surface.Canvas();
            // The caller's colours are set before the hook is installed, so these changes are not
            // counted.
            canvas.Pen().SetColor(clGreen);
            canvas.Brush().SetColor(clYellow);
            int changes = 0;
            canvas.OnChanging = [&] {
                if (++changes == failAt)
                    throw std::runtime_error("drawing failed");
            };
            // Whether the call threw is not checked; what counts is the state it leaves.
            try {
                call(canvas);
            } catch (const std::runtime_error&) {
            }
            canvas.OnChanging = nullptr;
            EXPECT_EQ(canvas.Pen().Color(), clGreen) << index << '/' << failAt;
            EXPECT_EQ(canvas.Brush().Color(), clYellow) << index << '/' << failAt;
            RECT box{};
            // This call also fills the box compared below. A clip region left by the clipped calls
            // would make it smaller than the surface.
            EXPECT_EQ(GetClipBox(surface.Dc(), &box), SIMPLEREGION);
            const RECT whole{0, 0, 30, 30};
            EXPECT_TRUE(EqualRect(&box, &whole)) << index << '/' << failAt;
        }
        ++index;
    }
}

} // namespace
