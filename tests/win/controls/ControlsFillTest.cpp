// Gradients, fill objects and the bitmap effects, painted into 32-bit DIBs
// filled with a sentinel colour and read back; the expected pixels are
// worked out here from the geometry of each case.

#include "graphics/Bitmap.h"
#include "win/controls/DibPixelChecks.h"
#include "graphics/DibSurface.h"
#include "win/controls/RecordingFiler.h"
#include "graphics/ScreenColors.h"
#include "parts/Xktalphaobject.h"
#include "parts/Xktbitmapeffectobject.h"
#include "draw/Xktbmp.h"
#include "parts/Xktfillobject.h"
#include "parts/Xktgradient.h"
#include "draw/Xktutils_bmpDraw.h"
#include "draw/Xktutils_gradient.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Differs from the four list colours below, so a pixel that still holds it was not painted, and
// one list colour cannot be mistaken for untouched ground.
const COLORREF kSentinel = RGB(255, 0, 255);
// Four list colours, index 0 first.
const XKTColorList kFour{RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0)};

// A sample relative to the painted rectangle's top-left corner: the index
// of the list colour expected there, or -1 for the sentinel.
struct Sample {
    // Coordinates may lie outside the painted rectangle, even at -1, as long as the surface has a
    // margin there; such samples check where the painting stops.
    int x, y, color;
};

// The sign is tested before the cast, since -1 turned into a size_t would index far beyond the
// list.
COLORREF Expected(int color)
{
    return color < 0 ? kSentinel : kFour[static_cast<std::size_t>(color)];
}

// 20 x 10 at (2, 3) of a 26 x 16 surface, four colours: the steps
// MulDiv(k, 20, 4) = 5k across and MulDiv(k, 10, 4) = 3, 5, 8, 10 down.
TEST(Gradients, TenStylesSampled)
{
    using S = TXKTGradientStyle;
    // The name only labels failures; the style is what changes from case to case, while area, list
    // and flags stay the same.
    struct Case {
        const char* name;
        S style;
        std::vector<Sample> samples;
    };
    // Samples sit in pairs on both sides of a boundary. Going down, MulDiv(1, 10, 4) is 2.5 and
    // rounds to 3, so row 2 is colour 0 and row 3 colour 1; 7.5 rounds to 8, where colour 3
    // starts. The corner styles count the same steps from their own corner: from the right edge
    // the first step ends at 20 - 5 = 15, so column 15 is colour 0 and column 14 colour 1.
    const Case cases[] = {
        {"horizontal",
         S::gstHorizontal,
         {{0, 0, 0},
          {4, 9, 0},
          {5, 0, 1},
          {9, 9, 1},
          {10, 5, 2},
          {15, 5, 3},
          {19, 9, 3},
          {20, 5, -1},
          {-1, 5, -1}}},
        {"vertical",
         S::gstVertical,
         {{0, 0, 0},
          {19, 2, 0},
          {10, 3, 1},
          {10, 4, 1},
          {10, 5, 2},
          {10, 7, 2},
          {10, 8, 3},
          {19, 9, 3},
          {10, 10, -1}}},
        // Rectangles without outline fill up to right - 1 and bottom - 1: the
        // outermost one (0, 0, 22, 12) reaches one pixel beyond the area.
        {"square",
         S::gstSquare,
         {{0, 0, 3},
          {20, 10, 3},
          {21, 5, -1},
          {2, 1, 3},
          {3, 1, 2},
          {17, 5, 2},
          {18, 5, 3},
          {5, 3, 1},
          {15, 7, 1},
          {16, 7, 2},
          {8, 4, 0},
          {12, 6, 0},
          {13, 6, 1}}},
        // Radii Round(h / 1.4) and Round(v / 1.4) about (10, 5): 4 x 2, 7 x 4, 11 x 6, 14 x 7.
        {"elliptic", S::gstElliptic, {{10, 5, 0}, {5, 5, 1}, {1, 5, 2}, {10, 0, 2}}},
        {"top left",
         S::gstTopLeft,
         {{0, 0, 0},
          {4, 2, 0},
          {5, 2, 1},
          {9, 4, 1},
          {10, 4, 2},
          {14, 7, 2},
          {15, 7, 3},
          {19, 9, 3},
          {20, 9, -1}}},
        {"top right",
         S::gstTopRight,
         {{19, 0, 0}, {15, 2, 0}, {14, 2, 1}, {10, 4, 1}, {10, 5, 2}, {5, 7, 2}, {4, 7, 3}, {0, 9, 3}}},
        {"bottom left",
         S::gstBottomLeft,
         {{0, 9, 0}, {4, 7, 0}, {5, 7, 1}, {9, 5, 1}, {9, 4, 2}, {14, 2, 2}, {15, 2, 3}, {19, 0, 3}}},
        {"bottom right",
         S::gstBottomRight,
         {{19, 9, 0}, {15, 7, 0}, {14, 7, 1}, {10, 5, 1}, {10, 4, 2}, {5, 2, 2}, {4, 2, 3}, {0, 0, 3}}},
        // Parallelograms from the top-left corner: colour 0 is (0, 0), (10, 0), (0, 7), (-10, 7).
        {"top left diagonal",
         S::gstTopLeftDiagonal,
         {{1, 1, 0}, {9, 1, 1}, {0, 9, 1}, {19, 1, 2}, {19, 9, 3}}},
        // From the top-right corner: colour 0 is (21, 0), (11, 0), (21, 6), (31, 6).
        {"top right diagonal",
         S::gstTopRightDiagonal,
         {{19, 1, 0}, {12, 1, 1}, {19, 7, 1}, {1, 1, 2}, {0, 9, 3}}},
    };
    for (const Case& c : cases) {
        // A new surface for each style keeps pixels of the previous one from satisfying a sample.
        // The area leaves 2 columns free on the left and 4 on the right, with 3 rows above and
        // below, enough to see the square style reach beyond its rectangle.
        DibSurface surface(26, 16, kSentinel);
        // Neither palette nor flags: the list colours go straight to the canvas without a clip.
        XKTGradientPaintExt(surface.Canvas(), {2, 3, 22, 13}, c.style, &kFour, nullptr, 0, 0);
        for (const Sample& s : c.samples)
            EXPECT_EQ(surface.Pixel(2 + s.x, 3 + s.y), Expected(s.color))
                << c.name << " at (" << s.x << ", " << s.y << ")";
    }
}

