// Point lists, shape descriptions and the outlines of the geometric shapes.
#include "support/Exceptions.h"
#include "parts/ShapeCalc.h"
#include "parts/Xktpointlist.h"
#include "forms/Xktrgnshadow.h"
#include "parts/Xktshadow.h"
#include "parts/Xktsimplebevel.h"
#include "parts/Xktteeth.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Writes a list as one string, so that tables can hold whole outlines as literals and a failure
// shows both lists in full.
std::string Text(const std::vector<TPoint>& points)
{
    std::string text;
    for (const TPoint& p : points)
        text += "(" + std::to_string(p.X) + "," + std::to_string(p.Y) + ")";
    return text;
}

TEST(XktPointList, PacksSignedHalves)
{
    TXKTPointList list;
    // 70000 - 65536 = 4464 and -70000 + 65536 = -4464, so the last pair comes back changed but
    // keeps its signs. The others must survive the round trip exactly.
    const TPoint cases[] = {{5, -1}, {-3, 7}, {-32768, 32767}, {0, 0}, {70000, -70000}};
    for (const TPoint& p : cases)
        list.AddPoint(p);
    // Outside the 16-bit range only the low 16 bits stay.
    const std::vector<TPoint> want{{5, -1}, {-3, 7}, {-32768, 32767}, {0, 0}, {4464, -4464}};
    EXPECT_EQ(Text(list.Points()), Text(want));
    // X goes into the high half and Y into the low half; -1 must fill only its own 16 bits and not
    // spill into X.
    EXPECT_EQ(TXKTPointList::Pack({5, -1}), 0x0005FFFFu);
}

TEST(XktPointList, IndexesPastTheEndAndNegative)
{
    TXKTPointList list;
    int changes = 0;
    list.OnChange = [&](TObject&) { ++changes; };
    list.AddPoint({1, 2});
    TPoint p{9, 9};
    // Reading one past the end leaves the output as it was, whereas a negative index throws.
    list.GetPoint(1, p);
    EXPECT_EQ(p, (TPoint{9, 9}));
    EXPECT_THROW(list.GetPoint(-1, p), EListError);
    // Writing past the end is ignored: no point is added and no notification sent. DeletePoint is
    // stricter and throws there too.
    list.PutPoint(1, {4, 4});
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_THROW(list.PutPoint(-1, {4, 4}), EListError);
    EXPECT_THROW(list.DeletePoint(3), EListError);
    list.PutPoint(0, {-4, 4});
    list.GetPoint(0, p);
    EXPECT_EQ(p, (TPoint{-4, 4}));
    list.DeletePoint(0);
    EXPECT_EQ(list.Count(), 0);
    // One notification each for the successful add, put and delete; the calls that threw or were
    // ignored sent none.
    EXPECT_EQ(changes, 3);
}

TEST(XktPointList, UpdateBracketNotifiesOnceAtTheEnd)
{
    TXKTPointList list;
    std::vector<int> countsSeen;
    // Records the count at the time of each notification, which shows both how often the handler
    // ran and whether the list was complete by then.
    list.OnChange = [&](TObject& sender) {
        EXPECT_EQ(&sender, &list);
        countsSeen.push_back(list.Count());
    };
    list.BeginUpdate();
    list.AddPoint({1, 1});
    list.AddPoint({2, 2});
    list.AddPoint({3, 3});
    EXPECT_TRUE(countsSeen.empty());
    list.EndUpdate(true);
    EXPECT_EQ(countsSeen, std::vector<int>{3});
    // Unbalanced: nothing to end, nothing fires.
    list.EndUpdate(true);
    EXPECT_EQ(countsSeen.size(), 1u);
    // Passing false closes the bracket without notifying.
    list.BeginUpdate();
    list.EndUpdate(false);
    EXPECT_EQ(countsSeen.size(), 1u);
}

TEST(XktPointList, CloneReplacesTheDestination)
{
    TXKTPointList source, dest;
    source.AddPoint({1, -1});
    source.AddPoint({2, -2});
    dest.AddPoint({7, 7});
    int changes = 0;
    dest.OnChange = [&](TObject&) { ++changes; };
    // The old point (7, 7) is dropped rather than kept in front. The handler stays with the
    // destination and runs twice, matching the two points copied.
    source.Clone(&dest);
    EXPECT_EQ(Text(dest.Points()), "(1,-1)(2,-2)");
    EXPECT_EQ(changes, 2);
    // Both calls must do nothing. Cloning onto itself is the risky one, since emptying the
    // destination first would also empty the source.
    source.Clone(nullptr);
    source.Clone(&source);
    EXPECT_EQ(source.Count(), 2);
}

