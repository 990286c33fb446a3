// Region shapes, their frames and the region object: regions checked by
// point tests and equality, frames by the pixels they leave in a DIB.

#include "graphics/DibSurface.h"
#include "support/Exceptions.h"
#include "windowing/Form.h"
#include "unit/classlib/FormStreamBytes.h"
#include "streams/Stream.h"
#include "support/WinHandles.h"
#include "forms/Xktregion.h"
#include "forms/RegionObject.h"
#include "windowing/Application.h"
#include "widgets/Image.h"
#include "win/support/ScreenPicture.h"
#include "parts/Xktfillobject.h"
#include "forms/Xktformshape.h"

#include <windowsx.h>

#include <filesystem>

#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <string>
#include <vector>

namespace {

// A region made from a rectangle leaves out the right and bottom edges, so (99, 59) is the last
// pixel of one ending at (100, 60), and (100, 60) itself gives false.
bool In(HRGN region, int x, int y)
{
    return PtInRegion(region, x, y) != FALSE;
}

// Overlapping rectangles count once, and an empty list gives an empty region. The caller owns the
// result through the returned handle.
RegionHandle Union(std::initializer_list<RECT> rects)
{
    // CombineRgn writes into a region that must already exist, and an empty one adds nothing to
    // the first RGN_OR.
    RegionHandle result(CreateRectRgn(0, 0, 0, 0));
    for (const RECT& r : rects) {
        RegionHandle piece(CreateRectRgnIndirect(&r));
        CombineRgn(result.Get(), result.Get(), piece.Get(), RGN_OR);
    }
    return result;
}

// Same area (the system's own comparison also compares how the bands are cut).
bool Equal(HRGN a, HRGN b)
{
    // Needed only as a destination for CombineRgn; its first content is overwritten.
    RegionHandle difference(CreateRectRgn(0, 0, 0, 0));
    // XOR keeps the pixels that lie in just one of the two regions, so an empty result means the
    // same area. A failed call returns ERROR, which differs from NULLREGION, so an invalid handle
    // compares as unequal.
    return CombineRgn(difference.Get(), a, b, RGN_XOR) == NULLREGION;
}

TEST(ControlsRegions, BuildersByPointTests)
{
    struct Probe {
        int x, y;
        bool inside;
    };
    // The builder is stored as a function, so a region is created only when the loop reaches its
    // case, and one case's region is released before the next is built.
    struct Case {
        const char* name;
        std::function<HRGN()> build;
        std::vector<Probe> probes;
    } cases[] = {
        {"diamond",
         [] {
             // With the centre at (5, 3) and half axes of 5 and 3, a point is inside while |x - 5|
             // / 5 + |y - 3| / 3 stays below 1. (5, 1) gives 0.67, (1, 1) gives 1.47 and (9, 6)
             // gives 1.8.
             return XKTCreateDiamondRgn({0, 0, 11, 7});
         },
         {{5, 3, true}, {5, 1, true}, {1, 1, false}, {9, 6, false}}},
        {"star",
         [] {
             // (50, 5) inside and (50, 92) outside fix which way up the star is: one point at the
             // top, a notch at the middle of the bottom.
             return XKTCreateStarRgn({0, 0, 100, 100});
         },
         {{50, 50, true}, {50, 5, true}, {93, 40, true}, {10, 10, false}, {50, 92, false}, {90, 10, false}}},
        {"octagon",
         [] {
             // The probes next to the middle of a side are inside and those next to two opposite
             // corners are outside, so a plain rectangle would fail here.
             return XKTCreateOctagonRgn({0, 0, 100, 100});
         },
         {{50, 50, true}, {50, 1, true}, {1, 50, true}, {3, 3, false}, {97, 97, false}}},
        {"comb",
         [] {
             return XKTCreateCombRgn({0, 0, 100, 100});
         },
         {{50, 50, true}, {50, 2, true}, {2, 2, false}, {97, 97, false}}},
        // Body (10, 10, 100, 60), nose (0, 0), (10, 15), (10, 29).
        {"nose",
         [] {
             // At x = 8 the nose's edges, drawn from (0, 0) to (10, 15) and (10, 29), lie at y 12
             // and about 23, so (8, 16) is inside. At x = 5 the upper edge is at 7.5, which leaves
             // (5, 5) out. (9, 5) is above both the nose and the body.
             return XKTCreateNoseRectRgn({0, 0, 100, 60}, 10, epLeftTop);
         },
         {{50, 30, true}, {8, 16, true}, {5, 5, false}, {5, 40, false}, {9, 5, false}, {99, 59, true}}},
        // The round nose's offset along the left edge is RoundY (20): base from y 30 to 44.
        {"round nose",
         [] {
             // Straight lines from the origin to that base cross x = 8 at y 24 and about 35, so
             // (8, 30) is inside. (8, 16), which the plain nose above contains, is now outside.
             return XKTCreateRoundNoseRectRgn({0, 0, 100, 60}, 10, 20, 20, epLeftTop);
         },
         {{8, 30, true}, {8, 16, false}, {50, 30, true}}},
        // Body (20, 20, 120, 90); the largest bubble (diameter 10) on the body's corner;
        // the trail starts from the 1 x 1 pixel at the origin.
        {"think bubbles",
         [] {
             // (16, 20) is 4 pixels from the body's corner and so within the largest bubble's
             // radius of 5. (5, 5) falls between bubbles, and (15, 50) is left of the body, away
             // from the trail.
             return XKTCreateThinkBubbleRgn({0, 0, 120, 90}, 20, 4, epLeftTop);
         },
         {{16, 20, true}, {0, 0, true}, {5, 5, false}, {60, 50, true}, {15, 50, false}}},
        {"elliptic think bubbles",
         [] {
             // (26, 26) tells the two bodies apart: it is inside the rectangle (20, 20, 120, 90)
             // but outside the ellipse in it, since (44 / 50)² + (29 / 35)² is about 1.46. It is
             // also too far from the corner to be in the largest bubble.
             return XKTCreateEllipticThinkBubbleRgn({0, 0, 120, 90}, 20, 4, epLeftTop);
         },
         {{70, 55, true}, {26, 26, false}, {16, 20, true}}},
        {"round shield",
         [] {
             // (50, 98) checks that the shield reaches down to the middle of the bottom edge.
             return XKTCreateRoundShieldRgn({0, 0, 100, 100});
         },
         {{50, 50, true}, {50, 10, true}, {5, 5, false}, {50, 98, true}}},
        {"sharp shield",
         [] {
             return XKTCreateSharpShieldRgn({0, 0, 100, 100});
         },
         {{50, 50, true}, {5, 5, false}, {10, 90, false}}},
    };
    for (const Case& c : cases) {
        RegionHandle region(c.build());
        // PtInRegion answers FALSE for a null region, so the probes expected outside would pass
        // without a shape. The test stops here instead.
        ASSERT_TRUE(region) << c.name;
        for (const Probe& p : c.probes)
            EXPECT_EQ(In(region.Get(), p.x, p.y), p.inside) << c.name << " at (" << p.x << ", " << p.y << ")";
    }
}

TEST(ControlsRegions, ShieldsIgnoreTheRectanglesPlace)
{
    // Both rectangles are 100 by 100 and differ only by the move of (20, 30). Equal areas
    // therefore show that the builder takes the size and drops the position, and callers have to
    // move the result themselves.
    RegionHandle round1(XKTCreateRoundShieldRgn({20, 30, 120, 130}));
    RegionHandle round2(XKTCreateRoundShieldRgn({0, 0, 100, 100}));
    EXPECT_TRUE(Equal(round1.Get(), round2.Get()));
    RegionHandle sharp1(XKTCreateSharpShieldRgn({20, 30, 120, 130}));
    RegionHandle sharp2(XKTCreateSharpShieldRgn({0, 0, 100, 100}));
    EXPECT_TRUE(Equal(sharp1.Get(), sharp2.Get()));
    // Guards the two checks above: a comparison that called everything equal, or one outline used
    // for both shields, would fail here.
    EXPECT_FALSE(Equal(round1.Get(), sharp1.Get()));
}

TEST(ControlsRegions, RegionDataRecordsRoundTripAndBadOnesAreRefused)
{
    RegionHandle star(XKTCreateStarRgn({0, 0, 60, 60}));
    const std::vector<std::uint8_t> data = XKTGetRegionData(star.Get());
    // The rectangles follow the header, so data no longer than the header would describe an empty
    // region and the round trip would show nothing.
    ASSERT_GT(data.size(), sizeof(RGNDATAHEADER));
    RegionHandle back(XKTCreateRegionFromData(data));
    ASSERT_TRUE(back);
    EXPECT_TRUE(Equal(back.Get(), star.Get()));

    // A record claiming more rectangles than it holds, and one cut short.
    std::vector<std::uint8_t> lying = data;
    // RGNDATAHEADER is at the start of the data, so its count can be raised in place while the
    // number of bytes stays the same.
    reinterpret_cast<RGNDATAHEADER*>(lying.data())->nCount += 100;
    EXPECT_EQ(XKTCreateRegionFromData(lying), nullptr);
    // Ten bytes do not even hold the 32-byte header, so the size has to be checked before a header
    // field is read.
    EXPECT_EQ(XKTCreateRegionFromData(std::span(data.data(), 10)), nullptr);
}

// ---- frames ----

constexpr TColor kLight = RGB(255, 0, 0), kShadow = RGB(0, 0, 255), kSingle = RGB(0, 128, 0);

TEST(ControlsRegions, NoneDrawsNothingInEveryFrame)
{
    const RECT r{4, 4, 56, 56};
    using Frame = std::function<void(TCanvas&)>;
    // The functions take different extra arguments, so the lambdas bring them to one signature.
    // They hold r by reference and must not outlive this test.
    const std::vector<std::pair<const char*, Frame>> frames{
        {"rect", [&](TCanvas& c) { XKTFrameRectRgn(c, r, kLight, kShadow, kSingle, rbNone); }},
        {"round rect",
         [&](TCanvas& c) { XKTFrameRoundRectRgn(c, r, kLight, kShadow, kSingle, rbNone, 10, 10); }},
        {"ellipse", [&](TCanvas& c) { XKTFrameEllipticRgn(c, r, kLight, kShadow, kSingle, rbNone); }},
        {"half round", [&](TCanvas& c) { XKTFrameHalfRoundRgn(c, r, kLight, kShadow, kSingle, rbNone); }},
        {"diamond", [&](TCanvas& c) { XKTFrameDiamondRgn(c, r, kLight, kShadow, kSingle, rbNone); }},
        {"star", [&](TCanvas& c) { XKTFrameStarRgn(c, r, kLight, kShadow, kSingle, rbNone); }},
        {"octagon", [&](TCanvas& c) { XKTFrameOctagonRgn(c, r, kLight, kShadow, kSingle, rbNone); }},
        {"comb", [&](TCanvas& c) { XKTFrameCombRgn(c, r, kLight, kShadow, kSingle, rbNone); }},
        {"round shield", [&](TCanvas& c) { XKTFrameRoundShieldRgn(c, r, kLight, kShadow, kSingle, rbNone); }},
        {"sharp shield", [&](TCanvas& c) { XKTFrameSharpShieldRgn(c, r, kLight, kShadow, kSingle, rbNone); }},
        {"bubbles",
         [&](TCanvas& c) {
             XKTFrameThinkBubbleRgn(c, r, 8, 4, epLeftTop, kLight, kShadow, kSingle, rbNone);
         }},
        {"nose",
         [&](TCanvas& c) { XKTFrameNoseRectRgn(c, r, 5, epLeftTop, kLight, kShadow, kSingle, rbNone); }},
        {"point list",
         [&](TCanvas& c) {
             const TPoint points[] = {{5, 5}, {50, 5}, {50, 50}};
             XKTFramePointListRgn(c, points, kLight, kShadow, kSingle, rbNone);
         }},
    };
    for (const auto& [name, frame] : frames) {
        // A new surface for each frame, so that pixels left by one are not counted against the
        // next.
        DibSurface surface(60, 60);
        frame(surface.Canvas());
        EXPECT_EQ(surface.CountOther(clWhite), 0) << name;
    }
}

TEST(ControlsRegions, RectFrameColoursByStyle)
{
    struct Case {
        TXKTRegionBorderStyle style;
        COLORREF top, bottom;
    } cases[] = {
        {rbSingle, kSingle, kSingle},
        {rbRaised, kLight, kShadow},
        {rbLowered, kShadow, kLight},
    };
    for (const Case& c : cases) {
        DibSurface surface(40, 40);
        // With a clear brush the frame function cannot fill the inside, which the check at (15,
        // 15) relies on.
        surface.Canvas().Brush().SetStyle(TBrushStyle::bsClear);
        XKTFrameRectRgn(surface.Canvas(), {5, 5, 30, 30}, kLight, kShadow, kSingle, c.style);
        EXPECT_EQ(surface.Pixel(15, 5), c.top) << int(c.style);
        EXPECT_EQ(surface.Pixel(5, 15), c.top) << int(c.style);
        // The bottom of the frame depends on the style. For the rectangle (5, 5, 30, 30) a single
        // frame ends on row 29, the last row inside it, while the 3D frames draw on row 30, the
        // bottom coordinate itself.
        EXPECT_EQ(surface.Pixel(15, c.style == rbSingle ? 29 : 30), c.bottom) << int(c.style);
        EXPECT_EQ(surface.Pixel(15, 15), clWhite) << int(c.style);
    }
    // Single raised: the outline, then the 3D run inset by one.
    DibSurface surface(40, 40);
    surface.Canvas().Brush().SetStyle(TBrushStyle::bsClear);
    XKTFrameRectRgn(surface.Canvas(), {5, 5, 30, 30}, kLight, kShadow, kSingle, rbSingleRaised);
    EXPECT_EQ(surface.Pixel(15, 5), kSingle);
    EXPECT_EQ(surface.Pixel(15, 6), kLight);
    // Inset by one, the 3D rectangle is (6, 6, 29, 29) and its bottom is drawn on row 29. The
    // single outline also ends on row 29, so the shadow, drawn second, replaces it there.
    EXPECT_EQ(surface.Pixel(15, 29), kShadow);
}

// Raised: light along the upper and left part of the outline, shadow along
// the lower and right part; lowered the other way round.
TEST(ControlsRegions, DiamondAndEllipseFramesLightUpperLeftShadowLowerRight)
{
    const RECT box{4, 4, 44, 44};
    // Whether `colour` is on the line of pixels from (x0, y0) to (x1, y1), ends included.
    const auto onSpan = [](const DibSurface& surface, int x0, int y0, int x1, int y1, COLORREF colour) {
        // Taking the smaller and larger coordinate lets the ends be given in either order. When
        // both coordinates differ, the whole rectangle between them is searched.
        for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x)
            for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
                if (surface.Pixel(x, y) == colour)
                    return true;
        return false;
    };
    for (const TXKTRegionBorderStyle style : {rbRaised, rbLowered}) {
        const COLORREF upper = style == rbRaised ? kLight : kShadow;
        const COLORREF lower = style == rbRaised ? kShadow : kLight;
        DibSurface diamond(48, 48);
        diamond.Canvas().Brush().SetStyle(TBrushStyle::bsClear);
        XKTFrameDiamondRgn(diamond.Canvas(), box, kLight, kShadow, kSingle, style);
        // The box has its centre at (24, 24) and the diamond's tips at the middle of its sides, so
        // the four points are the midpoints of the edges: (14, 14) lies halfway between (4, 24)
        // and (24, 4).
        EXPECT_EQ(diamond.Pixel(14, 14), upper) << int(style); // upper left edge
        EXPECT_EQ(diamond.Pixel(34, 14), upper) << int(style); // upper right edge
        EXPECT_EQ(diamond.Pixel(14, 34), lower) << int(style); // lower left edge
        EXPECT_EQ(diamond.Pixel(34, 34), lower) << int(style); // lower right edge
        EXPECT_EQ(diamond.Pixel(24, 24), clWhite) << int(style);

        DibSurface ellipse(48, 48);
        ellipse.Canvas().Brush().SetStyle(TBrushStyle::bsClear);
        XKTFrameEllipticRgn(ellipse.Canvas(), box, kLight, kShadow, kSingle, style);
        // Four pixels across the curve are searched rather than one, so the check does not depend
        // on the exact pixel where the ellipse meets its box.
        EXPECT_TRUE(onSpan(ellipse, 24, 3, 24, 6, upper)) << int(style) << " top";
        EXPECT_TRUE(onSpan(ellipse, 3, 24, 6, 24, upper)) << int(style) << " left";
        EXPECT_TRUE(onSpan(ellipse, 24, 41, 24, 44, lower)) << int(style) << " bottom";
        EXPECT_TRUE(onSpan(ellipse, 41, 24, 44, 24, lower)) << int(style) << " right";
        // The opposite colour must be absent from the same spans; finding the right one alone
        // would also pass if both runs were drawn there.
        EXPECT_FALSE(onSpan(ellipse, 24, 3, 24, 6, lower)) << int(style) << " top";
        EXPECT_FALSE(onSpan(ellipse, 24, 41, 24, 44, upper)) << int(style) << " bottom";
    }
}