// Ten columns do not divide evenly by three, so the stripes come out 3, 4 and 3 wide: the
// boundaries 3.33 and 6.67 are rounded one by one, and no column is left over or painted with the
// wrong neighbour.
TEST(Gradients, HorizontalStripesRoundHalvesAway)
{
    // The length of the list sets the number of stripes, hence a shortened copy of kFour.
    const XKTColorList three(kFour.begin(), kFour.begin() + 3);
    DibSurface surface(14, 4, kSentinel);
    XKTGradientPaintExt(surface.Canvas(), {2, 1, 12, 3}, TXKTGradientStyle::gstHorizontal, &three, nullptr, 0,
                        0);
    // Columns 0-3, 3-7 (MulDiv takes 6.67 to 7) and 7-10 of the rectangle.
    ExpectPixels(
        surface,
        [&](int x, int y) {
            // Right and bottom are exclusive: columns 2 to 11 and rows 1 and 2 are painted.
            if (y < 1 || y >= 3 || x < 2 || x >= 12)
                return kSentinel;
            // The colour depends on the column within the rectangle, x - 2. Surface column 8 gives
            // 6, still the second colour; column 9 gives 7 and so the third.
            return COLORREF{three[x - 2 < 3 ? 0 : x - 2 < 7 ? 1 : 2]};
        },
        "N = 3 over W = 10");

    // Three calls share this surface, and a single pixel painted by one of them makes the count at
    // the end differ from zero.
    DibSurface untouched(14, 4, kSentinel);
    const XKTColorList empty;
    XKTGradientPaintExt(untouched.Canvas(), {2, 1, 12, 3}, TXKTGradientStyle::gstVertical, &empty, nullptr, 0,
                        0);
    // Left equals right, so the rectangle has no width although the list is valid.
    XKTGradientPaintExt(untouched.Canvas(), {2, 1, 2, 3}, TXKTGradientStyle::gstVertical, &three, nullptr, 0,
                        0);
    // A null list is accepted and treated like an empty one.
    XKTGradientPaintExt(untouched.Canvas(), {2, 1, 12, 3}, TXKTGradientStyle::gstVertical, nullptr, nullptr,
                        0, 0);
    EXPECT_EQ(untouched.CountOther(kSentinel), 0) << "an empty list or rectangle paints nothing";
}

TEST(Gradients, OffScreenAndClipFlags)
{
    // The offset packs two moves into one integer, across in the low word and down in the high
    // word. The shift binds tighter than the or, so 3 | 5 << 16 is 3 + 5 * 65536 = 327683.
    struct Case {
        const char* name;
        std::uint16_t flags;
        int offset;
        std::vector<Sample> samples;
    };
    // The square style is the one to test with, because unclipped it spills to (20, 10). With the
    // moved clip, (2, 4) lies outside and stays, (3, 5) is the first pixel let through, and (20,
    // 10) is painted again because the clip now ends further right and down; (21, 10) stays
    // because the square itself ends before it.
    const Case cases[] = {
        {"direct", 0, 0, {{0, 0, 3}, {20, 10, 3}}},
        // Painted into a bitmap of the area's size: nothing beyond it; the clip flag is not used.
        {"off-screen", 0x4 | 0x1, 3 | 5 << 16, {{0, 0, 3}, {19, 9, 3}, {20, 10, -1}, {20, 5, -1}, {8, 4, 0}}},
        {"clipped to the area", 0x1, 0, {{0, 0, 3}, {19, 9, 3}, {20, 10, -1}, {20, 5, -1}}},
        // The clip rectangle moved 3 right and 5 down.
        {"clipped with offset",
         0x1,
         3 | 5 << 16,
         {{2, 4, -1}, {2, 8, -1}, {3, 5, 2}, {8, 5, 0}, {20, 10, 3}, {21, 10, -1}}},
    };
    for (const Case& c : cases) {
        // Larger than in the style test, so that the moved clip rectangle, which ends at (25, 18)
        // on the surface, still fits.
        DibSurface surface(30, 20, kSentinel);
        XKTGradientPaintExt(surface.Canvas(), {2, 3, 22, 13}, TXKTGradientStyle::gstSquare, &kFour, nullptr,
                            c.flags, c.offset);
        for (const Sample& s : c.samples)
            EXPECT_EQ(surface.Pixel(2 + s.x, 3 + s.y), Expected(s.color))
                << c.name << " at (" << s.x << ", " << s.y << ")";
        // Drawing afterwards is not clipped any more.
        surface.Canvas().Brush().SetColor(clBlack);
        // Pixel (0, 0) lies outside the area and outside the moved clip, so a clip region left on
        // the canvas would swallow this fill.
        surface.Canvas().FillRect({0, 0, 1, 1});
        EXPECT_EQ(surface.Pixel(0, 0), RGB(0, 0, 0)) << c.name;
    }
}

