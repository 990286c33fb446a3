/*
 * Checks the arithmetic behind a percent meter without needing a window. The first half drives a
 * model that ties a user value and its bounds to a position from 0 to 100; the second turns a
 * percent into pixel rectangles, where the filled bar is worked out first and then cut into
 * segments. Rounding is what ties the numbers together: positions, user values and counts of lit
 * segments round halves to even, while pixel lengths are truncated.
 */
#include "meters/Xktbasemeter_model.h"
#include "meters/SegmentLayout.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

// GoogleTest finds a PrintTo overload by argument-dependent lookup, so this must stay outside the
// unnamed namespace, where it would also name a different function with internal linkage.
void PrintTo(const TRect& r, std::ostream* out);

namespace {

using MD = TXKTMeterDirection;

// The percent is the distance from the minimum divided by the whole range, so -5 in -10..0 gives
// 50. Values outside the range end at 0 or 100, and equal bounds give 0 instead of a division by
// zero. The last case spans more than 32 bits can hold, so the differences need a wider type.
TEST(XktMeterModel, PercentRoundsHalvesToEvenAndClamps)
{
    struct Case {
        std::int32_t value, minValue, maxValue;
        int percent;
    } const cases[] = {
        {1, 0, 40, 2},  // 2.5
        {7, 0, 200, 4}, // 3.5
        {1, 0, 200, 0}, // 0.5
        {3, 0, 200, 2}, // 1.5
        {-5, -10, 0, 50},
        {50, 0, 5000, 1},
        {-20, 0, 100, 0},
        {300, 0, 100, 100},
        {5, 5, 5, 0}, // equal bounds
        {2147483647, -2147483647 - 1, 2147483647, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XKTPercentOf(c.value, c.minValue, c.maxValue), c.percent)
            << c.value << " in " << c.minValue << ".." << c.maxValue;
}

// A bound that would equal the other one is refused and changes nothing. A bound that crosses the
// other one is accepted, and the two swap roles so that the minimum stays below the maximum.
TEST(XktMeterModel, BoundsKeepOrderAndPullTheUserValueIn)
{
    TXKTMeterModel m;
    ASSERT_TRUE(m.SetUserValue(50));
    EXPECT_EQ(m.Position(), 50);
    // The user value is kept and the position worked out again: 50 of 5000 is 1 percent.
    ASSERT_TRUE(m.SetMaxValue(5000));
    EXPECT_EQ(m.UserValue(), 50);
    EXPECT_EQ(m.Position(), 1);

    EXPECT_FALSE(m.SetMaxValue(5000)) << "unchanged";
    EXPECT_FALSE(m.SetMaxValue(0)) << "equal to the minimum";
    EXPECT_FALSE(m.SetMinValue(5000)) << "equal to the maximum";
    EXPECT_EQ(m.MinValue(), 0);
    EXPECT_EQ(m.MaxValue(), 5000);

    TXKTMeterModel below;
    below.SetUserValue(50);
    // The new maximum lies below the minimum of 0, so the range becomes -10..0. The user value 50
    // is pulled to the nearer end, 0, which is position 100.
    ASSERT_TRUE(below.SetMaxValue(-10));
    EXPECT_EQ(below.MinValue(), -10);
    EXPECT_EQ(below.MaxValue(), 0);
    EXPECT_EQ(below.UserValue(), 0);
    EXPECT_EQ(below.Position(), 100);

    TXKTMeterModel above;
    above.SetUserValue(50);
    // Mirror case: 200 passes the maximum of 100, the range becomes 100..200, and 50 is pulled up
    // to 100, which is position 0.
    ASSERT_TRUE(above.SetMinValue(200));
    EXPECT_EQ(above.MinValue(), 100);
    EXPECT_EQ(above.MaxValue(), 200);
    EXPECT_EQ(above.UserValue(), 100);
    EXPECT_EQ(above.Position(), 0);
}

// The two setters treat bad input differently: a user value out of range is refused, while a
// position out of range is clamped. Both return false when nothing changes.
TEST(XktMeterModel, UserValueAndPositionFollowEachOther)
{
    TXKTMeterModel m;
    EXPECT_FALSE(m.SetUserValue(0)) << "unchanged";
    EXPECT_FALSE(m.SetUserValue(101)) << "outside";
    EXPECT_FALSE(m.SetUserValue(-1)) << "outside";
    EXPECT_EQ(m.UserValue(), 0);

    EXPECT_TRUE(m.SetPosition(150));
    EXPECT_EQ(m.Position(), 100);
    EXPECT_EQ(m.UserValue(), 100);
    EXPECT_FALSE(m.SetPosition(100));

    m.SetMaxValue(5);
    EXPECT_TRUE(m.SetPosition(50));
    EXPECT_EQ(m.UserValue(), 2) << "2.5 to even";
    // The range is now -5..5, so 30 percent is 3 steps of 10 above the minimum.
    m.SetMinValue(-5);
    EXPECT_TRUE(m.SetPosition(30));
    EXPECT_EQ(m.UserValue(), -2) << "-5 + 3";
}

// Add and Sub clamp the position at 0 and 100 and leave the user value behind, so afterwards the
// two no longer match. The result tells whether the position moved.
TEST(XktMeterModel, AddAndSubMoveOnlyThePercent)
{
    struct Case {
        int start;
        bool add;
        int amount;
        bool moved;
        int position;
    } const cases[] = {
        {80, true, 30, true, 100}, {80, true, 20, true, 100}, {20, true, 30, true, 50},
        {20, true, 0, false, 20},  {20, false, 30, true, 0},  {20, false, 20, true, 0},
        {50, false, 20, true, 30}, {50, false, 0, false, 50},
    };
    for (const Case& c : cases) {
        TXKTMeterModel m;
        m.SetPosition(c.start);
        // Taken after SetPosition, which does move the user value, so that the check below sees
        // just the effect of Add or Sub.
        const int user = m.UserValue();
        EXPECT_EQ(c.add ? m.Add(c.amount) : m.Sub(c.amount), c.moved)
            << c.start << (c.add ? " + " : " - ") << c.amount;
        EXPECT_EQ(m.Position(), c.position) << c.start << (c.add ? " + " : " - ") << c.amount;
        EXPECT_EQ(m.UserValue(), user);
    }
    TXKTMeterModel stepped;
    stepped.SetStep(25);
    stepped.StepAdd();
    stepped.StepAdd();
    stepped.StepSub();
    EXPECT_EQ(stepped.Position(), 25);
}

// A position is drawn once it lies at least delta away from the last drawn one, in either
// direction. Reaching 0 or 100 is drawn even for a smaller step, as in 98 to 100 with delta 5;
// otherwise the bar could stop just short of its end. An unchanged position is never drawn.
TEST(XktMeterModel, RepaintOnlyAfterDeltaOrAtTheEnds)
{
    struct Case {
        int delta, last, value;
        bool draw;
    } const cases[] = {
        {5, 50, 53, false},   {5, 50, 55, true},  {5, 50, 45, true}, {5, 50, 47, false},
        {5, 50, 50, false},   {5, 98, 100, true}, {5, 2, 0, true},   {5, 0, 0, false},
        {5, 100, 100, false}, {0, 50, 51, true}, // 0 counts as 1
        {1, 50, 50, false},
    };
    for (const Case& c : cases) {
        TXKTMeterModel m;
        m.SetDelta(static_cast<std::uint8_t>(c.delta));
        m.SetLastDrawnPosition(static_cast<TXKTPercent>(c.last));
        EXPECT_EQ(m.ShouldDraw(static_cast<TXKTPercent>(c.value)), c.draw)
            << "delta " << c.delta << ": " << c.last << " -> " << c.value;
    }
    TXKTMeterModel zero;
    zero.SetDelta(0);
    EXPECT_EQ(zero.Delta(), 1);
}

// The result is 100 / segments / 2, truncated: 3 segments give 16, and 255 give 0. No segments
// give an empty optional, which keeps the division by zero out.
TEST(XktMeterModel, SegmentDeltaIsHalfASegmentAndNeedsSegments)
{
    EXPECT_EQ(XKTSegmentDelta(10), 5);
    EXPECT_EQ(XKTSegmentDelta(3), 16);
    EXPECT_EQ(XKTSegmentDelta(1), 50);
    EXPECT_EQ(XKTSegmentDelta(255), 0);
    EXPECT_FALSE(XKTSegmentDelta(0).has_value());
}

// The bar and the rest share one edge and together cover the inner rectangle. Half of 76 is 38, so
// the horizontal bar ends at 2 + 38 = 40. At 0 and 100 percent one of the two is empty but still
// lies on its proper edge.
TEST(XktSegmentLayout, BarGrowsFromTheStartEdgeOfEachDirection)
{
    const TRect inner{2, 2, 78, 18}; // 76 x 16
    struct Case {
        MD direction;
        int percent;
        TRect bar, rest;
    } const cases[] = {
        {MD::mdHorizontal, 50, {2, 2, 40, 18}, {40, 2, 78, 18}},
        {MD::mdHorizontalReverse, 50, {40, 2, 78, 18}, {2, 2, 40, 18}},
        {MD::mdVertical, 50, {2, 2, 78, 10}, {2, 10, 78, 18}},
        {MD::mdVerticalReverse, 50, {2, 10, 78, 18}, {2, 2, 78, 10}},
        {MD::mdHorizontal, 33, {2, 2, 27, 18}, {27, 2, 78, 18}}, // trunc(25.08)
        {MD::mdHorizontal, 0, {2, 2, 2, 18}, {2, 2, 78, 18}},
        {MD::mdVerticalReverse, 100, {2, 2, 78, 18}, {2, 2, 78, 2}},
    };
    for (const Case& c : cases) {
        const TXKTBarRects r = XKTMeterBarRects(c.direction, inner, c.percent);
        EXPECT_EQ(r.bar, c.bar) << int(c.direction) << " at " << c.percent;
        EXPECT_EQ(r.rest, c.rest) << int(c.direction) << " at " << c.percent;
    }
}

TEST(XktSegmentLayout, SegmentsInAllFourDirections)
{
    // The inner length is 73. Ten spaces of 3 leave 43, or 4 for each segment after truncation,
    // and 4 + 3 gives the pitch.
    TXKTSmallBar bar;               // ten segments, spaces 3
    const TRect wide{1, 1, 74, 19}; // segment 4, pitch 7
    const TRect tall{1, 1, 19, 74};
    struct Case {
        MD direction;
        TRect inner;
        int percent;
        std::vector<TRect> segments;
    } const cases[] = {
        {MD::mdHorizontal, wide, 25, {{4, 4, 8, 16}, {11, 4, 15, 16}}}, // 2.5 to even
        {MD::mdHorizontalReverse, wide, 25, {{67, 4, 71, 16}, {60, 4, 64, 16}}},
        {MD::mdVertical, tall, 30, {{4, 4, 16, 8}, {4, 11, 16, 15}, {4, 18, 16, 22}}},
        {MD::mdVerticalReverse, tall, 20, {{4, 67, 16, 71}, {4, 60, 16, 64}}},
        {MD::mdHorizontal, wide, 4, {}},
    };
    for (const Case& c : cases) {
        // The segment function takes the filled bar as well as the inner rectangle, so the bar has
        // to be computed first with the same direction and percent.
        const TRect drawn = XKTMeterBarRects(c.direction, c.inner, c.percent).bar;
        EXPECT_EQ(XKTSegmentRects(c.direction, bar, c.inner, drawn, c.percent), c.segments)
            << int(c.direction) << " at " << c.percent;
    }
    const auto full = XKTSegmentRects(MD::mdHorizontal, bar, wide, wide, 100);
    ASSERT_EQ(full.size(), 10u);
    // The tenth segment starts at 1 + 3 + 9 * 7 = 67 and ends at 71, one space before the inner
    // edge.
    EXPECT_EQ(full.back(), (TRect{67, 4, 71, 16}));
}

// When no segment length is left, or the count is 0, the filled bar is returned as one block,
// inset by the space of 3 on its four sides.
TEST(XktSegmentLayout, WithoutRoomOrSegmentsOneBlockFillsTheBar)
{
    TXKTSmallBar bar;
    const TRect inner{1, 1, 31, 19}; // 30 wide: no room for ten segments
    const TRect drawn{1, 1, 16, 19};
    const std::vector<TRect> block{{4, 4, 13, 16}};
    EXPECT_EQ(XKTSegmentRects(MD::mdHorizontal, bar, inner, drawn, 50), block);
    bar.SetBarCount(0);
    EXPECT_EQ(XKTSegmentRects(MD::mdHorizontal, bar, TRect{1, 1, 74, 19}, drawn, 50), block);
    EXPECT_EQ(XKTSegmentRects(MD::mdVertical, bar, TRect{1, 1, 19, 74}, drawn, 50), block);
}

// The last argument is taken off both ends before the segments are measured, and no value means
// that the size already fits. For 80 the inner 78 gives segments of 4, so the wanted size is 10 *
// 7 + 3 + 2 = 75.
TEST(XktSegmentLayout, AutoSizeFitsWholeSegments)
{
    TXKTSmallBar bar;
    EXPECT_EQ(XKTSegmentAutoSize(MD::mdHorizontal, bar, 80, 20, 1), 75);
    EXPECT_EQ(XKTSegmentAutoSize(MD::mdHorizontal, bar, 75, 20, 1), std::nullopt);
    // The size can also grow: (100 - 30) / 10 is 7, and 10 * 10 + 3 is 103.
    EXPECT_EQ(XKTSegmentAutoSize(MD::mdHorizontalReverse, bar, 100, 20, 0), 103) << "segment 7";
    EXPECT_EQ(XKTSegmentAutoSize(MD::mdVerticalReverse, bar, 20, 80, 1), 75);
    EXPECT_EQ(XKTSegmentAutoSize(MD::mdVertical, bar, 80, 75, 1), std::nullopt);
    bar.SetBarCount(0);
    EXPECT_EQ(XKTSegmentAutoSize(MD::mdHorizontal, bar, 80, 20, 1), std::nullopt);
    EXPECT_EQ(XKTSegmentAutoSize(MD::mdVertical, bar, 20, 80, 1), std::nullopt);
}

// Truncation keeps the extent from passing the length: 33 percent of 76 is 25.08 and gives 25.
TEST(XktMeterModel, ExtentTruncatesWithinTheLength)
{
    EXPECT_EQ(XKTMeterExtend(50, 80), 40);
    EXPECT_EQ(XKTMeterExtend(33, 76), 25);
    EXPECT_EQ(XKTMeterExtend(100, 7), 7);
    EXPECT_EQ(XKTMeterExtend(0, 7), 0);
}

} // namespace
