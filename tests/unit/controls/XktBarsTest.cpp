/*
 * Checks the layout arithmetic of the scroll bar and the status bar on plain numbers, without a
 * window. The scroll bar tests set up metrics and a range, ask for a layout and compare its
 * rectangles, then try the offset and drag functions directly. The status bar tests place panels
 * from gaps and sizes and look up the panel at an x position. Rectangles exclude their right and
 * bottom edges, so neighbours share a coordinate.
 */
#include "scrollbar/Xktsbar_geometry.h"
#include "statusbar/Xktstatusbar_panelLayout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

// Lets googletest print a TRect when a comparison fails. It stands outside the unnamed namespace
// so that lookup through TRect's own namespace finds it.
void PrintTo(const TRect& r, std::ostream* out);

namespace {

// A horizontal bar 200 wide and 16 high with a one-pixel bevel.
TXKTScrollBarMetrics Horizontal200()
{
    TXKTScrollBarMetrics m;
    m.inner = {1, 1, 199, 15};
    return m;
}

TEST(XktScrollBar, DefaultHorizontalLayout)
{
    const TXKTScrollBarLayout l = XKTScrollBarLayoutOf(Horizontal200(), TXKTScrollRange{});
    // The inner width is 199 - 1 = 198, and two buttons of 16 leave 166.
    EXPECT_EQ(l.track, 166);
    EXPECT_EQ(l.thumbLength, 16);
    EXPECT_EQ(l.first, (TRect{1, 1, 17, 15}));
    EXPECT_EQ(l.second, (TRect{183, 1, 199, 15}));
    EXPECT_EQ(l.thumb, (TRect{17, 1, 33, 15}));
}

TEST(XktScrollBar, VerticalLayoutRunsDown)
{
    TXKTScrollBarMetrics m;
    m.inner = {1, 1, 15, 99};
    m.vertical = true;
    m.buttonWidth = 10;
    TXKTScrollRange range;
    range.SetPosition(100);
    const TXKTScrollBarLayout l = XKTScrollBarLayoutOf(m, range);
    // 98 inner pixels less two buttons of 10. The thumb of 16 leaves 62 free, so at the maximum it
    // starts at 11 + 62 = 73.
    EXPECT_EQ(l.track, 78);
    EXPECT_EQ(l.first, (TRect{1, 1, 15, 11}));
    EXPECT_EQ(l.second, (TRect{1, 89, 15, 99}));
    // Thumb at the far end touches the second button.
    EXPECT_EQ(l.thumb, (TRect{1, 73, 15, 89}));
}

TEST(XktScrollBar, ThumbLengthAndOffset)
{
    // An automatic thumb is the track less the range, 166 - 100 = 66. The offset scales the
    // distance from the minimum to the free track, with halves going to the even number. The last
    // row spans more than 32 signed bits can hold, so the width must not be computed in that type.
    struct Case {
        std::int32_t min, max, position;
        bool autoThumb;
        std::int32_t thumbLength, offset;
    } const cases[] = {
        {0, 100, 0, true, 66, 0},
        {0, 200, 0, true, 8, 0},       // never below 8
        {0, 100, 50, false, 16, 75},   // 50 / (100 / 150)
        {0, 100, 100, false, 16, 150}, // the thumb's end meets the track's
        {0, 100, 1, false, 16, 2},     // 1.5 rounds to 2
        {0, 300, 1, false, 16, 0},     // 0.5 rounds to 0
        {0, 300, 3, false, 16, 2},     // 1.5 rounds to 2
        {0, 300, 5, false, 16, 2},     // 2.5 rounds to 2
        {-50, 50, 0, false, 16, 75},
        {7, 7, 7, false, 16, 0}, // an empty range keeps the thumb at the start
        {INT32_MIN, INT32_MAX, INT32_MAX, true, 8, 158},
    };
    for (const Case& c : cases) {
        TXKTScrollBarMetrics m = Horizontal200();
        m.autoThumb = c.autoThumb;
        TXKTScrollRange range;
        // Each bound is clamped to the other, so one pass may not reach the target. From a minimum
        // of 0, the range -20..-10 would first stop at maximum 0, then get its minimum, and reach
        // -10 on the second SetMax.
        range.SetMax(c.max);
        range.SetMin(c.min);
        range.SetMax(c.max);
        range.SetPosition(c.position);
        ASSERT_EQ(range.Position(), c.position);
        const TXKTScrollBarLayout l = XKTScrollBarLayoutOf(m, range);
        EXPECT_EQ(l.thumbLength, c.thumbLength) << c.min << ".." << c.max;
        // 17 is where the track begins: the bevel of 1 plus the button of 16.
        EXPECT_EQ(l.thumb.Left - 17, c.offset) << c.min << ".." << c.max << " at " << c.position;
        EXPECT_EQ(l.thumb.Width(), c.thumbLength);
    }
}

TEST(XktScrollBar, ThumbFillingTheTrackStaysAtTheStart)
{
    // No free track: the divisor counts as 1.
    EXPECT_EQ(XKTScrollThumbOffset(0, 100, 0, 16, 16), 0);
    // 100 / (100 / 1) gives 1, so the last position still moves the thumb by one pixel.
    EXPECT_EQ(XKTScrollThumbOffset(0, 100, 100, 16, 16), 1);
}

TEST(XktScrollBar, RangeKeepsItsOrderAndThePositionInside)
{
    TXKTScrollRange r;
    // False because 100 already is the maximum of a new range.
    EXPECT_FALSE(r.SetMax(100));
    EXPECT_TRUE(r.SetPosition(70));
    // Lowering the maximum pulls the position from 70 down to 50.
    EXPECT_TRUE(r.SetMax(50));
    EXPECT_EQ(r.Position(), 50);
    EXPECT_TRUE(r.SetMin(60)); // above the maximum: the maximum
    EXPECT_EQ(r.Min(), 50);
    EXPECT_EQ(r.Position(), 50);
    // The result is true although the maximum stays at 50, so true does not prove that the bound
    // moved.
    EXPECT_TRUE(r.SetMax(-10)); // below the minimum: the minimum
    EXPECT_EQ(r.Max(), 50);
    EXPECT_TRUE(r.SetMin(0));
    EXPECT_TRUE(r.SetPosition(-5));
    EXPECT_EQ(r.Position(), 0);
    EXPECT_TRUE(r.SetPosition(500));
    EXPECT_EQ(r.Position(), 50);
}

TEST(XktScrollBar, DragSteps)
{
    // The reverse of the thumb offset: pixels dragged become positions, range / (track - thumb) x
    // distance. With no free track the step is 1, even for a distance of 9.
    struct Case {
        std::int32_t min, max, track, thumb, distance, step;
    } const cases[] = {
        {0, 100, 166, 16, 3, 2},                           // 100 / 150 x 3
        {0, 100, 166, 16, 1, 1},                           // 0.67
        {0, 300, 166, 16, 1, 2}, {0, 100, 166, 166, 9, 1}, // the thumb fills the track
        {0, 75, 166, 16, 1, 0},                            // 0.5 rounds to 0
        {0, 225, 166, 16, 1, 2},                           // 1.5 rounds to 2
    };
    for (const Case& c : cases)
        EXPECT_EQ(XKTScrollDragStep(c.min, c.max, c.track, c.thumb, c.distance), c.step)
            << c.max << " on " << c.track << " by " << c.distance;
}

TEST(XktStatusPanels, RectanglesFollowGapsAndSizes)
{
    const TRect area{1, 1, 300, 18};
    const std::vector<TXKTStatusPanelSpan> panels{{3, 50}, {3, 80}, {5, 40}};
    const std::vector<TRect> fixed = XKTStatusPanelRects(area, panels, false);
    ASSERT_EQ(fixed.size(), 3u);
    // Each gap comes before its panel: 1 + 3 = 4 to 54, then 54 + 3 = 57 to 137, then 137 + 5 =
    // 142 to 182.
    EXPECT_EQ(fixed[0], (TRect{4, 1, 54, 18}));
    EXPECT_EQ(fixed[1], (TRect{57, 1, 137, 18}));
    EXPECT_EQ(fixed[2], (TRect{142, 1, 182, 18}));
    // The last one grows to the right side; a larger size stays.
    EXPECT_EQ(XKTStatusPanelRects(area, panels, true)[2], (TRect{142, 1, 300, 18}));
    const std::vector<TXKTStatusPanelSpan> wide{{3, 50}, {3, 400}};
    EXPECT_EQ(XKTStatusPanelRects(area, wide, true)[1], (TRect{57, 1, 457, 18}));
    // With no panels there is no last one to stretch.
    EXPECT_TRUE(XKTStatusPanelRects(area, {}, true).empty());
}

TEST(XktStatusPanels, ClickNumbersThePanelUnderThePoint)
{
    const TRect area{1, 1, 300, 18};
    const std::vector<TXKTStatusPanelSpan> panels{{3, 50}, {3, 80}, {5, 40}};
    struct Case {
        std::int32_t x;
        bool autoSize;
        int panel;
    } const cases[] = {
        {2, true, -1},  {4, true, 0},   {53, true, 0},  {54, true, -1},   {57, true, 1},
        {136, true, 1}, {150, true, 2}, {250, true, 2}, {250, false, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XKTStatusPanelAt(area, panels, c.autoSize, c.x), c.panel) << c.x << " " << c.autoSize;
    EXPECT_EQ(XKTStatusPanelAt(area, {}, true, 10), -1);
}

} // namespace