// Called once per metafile record. The last parameter carries the address of the vector that
// BrushColors passes in, and the record may be read as a brush record only after its type has been
// checked.
int CALLBACK CollectBrushColor(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data)
{
    if (record->iType == EMR_CREATEBRUSHINDIRECT)
        reinterpret_cast<std::vector<COLORREF>*>(data)->push_back(
            reinterpret_cast<const EMRCREATEBRUSHINDIRECT*>(record)->lb.lbColor);
    // Nonzero continues the enumeration; zero would end it at the first record.
    return 1;
}

// The brush colours of a painting, as an enhanced metafile records them.
std::vector<COLORREF> BrushColors(const std::function<void(TCanvas&)>& paint)
{
    // Without a file name the metafile is kept in memory, and without a reference device the
    // display is used.
    HDC recorder = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    {
        // The inner block ends the canvas's life before the metafile is closed.
        TCanvas canvas;
        canvas.SetHandle(recorder);
        paint(canvas);
        // The canvas has to let go of the device context first, since CloseEnhMetaFile makes that
        // handle invalid.
        canvas.SetHandle(nullptr);
    }
    // Closing turns the recorder into a separate metafile handle, which must be freed with
    // DeleteEnhMetaFile below.
    HENHMETAFILE recording = CloseEnhMetaFile(recorder);
    std::vector<COLORREF> colors;
    // No device context is needed, because the callback only reads the records and plays none of
    // them. The colours arrive in the order in which the brushes were created.
    EnumEnhMetaFile(nullptr, recording, CollectBrushColor, &colors, nullptr);
    DeleteEnhMetaFile(recording);
    return colors;
}

// Pixels read back from a 32-bit surface cannot show whether a colour was given as plain or
// palette-relative, so most of this test looks at the brush colours instead. The two forms differ
// in the high byte: RGB(250, 0, 0) is 0x000000FA, PALETTERGB(250, 0, 0) is 0x020000FA.
TEST(Gradients, PaletteRelativeColours)
{
    const XKTColorList list{RGB(250, 0, 0), RGB(0, 0, 250)};
    // The handle must stay alive through the loop and the surface painting below, both of which
    // borrow it with Get().
    PaletteHandle palette = XKTGradientCreatePalette(&list);
    ASSERT_TRUE(palette);
    const std::vector<COLORREF> plain{RGB(250, 0, 0), RGB(0, 0, 250)};
    const std::vector<COLORREF> relative{PALETTERGB(250, 0, 0), PALETTERGB(0, 0, 250)};
    struct Case {
        const char* name;
        std::uint16_t flags;
        bool withPalette, paletteOption;
        int depth;
        std::vector<COLORREF> expected;
    };
    // The flag decides, not the palette argument: a palette without the flag gives plain colours,
    // and the flag without a palette still gives relative ones. Only the palette option together
    // with 8 bits overrides the flag.
    const Case cases[] = {
        {"without the flag", 0, true, false, 32, plain},
        {"with the flag", 0x1000, true, false, 32, relative},
        {"with the flag and no palette", 0x1000, false, false, 32, relative},
        {"palette option on 24 bits", 0x1000, true, true, 24, relative},
        // The application's palette option on an 8-bit screen turns palettes off.
        {"palette option on 8 bits", 0x1000, true, true, 8, plain},
    };
    for (const Case& c : cases) {
        // Option and depth must both be in force while BrushColors paints, so they are set up
        // before it, for one turn of the loop.
        ScopedPaletteOption option(c.paletteOption);
        ScopedScreenColorDepth depth(c.depth);
        // Comparing the whole vector also checks that the painter makes one brush per list colour,
        // in list order, and no others.
        const auto colors = BrushColors([&](TCanvas& canvas) {
            XKTGradientPaintExt(canvas, {0, 0, 10, 2}, TXKTGradientStyle::gstHorizontal, &list,
                                c.withPalette ? palette.Get() : nullptr, c.flags, 0);
        });
        EXPECT_EQ(colors, c.expected) << c.name;
    }

    // Palette-relative colours of the palette's own entries paint those colours.
    DibSurface surface(10, 2, kSentinel);
    // Both flags together: palette-relative colours, painted off-screen. Two colours over 10
    // columns change at column 5, so columns 1 and 9 lie well inside their stripes.
    XKTGradientPaintExt(surface.Canvas(), {0, 0, 10, 2}, TXKTGradientStyle::gstHorizontal, &list,
                        palette.Get(), 0x1000 | 0x4, 0);
    EXPECT_EQ(surface.Pixel(1, 1), RGB(250, 0, 0));
    EXPECT_EQ(surface.Pixel(9, 0), RGB(0, 0, 250));

    // With a null or an empty list there is nothing to build from, and the handle returned tests
    // as false.
    EXPECT_FALSE(XKTGradientCreatePalette(nullptr));
    const XKTColorList empty;
    EXPECT_FALSE(XKTGradientCreatePalette(&empty));
    // Room for three entries, of which only two are delivered: the palette has exactly one per
    // list colour.
    PALETTEENTRY entries[3] = {};
    ASSERT_EQ(GetPaletteEntries(palette.Get(), 0, 3, entries), 2u);
    EXPECT_EQ(entries[1].peBlue, 250);
    // PC_NOCOLLAPSE asks the system to give the entry a slot of its own instead of matching it to
    // a colour already in the system palette.
    EXPECT_EQ(entries[1].peFlags, PC_NOCOLLAPSE);
}