TEST(ControlsRegions, PointListFrameColoursByDirection)
{
    DibSurface surface(40, 40);
    // The order of the points gives the direction of a side and with it the colour, so reordering
    // them changes what is expected below. The side from (5, 30) back to (5, 5) is not listed and
    // is closed by the frame function.
    const TPoint square[] = {{5, 5}, {30, 5}, {30, 30}, {5, 30}};
    XKTFramePointListRgn(surface.Canvas(), square, kLight, kShadow, kSingle, rbRaised);
    EXPECT_EQ(surface.Pixel(15, 5), kLight);   // top, going right
    EXPECT_EQ(surface.Pixel(30, 15), kShadow); // right, going down
    EXPECT_EQ(surface.Pixel(15, 30), kShadow); // bottom, going left
    EXPECT_EQ(surface.Pixel(5, 15), kLight);   // left, going up
}

TEST(ControlsRegions, NoseFrameLeavesAGapAndTheClipAsItWas)
{
    DibSurface surface(120, 80);
    TCanvas& canvas = surface.Canvas();
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    canvas.Pen().SetWidth(1);
    // Body (10, 10, 100, 60); the gap around the base from (10, 15) to (10, 29).
    XKTFrameNoseRectRgn(canvas, {0, 0, 100, 60}, 10, epLeftTop, kLight, kShadow, kSingle, rbSingle);
    // (10, 22) is the middle of the gap on the body's left edge. (10, 40) is on the same edge
    // below the gap, which shows that the edge itself was drawn.
    EXPECT_EQ(surface.Pixel(10, 22), clWhite);
    EXPECT_EQ(surface.Pixel(10, 40), kSingle);
    EXPECT_EQ(surface.Pixel(50, 10), kSingle);
    // Later drawing reaches the gap again.
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(clBlack);
    // The fill covers the whole surface. If the frame had left the gap cut out of the clip region,
    // (10, 22) would stay white.
    canvas.FillRect({0, 0, 120, 80});
    EXPECT_EQ(surface.Pixel(10, 22), clBlack);
}

