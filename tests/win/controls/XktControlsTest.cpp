/*
 * Paints bevels and frames into small in-memory surfaces and checks two results together: the
 * rectangle left for the contents and the pixels that changed. The surfaces start filled with a
 * sentinel colour, so a pixel that still holds it counts as not painted. Rectangles leave out
 * their right and bottom edges, so {1, 1, 11, 11} covers pixels 1 to 10. The later tests need no
 * surface: they check folder names, a delay, the trimming of menus, shell jumps and the text form
 * of a font.
 */
#include "graphics/DibSurface.h"
#include "support/Exceptions.h"
#include "parts/Xktbevel.h"
#include "common/Xktprocs_system.h"
#include "common/Xktstrings_font.h"
#include "draw/Xktutils_frames.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

// GoogleTest picks this up for TRect, so a failed comparison prints the four edges instead of raw
// bytes.
void PrintTo(const TRect& r, std::ostream* out)
{
    *out << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}

namespace {

// Must differ from the three bevel colours below, or painted pixels would pass as untouched.
constexpr TColor kSentinel = 0xFF00FF;
constexpr TColor kLight = 0x0000FF;
constexpr TColor kShadow = 0xFF0000;
constexpr TColor kBorder = 0x00FF00;

// A bevel with the test's colours.
TXKTBevel& Coloured(TXKTBevel& bevel)
{
    bevel.SetLightColor(kLight);
    bevel.SetShadowColor(kShadow);
    bevel.SetBorderColor(kBorder);
    return bevel;
}

// Pixels outside `inner` that are not the sentinel, inside `rect`.
int PaintedBetween(const DibSurface& surface, const RECT& rect, const RECT& inner)
{
    int painted = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x) {
            const POINT p{x, y};
            // PtInRect leaves out the right and bottom edges, so an inner {2, 2, 18, 18} skips
            // pixels 2 to 17 both ways.
            if (!PtInRect(&inner, p) && surface.Pixel(x, y) != kSentinel)
                ++painted;
        }
    return painted;
}

TEST(XktBevelPaint, DefaultBevelPaintsNothing)
{
    DibSurface surface(12, 12, kSentinel);
    TXKTBevel bevel;
    // Without a style the bevel takes no room either: the rectangle comes back as it went in.
    EXPECT_EQ(bevel.PaintBevel(surface.Canvas(), {1, 1, 11, 11}, false), (TRect{1, 1, 11, 11}));
    EXPECT_EQ(surface.CountOther(kSentinel), 0);
}

TEST(XktBevelPaint, RaisedWidthOneLightsTopLeftAndShadesBottomRight)
{
    DibSurface surface(12, 12, kSentinel);
    TXKTBevel bevel;
    Coloured(bevel).SetStyleOuter(TXKTBevelStyle::bvRaised);
    EXPECT_EQ(bevel.PaintBevel(surface.Canvas(), {1, 1, 11, 11}, false), (TRect{2, 2, 10, 10}));
    EXPECT_EQ(surface.Pixel(1, 1), kLight);
    // The two shared corners are divided: the light runs down to the bottom left pixel (1, 10),
    // while the top right pixel (10, 1) already belongs to the shadow.
    EXPECT_EQ(surface.Pixel(9, 1), kLight);
    EXPECT_EQ(surface.Pixel(1, 10), kLight);
    EXPECT_EQ(surface.Pixel(10, 1), kShadow);
    EXPECT_EQ(surface.Pixel(10, 10), kShadow);
    EXPECT_EQ(surface.Pixel(2, 10), kShadow);
    // The sentinel ring and the inside stay untouched.
    EXPECT_TRUE(surface.AllPixels({2, 2, 10, 10}, kSentinel));
    // The one-pixel ring of a 10 by 10 square: 100 - 64 = 36.
    EXPECT_EQ(surface.CountOther(kSentinel), 36);
}

