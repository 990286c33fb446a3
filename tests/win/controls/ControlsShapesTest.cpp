// Geometric shapes drawn into 32-bit DIBs filled with a sentinel colour:
// shadows, fills, pictures through the shape's mask, bevel runs and teeth;
// the expected pixels are worked out here from each case's outline.

#include "graphics/Bitmap.h"
#include "win/controls/DibPixelChecks.h"
#include "graphics/DibSurface.h"
#include "support/Exceptions.h"
#include "app/ControlSetStartup.h"
#include "parts/Xktgrapa.h"
#include "parts/Xktshape.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const COLORREF kSentinel = RGB(255, 0, 255);

struct SolidBrush : TBrush {
    explicit SolidBrush(TColor color) { SetColor(color); }
};

// 40 x 30 at (2, 2), solid red shadow 4 deep, one-pixel black outline round
// a green fill: the shape (2, 2)-(38, 28), its outline on the edge; the
// shadow fills (6, 6)-(41, 31) without outline where the shape is not.
TEST(ShapeDraw, RectangleOverSolidShadow)
{
    DibSurface surface(46, 36, kSentinel);
    TXKTSimpleBevel bevel;
    bevel.SetWidth(1);
    TXKTShadow shadow;
    shadow.SetDepth(4);
    shadow.SetColor(clRed);
    XKTShapeDraw({2, 2, 42, 32}, surface.Canvas(), TXKTShapeType::stRectangle, nullptr, nullptr, false,
                 SolidBrush(clLime), 33, bevel, &shadow, nullptr, clWhite, clWhite);
    ExpectPixels(
        surface,
        [](int x, int y) -> COLORREF {
            const bool shape = x >= 2 && x <= 37 && y >= 2 && y <= 27;
            const bool edge = x == 2 || x == 37 || y == 2 || y == 27;
            if (shape)
                return edge ? RGB(0, 0, 0) : RGB(0, 255, 0);
            if (x >= 6 && x <= 40 && y >= 6 && y <= 30)
                return RGB(255, 0, 0);
            return kSentinel;
        },
        "rectangle");
}

// A tracing shadow masks the background with the set's checkerboard: black
// where exactly one coordinate is odd, the background elsewhere.
TEST(ShapeDraw, TracingShadowIsACheckerboard)
{
    TXKTControlSet set;
    DibSurface surface(32, 22, clWhite);
    TXKTSimpleBevel bevel;
    bevel.SetWidth(0);
    TXKTShadow shadow;
    shadow.SetStyle(TXKTShadowStyle::hssTracing);
    shadow.SetDepth(4);
    shadow.SetColor(clBlack);
    XKTShapeDraw({0, 0, 30, 20}, surface.Canvas(), TXKTShapeType::stRectangle, nullptr, nullptr, false,
                 SolidBrush(clLime), 33, bevel, &shadow, nullptr, clWhite, clWhite);
    // Rectangles without a pen fill up to right - 1 and bottom - 1.
    ExpectPixels(
        surface,
        [](int x, int y) -> COLORREF {
            if (x <= 24 && y <= 14)
                return RGB(0, 255, 0);
            if (x >= 4 && x <= 28 && y >= 4 && y <= 18)
                return (x + y) % 2 != 0 ? RGB(0, 0, 0) : RGB(255, 255, 255);
            return RGB(255, 255, 255);
        },
        "tracing");
}