TEST(Gradients, PaintFromColours)
{
    // Three colours, 10 steps: 8 list colours, the first colour not among them.
    const TColor colors[] = {clBlack, clWhite, clRed};
    DibSurface surface(8, 1, kSentinel);
    // Eight columns for eight list colours show each in one column. Each of the two runs takes 4
    // steps: the first is 255 / 4 = 63.75, rounded to 64, the fourth reaches white in column 3,
    // and the second run ends in red in column 7.
    XKTSuperGradientPaint(surface.Canvas(), {0, 0, 8, 1}, colors, 10, TXKTGradientStyle::gstHorizontal, 0, 0);
    EXPECT_EQ(surface.Pixel(0, 0), RGB(64, 64, 64));
    EXPECT_EQ(surface.Pixel(3, 0), RGB(255, 255, 255));
    EXPECT_EQ(surface.Pixel(7, 0), RGB(255, 0, 0));

    // Two colours with a palette of their own; system colours converted.
    DibSurface two(3, 1, kSentinel);
    XKTGradientPaint(two.Canvas(), {0, 0, 3, 1}, clBtnFace, clWhite, 3, TXKTGradientStyle::gstHorizontal,
                     0x1000, 0);
    // clBtnFace names a system colour and is no RGB value, so the expectation needs the same
    // conversion as the painting.
    EXPECT_EQ(two.Pixel(0, 0), ColorToRGB(clBtnFace));
    EXPECT_EQ(two.Pixel(2, 0), RGB(255, 255, 255));
}

// Counts the change reports of one object. It takes over the OnChange handler, and the handler
// keeps its address, so a listener must not be copied or moved and has to exist as long as changes
// are reported.
struct Listener {
    explicit Listener(TXKTObject& object)
    {
        object.OnChange = [this](TObject&) { ++count; };
    }
    int count = 0;
};

TEST(GradientObject, ListPaletteAndNotification)
{
    // A new gradient already has a computed list, 16 colours from blue to black, but no palette
    // until realizing is switched on.
    TXKTGradient gradient;
    Listener heard(gradient);
    EXPECT_EQ(gradient.ColorList().size(), 16u);
    EXPECT_EQ(gradient.ColorList().front(), ColorToRGB(clBlue));
    EXPECT_EQ(gradient.ColorList().back(), RGB(0, 0, 0));
    EXPECT_EQ(gradient.GetPalette(), nullptr);

    gradient.SetColorCount(3);
    gradient.SetColor(clWhite);
    gradient.SetColor(clWhite);
    // Two reports for three calls: setting the colour the gradient already has is not a change.
    EXPECT_EQ(heard.count, 2);
    // Falling channels: 255 - 127.5 is 127 with halves away from zero.
    EXPECT_EQ(gradient.ColorList(), (XKTColorList{RGB(255, 255, 255), RGB(127, 127, 127), RGB(0, 0, 0)}));

    gradient.SetPaletteRealize(true);
    ASSERT_NE(gradient.GetPalette(), nullptr);
    // Called without a buffer, GetPaletteEntries returns the size of the palette, here one entry
    // for each of the 3 colours.
    EXPECT_EQ(GetPaletteEntries(gradient.GetPalette(), 0, 0, nullptr), 3u);
    // Switching off drops the palette at once; GetPalette does not hand out the old one.
    gradient.SetPaletteRealize(false);
    EXPECT_EQ(gradient.GetPalette(), nullptr);

    // Array mode: one colour gives nothing, four colours three runs of 4 steps.
    gradient.SetColorCount(16);
    const std::vector<TColor> one{clRed};
    // The array is set while two-colour mode is still on; SetTwoColors(false) then makes the list
    // depend on it.
    gradient.SetColors(&one);
    gradient.SetTwoColors(false);
    EXPECT_TRUE(gradient.ColorList().empty());
    // The summary shows the count that was asked for, 16, even though the list is empty.
    EXPECT_EQ(gradient.GetSetStr(), "vertical, Col: 16, mult. col mode");
    const std::vector<TColor> four{clBlack, clWhite, clBlack, clWhite};
    gradient.SetColors(&four);
    gradient.InitPalette();
    // Neighbouring runs share their end colour: 1 + 3 * 3 = 10 colours, fewer than the 16 asked
    // for. The first run therefore reaches white at index 3.
    EXPECT_EQ(gradient.ColorList().size(), 10u);
    EXPECT_EQ(gradient.ColorList()[3], RGB(255, 255, 255));

    // One filer hears both gradients in turn: the one holding a colour array is recorded with a
    // plus, the untouched one with a minus.
    RecordingFiler filer;
    gradient.DefineProperties(filer);
    TXKTGradient plain;
    plain.DefineProperties(filer);
    EXPECT_EQ(filer.names, (std::vector<std::string>{"ColorList+", "ColorList-"}));

    // Reading the array appends and reports one change.
    const std::int32_t values[] = {0xFF, 0xFF0000};
    // Earlier setters have been counted too, so only the difference from here on matters.
    const int before = heard.count;
    gradient.ReadColorArray(values);
    EXPECT_EQ(heard.count, before + 1);
    // The four colours set before come first, followed by the two just read. Colours are stored
    // with red in the low byte: white is 0xFFFFFF, red 0xFF and blue 0xFF0000.
    EXPECT_EQ(gradient.WriteColorArray(),
              (std::vector<std::int32_t>{0, 0xFFFFFF, 0, 0xFFFFFF, 0xFF, 0xFF0000}));

    TXKTGradient copy;
    Listener copyHeard(copy);
    // Assign takes over list, colours and mode but reports them as a single change.
    copy.Assign(&gradient);
    EXPECT_EQ(copyHeard.count, 1);
    EXPECT_EQ(copy.ColorList(), gradient.ColorList());
    EXPECT_EQ(copy.Colors(), gradient.Colors());
}