TEST(XktBevelPaint, RaisedWidthTwoOnTenByTen)
{
    DibSurface surface(14, 14, kSentinel);
    TXKTBevel bevel;
    Coloured(bevel).SetStyleOuter(TXKTBevelStyle::bvRaised);
    bevel.SetWidthOuter(2);
    // ClientRect gives the inside without painting; the inset of 2 on each side must match what
    // PaintBevel returns on the next line.
    EXPECT_EQ(bevel.ClientRect({0, 0, 10, 10}), (TRect{2, 2, 8, 8}));
    EXPECT_EQ(bevel.PaintBevel(surface.Canvas(), {2, 2, 12, 12}, false), (TRect{4, 4, 10, 10}));
    EXPECT_EQ(surface.Pixel(2, 2), kLight);
    EXPECT_EQ(surface.Pixel(3, 3), kLight);
    EXPECT_EQ(surface.Pixel(7, 2), kLight);
    EXPECT_EQ(surface.Pixel(2, 7), kLight);
    EXPECT_EQ(surface.Pixel(11, 11), kShadow);
    EXPECT_EQ(surface.Pixel(10, 10), kShadow);
    EXPECT_EQ(surface.Pixel(11, 7), kShadow);
    EXPECT_EQ(surface.Pixel(7, 11), kShadow);
    EXPECT_TRUE(surface.AllPixels({2, 2, 4, 9}, kLight));
    EXPECT_TRUE(surface.AllPixels({10, 4, 12, 10}, kShadow));
    EXPECT_TRUE(surface.AllPixels({4, 10, 12, 12}, kShadow));
    // The shadow's inner edge lies on the last row but one of the bevel's
    // inside (its corners count from bottom - 1), which it covers too.
    EXPECT_TRUE(surface.AllPixels({4, 9, 10, 10}, kShadow));
    // The untouched part is thus one row shorter than the returned {4, 4, 10, 10}: rows 4 to 8,
    // with row 9 in shadow.
    EXPECT_TRUE(surface.AllPixels({4, 4, 10, 9}, kSentinel));
    EXPECT_EQ(PaintedBetween(surface, {0, 0, 14, 14}, {2, 2, 12, 12}), 0);
}

TEST(XktBevelPaint, BorderBandsArePaintedUnlessTransparent)
{
    // Transparency changes the pixels but not the layout, so both rounds expect the same inside.
    for (bool transparent : {false, true}) {
        DibSurface surface(20, 20, kSentinel);
        TXKTBevel bevel;
        Coloured(bevel).SetStyleOuter(TXKTBevelStyle::bvLowered);
        bevel.SetBorderWidth(2);
        bevel.SetBorderSpace(1);
        // The inset of 4 adds up from the outer bevel 1, the border width 2 and the border space
        // 1. Row 1 checked below lies in the border width, row 3 in the border space.
        EXPECT_EQ(bevel.PaintBevel(surface.Canvas(), {0, 0, 20, 20}, transparent), (TRect{4, 4, 16, 16}));
        // Lowered: shadow at the top left.
        EXPECT_EQ(surface.Pixel(0, 0), kShadow);
        EXPECT_EQ(surface.Pixel(19, 19), kLight);
        const TColor band = transparent ? kSentinel : kBorder;
        EXPECT_TRUE(surface.AllPixels({1, 1, 19, 2}, band)) << transparent;
        EXPECT_TRUE(surface.AllPixels({3, 3, 17, 4}, band)) << transparent;
        EXPECT_TRUE(surface.AllPixels({4, 4, 16, 16}, kSentinel));
    }
}

TEST(XktBevelPaint, ShadowFrameWithBackgroundCorners)
{
    DibSurface surface(20, 20, kSentinel);
    TXKTBevel bevel;
    Coloured(bevel).SetStyleOuter(TXKTBevelStyle::bvShadow);
    bevel.SetWidthOuter(3); // shadow depth
    bevel.SetWidthInner(1); // frame width
    EXPECT_EQ(bevel.BevelExtend(), 1);
    EXPECT_EQ(bevel.RightBottomExtend(), 4);
    // The frame takes 1 pixel on each side and the shadow 3 more at the right and bottom, so the
    // inside ends at 20 - 4 = 16.
    EXPECT_EQ(bevel.PaintBevel(surface.Canvas(), {0, 0, 20, 20}, false), (TRect{1, 1, 16, 16}));
    EXPECT_TRUE(surface.AllPixels({17, 3, 20, 20}, kShadow));
    EXPECT_TRUE(surface.AllPixels({3, 17, 20, 20}, kShadow));
    // The shadow starts 3 pixels down and 3 pixels in; the two 3 by 3 corners this leaves free get
    // the border colour.
    EXPECT_TRUE(surface.AllPixels({17, 0, 20, 3}, kBorder));
    EXPECT_TRUE(surface.AllPixels({0, 17, 3, 20}, kBorder));
    EXPECT_TRUE(surface.AllPixels({0, 0, 17, 1}, kLight));
    EXPECT_TRUE(surface.AllPixels({16, 0, 17, 17}, kLight));
    EXPECT_TRUE(surface.AllPixels({1, 1, 16, 16}, kSentinel));
}

