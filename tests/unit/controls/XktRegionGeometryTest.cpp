/*
 * Checks the geometry of region shapes as plain numbers: polygon corners, the nose and the bubble
 * trail at eight positions, the shield's boxes and the colours of frames. The functions under test
 * return values, so no region handle or canvas has to exist. The nose and bubble tests cover the
 * same positions, and the bubble test also requires its body to agree with XKTExtBody. The two
 * frame tests use the same border styles, first for a plan of what is drawn and then for one
 * colour per line.
 */
#include "forms/Xktregion_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

// Defined in XktProcsTest.cpp, so both sources must be linked into one program. Without a visible
// declaration GoogleTest would fall back to its generic output for a TRect.
void PrintTo(const TRect& r, std::ostream* out);

void PrintTo(const TPoint& p, std::ostream* out); // XktTextLayoutTest.cpp

namespace {

// The polygon functions return arrays whose length is part of the type. Copying into a vector lets
// a single comparison check the number of corners together with their order and values.
template <std::size_t N>
std::vector<TPoint> AsVector(const std::array<TPoint, N>& points)
{
    return {points.begin(), points.end()};
}

TEST(XktRegionGeometry, PolygonCorners)
{
    // Odd sizes are halved downward: 11 / 2 gives 5 and 7 / 2 gives 3. The corners start at the
    // top and go left, down, right.
    EXPECT_EQ(AsVector(XKTDiamondPoints({0, 0, 11, 7})),
              (std::vector<TPoint>{{5, 0}, {0, 3}, {5, 7}, {11, 3}}));
    // On a box of 100 x 100 the coordinates read directly as percentages of the width and height.
    EXPECT_EQ(AsVector(XKTStarPoints({0, 0, 100, 100})), (std::vector<TPoint>{{50, 0},
                                                                              {65, 38},
                                                                              {100, 38},
                                                                              {70, 60},
                                                                              {85, 100},
                                                                              {50, 75},
                                                                              {15, 100},
                                                                              {30, 60},
                                                                              {0, 38},
                                                                              {35, 38}}));
    // The corners cut each side at thirds, 33 and 66 after truncation, and run from the top edge
    // round by the left.
    EXPECT_EQ(AsVector(XKTOctagonPoints({0, 0, 100, 100})),
              (std::vector<TPoint>{
                  {66, 0}, {33, 0}, {0, 33}, {0, 66}, {33, 100}, {66, 100}, {100, 66}, {100, 33}}));
    // The side corners sit a quarter of the height in from the top and bottom: 20 + 40 / 4 = 30
    // and 60 - 10 = 50. The 10 and 20 of the rectangle's own corner are part of the result.
    EXPECT_EQ(AsVector(XKTCombPoints({10, 20, 50, 60})),
              (std::vector<TPoint>{{30, 20}, {10, 30}, {10, 50}, {30, 60}, {50, 50}, {50, 30}}));
    // Offsets from the rectangle's corner, halves rounded to even: 0.38 * 50 = 19, 0.65 * 10 = 6.5 -> 6.
    const auto star = XKTStarPoints({100, 200, 110, 250});
    EXPECT_EQ(star[1], (TPoint{106, 219}));
    EXPECT_EQ(star[4], (TPoint{108, 250})); // 8.5 -> 8
}

TEST(XktRegionGeometry, NoseOnEveryPosition)
{
    // Size 10, offset 5, base Round(sqrt(200)) = 14.
    const TRect r{0, 0, 100, 60};
    // The body gives up 10 on the two sides at the nose's corner, and the tip stays on the outer
    // corner. For epTopLeft the base lies on the body's top edge, y = 10, from 10 + 5 = 15 to 15 +
    // 14 = 29. The first base point is the one nearer the corner, so at the right and bottom the
    // second has the smaller coordinate: 85, then 71.
    struct Case {
        TXKTExtPos pos;
        TRect body;
        TPoint tip, base0, base1;
    } cases[] = {
        {epLeftTop, {10, 10, 100, 60}, {0, 0}, {10, 15}, {10, 29}},
        {epTopLeft, {10, 10, 100, 60}, {0, 0}, {15, 10}, {29, 10}},
        {epTopRight, {0, 10, 90, 60}, {100, 0}, {85, 10}, {71, 10}},
        {epRightTop, {0, 10, 90, 60}, {100, 0}, {90, 15}, {90, 29}},
        {epRightBottom, {0, 0, 90, 50}, {100, 60}, {90, 45}, {90, 31}},
        {epBottomRight, {0, 0, 90, 50}, {100, 60}, {85, 50}, {71, 50}},
        {epBottomLeft, {10, 0, 100, 50}, {0, 60}, {15, 50}, {29, 50}},
        {epLeftBottom, {10, 0, 100, 50}, {0, 60}, {10, 45}, {10, 31}},
    };
    for (const Case& c : cases) {
        const TXKTNose nose = XKTNoseGeometry(r, 10, 5, c.pos);
        EXPECT_EQ(nose.body, c.body) << int(c.pos);
        EXPECT_EQ(nose.tip, c.tip) << int(c.pos);
        EXPECT_EQ(nose.base[0], c.base0) << int(c.pos);
        EXPECT_EQ(nose.base[1], c.base1) << int(c.pos);
    }
}

TEST(XktRegionGeometry, BubblesGrowAlongAQuarterCircleToTheBody)
{
    const TRect r{0, 0, 120, 90};
    // Relies on the eight positions having consecutive values from epLeftTop to epLeftBottom.
    for (int p = epLeftTop; p <= epLeftBottom; ++p) {
        const auto pos = static_cast<TXKTExtPos>(p);
        const TXKTBubbles bubbles = XKTBubbleGeometry(r, 20, 4, pos);
        EXPECT_EQ(bubbles.body, XKTExtBody(r, 20, pos)) << p;
        // Four bubbles give six boxes, as both ends of the arc get one too. ASSERT stops here on a
        // wrong size, before the loop below indexes the vector.
        ASSERT_EQ(bubbles.boxes.size(), 6u) << p;
        // f = 20 * 2pi / 4 / 4 / 4 = 1.96: diameters Round(g * f), each box d div 2 either side of its centre.
        const int diameters[] = {0, 2, 4, 6, 8, 10};
        for (int g = 0; g < 6; ++g) {
            const TRect& box = bubbles.boxes[g];
            // Halving and doubling mirrors the box's construction: an odd diameter would lose one
            // pixel, though the values here are even.
            EXPECT_EQ(box.Width(), diameters[g] / 2 * 2) << p << " bubble " << g;
            EXPECT_EQ(box.Height(), box.Width()) << p << " bubble " << g;
        }
        // The first sits on the outer corner, the last on the body's corner.
        const TRect outer = r;
        const TRect& first = bubbles.boxes.front();
        const TRect& last = bubbles.boxes.back();
        const bool left = pos == epLeftTop || pos == epTopLeft || pos == epBottomLeft || pos == epLeftBottom;
        const bool top = pos == epLeftTop || pos == epTopLeft || pos == epTopRight || pos == epRightTop;
        // Bubble 0 has diameter 0, so its box shrinks to a point and Left and Top are enough, even
        // at the right and bottom corners.
        EXPECT_EQ(first.Left, left ? outer.Left : outer.Right) << p;
        EXPECT_EQ(first.Top, top ? outer.Top : outer.Bottom) << p;
        const int cx = (last.Left + last.Right) / 2, cy = (last.Top + last.Bottom) / 2;
        // The centre comes from rounded coordinates and an integer division, hence the tolerance
        // of one pixel.
        EXPECT_LE(std::abs(cx - (left ? bubbles.body.Left : bubbles.body.Right)), 1) << p;
        EXPECT_LE(std::abs(cy - (top ? bubbles.body.Top : bubbles.body.Bottom)), 1) << p;
    }
    // A count of zero leaves out the two end boxes as well.
    EXPECT_TRUE(XKTBubbleGeometry(r, 20, 0, epLeftTop).boxes.empty());
}

TEST(XktRegionGeometry, ShieldBoxesAreNormalisedAtTheOrigin)
{
    // The lenses are centred on x = 0 and x = 100, the shield's two sides, and overlap in exactly
    // its width. The cuts have the same centres. Boxes may reach above or beside the shield, but
    // left stays below right and top below bottom.
    const TXKTShieldBoxes s = XKTShieldBoxes(100, 70);
    EXPECT_EQ(s.roundBody, (TRect{0, -56, 100, 70}));
    EXPECT_EQ(s.lensLeft, (TRect{-100, -80, 100, 80}));
    EXPECT_EQ(s.lensRight, (TRect{0, -80, 200, 80}));
    EXPECT_EQ(s.cutLeft, (TRect{-50, -14, 50, 14}));
    EXPECT_EQ(s.cutRight, (TRect{50, -14, 150, 14}));
    EXPECT_EQ(s.topStrip, (TRect{0, -40, 100, 0}));
}

TEST(XktRegionGeometry, FramePlanByStyle)
{
    // Three different values, so any exchange of roles between the colours shows up. The lowered
    // styles swap light and shadow.
    constexpr TColor L = 1, S = 2, G = 3;
    struct Case {
        TXKTRegionBorderStyle style;
        bool outline, run3d, insetRun, innerLine;
        TColor light, shadow, single;
    } cases[] = {
        {rbNone, false, false, false, false, L, S, G},
        {rbRaised, false, true, false, false, L, S, G},
        {rbLowered, false, true, false, false, S, L, G},
        {rbSingle, true, false, false, false, L, S, G},
        {rbSingleRaised, true, true, true, false, L, S, G},
        {rbSingleLowered, true, true, true, false, S, L, G},
        // The run's lower part takes the single colour; the inner line the shadow (raised) or light (lowered).
        {rbRaisedpsb, false, true, false, true, L, G, S},
        {rbLoweredpsb, false, true, false, true, S, G, L},
    };
    for (const Case& c : cases) {
        const TXKTFramePlan plan = XKTFramePlan(c.style, L, S, G);
        EXPECT_EQ(plan.outline, c.outline) << int(c.style);
        EXPECT_EQ(plan.run3d, c.run3d) << int(c.style);
        EXPECT_EQ(plan.insetRun, c.insetRun) << int(c.style);
        EXPECT_EQ(plan.innerLine, c.innerLine) << int(c.style);
        EXPECT_EQ(plan.light, c.light) << int(c.style);
        EXPECT_EQ(plan.shadow, c.shadow) << int(c.style);
        EXPECT_EQ(plan.single, c.single) << int(c.style);
    }
}

TEST(XktRegionGeometry, PointListFrameColoursFollowTheDirection)
{
    constexpr TColor L = 1, S = 2, G = 3;
    const std::vector<TPoint> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // There is one colour for each line from a point to the next, the last one leading back to the
    // first. Right and up take the light colour, left and down the shadow, which gives L, S, S, L
    // here; a lowered style reverses this.
    EXPECT_EQ(XKTPointListFrameColors(square, rbRaised, L, S, G), (std::vector<TColor>{L, S, S, L}));
    EXPECT_EQ(XKTPointListFrameColors(square, rbSingleRaised, L, S, G), (std::vector<TColor>{L, S, S, L}));
    EXPECT_EQ(XKTPointListFrameColors(square, rbLoweredpsb, L, S, G), (std::vector<TColor>{S, L, L, S}));
    EXPECT_EQ(XKTPointListFrameColors(square, rbSingle, L, S, G), (std::vector<TColor>{G, G, G, G}));
    EXPECT_TRUE(XKTPointListFrameColors(square, rbNone, L, S, G).empty());
    // Neither a style without a frame nor an empty list yields any colours.
    EXPECT_TRUE(XKTPointListFrameColors({}, rbRaised, L, S, G).empty());
    // Horizontal wins over vertical; a line that moves nowhere keeps the colour before it.
    const std::vector<TPoint> path{{0, 0}, {0, 0}, {5, 5}, {0, 9}, {0, 9}};
    // The first line has no length and nothing before it, so it starts as light. (0, 0) to (5, 5)
    // goes right and down and counts as right. The fourth line keeps the shadow of the third, and
    // the closing one goes up.
    EXPECT_EQ(XKTPointListFrameColors(path, rbRaised, L, S, G), (std::vector<TColor>{L, L, S, S, L}));
}

} // namespace