TEST(FillObject, NewFillPaintsNothing)
{
    TXKTFillObject fill;
    EXPECT_EQ(fill.Style(), TXKTFillStyle::sfNone);
    EXPECT_TRUE(fill.GetEmpty());
    // 5 is bits 0 and 2. foQuickDraw on its own gives 2 in the assign test, so that option is off
    // in a new fill.
    EXPECT_EQ(fill.OptionBits(), 5);
    EXPECT_EQ(fill.GetSetStr(), "{Disabled}");
    DibSurface surface(10, 10, kSentinel);
    // The given colour is not used either: without a style the call returns false and leaves the
    // area alone.
    EXPECT_FALSE(fill.FillCanvas(surface.Canvas(), {0, 0, 10, 10}, clRed));
    EXPECT_EQ(surface.CountOther(kSentinel), 0);
}

TEST(FillObject, BitmapStylesAndInnerFill)
{
    TXKTFillObject fill;
    fill.SetFillStyle(TXKTFillStyle::sfBitmap);
    DibSurface surface(12, 12, kSentinel);
    // No picture: the area in the given colour, and false.
    EXPECT_FALSE(fill.FillCanvas(surface.Canvas(), {1, 1, 11, 11}, clRed));
    ExpectPixels(
        surface,
        [](int x, int y) { return x >= 1 && x < 11 && y >= 1 && y < 11 ? RGB(255, 0, 0) : kSentinel; },
        "inner fill");

    // A 4 x 4 blue picture, bottom right, moved (-1, -2).
    TBitmap blue(4, 4);
    blue.Canvas().Brush().SetColor(clBlue);
    blue.Canvas().FillRect({0, 0, 4, 4});
    fill.SetBitmap(blue);
    fill.SetTileMode(TXKTTileMode::tmNone);
    fill.SetAlignment(TXKTAlignment::agBottomRight);
    fill.SetOffsetX(-1);
    fill.SetOffsetY(-2);
    surface.Fill(kSentinel);
    EXPECT_TRUE(fill.FillCanvas(surface.Canvas(), {1, 1, 11, 11}, clWhite));
    ExpectPixels(
        surface,
        [](int x, int y) {
            // The area ends at 11, so a 4 x 4 picture at the bottom right starts at (7, 7); moved
            // by (-1, -2) it covers columns 6 to 9 and rows 5 to 8. This test comes first because
            // the picture lies inside the area, whose remainder has the given colour.
            if (x >= 6 && x < 10 && y >= 5 && y < 9)
                return RGB(0, 0, 255);
            return x >= 1 && x < 11 && y >= 1 && y < 11 ? RGB(255, 255, 255) : kSentinel;
        },
        "aligned picture");
    EXPECT_TRUE(fill.GetTransparent() == false);
    // With the options cleared, the same bitmap fill counts as transparent.
    fill.SetOptions({});
    EXPECT_TRUE(fill.GetTransparent());
    EXPECT_EQ(fill.GetSetStr(), "{Bitmap}");
}

// Alignment and offsets have no visible effect while the picture is tiled. They are stored then,
// but reported as changes only once the tile mode is tmNone.
TEST(FillObject, AlignmentAndOffsetsNotifyOnlyWhereTheyShow)
{
    TXKTFillObject fill;
    Listener heard(fill);
    fill.SetFillStyle(TXKTFillStyle::sfBitmap);
    // The expectations below rest on tiling being the default, so the test stops here if it is
    // not.
    ASSERT_EQ(fill.TileMode(), TXKTTileMode::tmTile);
    const int before = heard.count;
    fill.SetOffsetX(7);
    fill.SetAlignment(TXKTAlignment::agCenter);
    EXPECT_EQ(fill.OffsetX(), 7);
    EXPECT_EQ(fill.Alignment(), TXKTAlignment::agCenter);
    EXPECT_EQ(heard.count, before);
    fill.SetTileMode(TXKTTileMode::tmNone);
    fill.SetOffsetY(3);
    // One report for the tile mode and one for the offset, which now shows.
    EXPECT_EQ(heard.count, before + 2);

    // Changes of the owned gradient and brush reach the owner.
    fill.Gradient()->SetColorCount(4);
    fill.Brush().SetColor(clRed);
    // Both count although the style is sfBitmap and shows neither gradient nor brush.
    EXPECT_EQ(heard.count, before + 4);
}

TEST(FillObject, ClipFillMovesTheClipByThePackedOffset)
{
    TXKTFillObject fill;
    fill.SetFillStyle(TXKTFillStyle::sfBrush);
    fill.Brush().SetColor(clRed);
    DibSurface surface(20, 20, kSentinel);
    // The clip is the area moved by (3, 5), that is (3, 5, 13, 15). Only its overlap with the
    // area, (3, 5, 10, 10), gets painted.
    EXPECT_TRUE(fill.ClipFill(surface.Canvas(), {0, 0, 10, 10}, clWhite, 3 | 5 << 16));
    ExpectPixels(
        surface,
        [](int x, int y) { return x >= 3 && x < 10 && y >= 5 && y < 10 ? RGB(255, 0, 0) : kSentinel; },
        "brush clipped");

    // An off-screen gradient is not clipped.
    fill.SetFillStyle(TXKTFillStyle::sfGradient);
    fill.Gradient()->SetStyle(TXKTGradientStyle::gstHorizontal);
    // Start and end colour are the same, so the whole gradient is one colour and the check is
    // about its extent alone.
    fill.Gradient()->SetColor(clLime);
    fill.Gradient()->SetEndColor(clLime);
    surface.Fill(kSentinel);
    EXPECT_TRUE(fill.ClipFill(surface.Canvas(), {0, 0, 10, 10}, clWhite, 3 | 5 << 16));
    ExpectPixels(
        surface, [](int x, int y) { return x < 10 && y < 10 ? RGB(0, 255, 0) : kSentinel; },
        "gradient unclipped");
    // With foFillInner as the only option, the same call clips the gradient just as it clipped the
    // brush.
    fill.SetOptions({TXKTFillOption::foFillInner});
    // Needed before the second check: the unclipped gradient has already coloured the pixels that
    // must now stay untouched.
    surface.Fill(kSentinel);
    fill.ClipFill(surface.Canvas(), {0, 0, 10, 10}, clWhite, 3 | 5 << 16);
    ExpectPixels(
        surface,
        [](int x, int y) { return x >= 3 && x < 10 && y >= 5 && y < 10 ? RGB(0, 255, 0) : kSentinel; },
        "gradient clipped");
}