TEST(XktBevelPaint, EdgeWithoutSidesAndStandardBorders)
{
    DibSurface surface(20, 20, kSentinel);
    TXKTBevel bevel;
    bevel.SetMode(TXKTBevelMode::bmEdge);
    bevel.SetBorderSides({});
    bevel.SetBorderSpace(2);
    // The border space insets the contents even when no side is drawn.
    EXPECT_EQ(bevel.PaintBevel(surface.Canvas(), {0, 0, 20, 20}, true), (TRect{2, 2, 18, 18}));
    EXPECT_EQ(surface.CountOther(kSentinel), 0);

    bevel.SetBorderSides(kXKTAllFrameSides);
    bevel.SetBorderSpace(0);
    // Now the edge itself takes the 2 pixels that the space took before. The rectangle is the same
    // in both halves, so only the pixel count below tells them apart; it relies on the surface
    // still being clean from the first half.
    EXPECT_EQ(bevel.PaintBevel(surface.Canvas(), {0, 0, 20, 20}, true), (TRect{2, 2, 18, 18}));
    EXPECT_GT(PaintedBetween(surface, {0, 0, 20, 20}, {2, 2, 18, 18}), 0);
    EXPECT_TRUE(surface.AllPixels({2, 2, 18, 18}, kSentinel));

    struct Case {
        TXKTBorderStyle style;
        RECT inside;
    };
    // The inset need not be even: lsRaisedspb takes 1 pixel at the left and top but 2 at the right
    // and bottom.
    const Case cases[] = {
        {TXKTBorderStyle::lsNone, {0, 0, 20, 20}},      {TXKTBorderStyle::lsSingleLowered, {1, 1, 19, 19}},
        {TXKTBorderStyle::lsLowered, {2, 2, 18, 18}},   {TXKTBorderStyle::lsDoubleRaised, {2, 2, 18, 18}},
        {TXKTBorderStyle::lsRaisedspb, {1, 1, 18, 18}}, {TXKTBorderStyle::lsLoweredExt, {2, 2, 18, 18}},
    };
    for (const Case& c : cases) {
        DibSurface standard(20, 20, kSentinel);
        RECT r{0, 0, 20, 20};
        // The call shrinks r to the inside of the frame, and returns true for lsNone as well,
        // where r stays whole and nothing is painted.
        EXPECT_TRUE(XKTDrawStdFrame(standard.Canvas(), r, c.style, 0));
        EXPECT_TRUE(EqualRect(&r, &c.inside))
            << int(c.style) << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
        EXPECT_TRUE(standard.AllPixels(c.inside, kSentinel)) << int(c.style);
        EXPECT_EQ(PaintedBetween(standard, {0, 0, 20, 20}, c.inside) > 0, c.style != TXKTBorderStyle::lsNone)
            << int(c.style);
    }
}

TEST(XktFrames, Frame3DDrawsNothingWithoutStyleOrWidth)
{
    DibSurface surface(10, 10, kSentinel);
    for (auto [style, width] : {std::pair{TXKTBevelStyle::bvNone, 2}, std::pair{TXKTBevelStyle::bvShadow, 2},
                                std::pair{TXKTBevelStyle::bvRaised, 0}}) {
        RECT r{0, 0, 10, 10};
        // A false result goes with an unchanged rectangle, so a caller can go on using r.
        EXPECT_FALSE(XKTDrawFrame3D(surface.Canvas(), r, style, kLight, kShadow, width));
        EXPECT_EQ(r.left, 0);
        EXPECT_EQ(r.right, 10);
    }
    EXPECT_EQ(surface.CountOther(kSentinel), 0);

    RECT r{0, 0, 10, 10};
    // A width of 1 takes 2 pixels here, because this style draws two nested rings: the outer one
    // light at the top left, the inner one with the colours swapped.
    EXPECT_TRUE(XKTDrawFrame3D(surface.Canvas(), r, TXKTBevelStyle::bvFrameRaised, kLight, kShadow, 1));
    EXPECT_EQ(r.left, 2);
    EXPECT_EQ(r.bottom, 8);
    EXPECT_EQ(surface.Pixel(0, 0), kLight);
    EXPECT_EQ(surface.Pixel(1, 1), kShadow);
    EXPECT_EQ(surface.Pixel(9, 9), kShadow);
    EXPECT_EQ(surface.Pixel(8, 8), kLight);
    EXPECT_TRUE(surface.AllPixels({2, 2, 8, 8}, kSentinel));
}

TEST(XktProcsSystem, Folders)
{
    // The fixed prefix stays empty even though the closing backslash is asked for.
    EXPECT_EQ(XKTCreatePathPrefix(TXKTPathPrefix::ppFixed, true), "");
    const std::string windows = XKTWindowsDirectory();
    ASSERT_FALSE(windows.empty());
    EXPECT_NE(windows.back(), '\\');
    EXPECT_EQ(XKTCreatePathPrefix(TXKTPathPrefix::ppWindows, true), windows + "\\");
    EXPECT_EQ(XKTCreatePathPrefix(TXKTPathPrefix::ppSystem, false), XKTSystemDirectory());
    const std::string program = XKTAppPath();
    ASSERT_FALSE(program.empty());
    EXPECT_EQ(program.back(), '\\');
    // XKTAppPath ends in a backslash while the prefix asked for with false does not, so one is
    // added before comparing.
    EXPECT_EQ(XKTCreatePathPrefix(TXKTPathPrefix::ppProgram, false) + "\\", program);
    EXPECT_EQ(XKTAppIniName(), "SOFTWARE\\win_controls_tests");
}

