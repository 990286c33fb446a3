// The control set's text routines and button faces, drawn into 32-bit DIBs
// filled with a sentinel colour. The 3D text effects are checked against
// plain text drawn in the same run at the effect's offsets; the themed faces
// through a recording table of the visual-styles library.

#include "graphics/Bitmap.h"
#include "win/controls/DibPixelChecks.h"
#include "graphics/DibSurface.h"
#include "win/support/RasterFont.h"
#include "graphics/ScreenColors.h"
#include "win/controls/ThemeRecording.h"
#include "app/ControlSetStartup.h"
#include "draw/Xktutils_textLayout.h"
#include "draw/Xktbuttonlayout.h"
#include "draw/Xktfxcaption.h"
#include "buttons/Xktutils_faces.h"
#include "draw/Xktutils_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

// Rectangles compared and shown by the checks (found by argument lookup).
inline bool operator==(const RECT& a, const RECT& b)
{
    return EqualRect(&a, &b) != 0;
}

inline std::ostream& operator<<(std::ostream& out, const RECT& r)
{
    return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace {

using TS = TXKTThreeDStyle;
using DS = TXKTDrawTextStyle;
using BS = TXKTUserButtonStyle;
using ST = TXKTButtonState;

const COLORREF kSentinel = RGB(255, 0, 255);
const COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 160, 0), kBlue = RGB(0, 0, 255),
               kYellow = RGB(255, 255, 0);
const UINT kFormat = DT_LEFT | DT_TOP | DT_SINGLELINE;

// The bounding box of the pixels that are not the sentinel (empty when none).
RECT Drawn(const DibSurface& surface)
{
    RECT box{surface.Width(), surface.Height(), 0, 0};
    for (int y = 0; y < surface.Height(); ++y)
        for (int x = 0; x < surface.Width(); ++x)
            if (surface.Pixel(x, y) != kSentinel) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return box.right > box.left ? box : RECT{};
}

// A TrueType font without smoothing, so that every text pixel has the text colour.
void PlainTrueType(TFont& font, int height = -16, int escapement = 0)
{
    font.SetHandle(CreateFontA(height, 0, escapement, escapement, FW_BOLD, 0, 0, 0, ANSI_CHARSET,
                               OUT_TT_ONLY_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH,
                               "Tahoma"));
}

// Where plain text lands when drawn into `rect` moved by (dx, dy).
std::vector<bool> TextMask(const std::string& text, const RECT& rect, int dx, int dy, int width, int height)
{
    DibSurface surface(width, height, kSentinel);
    TCanvas& canvas = surface.Canvas();
    PlainTrueType(canvas.Font());
    canvas.Font().SetColor(clBlack);
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    RECT moved = rect;
    OffsetRect(&moved, dx, dy);
    XKTDrawTextExt(canvas, text, nullptr, moved, kFormat, {DS::dtEnabled}, nullptr);
    std::vector<bool> mask(static_cast<size_t>(width * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            mask[static_cast<size_t>(y * width + x)] = surface.Pixel(x, y) != kSentinel;
    return mask;
}

struct Layer {
    int dx, dy;
    COLORREF color;
};

TEST(XktText, EffectsAreTheTextCompositedAtTheirOffsets)
{
    const COLORREF grey = ColorToRGB(clGrayText);
    // Light depth 2, shadow depth 3; light red, shadow blue, font green, brush yellow.
    struct Case {
        const char* name;
        TS style;
        TXKTDisabledStyle disabled;
        TXKTDrawTextStyles styles;
        TXKTThreeDOrientation orientation;
        std::vector<Layer> layers; // bottom first
    };
    const DS en = DS::dtEnabled;
    const auto dsAuto = TXKTDisabledStyle::dsAuto;
    const auto topLeft = TXKTThreeDOrientation::toTopLeft;
    const std::vector<Case> cases{
        {"none", TS::tdNone, dsAuto, {en}, topLeft, {{0, 0, kGreen}}},
        {"sunken", TS::tdSunken, dsAuto, {en}, topLeft, {{2, 2, kRed}, {0, 0, kGreen}}},
        {"raised", TS::tdRaised, dsAuto, {en}, topLeft, {{0, 0, kRed}, {2, 2, kGreen}}},
        {"sunken shadow",
         TS::tdSunkenShadow,
         dsAuto,
         {en},
         topLeft,
         {{0, 0, kBlue}, {5, 5, kRed}, {3, 3, kGreen}}},
        {"raised shadow",
         TS::tdRaisedShadow,
         dsAuto,
         {en},
         topLeft,
         {{5, 5, kBlue}, {0, 0, kRed}, {2, 2, kGreen}}},
        {"parent colour sunken",
         TS::tdPColorSunken,
         dsAuto,
         {en},
         topLeft,
         {{0, 0, kBlue}, {5, 5, kRed}, {3, 3, kYellow}}},
        {"parent colour raised",
         TS::tdPColorRaised,
         dsAuto,
         {en},
         topLeft,
         {{5, 5, kBlue}, {0, 0, kRed}, {2, 2, kYellow}}},
        {"shadow", TS::tdShadow, dsAuto, {en}, topLeft, {{3, 3, kBlue}, {0, 0, kGreen}}},
        {"extrude top left",
         TS::tdExtrude,
         dsAuto,
         {en},
         topLeft,
         {{1, 1, kBlue}, {2, 2, kBlue}, {3, 3, kBlue}, {3, 3, kGreen}}},
        {"extrude bottom right",
         TS::tdExtrude,
         dsAuto,
         {en},
         TXKTThreeDOrientation::toBottomRight,
         {{3, 3, kBlue}, {2, 2, kBlue}, {1, 1, kBlue}, {1, 1, kGreen}}},
        {"extrude bottom left",
         TS::tdExtrude,
         dsAuto,
         {en},
         TXKTThreeDOrientation::toBottomLeft,
         {{1, 3, kBlue}, {2, 2, kBlue}, {3, 1, kBlue}, {3, 1, kGreen}}},
        {"extrude top right",
         TS::tdExtrude,
         dsAuto,
         {en},
         TXKTThreeDOrientation::toTopRight,
         {{3, 1, kBlue}, {2, 2, kBlue}, {1, 3, kBlue}, {1, 3, kGreen}}},
        {"enhanced extrusion runs from light to shadow",
         TS::tdExtrudeEnh,
         dsAuto,
         {en},
         topLeft,
         {{1, 1, RGB(170, 0, 85)}, {2, 2, RGB(85, 0, 170)}, {3, 3, kBlue}, {3, 3, kGreen}}},
        {"disabled flat", TS::tdRaised, dsAuto, {DS::dtDisabled}, topLeft, {{0, 0, grey}}},
        {"disabled 3D",
         TS::tdRaised,
         dsAuto,
         {DS::dtDisabled, DS::dt3DDisabled},
         topLeft,
         {{2, 2, kRed}, {0, 0, grey}}},
        {"disabled style 3D",
         TS::tdShadow,
         TXKTDisabledStyle::ds3d,
         {},
         topLeft,
         {{2, 2, kRed}, {0, 0, grey}}},
        {"disabled standard keeps the effect",
         TS::tdShadow,
         TXKTDisabledStyle::dsStandard,
         {},
         topLeft,
         {{3, 3, kBlue}, {0, 0, grey}}},
        {"disabled style none draws as enabled",
         TS::tdRaised,
         TXKTDisabledStyle::dsNone,
         {DS::dt3DDisabled},
         topLeft,
         {{0, 0, kRed}, {2, 2, kGreen}}},
    };
    const int w = 80, h = 40;
    const RECT rect{6, 8, 76, 36};
    const std::string text = "Ab";
    for (const Case& c : cases) {
        DibSurface surface(w, h, kSentinel);
        TCanvas& canvas = surface.Canvas();
        PlainTrueType(canvas.Font());
        canvas.Font().SetColor(kGreen);
        canvas.Brush().SetColor(kYellow);
        TXKT3DCaption caption;
        caption.SetStyle(c.style);
        caption.SetDisabledStyle(c.disabled);
        caption.SetOrientation(c.orientation);
        caption.SetLightDepth(2);
        caption.SetShadowDepth(3);
        caption.SetLightColor(kRed);
        caption.SetShadowColor(kBlue);
        XKTDrawTextExt(canvas, text, &caption, rect, kFormat, c.styles, nullptr);

        std::vector<COLORREF> expected(static_cast<size_t>(w * h), kSentinel);
        for (const Layer& layer : c.layers) {
            const std::vector<bool> mask = TextMask(text, rect, layer.dx, layer.dy, w, h);
            for (size_t i = 0; i < mask.size(); ++i)
                if (mask[i])
                    expected[i] = layer.color;
        }
        ExpectPixels(
            surface, [&](int x, int y) { return expected[static_cast<size_t>(y * w + x)]; }, c.name);
    }
}

TEST(XktText, EmptyTextOrRectangleDrawsNothing)
{
    struct Case {
        const char* name;
        std::string text;
        RECT rect;
        bool caption;
    };
    const Case cases[] = {
        {"empty text", "", {0, 0, 60, 30}, false},
        {"empty text with a caption", "", {0, 0, 60, 30}, true},
        {"empty rectangle", "Ab", {10, 10, 10, 30}, false},
        {"upside-down rectangle with a caption", "Ab", {10, 30, 50, 10}, true},
    };
    for (const Case& c : cases) {
        DibSurface surface(60, 30, kSentinel);
        PlainTrueType(surface.Canvas().Font());
        TXKT3DCaption caption;
        caption.SetStyle(TS::tdRaisedShadow);
        XKTDrawTextExt(surface.Canvas(), c.text, c.caption ? &caption : nullptr, c.rect, kFormat,
                       {DS::dtEnabled, DS::dtClip}, nullptr);
        EXPECT_EQ(surface.CountOther(kSentinel), 0) << c.name;
        // Plain text does draw: the surface shows it.
        XKTDrawTextExt(surface.Canvas(), "Ab", c.caption ? &caption : nullptr, {0, 0, 60, 30}, kFormat,
                       {DS::dtEnabled}, nullptr);
        EXPECT_GT(surface.CountOther(kSentinel), 0) << c.name;
    }
}

TEST(XktText, ClipTracingAndTurnedTextAreUndoneOrKept)
{
    // Clipped to the left half; the region is gone afterwards.
    DibSurface surface(80, 30, kSentinel);
    TCanvas& canvas = surface.Canvas();
    PlainTrueType(canvas.Font());
    TXKT3DCaption caption;
    const RECT half{0, 0, 12, 30};
    XKTDrawTextExt(canvas, "WWWW", &caption, {0, 0, 80, 30}, kFormat, {DS::dtEnabled, DS::dtClip}, &half);
    RECT drawn = Drawn(surface);
    EXPECT_GT(drawn.right, drawn.left);
    EXPECT_LE(drawn.right, 12);
    XKTDrawTextExt(canvas, "WWWW", &caption, {0, 0, 80, 30}, kFormat, {DS::dtEnabled}, nullptr);
    EXPECT_GT(Drawn(surface).right, 12);

    // Tracing spreads the characters and is reset.
    const auto width = [](int tracing) {
        DibSurface s(120, 30, kSentinel);
        PlainTrueType(s.Canvas().Font());
        TXKT3DCaption c;
        c.SetTracing(tracing);
        XKTDrawTextExt(s.Canvas(), "llll", &c, {0, 0, 120, 30}, kFormat, {DS::dtEnabled}, nullptr);
        EXPECT_EQ(GetTextCharacterExtra(s.Dc()), 0);
        const RECT box = Drawn(s);
        return box.right - box.left;
    };
    EXPECT_GT(width(5), width(0));
    EXPECT_EQ(width(10) - width(5), 15);

    // Turned by 90 degrees: the text runs upwards and the canvas keeps the turned font.
    DibSurface turned(60, 80, kSentinel);
    PlainTrueType(turned.Canvas().Font());
    TXKTFxCaption fx;
    fx.SetAngle(90);
    fx.SetPosXY(10, 70);
    XKTDrawTextExt(turned.Canvas(), "WWWW", &fx, {0, 0, 60, 80}, kFormat, {DS::dtEnabled}, nullptr);
    drawn = Drawn(turned);
    EXPECT_GT(drawn.bottom - drawn.top, 2 * (drawn.right - drawn.left)) << drawn;
    EXPECT_LE(drawn.bottom, 71);
    LOGFONTA description{};
    GetObjectA(turned.Canvas().Font().Handle(), sizeof description, &description);
    EXPECT_EQ(description.lfEscapement, 900);
}

TEST(XktText, OutlineStrokesTheTextPathInTheTextColour)
{
    DibSurface surface(80, 40, kSentinel);
    TCanvas& canvas = surface.Canvas();
    PlainTrueType(canvas.Font(), -28);
    canvas.Font().SetColor(kGreen);
    TXKT3DCaption caption;
    caption.SetStyle(TS::tdOutline);
    caption.SetShadowDepth(1);
    XKTDrawTextExt(canvas, "O", &caption, {0, 0, 80, 40}, kFormat, {DS::dtEnabled}, nullptr);
    const RECT drawn = Drawn(surface);
    ASSERT_GT(drawn.right, drawn.left);
    int green = 0, other = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x)
            (surface.Pixel(x, y) == kGreen ? green : other) += surface.Pixel(x, y) != kSentinel;
    EXPECT_GT(green, 0);
    EXPECT_EQ(other, 0);
    // An outline: the middle of the "O" stays empty.
    EXPECT_EQ(surface.Pixel((drawn.left + drawn.right) / 2, (drawn.top + drawn.bottom) / 2), kSentinel);
}

// The size DrawText gives for a text in the font.
SIZE Measured(TFont& font, const std::string& text)
{
    DibSurface surface(4, 4);
    surface.Canvas().SetFont(font);
    RECT r{0, 0, 1000, 0};
    surface.Canvas().DrawFormattedText(text, r, DT_CALCRECT | DT_EXPANDTABS | DT_NOPREFIX);
    return {r.right, r.bottom};
}

TEST(XktTextMeasure, BlankForEmptyTextEffectGrowthAndMargin)
{
    TFont font;
    PlainTrueType(font);
    const SIZE blank = Measured(font, " "), ab = Measured(font, "Ab");
    struct Case {
        const char* name;
        std::string text;
        bool caption;
        bool accel;
        int margin;
        int dx, dy;
    };
    const Case cases[] = {
        {"empty", "", false, false, 0, blank.cx + 2, blank.cy + 2},
        {"ampersand shown as accelerator", "&", false, true, 0, blank.cx + 2, blank.cy + 2},
        {"text", "Ab", false, false, 0, ab.cx + 2, ab.cy + 2},
        {"text with margin 3", "Ab", false, false, 3, ab.cx + 8, ab.cy + 8},
        {"raised by 4", "Ab", true, false, 0, ab.cx + 6, ab.cy + 6},
    };
    for (const Case& c : cases) {
        TXKT3DCaption caption;
        caption.SetStyle(TS::tdRaised);
        caption.SetLightDepth(4);
        RECT r{10, 20, 1010, 20};
        XKTDrawTextCalc(c.text, c.caption ? &caption : nullptr, r, font, false, c.accel, c.margin, 0);
        EXPECT_EQ(r, (RECT{10, 20, 10 + c.dx, 20 + c.dy})) << c.name;
    }

    // Word breaks at the rectangle's right side.
    RECT narrow{0, 0, ab.cx + 1, 0};
    XKTDrawTextCalc("Ab Ab Ab", nullptr, narrow, font, true, false, 0, 0);
    EXPECT_EQ(narrow.bottom, 3 * ab.cy + 2);
}

TEST(XktTextMeasure, TurnedCaptionGetsItsStartPoint)
{
    TFont font;
    PlainTrueType(font);
    const SIZE ab = Measured(font, "Ab");
    TXKTFxCaption fx;
    fx.SetPosXY(7, 7);
    RECT r{0, 0, 500, 0};
    XKTDrawTextCalc("Ab", &fx, r, font, false, false, 0, 0);
    EXPECT_EQ(fx.PosX(), 0);
    EXPECT_EQ(fx.PosY(), 0);

    fx.SetAngle(90);
    fx.SetStyle(TS::tdShadow);
    fx.SetShadowDepth(4);
    XKTDrawTextCalc("Ab", &fx, r, font, false, false, 0, 0);
    TRect box;
    const TPoint start = XKTRotatedTextStart(90, ab.cx, ab.cy, 4, 1, box);
    EXPECT_EQ(r, (RECT{box.Left, box.Top, box.Right + 2, box.Bottom + 2}));
    EXPECT_EQ(fx.PosX(), start.X);
    EXPECT_EQ(fx.PosY(), start.Y);
}

TEST(XktTextMeasure, AlignedTextRectAndMetrics)
{
    TFont font;
    PlainTrueType(font);
    const SIZE ab = Measured(font, "Ab");
    const RECT area{100, 100, 300, 160};
    EXPECT_EQ(XKTAlignTextRect(TXKTAlignment::agBottomRight, "Ab", nullptr, area, font, false, false, 0),
              (RECT{300 - ab.cx - 2, 160 - ab.cy - 2, 300, 160}));

    EXPECT_EQ(XKTGetFontHeight(font), ab.cy);
    TXKT3DCaption caption;
    EXPECT_EQ(XKTGet3DTextWidth("Ab", nullptr, font), 0);
    caption.SetStyle(TS::tdRaisedShadow);
    caption.SetLightDepth(2);
    caption.SetShadowDepth(3);
    caption.SetTracing(4);
    EXPECT_EQ(XKTGet3DTextWidth("Ab", &caption, font), ab.cx + 2 * 4 + 5);
    EXPECT_EQ(XKTGet3DTextHeight(&caption, font), ab.cy + 5);
    caption.SetStyle(TS::tdExtrude);
    EXPECT_EQ(XKTGet3DTextHeight(&caption, font), ab.cy);
    EXPECT_EQ(XKTGet3DTextHeight(nullptr, font), ab.cy);
}

TEST(XktTextMeasure, TrueTypeBitByFont)
{
    TFont trueType;
    PlainTrueType(trueType);
    EXPECT_TRUE(XKTIsTrueTypeFont(trueType));

    const InstalledRasterFont installed;
    ASSERT_TRUE(installed.Installed());
    TFont raster;
    raster.SetHandle(CreateFontA(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_RASTER_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH, "XktRaster"));
    EXPECT_FALSE(XKTIsTrueTypeFont(raster));
    DibSurface surface(4, 4);
    surface.Canvas().SetFont(raster);
    EXPECT_FALSE(XKTIsTrueTypeFontCheck(surface.Canvas()));
    // The raster font measures by its cells.
    EXPECT_EQ(XKTGetFontHeight(raster), 13);
    surface.Canvas().SetFont(trueType);
    EXPECT_TRUE(XKTIsTrueTypeFontCheck(surface.Canvas()));
}

// A 10 x 8 glyph of solid blue.
TBitmap& BlueGlyph(TBitmap& glyph)
{
    glyph.SetSize(10, 8);
    glyph.Canvas().Brush().SetColor(kBlue);
    glyph.Canvas().FillRect(RECT{0, 0, 10, 8});
    return glyph;
}

TEST(XktTextAndGlyph, CalculateDrawsNothingAndReturnsTheUnionGrownByTwo)
{
    DibSurface surface(120, 50, kSentinel);
    PlainTrueType(surface.Canvas().Font());
    TBitmap glyph;
    BlueGlyph(glyph);
    TXKTButtonLayout layout;
    std::array<RECT, 4> rects{};
    RECT glyphRect{0, 0, 10, 8};
    const RECT area{0, 0, 120, 50};
    const RECT focus =
        XKTDrawTextAndGlyphExt(surface.Canvas(), "Ab", nullptr, area, &glyph.Canvas(), glyphRect, nullptr,
                               clNone, layout, false, false, false, {DS::dtCalculate}, 0, rects);
    EXPECT_EQ(surface.CountOther(kSentinel), 0);
    RECT expected = rects[0];
    InflateRect(&expected, 2, 2);
    EXPECT_EQ(focus, expected);
    RECT both{};
    UnionRect(&both, &rects[1], &rects[2]);
    EXPECT_EQ(rects[0], both);
    EXPECT_EQ(rects[2].right - rects[2].left, 10);
    EXPECT_EQ(rects[3], RECT{});
}

TEST(XktTextAndGlyph, DrawsGlyphTextAndArrowWhereTheLayoutPutsThem)
{
    DibSurface surface(120, 40, kSentinel);
    TCanvas& canvas = surface.Canvas();
    PlainTrueType(canvas.Font());
    canvas.Font().SetColor(kGreen);
    TBitmap glyph;
    BlueGlyph(glyph);
    TXKTButtonLayout layout;
    layout.SetArrow(true);
    layout.SetArrowColor(kRed);
    layout.SetArrowPosition(TXKTArrowPosition::apRightGlyph);
    std::array<RECT, 4> rects{};
    RECT glyphRect{0, 0, 10, 8};
    const RECT area{0, 0, 120, 40};
    const RECT focus =
        XKTDrawTextAndGlyphExt(canvas, "Ab", nullptr, area, &glyph.Canvas(), glyphRect, nullptr, clNone,
                               layout, false, false, false, {DS::dtEnabled, DS::dtRectGlyph}, 0, rects);
    // The glyph rectangle holds the glyph and the arrow's room: 10 + 5 + 3.
    const RECT g = rects[2];
    EXPECT_EQ(g.right - g.left, 18);
    EXPECT_EQ(focus, g);
    EXPECT_EQ(surface.Pixel(g.left, g.top), kBlue);
    EXPECT_EQ(surface.Pixel(g.left + 9, g.top + 7), kBlue);
    // The arrow's widest row, right of the glyph: 5 red pixels from G.right - 5.
    const int arrowTop = g.top + (g.bottom - g.top) / 2 - 1;
    for (int x = g.right - 5; x < g.right; ++x)
        EXPECT_EQ(surface.Pixel(x, arrowTop), kRed) << x;
    // The text stands right of the glyph, inside its rectangle.
    const RECT t = rects[1];
    EXPECT_GE(t.left, g.right + 2);
    int green = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x)
            if (surface.Pixel(x, y) == kGreen) {
                ++green;
                EXPECT_TRUE(x >= t.left && x < t.right && y >= t.top && y < t.bottom) << x << ", " << y;
            }
    EXPECT_GT(green, 0);

    // The bitmap form without a glyph draws the text alone and frames it by the text style.
    DibSurface plain(120, 40, kSentinel);
    PlainTrueType(plain.Canvas().Font());
    TXKTGlyphTextLayout textLayout;
    const RECT textFocus =
        XKTDrawTextAndGlyph(plain.Canvas(), "Ab", nullptr, area, nullptr, nullptr, textLayout, false, false,
                            true, {DS::dtEnabled, DS::dtRectText}, 0);
    const RECT drawn = Drawn(plain);
    EXPECT_GE(drawn.left, textFocus.left + 1);
    EXPECT_LE(drawn.right, textFocus.right - 1);
    EXPECT_EQ(textFocus.left, 0);
    EXPECT_EQ(textFocus.top, 0);
}

// Faces ---------------------------------------------------------------------

struct FaceProbe {
    int x, y;
    COLORREF color;
};

TEST(XktFaces, ClassicStylesByState)
{
    const COLORREF face = RGB(200, 200, 200), white = RGB(255, 255, 255), black = 0,
                   grey = RGB(128, 128, 128);
    const COLORREF highlight = ColorToRGB(clBtnHighlight), shadow = ColorToRGB(clBtnShadow);
    const COLORREF darkShadow = ColorToRGB(cl3DDkShadow), btnFace = ColorToRGB(clBtnFace);
    struct Case {
        const char* name;
        BS style;
        ST state;
        bool mouse;
        std::uint16_t flags;
        RECT content;
        std::vector<FaceProbe> probes;
    };
    const RECT up{3, 3, 17, 17}, down{4, 4, 18, 18};
    const std::vector<Case> cases{
        {"push up",
         BS::ubsWin40,
         ST::bsUp,
         false,
         0,
         up,
         {{0, 0, highlight}, {19, 19, darkShadow}, {10, 10, face}}},
        {"push down",
         BS::ubsWin40,
         ST::bsDown,
         false,
         0,
         down,
         {{0, 0, black}, {19, 10, black}, {1, 1, grey}, {18, 10, grey}, {10, 10, face}}},
        {"push option set: checker of the colour",
         BS::ubsWin40,
         ST::bsOptionSet,
         false,
         0,
         down,
         {{0, 0, black}, {5, 6, face}, {6, 5, face}, {6, 6, white}, {5, 5, white}}},
        {"speed button pressed, sunken edge",
         BS::ubsWin40,
         ST::bsDown,
         false,
         0x000C,
         down,
         {{0, 0, shadow}, {1, 1, darkShadow}, {19, 19, highlight}, {10, 10, face}}},
        {"Win31 up",
         BS::ubsWin31,
         ST::bsUp,
         false,
         0x0001,
         {4, 4, 16, 16},
         {{0, 0, btnFace}, {19, 19, btnFace}, {10, 10, face}}},
        {"flat up: the colour only", BS::ubsFlat, ST::bsUp, false, 0, up, {{0, 0, face}, {19, 19, face}}},
        {"flat hot", BS::ubsFlat, ST::bsMouseOver, true, 0, up, {{0, 0, highlight}, {19, 19, shadow}}},
        {"flat option set hot: the colour",
         BS::ubsFlat,
         ST::bsOptionSet,
         true,
         0,
         down,
         {{0, 0, shadow}, {5, 6, face}, {6, 6, face}}},
        {"flat option set: checker",
         BS::ubsFlat,
         ST::bsOptionSet,
         false,
         0,
         down,
         {{0, 0, shadow}, {5, 6, face}, {6, 6, white}}},
        {"explorer up: nothing",
         BS::ubsExplorer,
         ST::bsUp,
         false,
         0,
         up,
         {{0, 0, kSentinel}, {10, 10, kSentinel}}},
        {"explorer pressed: sunken edge only",
         BS::ubsExplorerColored,
         ST::bsDown,
         false,
         0,
         down,
         {{0, 0, shadow}, {19, 19, highlight}, {10, 10, kSentinel}}},
        {"integrated up",
         BS::ubsIntegrated,
         ST::bsUp,
         false,
         0,
         up,
         {{19, 19, black}, {1, 1, white}, {18, 5, grey}, {10, 10, face}}},
        {"integrated down",
         BS::ubsIntegrated,
         ST::bsDown,
         false,
         0,
         down,
         {{0, 0, grey}, {19, 19, grey}, {1, 1, face}}},
        {"delphi down",
         BS::ubsDelphi,
         ST::bsDown,
         false,
         0,
         down,
         {{0, 0, black}, {1, 1, grey}, {18, 18, face}}},
        {"navigator hot", BS::ubsNavigator, ST::bsMouseOver, true, 0, up, {{0, 0, black}, {1, 1, highlight}}},
    };
    TXKTControlSet set;
    for (const Case& c : cases) {
        DibSurface surface(20, 20, kSentinel);
        RECT rect{0, 0, 20, 20};
        EXPECT_TRUE(XKTDrawBtnFace(surface.Canvas(), c.mouse, rect, c.style, c.state, c.flags, face))
            << c.name;
        EXPECT_EQ(rect, c.content) << c.name;
        for (const FaceProbe& p : c.probes)
            EXPECT_EQ(surface.Pixel(p.x, p.y), p.color) << c.name << " at " << p.x << ", " << p.y;
    }
}

// Draws a face through the Ext routine; the content rectangle and the pixels.
struct Face {
    RECT content;
    std::vector<COLORREF> pixels;
    friend bool operator==(const Face&, const Face&) = default;
};

Face DrawFace(BS style, ST state, bool mouse, std::uint16_t flags)
{
    DibSurface surface(24, 20, kSentinel);
    RECT rect{0, 0, 24, 20};
    XKTDrawBtnFaceExt(nullptr, surface.Canvas(), mouse, rect, style, state, flags, RGB(200, 200, 200));
    Face face{rect, {}};
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 24; ++x)
            face.pixels.push_back(surface.Pixel(x, y));
    return face;
}