// ---- the region object ----

TEST(ControlsRegions, CornerChangesNotifyOnlyForRoundedShapes)
{
    TXKTRegion region;
    int changes = 0;
    region.OnChange = [&](TObject&) { ++changes; };
    region.SetShape(rsStar);
    // The change of shape may notify by itself, so the count starts again before the property
    // under test is set.
    changes = 0;
    region.SetRoundX(33);
    // The value is stored even though a star does not use it and no one is told, so a later switch
    // to a rounded shape finds it.
    EXPECT_EQ(region.RoundX(), 33);
    EXPECT_EQ(changes, 0);
    region.SetShape(rsRoundRect);
    changes = 0;
    region.SetRoundY(7);
    EXPECT_EQ(changes, 1);
    region.Shadow()->SetDepth(9);
    EXPECT_EQ(changes, 2) << "sub-object changes travel up";

    TXKTRegion copy;
    int copyChanges = 0;
    copy.OnChange = [&](TObject&) { ++copyChanges; };
    copy.Assign(&region);
    // Assign copies several properties and the shadow sub-object but reports them as one change.
    EXPECT_EQ(copyChanges, 1);
    EXPECT_EQ(copy.RoundY(), 7);
    EXPECT_EQ(copy.Shadow()->Depth(), 9);
}