TEST(FillObject, BrushStyles)
{
    // A hatched brush: the canvas draws hatches over what is there, so the
    // background colour given does not show.
    TXKTFillObject fill;
    fill.SetFillStyle(TXKTFillStyle::sfBrush);
    fill.Brush().SetColor(clRed);
    fill.Brush().SetStyle(TBrushStyle::bsCross);
    DibSurface surface(16, 16, kSentinel);
    EXPECT_TRUE(fill.FillCanvas(surface.Canvas(), {0, 0, 16, 16}, clBlue));
    // CountOther counts the pixels that differ, so 256, the pixels of a 16 x 16 surface, minus
    // that count gives those that match.
    const int red = 256 - surface.CountOther(RGB(255, 0, 0)), kept = 256 - surface.CountOther(kSentinel);
    EXPECT_GT(red, 0);
    EXPECT_GT(kept, 0);
    // Red and sentinel together make up the surface, which rules out a third colour such as the
    // blue passed in.
    EXPECT_EQ(red + kept, 256);
    // The colour passed in does leave a trace: it stays set on the canvas's pen.
    EXPECT_EQ(surface.Canvas().Pen().Color(), clBlue);

    // The bitmap as the brush's pattern: left half red, right half green, repeated from (0, 0).
    TBitmap pattern(8, 8);
    pattern.Canvas().Brush().SetColor(clRed);
    pattern.Canvas().FillRect({0, 0, 4, 8});
    pattern.Canvas().Brush().SetColor(clLime);
    pattern.Canvas().FillRect({4, 0, 8, 8});
    fill.SetBitmap(pattern);
    fill.SetFillStyle(TXKTFillStyle::sfBrushBitmap);
    surface.Fill(kSentinel);
    EXPECT_TRUE(fill.FillCanvas(surface.Canvas(), {0, 0, 16, 4}, clBlue));
    // The pattern repeats every 8 columns: column 3 is red, column 4 green and column 8 red again.
    // The area is only 4 rows high, so the rows below keep the sentinel.
    ExpectPixels(
        surface,
        [](int x, int y) { return y >= 4      ? kSentinel
                                  : x % 8 < 4 ? RGB(255, 0, 0)
                                              : RGB(0, 255, 0); },
        "pattern");
    EXPECT_EQ(surface.Canvas().Brush().Bitmap(), nullptr) << "the pattern is taken off the brush";
}

TEST(FillObject, SummariesAndTransparency)
{
    struct Case {
        TXKTFillStyle style;
        const char* summary;
        bool transparent, mustRedraw;
    };
    // Transparency and the need to redraw are separate answers: a gradient covers its area but
    // must be redrawn. The style sfBrushBitmap has no word of its own, so its braces stay empty.
    const Case cases[] = {
        {TXKTFillStyle::sfNone, "{Disabled}", true, true},
        {TXKTFillStyle::sfBrushBitmap, "{}", false, false},
        {TXKTFillStyle::sfBrush, "{Brush}", false, false},
        {TXKTFillStyle::sfBitmap, "{Bitmap}", false, false},
        {TXKTFillStyle::sfBitmapList, "{BitmapList}", false, false},
        {TXKTFillStyle::sfGradient, "{Gradient}", false, true},
    };
    for (const Case& c : cases) {
        TXKTFillObject fill;
        fill.SetFillStyle(c.style);
        EXPECT_EQ(fill.GetSetStr(), c.summary);
        EXPECT_EQ(fill.GetTransparent(), c.transparent) << c.summary;
        EXPECT_EQ(fill.GetMustRedraw(), c.mustRedraw) << c.summary;
    }
    TXKTFillObject hatched;
    hatched.SetFillStyle(TXKTFillStyle::sfBrush);
    hatched.Brush().SetStyle(TBrushStyle::bsCross);
    // The gaps of a hatch make the fill transparent only when the options are empty; with the
    // default options it counts as covering its area.
    EXPECT_FALSE(hatched.GetTransparent());
    hatched.SetOptions({});
    EXPECT_TRUE(hatched.GetTransparent());
}