// Whatever the shape, a list handed in comes back with the points it had,
// also away from the origin and with a shadow.
TEST(ShapeDraw, GivenListComesBackUnchanged)
{
    const RECT rect{5, 7, 45, 37};
    TXKTSimpleBevel bevel;
    bevel.SetWidth(3);
    bevel.SetStyle(TXKTSimpleBevelStyle::sbOffset);
    TXKTShadow shadow;
    shadow.SetDepth(3);
    for (int i = 0; i <= static_cast<int>(TXKTShapeType::stStar) + 1; ++i) {
        const bool withTeeth = i > static_cast<int>(TXKTShapeType::stStar);
        const auto shape = withTeeth ? TXKTShapeType::stRectangle : static_cast<TXKTShapeType>(i);
        TXKTTeeth teeth;
        TXKTPointList list;
        XKTShapeCalc(rect, shape, withTeeth ? &teeth : nullptr, false, nullptr, 33, &bevel, &shadow, &list);
        const std::vector<TPoint> before = list.Points();
        DibSurface surface(50, 50, kSentinel);
        XKTShapeDraw(rect, surface.Canvas(), shape, withTeeth ? &teeth : nullptr, &list, false,
                     SolidBrush(clLime), 33, bevel, &shadow, nullptr, clWhite, clWhite);
        EXPECT_EQ(list.Points(), before) << "shape " << i;
        EXPECT_GT(surface.CountOther(kSentinel), 0) << "shape " << i;
        EXPECT_EQ(surface.Pixel(2, 2), kSentinel) << "shape " << i;
    }
}

// The picture shows through the shape only, where the shape is, also when
// the rectangle does not start at the origin.
TEST(ShapeDraw, PictureThroughTheShapeMask)
{
    TBitmap picture(40, 40);
    picture.Canvas().Brush().SetColor(clBlue);
    picture.Canvas().FillRect(RECT{0, 0, 40, 40});
    TXKTSimpleBevel bevel;
    bevel.SetWidth(0);
    for (int origin : {0, 10}) {
        DibSurface surface(60, 60, kSentinel);
        XKTShapeDraw({origin, origin, origin + 40, origin + 40}, surface.Canvas(), TXKTShapeType::stDiamond,
                     nullptr, nullptr, false, SolidBrush(clLime), 33, bevel, nullptr, &picture, clRed,
                     clWhite);
        const int c = origin + 20;
        EXPECT_EQ(surface.Pixel(c, c), RGB(0, 0, 255)) << origin;
        EXPECT_EQ(surface.Pixel(c, origin + 3), RGB(0, 0, 255)) << origin;
        EXPECT_EQ(surface.Pixel(origin + 3, c), RGB(0, 0, 255)) << origin;
        EXPECT_EQ(surface.Pixel(origin + 3, origin + 3), kSentinel) << origin;
        EXPECT_EQ(surface.Pixel(origin + 37, origin + 37), kSentinel) << origin;
        // About half the box, nothing of the mask colour, nothing outside the box.
        const int blue = 60 * 60 - surface.CountOther(RGB(0, 0, 255));
        EXPECT_NEAR(blue, 800, 80) << origin;
        EXPECT_EQ(surface.CountOther(kSentinel), blue) << origin;
    }
}

// Inset: the shadow colour along the left and top, the light colour along
// the right and bottom, over the fill in the brush's colour.
TEST(ShapeDraw, InsetBevelRunsOfARectangle)
{
    DibSurface surface(24, 14, kSentinel);
    TXKTSimpleBevel bevel;
    bevel.SetWidth(1);
    bevel.SetStyle(TXKTSimpleBevelStyle::sbInset);
    bevel.SetShadowColor(clRed);
    bevel.SetLightColor(clBlue);
    XKTShapeDraw({2, 2, 22, 12}, surface.Canvas(), TXKTShapeType::stRectangle, nullptr, nullptr, false,
                 SolidBrush(clWhite), 33, bevel, nullptr, nullptr, clWhite, clWhite);
    struct Sample {
        int x, y;
        COLORREF color;
    } samples[] = {{2, 5, RGB(255, 0, 0)},     {10, 2, RGB(255, 0, 0)}, {21, 5, RGB(0, 0, 255)},
                   {10, 11, RGB(0, 0, 255)},   {21, 2, RGB(0, 0, 255)}, {10, 6, RGB(255, 255, 255)},
                   {3, 3, RGB(255, 255, 255)}, {1, 1, kSentinel},       {23, 13, kSentinel}};
    for (const Sample& s : samples)
        EXPECT_EQ(surface.Pixel(s.x, s.y), s.color) << s.x << ", " << s.y;
}