TEST(XktShapeObjects, DefaultsSettersAndSummaries)
{
    TXKTShadow shadow;
    TXKTRgnShadow rgnShadow;
    // The two classes start with different styles, so a new region shadow is off while a plain one
    // is solid.
    EXPECT_EQ(shadow.Style(), TXKTShadowStyle::hssSolid);
    EXPECT_EQ(rgnShadow.Style(), TXKTShadowStyle::hssNone);
    EXPECT_EQ(rgnShadow.Depth(), 6);
    EXPECT_EQ(rgnShadow.Color(), clBtnShadow);

    int changes = 0;
    shadow.OnChange = [&](TObject&) { ++changes; };
    // Setting the value it already has sends no notification, which also shows that the default
    // depth is 6.
    shadow.SetDepth(6);
    EXPECT_EQ(changes, 0);
    shadow.SetDepth(40);
    EXPECT_EQ(changes, 1);

    struct Case {
        TXKTShadowStyle style;
        int depth;
        const char* text;
    } cases[] = {{TXKTShadowStyle::hssNone, 12, "{Disabled}"},
                 {TXKTShadowStyle::hssSolid, 6, "{solid, 6}"},
                 {TXKTShadowStyle::hssTracing, 40, "{tracing, 40}"}};
    // A style of none hides the depth in the summary: 12 is set, yet the text is only {Disabled}.
    for (const Case& c : cases) {
        shadow.SetStyle(c.style);
        shadow.SetDepth(static_cast<TXKTShadowDepth>(c.depth));
        EXPECT_EQ(shadow.GetSetStr(), c.text);
    }

    TXKTSimpleBevel bevel;
    EXPECT_EQ(bevel.Width(), 2);
    EXPECT_EQ(bevel.Color(), clBlack);
    EXPECT_EQ(bevel.GetSetStr(), "{Normal}");
    bevel.SetStyle(TXKTSimpleBevelStyle::sbOffset);
    EXPECT_EQ(bevel.GetSetStr(), "{Offset}");
    // The index picks the colour: 0 is the light one, 1 the shadow and 2 the plain one.
    bevel.SetColor(0, clRed);
    bevel.SetColor(1, clLime);
    bevel.SetColor(2, clBlue);
    EXPECT_EQ(bevel.LightColor(), clRed);
    EXPECT_EQ(bevel.ShadowColor(), clLime);
    EXPECT_EQ(bevel.Color(), clBlue);

    TXKTTeeth teeth;
    int teethChanges = 0;
    teeth.OnChange = [&](TObject&) { ++teethChanges; };
    // Index 1 reaches the height and index 0 of the Boolean setter the offset. The repeated false
    // changes nothing, so the total is two.
    teeth.SetInteger(1, 7);
    teeth.SetBoolean(0, false);
    teeth.SetBoolean(0, false);
    EXPECT_EQ(teeth.Height(), 7);
    EXPECT_FALSE(teeth.Offset());
    EXPECT_EQ(teethChanges, 2);
}

TEST(XktShapeObjects, AssignCopiesOnceAndRefusesOtherClasses)
{
    TXKTShadow source;
    source.SetColor(clRed);
    source.SetDepth(3);
    source.SetStyle(TXKTShadowStyle::hssTracing);
    TXKTRgnShadow dest;
    int changes = 0;
    dest.OnChange = [&](TObject&) { ++changes; };
    // A region shadow accepts a plain shadow as source. Depth, style and colour all change, but
    // the handler runs once, after a single Assign.
    dest.Assign(&source);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(dest.GetSetStr(), "{tracing, 3}");
    EXPECT_EQ(dest.Color(), clRed);
    // Assigning an object to itself must neither change it nor notify.
    dest.Assign(&dest);
    EXPECT_EQ(changes, 1);

    TXKTTeeth teeth, teethCopy;
    teeth.SetCount(4);
    teeth.SetDirection(TXKTDirection::tdUp);
    // Negative widths are accepted and copied unchanged.
    teeth.SetWidth(-2);
    teeth.SetSetPerCount(false);
    teethCopy.Assign(&teeth);
    EXPECT_EQ(teethCopy.Count(), 4);
    EXPECT_EQ(teethCopy.Direction(), TXKTDirection::tdUp);
    EXPECT_EQ(teethCopy.Width(), -2);
    EXPECT_FALSE(teethCopy.SetPerCount());

    TXKTSimpleBevel bevel;
    // Classes from different families refuse each other with an exception instead of copying the
    // properties they happen to share.
    EXPECT_THROW(bevel.Assign(&source), EConvertError);
    EXPECT_THROW(teeth.Assign(&bevel), EConvertError);
    EXPECT_THROW(source.Assign(&teeth), EConvertError);
}