TEST(FillObject, AssignCopiesAllButPlacement)
{
    TXKTFillObject source;
    source.SetFillStyle(TXKTFillStyle::sfBitmap);
    source.SetTileMode(TXKTTileMode::tmNone);
    source.SetOffsetX(4);
    source.SetOptions({TXKTFillOption::foQuickDraw});
    source.Gradient()->SetColorCount(5);
    TBitmap picture(3, 2);
    source.SetBitmap(picture);

    TXKTFillObject copy;
    Listener heard(copy);
    copy.Assign(&source);
    // However many settings are copied, the owner hears of one change.
    EXPECT_EQ(heard.count, 1);
    EXPECT_EQ(copy.Style(), TXKTFillStyle::sfBitmap);
    EXPECT_EQ(copy.TileMode(), TXKTTileMode::tmNone);
    // The value for foQuickDraw alone, which replaces the default 5 instead of being added to it.
    EXPECT_EQ(copy.OptionBits(), 2);
    EXPECT_EQ(copy.Gradient()->ColorCount(), 5);
    EXPECT_EQ(copy.Bitmap().Width(), 3);
    // The source has 4 here; the offset stays behind while the tile mode is copied.
    EXPECT_EQ(copy.OffsetX(), 0);

    TXKTGradient gradient;
    // A gradient is no fill object, so it cannot be assigned and the conversion error is raised.
    EXPECT_THROW(copy.Assign(&gradient), EConvertError);
}

// A width x height 24-bit picture in one colour.
TBitmap& Solid(TBitmap& bitmap, int width, int height, TColor color)
{
    // The blend routines accept 24-bit bitmaps only, so the format is set before size and pixels.
    bitmap.SetPixelFormat(TPixelFormat::pf24bit);
    bitmap.SetSize(width, height);
    bitmap.Canvas().Brush().SetColor(color);
    bitmap.Canvas().FillRect({0, 0, width, height});
    return bitmap;
}

// Strength is the share the picture keeps: 255 * 0.6 + 0 * 0.4 = 153. In a 6 x 5 picture columns 0
// to 4 and rows 0 to 3 are blended.
TEST(AlphaObject, BlackBrushBlendsWhiteTo153ButTheLastRowAndColumn)
{
    TXKTAlphaObject alpha;
    EXPECT_FALSE(alpha.Enabled());
    EXPECT_EQ(alpha.GetSetStr(), "{Disabled}");
    TBitmap picture;
    Solid(picture, 6, 5, clWhite);
    alpha.AlphaBlend(picture);
    EXPECT_EQ(picture.PixelColor(0, 0), RGB(255, 255, 255)) << "no fill style: nothing";

    alpha.FillObject()->SetFillStyle(TXKTFillStyle::sfBrush);
    alpha.FillObject()->Brush().SetColor(clBlack);
    // There is no separate switch: choosing a fill style is what enables the blend, at the default
    // strength of 0.6.
    EXPECT_EQ(alpha.GetSetStr(), "{Enabled (brush), strength: 0.600}");
    alpha.AlphaBlend(picture);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            // The last column and the last row keep their white, the corner (5, 4) included.
            const COLORREF expected = x == 5 || y == 4 ? RGB(255, 255, 255) : RGB(153, 153, 153);
            EXPECT_EQ(picture.PixelColor(x, y), expected) << x << ", " << y;
        }
}

// The setters called here accept values without storing them, so the getters keep answering with
// neutral ones.
TEST(AlphaObject, SettingsStayNeutral)
{
    TXKTAlphaObject alpha;
    Listener heard(alpha);
    alpha.SetImageIndex(3);
    alpha.SetListIndex(2);
    alpha.SetBoolean(0, true);
    EXPECT_EQ(alpha.ImageIndex(), 0);
    EXPECT_EQ(alpha.ListIndex(), 0);
    EXPECT_FALSE(alpha.Transparent());
    EXPECT_FALSE(alpha.HasNonDefaultStrength());
    alpha.SetStrength(0.9f);
    EXPECT_EQ(alpha.Strength(), 0.0f);
    // The strength now reads 0 and no longer the default 0.6, so it counts as changed.
    EXPECT_TRUE(alpha.HasNonDefaultStrength());
    EXPECT_EQ(alpha.ImageList(), nullptr);
    EXPECT_TRUE(alpha.IMLEmpty());
    EXPECT_FALSE(alpha.HasControl());
    RecordingFiler filer;
    alpha.DefineProperties(filer);
    EXPECT_EQ(filer.names, std::vector<std::string>{"Internal-"});
}

// The switches and the brightness ignore what is set and report nothing. The effect becomes active
// only through the fill style of its alpha blend.
TEST(EffectObject, SwitchesStayOffAndOnlyTheAlphaBlendActs)
{
    TXKTBitmapEffectObject effect;
    Listener heard(effect);
    effect.SetGrayScale(true);
    effect.SetFlipVertical(true);
    effect.SetInvert(true);
    effect.SetBuffered(true);
    effect.SetBrightness(40);
    EXPECT_FALSE(effect.GrayScale());
    EXPECT_FALSE(effect.FlipVertical());
    EXPECT_FALSE(effect.Invert());
    EXPECT_FALSE(effect.Buffered());
    EXPECT_EQ(effect.Brightness(), 0);
    EXPECT_FALSE(effect.Enabled());
    EXPECT_EQ(heard.count, 0);
    EXPECT_EQ(effect.GetSetStr(), "{Disabled}");

    TBitmap picture;
    Solid(picture, 4, 3, RGB(200, 100, 50));
    // With nothing enabled, Draw leaves the picture as it is.
    effect.Draw(picture);
    EXPECT_EQ(picture.PixelColor(0, 0), RGB(200, 100, 50));

    effect.AlphaBlend()->FillObject()->SetFillStyle(TXKTFillStyle::sfBrush);
    effect.AlphaBlend()->FillObject()->Brush().SetColor(RGB(100, 200, 0));
    // Changes travel from the fill through the alpha object up to the effect. Only that they
    // arrive is checked, not how many reports they make.
    EXPECT_GE(heard.count, 1);
    EXPECT_EQ(effect.GetSetStr(), "{alpha}");
    effect.Draw(picture);
    // Per channel 0.6 of the picture plus 0.4 of the brush: 120 + 40 = 160, 60 + 80 = 140 and 30 +
    // 0 = 30.
    EXPECT_EQ(picture.PixelColor(0, 0), RGB(160, 140, 30));
    // The last row and column of the 4 x 3 picture, which the blend leaves out.
    EXPECT_EQ(picture.PixelColor(3, 2), RGB(200, 100, 50));
}

