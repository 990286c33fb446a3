#include "windowing/FormPlacement.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// A work area of 1000 x 700 below a task bar of 40 pixels.
const TRect kWork{0, 40, 1000, 740};

TEST(FormPlacement, AFormCentresOnItsOwnerOrTheWorkAreaAndStaysWhollyInside)
{
    const struct {
        const char* name;
        std::optional<TRect> owner;
        std::int32_t width, height;
        TPoint expected;
    } cases[] = {
        {"no owner", std::nullopt, 200, 100, {400, 340}},
        {"owner in the middle", TRect{300, 200, 700, 500}, 200, 100, {400, 300}},
        {"minimised owner, parked off the screen",
         TRect{-32000, -32000, -31840, -31969},
         200,
         100,
         {400, 340}},
        {"owner beyond the right edge", TRect{1100, 100, 1500, 400}, 200, 100, {400, 340}},
        {"owner half over the right edge", TRect{800, 200, 1200, 500}, 300, 100, {700, 300}},
        {"owner half over the top left corner", TRect{-200, -100, 200, 300}, 300, 300, {0, 40}},
        {"owner under the bottom edge", TRect{300, 600, 700, 900}, 200, 200, {400, 540}},
        {"form larger than the work area", TRect{300, 200, 700, 500}, 1200, 900, {0, 40}},
        {"form as large as the work area", std::nullopt, 1000, 700, {0, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TPoint place = FormPlaceInside(c.owner, kWork, c.width, c.height);
        EXPECT_EQ(place.X, c.expected.X);
        EXPECT_EQ(place.Y, c.expected.Y);
    }
}

TEST(FormPlacement, AWorkAreaAwayFromTheOriginKeepsItsOffsets)
{
    // A second screen left of the first.
    const TRect work{-1280, 0, 0, 1024};
    EXPECT_EQ(FormPlaceInside(std::nullopt, work, 280, 24), (TPoint{-780, 500}));
    EXPECT_EQ(FormPlaceInside(TRect{-100, 900, 200, 1100}, work, 280, 400), (TPoint{-280, 624}));
}

} // namespace