// Offset: the light run along the upper and left part of every outline and
// the shadow run along the lower and right part, so the light pixels lie
// further up and left on average. The star's arms mix both and only has to
// show them.
TEST(ShapeDraw, OffsetBevelLightUpperLeftShadowLowerRight)
{
    TXKTSimpleBevel bevel;
    bevel.SetWidth(2);
    bevel.SetStyle(TXKTSimpleBevelStyle::sbOffset);
    bevel.SetLightColor(clRed);
    bevel.SetShadowColor(clBlue);
    for (int i = 0; i <= static_cast<int>(TXKTShapeType::stStar); ++i) {
        DibSurface surface(48, 48, kSentinel);
        XKTShapeDraw({4, 4, 44, 44}, surface.Canvas(), static_cast<TXKTShapeType>(i), nullptr, nullptr, false,
                     SolidBrush(clWhite), 33, bevel, nullptr, nullptr, clWhite, clWhite);
        double lightSum = 0, shadowSum = 0;
        int light = 0, shadow = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x) {
                const COLORREF pixel = surface.Pixel(x, y);
                if (pixel == RGB(255, 0, 0))
                    ++light, lightSum += x + y;
                else if (pixel == RGB(0, 0, 255))
                    ++shadow, shadowSum += x + y;
            }
        ASSERT_GT(light, 0) << "shape " << i;
        ASSERT_GT(shadow, 0) << "shape " << i;
        if (i != static_cast<int>(TXKTShapeType::stStar)) {
            EXPECT_LT(lightSum / light + 10, shadowSum / shadow) << "shape " << i;
        }
    }
}

// Inset, one pixel wide: the shadow run along the upper and left edges of
// the outline, the light run along the lower and right ones, by the points
// the shape's outline gives (their middles are on one run only).
TEST(ShapeDraw, InsetBevelRunsFollowTheOutlineOfPolygonShapes)
{
    TXKTSimpleBevel bevel;
    bevel.SetWidth(1);
    bevel.SetStyle(TXKTSimpleBevelStyle::sbInset);
    bevel.SetShadowColor(clRed);
    bevel.SetLightColor(clBlue);
    const COLORREF shadow = RGB(255, 0, 0), light = RGB(0, 0, 255);
    struct Run {
        int from, to; // indexes of outline points
        int dx;       // the run's x shift of both ends (the table's "-1")
        COLORREF colour;
    };
    struct Case {
        TXKTShapeType shape;
        std::vector<Run> runs;
    };
    const Case cases[] = {
        {TXKTShapeType::stDiamond,
         {{3, 0, 0, shadow}, {0, 1, 0, shadow}, {1, 2, 0, light}, {2, 3, 0, light}}},
        {TXKTShapeType::stComb, {{4, 5, 0, shadow}, {5, 0, 0, shadow}, {1, 2, -1, light}, {3, 4, 0, light}}},
        {TXKTShapeType::stOctagon,
         {{6, 7, 0, shadow},
          {7, 0, 0, shadow},
          {0, 1, 0, shadow},
          {2, 3, -1, light},
          {4, 5, 0, light},
          {5, 6, 0, light}}},
    };
    const RECT area{4, 4, 44, 36};
    for (const Case& c : cases) {
        const int name = static_cast<int>(c.shape);
        TXKTPointList outline;
        XKTShapeCalc(area, c.shape, nullptr, false, nullptr, 33, &bevel, nullptr, &outline);
        DibSurface surface(48, 40, kSentinel);
        XKTShapeDraw(area, surface.Canvas(), c.shape, nullptr, nullptr, false, SolidBrush(clWhite), 33, bevel,
                     nullptr, nullptr, clWhite, clWhite);
        for (const Run& run : c.runs) {
            TPoint a{}, b{};
            outline.GetPoint(run.from, a);
            outline.GetPoint(run.to, b);
            // The outline is the rectangle's own, from (0, 0).
            const int x = area.left + (a.X + b.X) / 2 + run.dx, y = area.top + (a.Y + b.Y) / 2;
            EXPECT_EQ(surface.Pixel(x, y), run.colour)
                << "shape " << name << " run " << run.from << "-" << run.to << " at " << x << ", " << y;
        }
        // The middle is the fill.
        EXPECT_EQ(surface.Pixel(24, 20), RGB(255, 255, 255)) << "shape " << name;
    }
}