TEST(XktProcsSystem, DelayWaitsLongerThanAsked)
{
    const DWORD start = GetTickCount();
    XKTDelay(30);
    // The unsigned difference stays right when the tick count wraps to 0 in between: 0x1F -
    // 0xFFFFFFF0 is 47.
    EXPECT_GT(GetTickCount() - start, 30u);
    XKTDelay(0);
}

TEST(XktProcsSystem, SystemMenuLosesTheMissingEntries)
{
    // The ids 100 to 108 number the nine items by their first position, so the ids left over tell
    // which positions were removed. The caller destroys the menu.
    auto menuWithItems = [] {
        HMENU menu = CreatePopupMenu();
        for (UINT id = 100; id < 109; ++id)
            AppendMenuW(menu, MF_STRING, id, L"item");
        return menu;
    };
    auto ids = [](HMENU menu) {
        std::vector<UINT> left;
        for (int i = 0; i < GetMenuItemCount(menu); ++i)
            left.push_back(GetMenuItemID(menu, i));
        return left;
    };
    using E = TXKTSysMenuEntry;
    HMENU form = menuWithItems();
    XKTCheckSystemMenu({E::smClose}, form, false, true);
    EXPECT_EQ(ids(form), (std::vector<UINT>{106, 107, 108}));
    DestroyMenu(form);

    HMENU app = menuWithItems();
    XKTCheckSystemMenu({E::smRestore, E::smMinimize, E::smClose}, app, true, false);
    // Gone are 101, 105 and 106, the second, sixth and seventh items; the order of the rest is
    // kept.
    EXPECT_EQ(ids(app), (std::vector<UINT>{100, 102, 103, 104, 107, 108}));
    DestroyMenu(app);
    // A null menu must be accepted; returning from the call is the whole check.
    XKTCheckSystemMenu({}, nullptr, true, false);
}

TEST(XktProcsSystem, MailAndWebJumpsGoThroughTheShellOpen)
{
    std::vector<std::string> opened;
    // Takes the place of the shell's open, so the targets are collected in call order and nothing
    // is launched.
    auto record = [&](const std::string& target) { opened.push_back(target); };
    XKTMailTo("someone@example.com", "Call 12", record);
    XKTJumpTo("www.example.com", false, record);
    XKTJumpTo("file.html", true, record);
    EXPECT_EQ(opened, (std::vector<std::string>{"mailto:someone@example.com?subject=Call 12",
                                                "http://www.example.com", "file.html"}));
}

TEST(XktStringsFont, FontTextBothWays)
{
    TFont font;
    font.SetName("Arial");
    font.SetSize(12);
    font.SetColor(clRed);
    font.SetStyle({TFontStyle::fsBold, TFontStyle::fsUnderline});
    // The fields are name, size and colour, then one flag each for bold, italic, underline and
    // strike-out; bold with underline gives 1,0,1,0.
    EXPECT_EQ(XKTFontToString(font), "Arial,12,clRed,1,0,1,0");

    TFont read;
    // The flag 257 reads as set, while 256 further down reads as not set, which fits a flag cut to
    // its low byte (1 and 0).
    XKTStringToFont("Courier New,9,$00102030,0,1,0,257", read);
    EXPECT_EQ(read.Name(), "Courier New");
    EXPECT_EQ(read.Size(), 9);
    EXPECT_EQ(read.Color(), 0x102030u);
    EXPECT_EQ(read.Style(), (TFontStyles{TFontStyle::fsItalic, TFontStyle::fsStrikeOut}));

    XKTStringToFont("Arial,x,clBlue,256,0,0,0", read);
    // An unreadable size becomes 10 and raises no error; the 9 read before is not kept.
    EXPECT_EQ(read.Size(), 10);
    EXPECT_EQ(read.Style(), TFontStyles{});

    // One flag is missing here, six fields instead of seven, so the text is ignored and the font
    // keeps "Arial".
    XKTStringToFont("Tahoma,14,clBlue,0,0,0", read);
    EXPECT_EQ(read.Name(), "Arial");
    EXPECT_THROW(XKTStringToFont("Tahoma,14,notacolour,0,0,0,0", read), EConvertError);
    EXPECT_THROW(XKTStringToFont("Tahoma,14,clBlue,0,x,0,0", read), EConvertError);
    // Both texts that threw named Tahoma, so a failed conversion must not have changed the name.
    EXPECT_EQ(read.Name(), "Arial");
}

} // namespace
