/*
 * Checks small helpers for rectangles, rotation, numbers, bits, path shortening, menu positions
 * and link text against literal results. Many tests walk a table of cases and stream the failing
 * case's key into the message. Others carry one variable through several calls, so an expectation
 * there depends on the statements before it and can't be moved alone. The last test builds an
 * owner component, because the name search looks at the components it owns.
 */
#include "persistence/Component.h"
#include "buttons/Xktbtn.h"
#include "common/Xktctrl.h"
#include "common/Xktgraph.h"
#include "common/Xktprocs.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

// GoogleTest finds this by argument-dependent lookup, so it stays outside the anonymous namespace.
// Other test sources only declare it and link to this definition; a second one would break the
// link.
void PrintTo(const TRect& r, std::ostream* out)
{
    *out << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}

namespace {

// Checked at compile time: a wider underlying type stops the build instead of failing a test.
static_assert(sizeof(TXKTBevelStyle) == 1 && sizeof(TXKTAlignment) == 1);
static_assert(sizeof(TXKTFrameSides) == 1 && sizeof(TXKTDrawTextStyles) == 2);

TEST(XktProcs, RectangleArithmetic)
{
    EXPECT_EQ(XKTExpandRect({10, 10, 20, 30}, 2), (TRect{8, 8, 22, 32}));
    TRect r{10, 10, 20, 30};
    // Only the right and bottom edges move: 20 + 5 = 25 and 30 - 5 = 25.
    XKTAdjustRect(r, 5, -5);
    EXPECT_EQ(r, (TRect{10, 10, 25, 25}));
    // Adds one amount to each edge, left, top, right, bottom, on top of the previous result: 25 +
    // 3 = 28 and 25 + 4 = 29.
    XKTAdjustRectExt(r, 1, 2, 3, 4);
    EXPECT_EQ(r, (TRect{11, 12, 28, 29}));
    int w = 0, h = 0;
    XKTGetRectWH(r, w, h);
    EXPECT_EQ(w, 17);
    EXPECT_EQ(h, 17);

    const TRect outer{0, 0, 100, 50};
    // The left and top edges may touch the outer ones, but right and bottom must lie strictly
    // inside, so a rectangle is not within itself.
    EXPECT_FALSE(XKTRectinRect(outer, outer));
    EXPECT_TRUE(XKTRectinRect({0, 0, 99, 49}, outer));
    EXPECT_FALSE(XKTRectinRect({0, 0, 99, 50}, outer));
    EXPECT_FALSE(XKTRectinRect({-1, 0, 10, 10}, outer));

    // Scales to fit while keeping the proportions, anchored at the target's top left rather than
    // centred: 100 x 50 into 50 x 50 gives 50 x 25, so the bottom is 10 + 25 = 35.
    EXPECT_EQ(XKTAffineRect({0, 0, 100, 50}, {10, 10, 60, 60}), (TRect{10, 10, 60, 35}));
    EXPECT_EQ(XKTAffineRect({0, 0, 30, 90}, {0, 0, 100, 60}), (TRect{0, 0, 20, 60}));
}

TEST(XktProcs, RotatedRectangleIsTheTurnedBoundingBox)
{
    struct Case {
        TRect rect;
        int angle;
        TRect expected;
    };
    // At 45 degrees both sides come to (100 + 50) x 0.7071 = 106. The box that starts at (10, 20)
    // ends at the origin after a turn, while angle 0 leaves the position alone.
    const Case cases[] = {
        {{0, 0, 100, 50}, 90, {0, 0, 50, 100}},  {{10, 20, 110, 70}, 90, {0, 0, 50, 100}},
        {{0, 0, 100, 50}, 180, {0, 0, 100, 50}}, {{0, 0, 100, 50}, 270, {0, 0, 50, 100}},
        {{0, 0, 100, 50}, 45, {0, 0, 106, 106}}, {{5, 6, 7, 8}, 0, {5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        TRect r = c.rect;
        XKTCalcRotRect(r, c.angle);
        EXPECT_EQ(r, c.expected) << c.angle;
    }
}

TEST(XktProcs, RotatedTextOffsets)
{
    struct Case {
        int angle;
        int x;
        int y;
    };
    // W 100, H 20.
    const Case cases[] = {{0, 0, 20}, {90, 20, 20}, {180, 100, 0}, {270, 80, 0}, {360, 0, 20}, {30, 10, 27}};
    // At 30 degrees x is 20 x sin 30 = 10. A full turn of 360 has to give the same pair as 0.
    for (const Case& c : cases) {
        EXPECT_EQ(XKTRotatedXPos(c.angle, 100, 20), c.x) << c.angle;
        EXPECT_EQ(XKTRotatedYPos(c.angle, 100, 20), c.y) << c.angle;
    }
}

TEST(XktProcs, AlignRectsLaysOutGroupsInOrder)
{
    using A = TXKTRectAlignment;
    std::vector<TXKTAlignRect> items{
        {A::raLeft, 2, {0, 7, 10, 9}},
        {A::raRight, 1, {5, 0, 25, 0}},
        {A::raLeft, 1, {0, 0, 20, 0}},
        {A::raCenter, 0, {0, 0, 30, 0}},
    };
    // The second member orders the items within a group, so items[2] goes to 0 and items[0]
    // follows at its width, 20. The right item is 25 - 5 = 20 wide and starts at 100 - 20 = 80.
    // The centre item uses the whole width, (100 - 30) / 2 = 35, not the gap left between the
    // other groups.
    XKTAlignRects({0, 0, 100, 10}, items);
    EXPECT_EQ(items[2].Values[0], 0);
    EXPECT_EQ(items[0].Values[0], 20);
    EXPECT_EQ(items[1].Values[0], 80);
    EXPECT_EQ(items[3].Values[0], 35);
    // Only positions change.
    EXPECT_EQ(items[0].Values[1], 7);
    // The far edges stay as they were, so after the call the difference of Values[2] and Values[0]
    // is no longer the item's width.
    EXPECT_EQ(items[0].Values[3], 9);
    EXPECT_EQ(items[1].Values[2], 25);
}

TEST(XktProcs, PointsAndNumbers)
{
    const std::vector<TPoint> points{{0, 0}, {3, 3}, {4, -7}};
    TPoint mid{9, 9};
    // Averages cut toward zero: 7 / 3 gives 2 and -4 / 3 gives -1. With no points the output keeps
    // its earlier value.
    XKTMidpoint(points, mid);
    EXPECT_EQ(mid, (TPoint{2, -1}));
    XKTMidpoint({}, mid);
    EXPECT_EQ(mid, (TPoint{2, -1}));
    std::vector<TPoint> moved = points;
    XKTOffsetPoints(moved, 1, -1);
    EXPECT_EQ(moved[2], (TPoint{5, -8}));
    XKTNullPoints(moved);
    EXPECT_EQ(moved[1], (TPoint{}));

    const std::vector<std::int32_t> values{3, -9, 12, 0};
    EXPECT_EQ(XKTMax(values), 12);
    EXPECT_EQ(XKTMin(values), -9);
    const std::vector<long double> reals{1.5L, -2.25L};
    EXPECT_EQ(XKTMaxR(reals), 1.5L);
    EXPECT_EQ(XKTMinR(reals), -2.25L);
    EXPECT_EQ(XKTMidI(-3, 0), -1);
    // The plain sum of these two does not fit in a 32-bit int, so the midpoint must be found
    // without overflowing.
    EXPECT_EQ(XKTMidI(2147483647, 2147483647), 2147483647);
    int a = 1, b = 2;
    XKTSwapInt(a, b);
    EXPECT_EQ(a, 2);
    std::string s = "x", t = "y";
    XKTSwapString(s, t);
    EXPECT_EQ(s, "y");
    // Both calls change a and return the new value; had the first not stored 3, the second would
    // return 1.
    EXPECT_EQ(XKTInc(a), 3);
    EXPECT_EQ(XKTDec(a), 2);

    EXPECT_EQ(XKTExp(2, 10), 1024);
    EXPECT_EQ(XKTExp(3, 0), 1);
    // An exponent of zero or below gives 1. Large results keep the low 32 bits: 3^21 =
    // 10460353203, less 2 x 4294967296, is 1870418611.
    EXPECT_EQ(XKTExp(2, -1), 1);
    EXPECT_EQ(XKTExp(-2, 3), -8);
    EXPECT_EQ(XKTExp(2, 32), 0);
    EXPECT_EQ(XKTExp(3, 21), 1870418611);

    EXPECT_EQ(XKTFaceIndex(3, 4), (TXKTFaceIndex{3, 4}));
    EXPECT_EQ(XKTConvertFocusStyle(TXKTGlyphTextFocusStyle::fcText), 64);
    EXPECT_EQ(XKTConvertFocusStyle(TXKTGlyphTextFocusStyle::fcGlyph), 128);
    EXPECT_EQ(XKTConvertFocusStyle(TXKTGlyphTextFocusStyle::fcGlyphText), 256);
    EXPECT_EQ(XKTConvertFocusStyle(TXKTGlyphTextFocusStyle::fcControl), 0);
}

TEST(XktProcs, BitsSetToggleAndRead)
{
    std::uint8_t b = 0;
    XKTSetBit(b, 3, false); // clear: toggled on
    EXPECT_EQ(b, 0x08);
    XKTSetBit(b, 3, false);
    EXPECT_EQ(b, 0x00);
    XKTSetBit(b, 7, true);
    XKTSetBit(b, 7, true);
    EXPECT_EQ(b, 0x80);
    // Bit 8 lies outside the byte, so neither call changes anything.
    XKTSetBit(b, 8, true);
    XKTSetBit(b, 8, false);
    EXPECT_EQ(b, 0x80);
    // The limit is inclusive: bits 0 to 3 add 0x0F to the 0x80 already there.
    XKTSetBitUpTo(b, 3);
    EXPECT_EQ(b, 0x8F);
    EXPECT_TRUE(XKTGetBit(b, 7));
    EXPECT_FALSE(XKTGetBit(b, 6));
    EXPECT_FALSE(XKTGetBit(0xFF, 8));
    EXPECT_FALSE(XKTGetBit(0xFF, 31));
}

TEST(XktProcs, FileNames)
{
    // Only the last extension goes, and a dot in a directory name does not count as one. A drive
    // colon ends the path just as a backslash does.
    EXPECT_EQ(XKTExtractFileName("C:\\dir\\name.ext"), "name");
    EXPECT_EQ(XKTExtractFileName("C:\\a.b\\c"), "c");
    EXPECT_EQ(XKTExtractFileName("d:x.txt"), "x");
    EXPECT_EQ(XKTExtractFileName("a.b.c"), "a.b");

    struct Case {
        const char* name;
        int maxLength;
        const char* expected;
    };
    // Leading directories give way to dots until the text fits: the full path has 26 characters,
    // the next form 16, then 12, then 9. The bare file name is the last resort and is returned
    // even when it exceeds the limit, as with 0.
    const Case cases[] = {
        {"E:\\Program Files\\App\\x.exe", 26, "E:\\Program Files\\App\\x.exe"},
        {"E:\\Program Files\\App\\x.exe", 25, "E:\\...\\App\\x.exe"},
        {"E:\\Program Files\\App\\x.exe", 15, "E:\\...\\x.exe"},
        {"E:\\Program Files\\App\\x.exe", 11, "...\\x.exe"},
        {"E:\\Program Files\\App\\x.exe", 8, "x.exe"},
        {"E:\\Program Files\\App\\x.exe", 0, "x.exe"},
        {"\\a\\b\\c\\file.txt", 14, "\\...\\file.txt"},
        {"\\a\\b\\c\\file.txt", 12, "...\\file.txt"},
        {"file.txt", 3, "file.txt"},
        {"C:\\x.exe", 5, "x.exe"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XKTShrunkFileName(c.name, c.maxLength), c.expected) << c.name << " " << c.maxLength;
}

TEST(XktProcs, SystemMenuPositionsInBothStyles)
{
    using E = TXKTSysMenuEntry;
    const TXKTSysMenuEntries all{E::smRestore,  E::smMove,  E::smSize,  E::smMinimize,
                                 E::smMaximize, E::smClose, E::smSwitch};
    const TXKTSysMenuEntries formAll{E::smRestore,  E::smMove,     E::smSize,
                                     E::smMinimize, E::smMaximize, E::smClose};
    struct Case {
        TXKTSysMenuEntries entries;
        bool appMenu;
        bool oldStyle;
        std::vector<int> deleted;
    };
    // Positions run from high to low so that they can be deleted one after another: removing 6
    // does not shift 0 to 5. Keeping smMove and smSize, for instance, leaves positions 1 and 2.
    const Case cases[] = {
        {{}, true, true, {6, 5, 4, 3, 2, 1, 0}},
        {{}, true, false, {3, 2, 1, 0}},
        {{E::smClose}, true, true, {6, 5, 3, 2, 1, 0}},
        {{E::smClose}, true, false, {2, 1, 0}},
        {{E::smRestore, E::smMinimize, E::smClose}, true, false, {}},
        {{E::smRestore, E::smMinimize}, true, true, {6, 5, 4, 3, 1}},
        {all, true, true, {}},
        {{}, false, true, {8, 7, 6, 5, 4, 3, 2, 1, 0}},
        {{}, false, false, {6, 5, 4, 3, 2, 1, 0}},
        {{E::smClose}, false, false, {5, 4, 3, 2, 1, 0}},
        {formAll, false, false, {}},
        {formAll, false, true, {8, 7}},
        {{E::smMove, E::smSize}, false, false, {6, 5, 4, 3, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XKTSystemMenuDeletions(c.entries, c.appMenu, c.oldStyle), c.deleted)
            << "entries " << int(c.entries.ToBits()) << (c.appMenu ? " app" : " form")
            << (c.oldStyle ? " old" : " new");
}

TEST(XktProcs, MailAndWebTargets)
{
    // The prefix is added only when it occurs nowhere in the text, not just at its start. The
    // subject is appended as it is, spaces included, and an empty one adds no query.
    EXPECT_EQ(XKTMailToText("a@b.example", "Hello there"), "mailto:a@b.example?subject=Hello there");
    EXPECT_EQ(XKTMailToText("mailto:a@b.example", ""), "mailto:a@b.example");
    EXPECT_EQ(XKTMailToText("x <mailto:a@b.example>", ""), "x <mailto:a@b.example>");
    EXPECT_EQ(XKTJumpToText("www.example.com", false), "http://www.example.com");
    EXPECT_EQ(XKTJumpToText("see http://example.com", false), "see http://example.com");
    EXPECT_EQ(XKTJumpToText("ftp://example.com", true), "ftp://example.com");
}

TEST(XktCtrl, UniqueNameTakesTheFirstFreeNumber)
{
    // The taken names are compared without regard to case, so 2 is in use and the gap at 3 comes
    // before 5. A leading T or t is dropped from the class name, and without an owner the number
    // is 1.
    TComponent owner;
    TComponent::Create<TComponent>(owner, "XKTTimerPool1");
    TComponent::Create<TComponent>(owner, "xkttimerpool2");
    TComponent::Create<TComponent>(owner, "XKTTimerPool4");
    EXPECT_EQ(XKTUniqueName("TXKTTimerPool", &owner), "XKTTimerPool3");
    EXPECT_EQ(XKTUniqueName("TXKTTimerPool", nullptr), "XKTTimerPool1");
    EXPECT_EQ(XKTUniqueName("tButton", &owner), "Button1");
    EXPECT_EQ(XKTUniqueName("Edit", &owner), "Edit1");
}

} // namespace