TEST(ShapeDraw, HatchedBrushOverTheBackgroundColour)
{
    DibSurface surface(30, 30, kSentinel);
    TXKTSimpleBevel bevel;
    bevel.SetWidth(1);
    TBrush brush;
    brush.SetColor(clBlack);
    brush.SetStyle(TBrushStyle::bsCross);
    XKTShapeDraw({0, 0, 30, 30}, surface.Canvas(), TXKTShapeType::stRectangle, nullptr, nullptr, false, brush,
                 33, bevel, nullptr, nullptr, clWhite, clYellow);
    int black = 0, yellow = 0, other = 0;
    for (int y = 1; y < 29; ++y)
        for (int x = 1; x < 29; ++x) {
            const COLORREF pixel = surface.Pixel(x, y);
            (pixel == RGB(0, 0, 0) ? black : pixel == RGB(255, 255, 0) ? yellow : other)++;
        }
    EXPECT_GT(black, 0);
    EXPECT_GT(yellow, black);
    EXPECT_EQ(other, 0);
}

// Teeth on the right edge of (10, 0, 50, 20), two teeth 10 deep: notches
// at y 5 and 15 reach in to x 39; the polygon sits where the rectangle is.
TEST(ShapeDraw, TeethPolygonAtTheRectangle)
{
    DibSurface surface(60, 24, kSentinel);
    TXKTSimpleBevel bevel;
    bevel.SetWidth(0);
    TXKTTeeth teeth;
    teeth.SetCount(2);
    XKTShapeDraw({10, 0, 50, 20}, surface.Canvas(), TXKTShapeType::stRectangle, &teeth, nullptr, false,
                 SolidBrush(clLime), 33, bevel, nullptr, nullptr, clWhite, clWhite);
    EXPECT_EQ(teeth.Height(), 5);
    const COLORREF lime = RGB(0, 255, 0);
    EXPECT_EQ(surface.Pixel(20, 10), lime);
    EXPECT_EQ(surface.Pixel(46, 10), lime);
    EXPECT_EQ(surface.Pixel(45, 5), kSentinel);
    EXPECT_EQ(surface.Pixel(45, 15), kSentinel);
    EXPECT_EQ(surface.Pixel(5, 10), kSentinel);
    EXPECT_EQ(surface.Pixel(52, 10), kSentinel);
}

TEST(ShapeObject, SubObjectChangesReachTheShape)
{
    TXKTShape shape;
    EXPECT_EQ(shape.RoundPercent(), 33);
    EXPECT_EQ(shape.Shape(), TXKTShapeType::stRectangle);
    EXPECT_FALSE(shape.Square());
    EXPECT_EQ(shape.Shadow()->Style(), TXKTShadowStyle::hssSolid);
    int changes = 0;
    shape.OnChange = [&](TObject&) { ++changes; };
    shape.Bevel()->SetWidth(7);
    shape.Shadow()->SetDepth(1);
    shape.Brush()->SetColor(clRed);
    shape.SetShape(TXKTShapeType::stStar);
    shape.SetShape(TXKTShapeType::stStar);
    EXPECT_EQ(changes, 4);

    TXKTSimpleBevel bevel;
    bevel.SetWidth(9);
    shape.SetBevel(bevel);
    EXPECT_EQ(shape.Bevel()->Width(), 9);
    EXPECT_NE(shape.Bevel(), &bevel);
    EXPECT_EQ(changes, 5);
    EXPECT_THROW(shape.Assign(&bevel), EConvertError);
}

} // namespace