TEST(EffectObject, CopiesOfParts)
{
    TXKTBitmapEffectObject effect;
    TBitmap source, target;
    Solid(source, 6, 6, clWhite);
    // One red pixel in the white source marks the corner of the copied part and shows where it
    // lands.
    source.Canvas().SetPixel(1, 1, clRed);
    Solid(target, 5, 5, clBlack);
    // Neutral switches: only the copy of (1, 1, 3, 3) to (2, 2).
    effect.DrawCopyRect(source, {1, 1, 3, 3}, target, {2, 2});
    // Source pixel (1, 1) lands on (2, 2) and (2, 2) on (3, 3). Right and bottom of the part are
    // exclusive, so (4, 4) stays black.
    EXPECT_EQ(target.PixelColor(2, 2), RGB(255, 0, 0));
    EXPECT_EQ(target.PixelColor(3, 3), RGB(255, 255, 255));
    EXPECT_EQ(target.PixelColor(4, 4), RGB(0, 0, 0));
    EXPECT_EQ(target.PixelColor(1, 1), RGB(0, 0, 0));

    // (1, 1, 5, 5) to the top-left corner, then the fill blended over (1, 1, 3, 3) only.
    effect.AlphaBlend()->FillObject()->SetFillStyle(TXKTFillStyle::sfBrush);
    effect.AlphaBlend()->FillObject()->Brush().SetColor(clBlack);
    // Blue occurs neither in the source nor in the brush, so it marks target pixels that the copy
    // does not reach.
    Solid(target, 5, 5, clBlue);
    // The 4 x 4 part covers (0, 0) to (3, 3) of the target. Of these, (0, 0) and (3, 3) lie
    // outside the blended rectangle and keep the source colours. Here the rectangle's last row and
    // column are blended too: (2, 2) becomes 153.
    effect.DrawCutRect2(source, {1, 1, 5, 5}, target, {1, 1, 3, 3});
    EXPECT_EQ(target.PixelColor(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(target.PixelColor(1, 1), RGB(153, 153, 153));
    EXPECT_EQ(target.PixelColor(2, 2), RGB(153, 153, 153));
    EXPECT_EQ(target.PixelColor(3, 3), RGB(255, 255, 255));
    EXPECT_EQ(target.PixelColor(4, 4), RGB(0, 0, 255));
}

TEST(BitmapEffects, RoutinesOnBitmaps)
{
    // The bitmap's rows are read top first: a red pixel at (1, 0) to (0, 1) of the target.
    TBitmap source, target;
    Solid(source, 3, 2, clBlack);
    source.Canvas().SetPixel(1, 0, clRed);
    Solid(target, 3, 3, clWhite);
    XKTBMPGrayScale(source, {1, 0, 2, 1}, target, {0, 1});
    // Red contributes about three tenths of the grey value: 255 * 0.3 is roughly 76.
    EXPECT_EQ(target.PixelColor(0, 1), RGB(76, 76, 76));
    EXPECT_EQ(target.PixelColor(1, 1), RGB(255, 255, 255));

    XKTBmpBrightnessEC(source, {0, 0, 3, 2}, target, {0, 0}, 40, clBlack);
    // The target pixel was white before the call and still is: the red source pixel is left out
    // and not even copied. This has to run before the plain brightness call, which overwrites the
    // same pixel.
    EXPECT_EQ(target.PixelColor(1, 0), RGB(255, 255, 255)) << "red shares green and blue with black";
    XKTBMPBrightness(source, {0, 0, 3, 2}, target, {0, 0}, 40);
    // Each channel gains 40 and stops at 255: red would be 295 and stays 255, green and blue go
    // from 0 to 40.
    EXPECT_EQ(target.PixelColor(1, 0), RGB(255, 40, 40));

    // Not 24-bit: the blend names the first bitmap at fault and writes nothing.
    TBitmap device(3, 3);
    struct Case {
        TBitmap *first, *second, *into;
        const char* message;
    };
    // The unsuitable bitmap takes each of the three places in turn while the other two are 24-bit,
    // so the message shows which argument was refused.
    const Case cases[] = {
        {&device, &source, &target, "Wrong PixelFormat in Source 1 bitmap!"},
        {&source, &device, &target, "Wrong PixelFormat in Source 2 bitmap!"},
        {&source, &target, &device, "Wrong PixelFormat in Target bitmap!"},
    };
    for (const Case& c : cases) {
        // Repainted for each case, so the white checked after the call does not depend on an
        // earlier turn.
        Solid(target, 3, 3, clWhite);
        try {
            XKTBMPAlphaBlend(*c.first, *c.second, {0, 0, 2, 2}, {0, 0}, *c.into, 0.6f, {0, 0});
            // Reached only when the call returns normally, which would otherwise let a missing
            // error pass unnoticed.
            ADD_FAILURE() << "no error: " << c.message;
        } catch (const EXKTWrongPixelFormat& error) {
            EXPECT_EQ(error.Message(), c.message);
        }
        EXPECT_EQ(target.PixelColor(0, 0), RGB(255, 255, 255)) << c.message;
    }
}

} // namespace