// WS_POPUP gives a window without a frame, and 200 by 200 leaves room around the 100 by 100 region
// used with it.
FormParams RegionFormParams()
{
    FormParams params;
    params.className = L"TControlsRegionsTestForm";
    params.caption = "Regions";
    params.width = 200;
    params.height = 200;
    params.style = WS_POPUP;
    return params;
}

TEST(ControlsRegions, ShadowShrinksTheShapeAndJoinsTheWindowRegion)
{
    TForm form{nullptr, "Form", RegionFormParams()};
    TXKTRegion region;
    region.SetOwnerWindow(&form);
    region.SetShape(rsRect);
    region.Shadow()->SetStyle(TXKTShadowStyle::hssSolid);
    region.Shadow()->SetDepth(6);
    region.CreateRegion({0, 0, 100, 100});
    // The shadow takes its depth from the right and bottom of the given rectangle: 100 - 6 = 94.
    // Handle() is the shape without its shadow.
    RegionHandle shape = Union({{0, 0, 94, 94}});
    EXPECT_TRUE(Equal(region.Handle(), shape.Get()));

    region.SetRegion();
    RegionHandle window(CreateRectRgn(0, 0, 0, 0));
    // GetWindowRgn copies into an existing region and returns ERROR when the window has none, so
    // this also shows that SetRegion reached the window.
    ASSERT_NE(GetWindowRgn(form.Handle(), window.Get()), ERROR);
    // The shadow is the shape moved by (6, 6), which ends at 100 again, so shape and shadow
    // together fill the rectangle passed to CreateRegion.
    RegionHandle expected = Union({{0, 0, 94, 94}, {6, 6, 100, 100}});
    EXPECT_TRUE(Equal(window.Get(), expected.Get()));

    region.FreeRegion();
    // ERROR now means that the window has no region left and is a full rectangle again.
    EXPECT_EQ(GetWindowRgn(form.Handle(), window.Get()), ERROR);
}

