/*
 * Runs the rule that splits a window's title bar into a caption rectangle and a free text
 * rectangle, using plain style bits and metrics instead of a real window. Each case feeds in a
 * window description and flags, then compares both rectangles and the flags that come back.
 */
#include "app/NonClientArea.h"

#include <gtest/gtest.h>

#include <ostream>

void PrintTo(const TRect& r, std::ostream* out);

namespace {

// Win32 window style bits, spelled out as numbers. The overlapped value already contains the
// caption, system menu and minimise bits.
constexpr std::uint32_t kOverlapped = 0x00CF0000, kCaption = 0x00C00000, kSysMenu = 0x00080000,
                        kMinimizeBox = 0x00020000;
constexpr std::uint32_t kExDlgModalFrame = 0x1, kExToolWindow = 0x80;

TEST(XktNCArea, CaptionAndFreeDrawingAreaByWindowKind)
{
    struct Case {
        const char* name;
        TXKTNCWindow window;
        bool newStyle;
        std::uint16_t flagsIn;
        TRect caption, text;
        std::uint16_t flagsOut;
    } cases[] = {
        {"sizable", {kOverlapped, 0, 300, true, false}, true, 0, {4, 4, 296, 22}, {25, 4, 239, 22}, 0x8},
        {"sizable, caption to the text",
         {kOverlapped, 0, 300, true, false},
         true,
         0x3,
         {25, 4, 239, 22},
         {27, 4, 239, 22},
         0xB},
        {"tool window",
         {kCaption | kSysMenu, kExToolWindow, 200, true, false},
         true,
         0,
         {3, 3, 197, 17},
         {4, 3, 183, 17},
         0x4},
        {"old style without system menu",
         {kCaption | kMinimizeBox, 0, 100, true, false},
         false,
         0,
         {3, 3, 97, 21},
         {5, 3, 78, 21},
         0},
        {"hidden dialog",
         {kCaption, kExDlgModalFrame, 100, false, false},
         true,
         0,
         {3, 3, 97, 21},
         {0, 0, 100, 21},
         0},
        {"minimised", {kOverlapped, 0, 160, true, true}, true, 0, {4, 4, 156, 21}, {24, 4, 120, 21}, 0x18},
    };
    for (const Case& c : cases) {
        TXKTNCMetrics metrics;
        // The other metrics keep their default-constructed values, on which the expected
        // rectangles depend.
        metrics.newStyle = c.newStyle;
        TRect caption, text;
        // The rule reads and writes the flags, so it gets a copy. Bits passed in survive: 0x3
        // comes back as 0xB.
        std::uint16_t flags = c.flagsIn;
        XKTNCCalcDrawingAreaRule(c.window, metrics, caption, text, flags);
        EXPECT_EQ(caption, c.caption) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
        EXPECT_EQ(flags, c.flagsOut) << c.name;
    }
}

} // namespace