// One row of the outline table. The rectangle is in the parent's coordinates, while the expected
// text is relative to its top left corner and written the way Text writes it.
struct OutlineCase {
    const char* name;
    TRect rect;
    TXKTShapeType shape;
    int bevelWidth;  // -1: no bevel
    int shadowDepth; // 0: no shadow
    bool square;
    const char* points;
};

TEST(XktShapeCalc, OutlineTables)
{
    using S = TXKTShapeType;
    // Each list holds the outer shape followed by the same shape moved in for the bevel's pen. For
    // a rectangle the top left moves by width div 2 and the bottom right by (width - 1) div 2:
    // width 3 gives 1 and 1, width 4 gives 2 and 1. The square option centres the largest square:
    // 50 in a width of 100 starts at 25. With shadow 6 the smaller side is 50 - 6 = 44, and 33
    // percent of it gives the corner 14.
    const OutlineCase cases[] = {
        {"rectangle, bevel 3", {0, 0, 100, 50}, S::stRectangle, 3, 0, false, "(0,0)(100,50)(1,1)(99,49)"},
        {"rectangle, bevel 4", {0, 0, 100, 50}, S::stRectangle, 4, 0, false, "(0,0)(100,50)(2,2)(99,49)"},
        {"no bevel: pen 1", {0, 0, 100, 50}, S::stEllipse, -1, 0, false, "(0,0)(100,50)(0,0)(100,50)"},
        {"relative to the origin",
         {30, 40, 130, 90},
         S::stRectangle,
         3,
         0,
         false,
         "(0,0)(100,50)(1,1)(99,49)"},
        {"square of a wide box", {0, 0, 100, 50}, S::stRectangle, 1, 0, true, "(25,0)(75,50)(25,0)(75,50)"},
        {"square of a tall box", {0, 0, 50, 100}, S::stRectangle, 1, 0, true, "(0,25)(50,75)(0,25)(50,75)"},
        {"shadow 6, corner 14",
         {0, 0, 100, 50},
         S::stRoundRect,
         2,
         6,
         false,
         "(6,6)(100,50)(14,14)(7,7)(100,50)(20,20)"},
        {"octagon",
         {0, 0, 100, 100},
         S::stOctagon,
         1,
         0,
         false,
         "(29,0)(70,0)(100,29)(100,70)(70,100)(29,100)(0,70)(0,29)"
         "(29,0)(70,0)(100,29)(100,70)(70,100)(29,100)(0,70)(0,29)"},
        {"octagon, bevel 4",
         {0, 0, 100, 100},
         S::stOctagon,
         4,
         0,
         false,
         "(29,0)(70,0)(100,29)(100,70)(70,100)(29,100)(0,70)(0,29)"
         "(31,2)(72,2)(99,31)(99,72)(72,99)(31,99)(2,72)(2,31)"},
        {"diamond, bevel 3",
         {0, 0, 11, 7},
         S::stDiamond,
         3,
         0,
         false,
         "(5,0)(11,3)(5,7)(0,3)(5,1)(10,3)(5,6)(1,3)"},
        {"arrow up, bevel 4",
         {0, 0, 20, 10},
         S::stDirectUp,
         4,
         0,
         false,
         "(10,0)(20,10)(0,10)(10,2)(19,9)(4,10)"},
        {"arrow right", {0, 0, 20, 10}, S::stDirectRight, 3, 0, false, "(0,0)(20,5)(0,10)(1,1)(19,5)(1,9)"},
        {"arrow down", {0, 0, 20, 10}, S::stDirectDown, 3, 0, false, "(0,0)(20,0)(10,10)(1,1)(19,1)(10,10)"},
        {"arrow left", {0, 0, 20, 10}, S::stDirectLeft, 3, 0, false, "(20,0)(0,5)(20,10)(19,1)(1,5)(19,9)"},
        {"comb",
         {0, 0, 40, 50},
         S::stComb,
         3,
         0,
         false,
         "(20,0)(40,10)(40,40)(20,50)(0,40)(0,10)(20,1)(39,11)(39,41)(20,49)(1,41)(1,11)"},
        {"star",
         {0, 0, 100, 100},
         S::stStar,
         5,
         0,
         false,
         "(50,0)(65,38)(100,38)(70,60)(85,100)(50,75)(15,100)(30,60)(0,38)(35,38)"
         "(50,2)(65,38)(98,38)(70,60)(85,98)(50,75)(15,98)(30,60)(2,38)(35,38)"},
    };
    for (const OutlineCase& c : cases) {
        TXKTSimpleBevel bevel;
        // A new bevel already has width 2, so the row without a bevel must pass a null pointer
        // below; skipping this setter alone would still move the inner shape.
        if (c.bevelWidth >= 0)
            bevel.SetWidth(static_cast<TXKTBevelWidth>(c.bevelWidth));
        TXKTShadow shadow;
        shadow.SetDepth(static_cast<TXKTShadowDepth>(c.shadowDepth));
        TXKTPointList list;
        // A leftover point that appears in no expected list, so the calculation has to replace the
        // contents and not append to them.
        list.AddPoint({123, 456});
        XKTShapeCalc(c.rect, c.shape, nullptr, c.square, 33, c.bevelWidth >= 0 ? &bevel : nullptr,
                     c.shadowDepth > 0 ? &shadow : nullptr, &list);
        EXPECT_EQ(Text(list.Points()), c.points) << c.name;
    }
}