TEST(ControlsRegions, ShapesWithoutDataBuildNothing)
{
    TXKTRegion region;
    // These three shapes take their outline from a mask, a user region or a point list. While that
    // source is empty the handle stays null, so callers must test for null rather than for an
    // empty region.
    for (TXKTRegionShape shape : {rsBitmap, rsUserRegion, rsPointList}) {
        region.SetShape(shape);
        region.CreateRegion({0, 0, 50, 50});
        EXPECT_EQ(region.Handle(), nullptr) << int(shape);
    }
}

TEST(ControlsRegions, UserPolygonAndPointListRegions)
{
    TXKTRegion region;
    const TPoint quad[] = {{0, 0}, {80, 10}, {70, 70}, {5, 60}};
    region.SetUserPolygonRgn(quad);
    // The user polygon's corners are kept in the same list that the point list shape uses.
    EXPECT_EQ(region.Points()->Count(), 4);
    region.SetShape(rsUserRegion);
    region.CreateRegion({0, 0, 100, 100});
    ASSERT_NE(region.Handle(), nullptr);
    EXPECT_TRUE(In(region.Handle(), 40, 40));
    EXPECT_TRUE(In(region.Handle(), 70, 15));
    EXPECT_FALSE(In(region.Handle(), 90, 90));

    TXKTRegion triangle;
    triangle.Points()->AddPoint({0, 0});
    triangle.Points()->AddPoint({60, 0});
    triangle.Points()->AddPoint({0, 60});
    triangle.SetShape(rsPointList);
    triangle.CreateRegion({0, 0, 100, 100});
    ASSERT_NE(triangle.Handle(), nullptr);
    EXPECT_TRUE(In(triangle.Handle(), 10, 10));
    // The long side is x + y = 60, so (10, 10) with a sum of 20 is inside and (50, 50) with 100 is
    // not.
    EXPECT_FALSE(In(triangle.Handle(), 50, 50));
    // A further point reshapes it at once.
    triangle.Points()->AddPoint({0, 0});
    // Indexes start at 0, so this moves the third corner from (0, 60) to (60, 60); the fourth
    // point only repeats the first. The area is now below the diagonal y = x, so (50, 40) is
    // inside, where its sum of 90 put it outside before.
    triangle.Points()->PutPoint(2, {60, 60});
    triangle.CreateRegion({0, 0, 100, 100});
    EXPECT_TRUE(In(triangle.Handle(), 50, 40));
}

