// The control roots' rules without windows: which parts of the bounds
// changed, the border allowance, the themed edit border's state, the
// strips a bevel repaints and the dock error's text.

#include "persistence/Component.h"
#include "support/Exceptions.h"
#include "common/Xktbase.h"
#include "panels/Xktcustomscrollbox_rules.h"
#include "roots/ControlRules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using BC = TXKTBoundsChangeState;

TEST(ControlRootsRules, BoundsChangeNamesWhatMoved)
{
    struct Case {
        TRect after;
        bool pos, size;
    };
    const TRect before{10, 20, 40, 50};
    const Case cases[] = {
        {{10, 20, 40, 50}, false, false}, // same bounds
        {{15, 20, 45, 50}, true, false},  // moved right, same width
        {{10, 25, 40, 55}, true, false},  // moved down
        {{10, 20, 60, 50}, false, true},  // wider
        {{10, 20, 40, 51}, false, true},  // taller
        {{5, 20, 60, 50}, true, true},    // Left and Width in one call
    };
    for (const Case& c : cases) {
        const TXKTBoundsChangeStates state = XKTBoundsChangeOf(before, c.after);
        EXPECT_EQ(state.Contains(BC::bcPos), c.pos) << c.after.Left << "," << c.after.Top;
        EXPECT_EQ(state.Contains(BC::bcSize), c.size) << c.after.Right << "," << c.after.Bottom;
        EXPECT_EQ(state.Empty(), !c.pos && !c.size);
    }
}

// Per scroll message of a script ('e' the end of a scroll): whether the
// transparent scroll box repaints.
TEST(ControlRootsRules, ScrollBoxRepaintsEveryDeltaAndAtTheEnd)
{
    struct Case {
        std::uint8_t delta;
        bool deltaRepaint;
        const char* script;
        const char* repaints;
    };
    const Case cases[] = {
        {1, true, "sse", "rrr"},
        {3, true, "ssssssese", "--r--rr-r"},
        {3, false, "ssssssese", "------r-r"},
        {255, true, "sssse", "----r"},
    };
    for (const Case& c : cases) {
        TXKTScrollRepaintCounter counter;
        counter.SetDelta(c.delta);
        counter.SetDeltaRepaint(c.deltaRepaint);
        std::string seen;
        for (const char* m = c.script; *m != '\0'; ++m)
            seen += counter.Step(*m == 'e') ? 'r' : '-';
        EXPECT_EQ(seen, c.repaints) << int{c.delta} << " " << c.script;
    }

    // 0 keeps the value; a new value restarts the count.
    TXKTScrollRepaintCounter counter;
    counter.SetDelta(2);
    EXPECT_FALSE(counter.Step(false));
    counter.SetDelta(0);
    EXPECT_EQ(counter.Delta(), 2);
    EXPECT_EQ(counter.Count(), 1);
    counter.SetDelta(2);
    EXPECT_EQ(counter.Count(), 1) << "an unchanged value";
    counter.SetDelta(3);
    EXPECT_EQ(counter.Count(), 0);
}

TEST(ControlRootsRules, FrameHalfLeavesOutTheScrollBar)
{
    EXPECT_EQ(XKTFrameHalf(150, 146, 0), 2);
    EXPECT_EQ(XKTFrameHalf(150, 130, 16), 2);
    EXPECT_EQ(XKTFrameHalf(150, 147, 0), 1);
    EXPECT_EQ(XKTFrameHalf(100, 100, 16), -8);
    EXPECT_EQ(XKTFrameHalf(100, 103, 0), -1) << "toward zero";
}

TEST(ControlRootsRules, BorderHalfTruncatesTowardZero)
{
    struct Case {
        int outer, inner, half;
    };
    const Case cases[] = {{100, 100, 0}, {100, 96, 2},  {100, 97, 1},
                          {101, 96, 2},  {96, 100, -2}, {96, 99, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(XKTBorderHalf(c.outer, c.inner), c.half) << c.outer << " " << c.inner;
}

TEST(ControlRootsRules, EditBorderStateLaterWins)
{
    struct Case {
        bool focused, mouse, readOnly, enabled;
        int state;
    };
    const Case cases[] = {
        {false, false, false, true, 1}, {true, false, false, true, 5},   {true, true, false, true, 2},
        {false, true, false, true, 2},  {true, true, true, true, 6},     {false, false, true, true, 6},
        {true, true, true, false, 4},   {false, false, false, false, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XKTEditBorderState(c.focused, c.mouse, c.readOnly, c.enabled), c.state)
            << c.focused << c.mouse << c.readOnly << c.enabled;
}

TEST(ControlRootsRules, BevelStripsFrameTheControl)
{
    // Extent 2, with a drop shadow of 3 at the right and bottom.
    const auto strips = XKTBevelStrips(50, 30, 2, 3);
    EXPECT_EQ(strips[0], (TRect{0, 0, 50, 2}));   // top
    EXPECT_EQ(strips[1], (TRect{0, 2, 2, 30}));   // left
    EXPECT_EQ(strips[2], (TRect{2, 26, 50, 30})); // bottom
    EXPECT_EQ(strips[3], (TRect{47, 2, 50, 27})); // right
}

TEST(ControlRootsRules, DockErrorNamesBothComponents)
{
    TComponent button(nullptr, "Button1");
    TComponent label(nullptr, "DockLabel1");
    try {
        XKTRaiseDockError(button, label);
        FAIL() << "no exception";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(),
                  "Component Button1:\rA TXKTDockLabel- or Button component was already attached to "
                  "the component: DockLabel1\rOnly one XKTDockXXXX per control is allowed.");
    }
}

} // namespace
