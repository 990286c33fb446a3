// The arithmetic of the text routines (aligned rectangles, effect sizes,
// turned text, the places of caption, glyph and arrow, the focus rectangle)
// and the two layout sub-objects.

#include "support/Exceptions.h"
#include "persistence/PropertyTable.h"
#include "draw/Xkt3dcaption.h"
#include "draw/Xktutils_textLayout.h"
#include "buttons/Xktutils_facesRules.h"
#include "draw/Xktbuttonlayout.h"
#include "draw/Xktglyphtextlayout.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

// googletest finds PrintTo through the namespace of the printed type, so these two stand outside
// the unnamed namespace below. With them a failed comparison shows coordinates.
void PrintTo(const TRect& r, std::ostream* out);

void PrintTo(const TPoint& p, std::ostream* out)
{
    *out << "(" << p.X << ", " << p.Y << ")";
}

namespace {

using AG = TXKTAlignment;
using TA = TXKTTextArrange;
using AP = TXKTArrowPosition;
using DS = TXKTDrawTextStyle;
using TS = TXKTThreeDStyle;

// Just the size of the inner rectangle counts, not its place: {5, 5, 15, 15} lands like any other
// 10 x 10. An odd remainder is rounded down, so in a width of 51 the left edge is 100 + (51 - 10)
// / 2 = 120.
TEST(XktAlignRect, PlacesTheInnerSizeByTheNineAlignments)
{
    struct Case {
        AG alignment;
        TRect inner, outer, expected;
    };
    const Case cases[] = {
        {AG::agBottomRight, {0, 0, 10, 10}, {100, 100, 150, 130}, {140, 120, 150, 130}},
        {AG::agTopLeft, {5, 5, 15, 15}, {100, 100, 150, 130}, {100, 100, 110, 110}},
        {AG::agTopCenter, {0, 0, 10, 10}, {100, 100, 151, 130}, {120, 100, 130, 110}},
        {AG::agTopRight, {0, 0, 10, 10}, {100, 100, 150, 130}, {140, 100, 150, 110}},
        {AG::agCenterLeft, {0, 0, 10, 10}, {100, 100, 150, 131}, {100, 110, 110, 120}},
        {AG::agCenter, {0, 0, 10, 10}, {100, 100, 150, 130}, {120, 110, 130, 120}},
        {AG::agCenterRight, {0, 0, 10, 10}, {100, 100, 150, 130}, {140, 110, 150, 120}},
        {AG::agBottomLeft, {0, 0, 10, 10}, {100, 100, 150, 130}, {100, 120, 110, 130}},
        {AG::agBottomCenter, {0, 0, 10, 10}, {100, 100, 150, 130}, {120, 120, 130, 130}},
        // Larger than the outer rectangle: the negative half truncates towards zero.
        {AG::agCenter, {0, 0, 15, 15}, {0, 0, 10, 10}, {-2, -2, 13, 13}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XKTAlignRect(c.alignment, c.inner, c.outer), c.expected) << static_cast<int>(c.alignment);
}

// Light and shadow depth add up for the styles that use both, 3 + 5 = 8. The margin is half the
// growth less one, 8 / 2 - 1 = 3 and 5 / 2 - 1 = 1, but tdOutline has none. The width stays 0 for
// the outline and extruded styles although they grow.
TEST(XktTextEffects, GrowthWidthAndMarginByStyle)
{
    struct Case {
        TS style;
        int growth, width, margin;
    };
    // Light depth 3, shadow depth 5.
    const Case cases[] = {
        {TS::tdNone, 0, 0, 0},         {TS::tdSunken, 3, 3, 0},       {TS::tdRaised, 3, 3, 0},
        {TS::tdSunkenShadow, 8, 8, 3}, {TS::tdRaisedShadow, 8, 8, 3}, {TS::tdPColorSunken, 8, 8, 3},
        {TS::tdPColorRaised, 8, 8, 3}, {TS::tdShadow, 5, 5, 1},       {TS::tdOutline, 5, 0, 0},
        {TS::tdExtrude, 5, 0, 1},      {TS::tdExtrudeEnh, 5, 0, 1},
    };
    for (const Case& c : cases) {
        const int s = static_cast<int>(c.style);
        EXPECT_EQ(XKTTextEffectGrowth(c.style, 3, 5), c.growth) << s;
        EXPECT_EQ(XKTTextEffectWidth(c.style, 3, 5), c.width) << s;
        EXPECT_EQ(XKTTextEffectMargin(c.style, 3, 5), c.margin) << s;
    }
    // Half of a depth of 1 less one is negative: no margin.
    EXPECT_EQ(XKTTextEffectMargin(TS::tdRaised, 1, 1), 0);
}

// The start is the corner where the text begins once turned: top left at 0 degrees, bottom left at
// 90, bottom right at 180 and top right at 270. At 90 and 270 the box swaps width and height.
TEST(XktTextEffects, TurnedTextStartsWhereItsBaselineBeginsInTheBox)
{
    struct Case {
        int angle, growth, margin;
        TRect box;
        TPoint start;
    };
    // A text of 40 x 10.
    const Case cases[] = {
        {0, 0, 0, {0, 0, 40, 10}, {0, 0}},     {90, 0, 0, {0, 0, 10, 40}, {0, 40}},
        {180, 0, 0, {0, 0, 40, 10}, {40, 10}}, {270, 0, 0, {0, 0, 10, 40}, {10, 0}},
        {90, 4, 1, {0, 0, 14, 44}, {1, 41}},
    };
    for (const Case& c : cases) {
        TRect box;
        // Fills box and returns the start. Growth widens the box both ways and the margin shifts
        // the start both ways, so at 90 degrees a growth of 4 and a margin of 1 turn 10 x 40 into
        // 14 x 44 and (0, 40) into (1, 41).
        const TPoint start = XKTRotatedTextStart(c.angle, 40, 10, c.growth, c.margin, box);
        EXPECT_EQ(box, c.box) << c.angle;
        EXPECT_EQ(start, c.start) << c.angle;
    }
}

// Text 30 x 20 and glyph 16 x 16 in (10, 20, 110, 80), top left, spacing 2:
// the text stands one pixel further in than the glyph.
TEST(XktGlyphText, TheEightArrangements)
{
    // The names say where the text stands, seen from the glyph. For taLeft the block is 30 + 2 +
    // 16 = 48 wide, from 10 to 58, and the glyph is centred on the text height: 20 + (20 - 16) / 2
    // = 22. For taRight the text starts at 10 + 16 + 2 + 1 = 29, the last 1 being its inset.
    struct Case {
        TA arrange;
        TRect text, glyph;
    };
    const Case cases[] = {
        {TA::taLeft, {11, 21, 41, 41}, {42, 22, 58, 38}},
        {TA::taLeftTop, {11, 21, 41, 41}, {42, 20, 58, 36}},
        {TA::taRight, {29, 21, 59, 41}, {10, 22, 26, 38}},
        {TA::taRightTop, {29, 21, 59, 41}, {10, 21, 26, 37}},
        {TA::taTop, {11, 21, 41, 41}, {17, 42, 33, 58}},
        {TA::taTopLeft, {11, 21, 41, 41}, {10, 42, 26, 58}},
        {TA::taBottom, {11, 39, 41, 59}, {17, 20, 33, 36}},
        {TA::taBottomLeft, {11, 39, 41, 59}, {10, 20, 26, 36}},
    };
    for (const Case& c : cases) {
        TXKTGlyphTextArrangement layout;
        layout.arrange = c.arrange;
        layout.hasText = layout.hasGlyph = true;
        const TXKTGlyphTextPlaces places =
            XKTArrangeGlyphText(layout, {10, 20, 110, 80}, {0, 0, 30, 20}, {0, 0, 16, 16});
        EXPECT_EQ(places.text, c.text) << static_cast<int>(c.arrange);
        EXPECT_EQ(places.glyph, c.glyph) << static_cast<int>(c.arrange);
    }
}

// For "both" the block is 10 + 2 + 30 = 42 wide and starts at (100 - 42) / 2 = 29, so the text
// begins at 29 + 12 + 1 = 42. Offsets move text and glyph together. With auto size the block
// starts at the origin and the text loses its one-pixel inset: 12, not 13.
TEST(XktGlyphText, SpacingAlignmentOffsetsAutoSizeAndClip)
{
    struct Case {
        const char* what;
        // Changes a layout that is already centred and has text and glyph, so each case names just
        // what differs.
        std::function<void(TXKTGlyphTextArrangement&)> set;
        TRect glyphSize;
        TRect text, glyph;
    };
    // Text alone still gets a glyph rectangle: empty, at the left edge of the block and halfway
    // down it.
    const TRect none{};
    const std::vector<Case> cases{
        // Text alone: no spacing, the text is centred by itself.
        {"text alone",
         [](TXKTGlyphTextArrangement& l) { l.hasGlyph = false; },
         none,
         {36, 16, 66, 36},
         {35, 25, 35, 25}},
        {"both", [](TXKTGlyphTextArrangement&) {}, {0, 0, 10, 10}, {42, 16, 72, 36}, {29, 20, 39, 30}},
        {"offsets",
         [](TXKTGlyphTextArrangement& l) { l.offsetX = -3, l.offsetY = 4; },
         {0, 0, 10, 10},
         {39, 20, 69, 40},
         {26, 24, 36, 34}},
        {"auto size",
         [](TXKTGlyphTextArrangement& l) { l.autoSize = true; },
         {0, 0, 10, 10},
         {12, 0, 42, 20},
         {0, 5, 10, 15}},
        {"clipped",
         [](TXKTGlyphTextArrangement& l) { l.alignment = AG::agBottomRight, l.rectClip = true; },
         {0, 0, 10, 10},
         {71, 31, 100, 50},
         {58, 35, 68, 45}},
    };
    // In the clipped case the block starts at 100 - 42 = 58. The text would reach 101 and 51
    // because of its inset, and is cut to 100 and 50.
    for (const Case& c : cases) {
        TXKTGlyphTextArrangement layout;
        layout.alignment = AG::agCenter;
        layout.hasText = layout.hasGlyph = true;
        c.set(layout);
        const TXKTGlyphTextPlaces places =
            XKTArrangeGlyphText(layout, {0, 0, 100, 50}, {0, 0, 30, 20}, c.glyphSize);
        EXPECT_EQ(places.text, c.text) << c.what;
        EXPECT_EQ(places.glyph, c.glyph) << c.what;
    }
}

// The owner's rectangle grows by those 8 pixels, and the arrow stands inside the room gained. A
// text from 19 to 49 reaches 57 with the arrow on its right. An arrow on the left also pushes the
// owner 8 to the right, so the text starts at 27 and the glyph at 8.
TEST(XktGlyphText, ArrowTakesRoomBesideTextOrGlyph)
{
    // Arrow size 3 (5 wide), indent 3: 8 more pixels beside its owner.
    struct Case {
        AP position;
        bool wordBreak;
        TRect text, glyph;
        TPoint arrow;
        // True when the text owns the arrow, false when the glyph does.
        bool beforeGlyph;
    };
    // With the arrow at the glyph, on either side, the glyph takes 24 pixels instead of 16 and the
    // text starts at 24 + 2 + 1 = 27. Word break moves the arrow to the right of the text by two
    // more pixels, from 51 to 53.
    const Case cases[] = {
        {AP::apRightText, false, {19, 3, 57, 23}, {0, 4, 16, 20}, {51, 12}, true},
        {AP::apRightText, true, {19, 3, 57, 23}, {0, 4, 16, 20}, {53, 12}, true},
        {AP::apLeftText, false, {27, 3, 65, 23}, {0, 4, 16, 20}, {19, 12}, true},
        {AP::apRightGlyph, false, {27, 3, 57, 23}, {0, 4, 24, 20}, {19, 11}, false},
        {AP::apLeftGlyph, false, {27, 3, 57, 23}, {8, 4, 32, 20}, {0, 11}, false},
    };
    for (const Case& c : cases) {
        TXKTGlyphTextArrangement layout;
        layout.hasText = layout.hasGlyph = true;
        layout.arrow = true;
        layout.arrowPosition = c.position;
        layout.wordBreak = c.wordBreak;
        // A 100 x 24 area: the block is 20 high with the text, centred vertically.
        layout.alignment = AG::agCenterLeft;
        const TXKTGlyphTextPlaces places =
            XKTArrangeGlyphText(layout, {0, 0, 100, 24}, {0, 0, 30, 20}, {0, 0, 16, 16});
        const int p = static_cast<int>(c.position);
        EXPECT_EQ(places.text, c.text) << p;
        EXPECT_EQ(places.glyph, c.glyph) << p;
        EXPECT_EQ(places.arrowAt, c.arrow) << p;
        EXPECT_EQ(places.arrowBeforeGlyph, c.beforeGlyph) << p;
    }
}

// Without a style the focus is the area less one pixel on each side. The text is widened by one
// pixel, the glyph alone by none, and the union of both by one: {5, 10, 50, 30} becomes {4, 9, 51,
// 31}. dtCalculate widens the union by two and overrides the text style. A glyph style without a
// glyph falls back to the area.
TEST(XktGlyphText, FocusRectangleByStyle)
{
    const TRect area{0, 0, 100, 50};
    const TXKTGlyphTextPlaces places{{20, 10, 50, 30}, {5, 12, 17, 24}, {}, true};
    struct Case {
        const char* what;
        TXKTDrawTextStyles styles;
        bool hasGlyph;
        TRect focus;
    };
    const Case cases[] = {
        {"none", {}, true, {1, 1, 99, 49}},
        {"text", {DS::dtRectText}, true, {19, 9, 51, 31}},
        {"glyph", {DS::dtRectGlyph}, true, {5, 12, 17, 24}},
        {"glyph without one", {DS::dtRectGlyph}, false, {1, 1, 99, 49}},
        {"both", {DS::dtRectGlyphText}, true, {4, 9, 51, 31}},
        {"calculate", {DS::dtCalculate}, true, {3, 8, 52, 32}},
        {"calculate wins over the text style", {DS::dtCalculate, DS::dtRectText}, true, {3, 8, 52, 32}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XKTGlyphTextFocus(c.styles, area, places, c.hasGlyph), c.focus) << c.what;
    // Without a glyph the union is the text alone, even where the empty glyph rectangle lies.
    const TXKTGlyphTextPlaces textOnly{{20, 10, 50, 30}, {70, 40, 70, 40}, {}, true};
    // Taking in the empty rectangle at (70, 40) would stretch the focus to 72 and 42.
    EXPECT_EQ(XKTGlyphTextFocus({DS::dtCalculate}, area, textOnly, false), (TRect{18, 8, 52, 32}));
}

// Without themes the three XP styles each fall back to an older style, while ubsAutoDetect stays
// as it is and becomes ubsWinXP just when themes are on. Styles outside these four are left alone.
TEST(XktFaceRules, StylesResolveByThemesAndThemedFacesTakeTheirPartAndState)
{
    using BS = TXKTUserButtonStyle;
    using ST = TXKTButtonState;
    struct Resolve {
        BS style, themed, unthemed;
    };
    const Resolve resolves[] = {
        {BS::ubsAutoDetect, BS::ubsWinXP, BS::ubsAutoDetect},
        {BS::ubsWinXP, BS::ubsWinXP, BS::ubsWin40},
        {BS::ubsWinXPCombo, BS::ubsWinXPCombo, BS::ubsIntegrated},
        {BS::ubsWinXPTool, BS::ubsWinXPTool, BS::ubsExplorerColored},
        {BS::ubsWin31, BS::ubsWin31, BS::ubsWin31},
        {BS::ubsFlat, BS::ubsFlat, BS::ubsFlat},
    };
    for (const Resolve& r : resolves) {
        EXPECT_EQ(XKTResolveButtonStyle(r.style, true), r.themed) << static_cast<int>(r.style);
        EXPECT_EQ(XKTResolveButtonStyle(r.style, false), r.unthemed) << static_cast<int>(r.style);
    }
    // Gives each style its own bit, so one comparison covers them all and a wrong bit names the
    // style. The loop relies on ubsWinXPTool being the last value of the enumeration.
    int flat = 0;
    for (int s = 0; s <= static_cast<int>(BS::ubsWinXPTool); ++s)
        flat += XKTDrawBtnIsFlat(static_cast<BS>(s)) ? 1 << s : 0;
    EXPECT_EQ(flat, 0x3F0); // ubsDelphiFlat to ubsExplorerColored

    struct Face {
        BS style;
        ST state;
        bool mouse;
        std::uint16_t flags;
        const wchar_t* className;
        int part, state2, grow;
    };
    // The states are 1 for normal, 2 under the mouse, 3 for pressed or set and 4 for disabled.
    // Open and disabled faces win over the mouse, as the rows with mouse set show. For the toolbar
    // the flags choose the part: 0x0100 gives 1, 0x0080 gives 3 and both together give 4. Just the
    // BUTTON faces grow by a pixel.
    const Face faces[] = {
        {BS::ubsWinXP, ST::bsUp, false, 0, L"BUTTON", 1, 1, 1},
        {BS::ubsWinXP, ST::bsDragOver, true, 0, L"BUTTON", 1, 2, 1},
        {BS::ubsWinXP, ST::bsDropDownOpen, true, 0, L"BUTTON", 1, 3, 1},
        {BS::ubsWinXP, ST::bsDisabledDown, true, 0, L"BUTTON", 1, 4, 1},
        {BS::ubsWinXPCombo, ST::bsDefaultEd, false, 0x0180, L"COMBOBOX", 1, 1, 0},
        {BS::ubsWinXPTool, ST::bsOptionSet, false, 0x0100, L"TOOLBAR", 1, 3, 0},
        {BS::ubsWinXPTool, ST::bsUp, false, 0x0080, L"TOOLBAR", 3, 1, 0},
        {BS::ubsWinXPTool, ST::bsDisabledUp, false, 0x0180, L"TOOLBAR", 4, 4, 0},
    };
    for (const Face& f : faces) {
        const TXKTThemeFace face = XKTThemeFace(f.style, f.state, f.mouse, f.flags);
        // Compares the characters, since == on two wide strings would compare their addresses.
        EXPECT_EQ(std::wcscmp(face.className, f.className), 0) << static_cast<int>(f.style);
        EXPECT_EQ(face.part, f.part) << f.flags;
        EXPECT_EQ(face.state, f.state2) << static_cast<int>(f.state);
        EXPECT_EQ(face.grow, f.grow);
    }
}

// Counts the notifications of a layout.
struct Listener {
    // The handler holds this, so a listener must stay where it is as long as the object can still
    // report a change.
    explicit Listener(TXKTObject& object)
    {
        object.OnChange = [this](TObject&) { ++count; };
    }
    int count = 0;
};

// The two layouts start alike except for the alignment: top left for glyph and text, centre for
// the button.
TEST(XktLayouts, Defaults)
{
    TXKTGlyphTextLayout text;
    EXPECT_EQ(text.Alignment(), AG::agTopLeft);
    EXPECT_EQ(text.AlignText2Glyph(), TA::taRight);
    EXPECT_EQ(text.OffsetX(), 0);
    EXPECT_EQ(text.OffsetY(), 0);
    EXPECT_EQ(text.Spacing(), 2);
    EXPECT_EQ(text.GetSetStr(), "");
    TXKTButtonLayout button;
    EXPECT_EQ(button.Alignment(), AG::agCenter);
    EXPECT_EQ(button.AlignText2Glyph(), TA::taRight);
    EXPECT_EQ(button.Spacing(), 2);
    EXPECT_FALSE(button.Arrow());
    EXPECT_EQ(button.ArrowColor(), clBlack);
    EXPECT_EQ(button.ArrowIndent(), 3);
    EXPECT_EQ(button.ArrowPosition(), AP::apRightText);
    EXPECT_EQ(button.ArrowSize(), 3);
    EXPECT_EQ(button.GetSetStr(), "");

    // The alignment is written even at its starting value; the others only when changed.
    const TPropertyTable table = GetPropList(TXKTButtonLayout::Class);
    // Collects the names of the properties that would be written for a layout nobody has changed.
    std::vector<std::string> stored;
    for (const TPropInfo& info : table.Properties())
        if (IsStoredProp(button, info))
            stored.push_back(info.Name);
    EXPECT_EQ(stored, std::vector<std::string>{"Alignment"});
    std::vector<std::string> names;
    const TPropertyTable textTable = GetPropList(TXKTGlyphTextLayout::Class);
    for (const TPropInfo& info : textTable.Properties())
        names.push_back(info.Name);
    // The order of the names is compared as well as the names themselves.
    EXPECT_EQ(names,
              (std::vector<std::string>{"Alignment", "AlignText2Glyph", "OffsetX", "OffsetY", "Spacing"}));
}

// Each case runs on a fresh layout: setting the starting value reports nothing, a new value
// reports once, and the same new value again adds no report.
TEST(XktLayouts, SettersReportOnlyADifferingValue)
{
    struct Case {
        const char* what;
        std::function<void(TXKTButtonLayout&)> same, other;
        // Tells whether the new value arrived. The offset cases also check that the other axis
        // stayed 0.
        std::function<bool(const TXKTButtonLayout&)> stored;
    };
    // SetOffset takes the axis as its first argument, 0 for X and 1 for Y. SetInteger with index 0
    // sets the arrow indent.
    const std::vector<Case> cases{
        {"Alignment", [](auto& l) { l.SetAlignment(AG::agCenter); },
         [](auto& l) { l.SetAlignment(AG::agTopRight); },
         [](const auto& l) { return l.Alignment() == AG::agTopRight; }},
        {"AlignText2Glyph", [](auto& l) { l.SetAlignText2Glyph(TA::taRight); },
         [](auto& l) { l.SetAlignText2Glyph(TA::taBottom); },
         [](const auto& l) { return l.AlignText2Glyph() == TA::taBottom; }},
        {"OffsetX", [](auto& l) { l.SetOffset(0, 0); }, [](auto& l) { l.SetOffset(0, -4); },
         [](const auto& l) { return l.OffsetX() == -4 && l.OffsetY() == 0; }},
        {"OffsetY", [](auto& l) { l.SetOffset(1, 0); }, [](auto& l) { l.SetOffset(1, 6); },
         [](const auto& l) { return l.OffsetY() == 6 && l.OffsetX() == 0; }},
        {"Spacing", [](auto& l) { l.SetSpacing(2); }, [](auto& l) { l.SetSpacing(5); },
         [](const auto& l) { return l.Spacing() == 5; }},
        {"Arrow", [](auto& l) { l.SetArrow(false); }, [](auto& l) { l.SetArrow(true); },
         [](const auto& l) { return l.Arrow(); }},
        {"ArrowColor", [](auto& l) { l.SetArrowColor(clBlack); }, [](auto& l) { l.SetArrowColor(clRed); },
         [](const auto& l) { return l.ArrowColor() == clRed; }},
        {"ArrowIndent", [](auto& l) { l.SetInteger(0, 3); }, [](auto& l) { l.SetInteger(0, 7); },
         [](const auto& l) { return l.ArrowIndent() == 7; }},
        {"ArrowPosition", [](auto& l) { l.SetArrowPosition(AP::apRightText); },
         [](auto& l) { l.SetArrowPosition(AP::apLeftGlyph); },
         [](const auto& l) { return l.ArrowPosition() == AP::apLeftGlyph; }},
        {"ArrowSize", [](auto& l) { l.SetArrowSize(3); }, [](auto& l) { l.SetArrowSize(9); },
         [](const auto& l) { return l.ArrowSize() == 9; }},
    };
    for (const Case& c : cases) {
        TXKTButtonLayout layout;
        Listener listener(layout);
        c.same(layout);
        EXPECT_EQ(listener.count, 0) << c.what;
        c.other(layout);
        EXPECT_EQ(listener.count, 1) << c.what;
        EXPECT_TRUE(c.stored(layout)) << c.what;
        c.other(layout);
        EXPECT_EQ(listener.count, 1) << c.what;
    }
    // Another integer index stores nothing but still reports.
    TXKTButtonLayout layout;
    Listener listener(layout);
    layout.SetInteger(1, 99);
    EXPECT_EQ(listener.count, 1);
    EXPECT_EQ(layout.ArrowIndent(), 3);
}

// Each value differs from the starting value of both layouts, so a field that Assign leaves out
// fails in ExpectCustomised. A button layout can be passed too, as it derives from the glyph-text
// layout.
void Customise(TXKTGlyphTextLayout& l)
{
    l.SetAlignment(AG::agBottomCenter);
    l.SetAlignText2Glyph(TA::taTopLeft);
    l.SetOffsetX(5);
    l.SetOffsetY(-6);
    l.SetSpacing(7);
}

// Counterpart of Customise; the two must be changed together.
void ExpectCustomised(const TXKTGlyphTextLayout& l)
{
    EXPECT_EQ(l.Alignment(), AG::agBottomCenter);
    EXPECT_EQ(l.AlignText2Glyph(), TA::taTopLeft);
    EXPECT_EQ(l.OffsetX(), 5);
    EXPECT_EQ(l.OffsetY(), -6);
    EXPECT_EQ(l.Spacing(), 7);
}

// Setting the fields one by one would report up to ten changes for a button layout. Assign has to
// hold the reports back and give a single one at the end.
TEST(XktLayouts, AssignCopiesWithOneChange)
{
    // Button layout from a button layout: everything, one change.
    TXKTButtonLayout source;
    Customise(source);
    // The arrow fields get values other than their defaults too, so that a full copy can be told
    // from a copy of the five shared fields.
    source.SetArrow(true);
    source.SetArrowColor(clRed);
    source.SetArrowIndent(9);
    source.SetArrowPosition(AP::apLeftText);
    source.SetArrowSize(6);
    TXKTButtonLayout button;
    Listener buttonChanges(button);
    button.Assign(&source);
    EXPECT_EQ(buttonChanges.count, 1);
    ExpectCustomised(button);
    EXPECT_TRUE(button.Arrow());
    EXPECT_EQ(button.ArrowColor(), clRed);
    EXPECT_EQ(button.ArrowIndent(), 9);
    EXPECT_EQ(button.ArrowPosition(), AP::apLeftText);
    EXPECT_EQ(button.ArrowSize(), 6);
    // An update left open would keep later changes from being reported.
    EXPECT_FALSE(button.Updating());
    // Even an equal source reports once.
    button.Assign(&source);
    EXPECT_EQ(buttonChanges.count, 2);

    // Glyph-text layout from a button layout: the five fields.
    TXKTGlyphTextLayout text;
    Listener textChanges(text);
    text.Assign(&source);
    EXPECT_EQ(textChanges.count, 1);
    ExpectCustomised(text);

    // Button layout from a glyph-text layout: the five fields, the arrow kept.
    TXKTButtonLayout plain;
    Listener plainChanges(plain);
    plain.Assign(&text);
    EXPECT_EQ(plainChanges.count, 1);
    ExpectCustomised(plain);
    EXPECT_FALSE(plain.Arrow());
    EXPECT_EQ(plain.ArrowIndent(), 3);

    // Anything else cannot be assigned.
    TXKT3DCaption caption;
    EXPECT_THROW(plain.Assign(&caption), EConvertError);
    EXPECT_THROW(text.Assign(&caption), EConvertError);
    // The refused source has changed nothing: the values copied before are still there.
    ExpectCustomised(plain);
}

} // namespace