// ---- stored form ----

// Whether a property of that name is in the stream (its name with its length byte).
bool Has(const std::string& bytes, const std::string& name)
{
    // The length byte keeps a name from matching the start of a longer one: "RegionData" is looked
    // for behind a 10, while "RegionDataSize" is stored behind a 14.
    return bytes.find(static_cast<char>(name.size()) + name) != std::string::npos;
}

TEST(ControlsRegions, PointListIsStoredOnlyWithPoints)
{
    TXKTBorderRegion region;
    EXPECT_FALSE(Has(Written(region), "PointList"));
    region.Points()->AddPoint({5, -1});
    // Negative values and one above 255 show that sign and full width survive the stream.
    region.Points()->AddPoint({-3, 400});
    const std::string bytes = Written(region);
    EXPECT_TRUE(Has(bytes, "PointList"));

    TXKTBorderRegion back;
    ReadInto(bytes, back);
    ASSERT_EQ(back.Points()->Count(), 2);
    TPoint p;
    back.Points()->GetPoint(1, p);
    EXPECT_EQ(p, (TPoint{-3, 400}));
}

TEST(ControlsRegions, MaskStoresRegionDataAndBitmaps)
{
    TXKTRegionMask empty;
    const std::string none = Written(empty);
    EXPECT_FALSE(Has(none, "RegionData"));
    EXPECT_FALSE(Has(none, "BorderBmp"));

    TXKTRegionMask mask;
    RegionHandle star(XKTCreateStarRgn({0, 0, 40, 40}));
    mask.SetRegionData(XKTGetRegionData(star.Get()));
    TBitmap picture;
    picture.SetSize(12, 8);
    mask.SetBorderBmp(0, picture);
    mask.SetBorderBmp(1, picture);
    mask.SetCompressed(true);
    const std::string bytes = Written(mask);

    TXKTRegionMask back;
    ReadInto(bytes, back);
    EXPECT_EQ(back.RegionDataSize(), mask.RegionDataSize());
    RegionHandle region(back.CreateRegion());
    ASSERT_TRUE(region);
    EXPECT_TRUE(Equal(region.Get(), star.Get()));
    EXPECT_TRUE(back.Compressed());
    EXPECT_EQ(back.BorderBmp().Width(), 12);
    // BorderBmp is returned by reference, the other two as pointers that are null when no such
    // picture was stored, so the pointer is checked before its height is read.
    ASSERT_NE(back.BorderUpBmp(), nullptr);
    EXPECT_EQ(back.BorderUpBmp()->Height(), 8);
    EXPECT_EQ(back.BorderDnBmp(), nullptr);

    // The flag of the last bitmap read decides.
    mask.SetCompressed(false);
    // The target starts with the opposite value, so false afterwards can only come from the
    // stream.
    back.SetCompressed(true);
    ReadInto(Written(mask), back);
    EXPECT_FALSE(back.Compressed());
}