TEST(XktShapeCalc, ShadowStyleNoneMovesNothing)
{
    TXKTShadow shadow;
    // The depth keeps its default of 6, so this proves that the style alone switches the offset
    // off.
    shadow.SetStyle(TXKTShadowStyle::hssNone);
    TXKTPointList list;
    XKTShapeCalc({0, 0, 100, 50}, TXKTShapeType::stRectangle, nullptr, false, 33, nullptr, &shadow, &list);
    EXPECT_EQ(Text(list.Points()), "(0,0)(100,50)(0,0)(100,50)");
    const TXKTShapeMetrics m = XKTShapeMetrics({0, 0, 100, 50}, nullptr, 33, nullptr, &shadow);
    EXPECT_EQ(m.d, 0);
    // 33 percent of the smaller side, 50, is 16.5, which ends as 16.
    EXPECT_EQ(m.r, 16);
}

TEST(XktShapeCalc, TeethWriteTheirSizeBackSilently)
{
    TXKTTeeth teeth;
    int changes = 0;
    teeth.OnChange = [&](TObject&) { ++changes; };
    teeth.SetCount(10);
    // SetCount has just notified, so the counter restarts to count only what the calculation
    // sends.
    changes = 0;
    TXKTPointList list;
    // The shape type is ignored with teeth, and so is the bevel's width.
    TXKTSimpleBevel bevel;
    bevel.SetWidth(9);
    XKTShapeCalc({0, 0, 100, 50}, TXKTShapeType::stStar, &teeth, false, 33, &bevel, nullptr, &list);
    EXPECT_EQ(teeth.Height(), 2); // 50 / 20 = 2.5, to even
    EXPECT_EQ(changes, 0);
    // Four corners of the body, 2 x 10 + 1 = 21 points along the teeth and one closing point.
    // ASSERT guards the iterator ranges below, which need at least six points.
    ASSERT_EQ(list.Count(), 4 + 21 + 1);
    const std::vector<TPoint> points = list.Points();
    EXPECT_EQ(Text({points.begin(), points.begin() + 6}), "(99,49)(0,49)(0,0)(99,0)(99,0)(89,2)");
    // Twenty steps of the rounded height 2 reach only y = 40; the closing point covers the
    // remaining 10 down to the edge at 50.
    EXPECT_EQ(Text({points.end() - 2, points.end()}), "(99,40)(99,50)");
    // Settings changed afterwards notify as usual.
    teeth.SetHeight(5);
    EXPECT_EQ(changes, 1);
}

