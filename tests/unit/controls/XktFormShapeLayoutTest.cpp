/*
 * Checks the calculations behind a shaped form: the border style read from window style bits, then
 * the frame, caption strip, client offset and outline rectangle that follow from it. Everything
 * passes through plain input and metrics structures, so no window is created. The later cases
 * change one field of the same input and lay it out again, which means that earlier settings carry
 * over.
 */
#include "forms/Xktformshape_layout.h"

#include <gtest/gtest.h>

#include <ostream>

// gtest uses this to show rectangles in failure messages. Inside the unnamed namespace it would
// declare another function.
void PrintTo(const TRect& r, std::ostream* out);

namespace {

TEST(XktFormShapeLayout, BorderStyleFromTheWindowStyles)
{
    constexpr std::uint32_t popup = 0x80000000, caption = 0x00C00000, sysMenu = 0x00080000,
                            thick = 0x00040000, dlgFrame = 0x00400000;
    struct Case {
        std::uint32_t style, exStyle;
        TXKTFormBorderStyle expected;
    } cases[] = {
        {popup, 0, bsNone},
        {caption | sysMenu, 0, bsSingle},
        {caption | sysMenu | thick, 0, bsSizeable},
        {caption | sysMenu, 0x1, bsDialog},
        {caption | sysMenu, 0x80, bsToolWindow},
        {caption | thick, 0x80, bsSizeToolWin},
        {dlgFrame, 0, bsSingle},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XKTFormBorderStyleOf(c.style, c.exStyle), c.expected) << std::hex << c.style;
}

TEST(XktFormShapeLayout, FramesCaptionAndOutlineRectangle)
{
    const TXKTFormFrameMetrics metrics; // fixed 3, sizing 4, caption 18, small caption 14
    TXKTFormShapeInput in;
    in.width = 200;
    in.height = 150;

    in.borderStyle = bsSingle;
    TXKTFormShapeLayout out = XKTFormShapeLayout(in, metrics);
    // Right is 200 - 2 * 3 + 1 = 195 and bottom 150 - 2 * 3 - 18 + 1 = 127; the client area starts
    // below frame and caption, at 3 + 18 = 21.
    EXPECT_EQ(out.regionRect, (TRect{-1, -1, 195, 127}));
    EXPECT_EQ(out.clientOffset, (TPoint{3, 21}));
    EXPECT_EQ(out.strip, (TRect{0, 0, 200, 21}));

    in.borderStyle = bsSizeToolWin;
    out = XKTFormShapeLayout(in, metrics);
    // Sizing frame and small caption: 4 + 14 = 18.
    EXPECT_EQ(out.clientOffset, (TPoint{4, 18}));
    EXPECT_EQ(out.regionRect, (TRect{-1, -1, 193, 129}));

    // No border: no frame outside the designer, the fixed frame inside it.
    in.borderStyle = bsNone;
    EXPECT_EQ(XKTFormShapeLayout(in, metrics).clientOffset, (TPoint{0, 0}));
    in.designing = true;
    EXPECT_EQ(XKTFormShapeLayout(in, metrics).clientOffset, (TPoint{3, 3}));
}

TEST(XktFormShapeLayout, BitmapOutlineSizesTheFormUnlessMinimised)
{
    TXKTFormShapeInput in;
    in.borderStyle = bsNone;
    in.width = 300;
    in.height = 300;
    in.bitmapShape = true;
    in.bitmapWidth = 120;
    in.bitmapHeight = 80;
    in.shadowDepth = 6;
    TXKTFormShapeLayout out = XKTFormShapeLayout(in, {});
    // Bitmap plus shadow, 120 + 6 and 80 + 6, replaces the given 300 x 300.
    EXPECT_EQ(out.width, 126);
    EXPECT_EQ(out.height, 86);
    EXPECT_EQ(out.regionRect, (TRect{-1, -1, 127, 87}));

    in.borderStyle = bsSingle;
    out = XKTFormShapeLayout(in, {});
    // The frame adds 2 * 3 to both sides and the caption 18 to the height: 86 + 6 + 18 = 110.
    EXPECT_EQ(out.width, 132);
    EXPECT_EQ(out.height, 110);

    in.minimised = true;
    out = XKTFormShapeLayout(in, {});
    EXPECT_EQ(out.width, 300);
    EXPECT_EQ(out.strip, (TRect{0, 0, 300, 21}));
}

} // namespace