TEST(ControlsRegions, RegionDataSizeBeyondTheStoredBytesFailsToLoad)
{
    TXKTRegionMask mask;
    RegionHandle rect(CreateRectRgn(0, 0, 10, 10));
    mask.SetRegionData(XKTGetRegionData(rect.Get()));
    // The size is 32 bytes of header plus 16 for one RECT. It has to stay at 127 or less, because
    // the test patches the value as a single byte.
    ASSERT_EQ(mask.RegionDataSize(), 48); // header and one rectangle: one signed byte in the stream
    std::string bytes = Written(mask);
    const std::string name = std::string(1, 14) + "RegionDataSize";
    const std::size_t at = bytes.find(name);
    ASSERT_NE(at, std::string::npos);
    // After the name comes one byte for the value's type and then the value, hence the + 1.
    // Checking for 48 first makes sure the right byte is changed.
    ASSERT_EQ(static_cast<unsigned char>(bytes[at + name.size() + 1]), 48);
    // 127 is the largest value a signed byte holds. It exceeds the 48 bytes stored without moving
    // anything else in the stream.
    bytes[at + name.size() + 1] = 0x7F;

    TXKTRegionMask back;
    EXPECT_THROW(ReadInto(bytes, back), EReadError);
    // A failed load must leave no partly filled region data behind.
    EXPECT_EQ(back.RegionData().size(), 0u);
}

// ---- the form shape ----

FormParams ShapedFormParams(DWORD style, int width, int height)
{
    FormParams params;
    params.className = L"TControlsShapedTestForm";
    params.caption = "Shaped";
    params.width = width;
    params.height = height;
    params.style = style;
    return params;
}

RegionHandle WindowRegionOf(HWND window)
{
    RegionHandle region(CreateRectRgn(0, 0, 0, 0));
    // EXPECT rather than ASSERT, because the fatal form returns without a value and cannot be used
    // in a function that returns one. On failure the caller gets the empty region.
    EXPECT_NE(GetWindowRgn(window, region.Get()), ERROR);
    return region;
}

void SavePicture(HWND window, const char* name)
{
    const std::filesystem::path folder = SONVELO_ARTEFACTS_DIR;
    std::filesystem::create_directories(folder);
    // Handles the messages still waiting, paints among them, so that the picture shows the current
    // state of the window.
    Application().ProcessMessages();
    SaveScreenshot(window, (folder / name).string());
}

TEST(ControlsFormShape, RoundedOutlineJoinedWithTheCaptionStrip)
{
    TForm form{nullptr, "Form", ShapedFormParams(WS_CAPTION | WS_SYSMENU, 200, 150)};
    auto& shape = TComponent::Create<TXKTFormShape>(form, "Shape");
    ASSERT_EQ(shape.Region()->Shape(), rsRoundRect);
    shape.ReRegion();

    const int fx = GetSystemMetrics(SM_CXFIXEDFRAME), fy = GetSystemMetrics(SM_CYFIXEDFRAME);
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    // The outline is the client area widened by one pixel on each side. With frames of 3 and a
    // caption of 22, for example, the client area is 194 by 122 and the rectangle (-1, -1, 195,
    // 123).
    RegionHandle expected(CreateRoundRectRgn(-1, -1, 200 - 2 * fx + 1, 150 - 2 * fy - caption + 1, 20, 20));
    // A window region is measured from the window's corner, not the client area's. In the same
    // example the move by (3, 25) gives (2, 24, 198, 148).
    OffsetRgn(expected.Get(), fx, caption + fy);
    RegionHandle strip(CreateRectRgn(0, 0, 200, caption + fy));
    CombineRgn(expected.Get(), expected.Get(), strip.Get(), RGN_OR);
    RegionHandle actual = WindowRegionOf(form.Handle());
    EXPECT_TRUE(Equal(actual.Get(), expected.Get()));

    form.Show();
    // From here on only a picture is made; no check depends on the star.
    shape.Region()->SetShape(rsStar);
    shape.Region()->Shadow()->SetStyle(TXKTShadowStyle::hssSolid);
    SavePicture(form.Handle(), "FormShapeStar.bmp");
}