TEST(XktShapeCalc, TeethEdgesAndCountFromSize)
{
    // With perCount the step along the edge comes from the count: two teeth on a width of 40 give
    // four steps of 10. Without it the width or height is the step, as for the right edge, where
    // steps of 8 reach 16 and the next, 24, is held at 20. Offset false puts the base 3 inside and
    // the tips on the edge, at 17 and 20; offset true keeps the base on the edge and points
    // inward. A zero count or step must leave just the start and closing points, with no division
    // by zero and no endless loop.
    struct Case {
        const char* name;
        TXKTDirection direction;
        bool offset;
        bool perCount;
        int count, width, height;
        const char* points;
    } cases[] = {
        {"down, set back", TXKTDirection::tdDown, false, true, 2, 0, 3,
         "(39,17)(39,0)(0,0)(0,17)"
         "(0,17)(10,20)(20,17)(30,20)(40,17)(40,17)"},
        {"up", TXKTDirection::tdUp, true, true, 1, 0, 3, "(39,0)(39,19)(0,19)(0,0)(0,0)(20,3)(40,0)(40,0)"},
        {"left", TXKTDirection::tdLeft, true, true, 1, 4, 0,
         "(0,19)(39,19)(39,0)(0,0)(0,0)(4,10)(0,20)(0,20)"},
        {"right, steps from the size", TXKTDirection::tdRight, true, false, 0, 4, 8,
         "(39,19)(0,19)(0,0)(39,0)(39,0)(35,8)(39,16)(35,20)(39,20)(39,20)"},
        {"no steps from a zero size", TXKTDirection::tdUp, true, false, 0, 0, 3,
         "(39,0)(39,19)(0,19)(0,0)(0,0)(40,0)"},
        {"no teeth", TXKTDirection::tdRight, true, true, 0, 4, 7, "(39,19)(0,19)(0,0)(39,0)(39,0)(39,20)"},
    };
    for (const Case& c : cases) {
        TXKTTeeth teeth;
        teeth.SetDirection(c.direction);
        teeth.SetOffset(c.offset);
        teeth.SetSetPerCount(c.perCount);
        teeth.SetCount(static_cast<TXKTTeethCount>(c.count));
        teeth.SetWidth(c.width);
        teeth.SetHeight(c.height);
        TXKTPointList list;
        XKTShapeCalc({0, 0, 40, 20}, TXKTShapeType::stRectangle, &teeth, false, 33, nullptr, nullptr, &list);
        EXPECT_EQ(Text(list.Points()), c.points) << c.name;
    }
}

TEST(XktShapeCalc, OffsetsAndLightColors)
{
    TPoint points[3] = {{1, 1}, {2, 2}, {3, 3}};
    // The third argument is the number of points to move, so the last point stays at (3, 3), and a
    // count of zero moves none.
    XKTOffsetPointArray(points, 2, 10, -10);
    XKTOffsetPointArray(points, 0, 99, 99);
    EXPECT_EQ(Text({points, points + 3}), "(11,-9)(12,-8)(3,3)");

    TXKTPointList list;
    list.AddPoint({1, 2});
    list.AddPoint({-3, 4});
    int changes = 0;
    list.OnChange = [&](TObject&) { ++changes; };
    // Each point is written back through the list, so there is one notification per point. The
    // null list below is simply ignored.
    XKTOffsetPointList(&list, -5, 5);
    XKTOffsetPointList(nullptr, 1, 1);
    EXPECT_EQ(Text(list.Points()), "(-4,7)(-8,9)");
    EXPECT_EQ(changes, 2);

    // A TColor holds blue in the high byte and red in the low one, so blue is 0xFF0000. The dark
    // colour uses the same channels at 0x80 instead of 0xFF.
    struct Case {
        TXKTLightColor color;
        TColor light, dark;
    } cases[] = {
        {TXKTLightColor::lcNone, clBtnFace, clBtnFace}, {TXKTLightColor::lcBlue, 0xFF0000, 0x800000},
        {TXKTLightColor::lcRed, 0x0000FF, 0x000080},    {TXKTLightColor::lcGreen, 0x00FF00, 0x008000},
        {TXKTLightColor::lcYellow, 0x00FFFF, 0x008080}, {TXKTLightColor::lcMarine, 0xFFFF00, 0x808000},
        {TXKTLightColor::lcPurple, 0xFF00FF, 0x800080}};
    for (const Case& c : cases) {
        // Neither output starts with a valid result, so the function has to write both, also for
        // lcNone.
        TColor light = 1, dark = 1;
        XKTGetLightColors(c.color, light, dark);
        EXPECT_EQ(light, c.light);
        EXPECT_EQ(dark, c.dark);
    }
}

} // namespace