TEST(XktFaces, UnthemedStylesDrawLikeTheirClassicForms)
{
    TXKTControlSet set;
    set.Application().SetXPThemeSupport(false);
    struct Pair {
        BS style, like;
    };
    const Pair pairs[] = {
        {BS::ubsAutoDetect, BS::ubsWin40},      {BS::ubsWinXP, BS::ubsWin40},
        {BS::ubsWinXPCombo, BS::ubsIntegrated}, {BS::ubsWinXPTool, BS::ubsExplorerColored},
        {BS::ubsFlatUnColored, BS::ubsFlat},    {BS::ubsExplorer, BS::ubsExplorerColored},
    };
    const ST states[] = {ST::bsUp, ST::bsMouseOver, ST::bsOptionSet, ST::bsDown, ST::bsDisabledDown};
    for (const Pair& p : pairs)
        for (ST state : states)
            for (std::uint16_t flags : {0, 0x0002}) {
                const bool mouse = state == ST::bsMouseOver;
                EXPECT_TRUE(DrawFace(p.style, state, mouse, flags) == DrawFace(p.like, state, mouse, flags))
                    << static_cast<int>(p.style) << " state " << static_cast<int>(state) << " flags "
                    << flags;
            }
}

TEST(XktFaces, ThemedFacesGoThroughTheStyleTable)
{
    TXKTStartupSeams seams;
    seams.styleLibrary = std::make_unique<NoStyleLibrary>();
    TXKTControlSet set(std::move(seams));
    set.Styles().Replace(RecordingStyleTable());
    set.Application().SetXPThemeSupport(true);
    ASSERT_TRUE(set.Application().UseXPThemes());

    struct Case {
        BS style;
        ST state;
        bool mouse;
        std::uint16_t flags;
        const wchar_t* className;
        int part, themeState;
        RECT drawn;
    };
    const RECT grown{9, 9, 51, 31}, same{10, 10, 50, 30};
    const Case cases[] = {
        {BS::ubsWinXP, ST::bsUp, false, 0, L"BUTTON", 1, 1, grown},
        {BS::ubsAutoDetect, ST::bsMouseOver, true, 0, L"BUTTON", 1, 2, grown},
        {BS::ubsWinXP, ST::bsDown, true, 0, L"BUTTON", 1, 3, grown},
        {BS::ubsWinXP, ST::bsOptionSet, false, 0, L"BUTTON", 1, 3, grown},
        {BS::ubsWinXP, ST::bsDropDownOpen, false, 0, L"BUTTON", 1, 3, grown},
        {BS::ubsWinXP, ST::bsDisabledUp, true, 0, L"BUTTON", 1, 4, grown},
        {BS::ubsWinXP, ST::bsDisabledDown, false, 0, L"BUTTON", 1, 4, grown},
        {BS::ubsWinXPCombo, ST::bsUp, false, 0, L"COMBOBOX", 1, 1, same},
        {BS::ubsWinXPTool, ST::bsUp, false, 0, L"TOOLBAR", 1, 1, same},
        {BS::ubsWinXPTool, ST::bsUp, false, 0x0100, L"TOOLBAR", 1, 1, same},
        {BS::ubsWinXPTool, ST::bsDown, false, 0x0080, L"TOOLBAR", 3, 3, same},
        {BS::ubsWinXPTool, ST::bsUp, true, 0x0180, L"TOOLBAR", 4, 2, same},
    };
    for (const Case& c : cases) {
        ThemeRecord::Clear();
        DibSurface surface(60, 40, kSentinel);
        RECT rect = same;
        EXPECT_TRUE(
            XKTDrawBtnFaceExt(nullptr, surface.Canvas(), c.mouse, rect, c.style, c.state, c.flags, clRed));
        ASSERT_EQ(ThemeRecord::calls.size(), 1u) << static_cast<int>(c.style);
        const ThemeCall& call = ThemeRecord::calls[0];
        EXPECT_EQ(call.className, c.className);
        EXPECT_EQ(call.part, c.part) << c.flags;
        EXPECT_EQ(call.state, c.themeState) << static_cast<int>(c.state);
        EXPECT_EQ(call.rect, c.drawn);
        EXPECT_EQ(call.clip, c.drawn);
        EXPECT_EQ(ThemeRecord::closed, 1);
        RECT content = c.drawn;
        InflateRect(&content, -3, -3);
        EXPECT_EQ(rect, content);
        // The library drew everything: no classic pixels.
        EXPECT_EQ(surface.CountOther(kSentinel), 0);
    }
    // Classic styles are not themed.
    ThemeRecord::calls.clear();
    DibSurface surface(60, 40, kSentinel);
    RECT rect = same;
    XKTDrawBtnFaceExt(nullptr, surface.Canvas(), false, rect, BS::ubsWin40, ST::bsUp, 0, clRed);
    EXPECT_TRUE(ThemeRecord::calls.empty());
    EXPECT_EQ(surface.Pixel(20, 20), RGB(255, 0, 0));
}

} // namespace