TEST(ControlsFormShape, WithoutCaptionTheFormDragsByEmptySpots)
{
    TForm form{nullptr, "Form", ShapedFormParams(WS_CAPTION | WS_SYSMENU, 240, 180)};
    SetWindowPos(form.Handle(), nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    auto& shape = TComponent::Create<TXKTFormShape>(form, "Shape");
    shape.Region()->SetShape(rsRect);
    shape.SetShowFormCaption(false);
    form.Show();
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    RegionHandle actual = WindowRegionOf(form.Handle());
    EXPECT_FALSE(In(actual.Get(), 100, caption / 2)) << "the caption strip is cut";
    EXPECT_TRUE(In(actual.Get(), 100, 100));

    // WM_NCHITTEST carries screen coordinates, so the client point is converted first. The answer
    // comes back directly from SendMessageW, without the mouse being moved.
    auto hitTest = [&](int x, int y) {
        POINT at{x, y};
        ClientToScreen(form.Handle(), &at);
        return SendMessageW(form.Handle(), WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y));
    };
    // HTCAPTION makes Windows treat a press at this spot as one on the title bar, which is what
    // drags the form.
    EXPECT_EQ(hitTest(60, 60), HTCAPTION);
    // A windowed child answers its own hit tests; a windowless one lies on the form.
    auto& child = TComponent::Create<TImage>(form, &form, "Child");
    // The child covers (50, 50) to (90, 90), so (60, 60) now falls on it while (20, 100) remains
    // an empty spot.
    child.SetBounds(50, 50, 40, 40);
    EXPECT_EQ(hitTest(60, 60), HTCLIENT) << "over a child";
    EXPECT_EQ(hitTest(20, 100), HTCAPTION);
    SendMessageW(form.Handle(), WM_NCRBUTTONDOWN, HTBORDER, 0);
    EXPECT_EQ(hitTest(20, 100), HTCLIENT) << "during a right press on the frame";
    SendMessageW(form.Handle(), WM_NCRBUTTONUP, HTBORDER, 0);
    EXPECT_EQ(hitTest(20, 100), HTCAPTION);
    shape.SetFormDragable(false);
    EXPECT_EQ(hitTest(20, 100), HTCLIENT);
}

TEST(ControlsFormShape, BitmapOutlineSizesABorderlessForm)
{
    TForm form{nullptr, "Form", ShapedFormParams(WS_POPUP, 300, 300)};
    auto& shape = TComponent::Create<TXKTFormShape>(form, "Shape");
    TBitmap picture;
    picture.SetSize(120, 80);
    shape.Region()->Mask()->SetBorderBmp(0, picture);
    RegionHandle outline(CreateEllipticRgn(0, 0, 120, 80));
    shape.Region()->Mask()->SetRegionData(XKTGetRegionData(outline.Get()));
    shape.Region()->Shadow()->SetStyle(TXKTShadowStyle::hssSolid);
    // The shape is set last, so that the picture, the outline and the shadow are there when the
    // form is sized and cut.
    shape.Region()->SetShape(rsBitmap);
    RECT bounds{};
    GetWindowRect(form.Handle(), &bounds);
    // The picture's 120 by 80 plus 6 in both directions for the solid shadow, whose depth is left
    // at its default here.
    EXPECT_EQ(bounds.right - bounds.left, 126);
    EXPECT_EQ(bounds.bottom - bounds.top, 86);
    // The outline (moved by the widened rectangle's -1) and its shadow.
    RegionHandle actual = WindowRegionOf(form.Handle());
    EXPECT_TRUE(In(actual.Get(), 60, 40));
    EXPECT_FALSE(In(actual.Get(), 1, 1));
    // x = 122 is beyond the 120 wide outline and can only belong to the shadow, which is the
    // ellipse moved by 6 to the right and down.
    EXPECT_TRUE(In(actual.Get(), 122, 46)) << "shadow";
    EXPECT_TRUE(shape.BackBitmapCheck());
    // The addresses are compared: the form shape hands out the mask's own bitmap, not a copy, so
    // callers must not free it.
    EXPECT_EQ(shape.BackBitmap(), &shape.Region()->Mask()->BorderBmp());
}

TEST(ControlsFormShape, TransparentControlsGetTheFormsFill)
{
    TForm form{nullptr, "Form", ShapedFormParams(WS_POPUP, 160, 120)};
    auto& shape = TComponent::Create<TXKTFormShape>(form, "Shape");
    shape.FillObject()->SetFillStyle(TXKTFillStyle::sfNone);
    EXPECT_FALSE(shape.BackBitmapCheck());
    DibSurface surface(20, 20);
    EXPECT_FALSE(shape.BackDrawArea(surface.Canvas(), {0, 0, 10, 10}, {40, 40}, 0));

    shape.FillObject()->SetFillStyle(TXKTFillStyle::sfBrush);
    shape.FillObject()->Brush().SetColor(clRed);
    form.Show();
    // These flags erase and paint before the call returns, so the checks below do not depend on
    // messages still in the queue.
    RedrawWindow(form.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW | RDW_UPDATENOW);
    ASSERT_TRUE(shape.BackBitmapCheck());
    ASSERT_NE(shape.BackBitmap(), nullptr);
    EXPECT_TRUE(shape.BackDrawArea(surface.Canvas(), {0, 0, 10, 10}, {40, 40}, 0));
    EXPECT_EQ(surface.Pixel(5, 5), clRed);
    // Only the 10 by 10 target rectangle may be painted; (15, 15) lies outside it and keeps the
    // surface's white.
    EXPECT_EQ(surface.Pixel(15, 15), clWhite);
}

} // namespace
