#include "forms/WindowPlacement.h"

#include <gtest/gtest.h>

#include <ostream>

void PrintTo(const TPoint& p, std::ostream* out);
void PrintTo(const TRect& r, std::ostream* out);

namespace {

using P = TXKTDlgPosition;
using TA = TXKTTextArrange;

constexpr TXKTSize kScreen{800, 700};

TEST(XktPlacement, CentredChildStaysOnTheScreen)
{
    struct Case {
        TRect parent;
        TXKTSize child;
        TPoint form, window;
    } cases[] = {
        {{100, 100, 500, 400}, {200, 100}, {200, 200}, {200, 200}},
        // Larger than the screen: the form at (0, 0); the window only held below the top.
        {{100, 100, 500, 400}, {1000, 900}, {0, 0}, {-200, 0}},
        // Crossing the right and bottom edges: moved back against them.
        {{600, 600, 800, 700}, {300, 200}, {500, 500}, {500, 500}},
        // Left of the screen: the form at 0, the window keeps its x; odd differences truncate.
        {{-300, 10, -100, 41}, {101, 10}, {0, 20}, {-251, 20}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(XKTCenterChildPos(c.parent, c.child, kScreen), c.form);
        EXPECT_EQ(XKTCenterChildWindowPos(c.parent, c.child, kScreen), c.window);
    }
}

TEST(XktPlacement, CentredWindowAtHalfOrAThirdOfTheFreeHeight)
{
    EXPECT_EQ(XKTCenterWindowPos({200, 100}, kScreen, true), (TPoint{300, 200}));
    EXPECT_EQ(XKTCenterWindowPos({200, 100}, kScreen, false), (TPoint{300, 300}));
    EXPECT_EQ(XKTCenterWindowPos({1000, 900}, kScreen, true), (TPoint{0, 0}));
}

TEST(XktPlacement, PositionedWindowAtTheTargetsSidesAndOnTheScreen)
{
    const TRect target{100, 100, 500, 400};
    const TXKTSize w{100, 50};
    struct Case {
        P position;
        TPoint at;
    } cases[] = {
        {P::bpCustom, {100, 100}},      {P::bpTopLeft, {100, 100}},    {P::bpTopCenter, {250, 100}},
        {P::bpTopRight, {400, 100}},    {P::bpCenterLeft, {100, 225}}, {P::bpCenter, {250, 225}},
        {P::bpCenterRight, {400, 225}}, {P::bpBottomLeft, {100, 350}}, {P::bpBottomCenter, {250, 350}},
        {P::bpBottomRight, {400, 350}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XKTPositionWindowPos(w, target, c.position, kScreen), c.at) << static_cast<int>(c.position);

    // A target in the screen's lower right corner: the window stays whole on the screen.
    const TRect corner{700, 650, 800, 700};
    for (P position : {P::bpBottomRight, P::bpCenter, P::bpTopLeft}) {
        const TPoint at = XKTPositionWindowPos(w, corner, position, kScreen);
        EXPECT_LE(at.X + w.cx, kScreen.cx);
        EXPECT_LE(at.Y + w.cy, kScreen.cy);
    }
    // Beyond the top left: held at (0, 0).
    EXPECT_EQ(XKTPositionWindowPos(w, {-50, -50, 20, 20}, P::bpCenter, kScreen), (TPoint{0, 0}));
}

TEST(XktPlacement, ExplodeRectanglesGrowFromThePointToTheWindow)
{
    EXPECT_EQ(XKTExplodeSteps(2), 40);
    EXPECT_EQ(XKTExplodeSteps(3), 40);
    EXPECT_EQ(XKTExplodeSteps(4), 4);

    const TRect window{100, 200, 300, 300};
    const TPoint origin{0, 0};
    EXPECT_EQ(XKTExplodeStepRect(origin, window, 40, 40), window);
    EXPECT_EQ(XKTExplodeStepRect(origin, window, 40, 20), (TRect{50, 100, 150, 150}));
    // Truncated: 1 x 100/3 = 33.3.
    EXPECT_EQ(XKTExplodeStepRect(origin, window, 3, 1), (TRect{33, 66, 99, 99}));

    const TXKTSize start{20, 10};
    // The path ends half-way across at the window's lower edge; the growing part ends as the window.
    EXPECT_EQ(XKTExplodePathRect(origin, window, 10, 10, start), (TRect{50, 300, 70, 310}));
    EXPECT_EQ(XKTExplodeGrowRect(origin, window, 10, 0, start), (TRect{50, 300, 70, 310}));
    EXPECT_EQ(XKTExplodeGrowRect(origin, window, 10, 10, start), window);
}

TEST(XktPlacement, GlyphLabelSizeBesideOrAboveTheText)
{
    const TRect glyph{0, 0, 16, 16};
    struct Case {
        TA arrange;
        int textW, textH, spacing, offX, offY;
        TRect glyph;
        int w, h;
    } cases[] = {
        {TA::taLeft, 40, 13, 2, 0, 0, glyph, 58, 16},
        {TA::taRightTop, 40, 20, 2, 0, 0, glyph, 58, 20},
        {TA::taTop, 40, 13, 2, 0, 0, glyph, 40, 31},
        {TA::taBottomLeft, 10, 13, 3, 0, 0, glyph, 16, 32},
        {TA::taLeft, 40, 13, 2, 5, 7, glyph, 63, 23},
        // Without a picture only the spacing is added.
        {TA::taLeft, 40, 13, 2, 0, 0, TRect{}, 42, 13},
    };
    for (const Case& c : cases) {
        const TXKTSize size =
            XKTGlyphLabelSize(c.textW, c.textH, c.glyph, c.arrange, c.spacing, c.offX, c.offY);
        EXPECT_EQ(size.cx, c.w) << static_cast<int>(c.arrange);
        EXPECT_EQ(size.cy, c.h) << static_cast<int>(c.arrange);
    }
}

} // namespace
