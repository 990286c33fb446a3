/*
 * Exercises the small settings objects that controls own: bevels, segment bars, captions and a
 * component base. They share one contract that most of the checks return to: a setter reports a
 * real change through OnChange, an update bracket merges several changes into one report, and
 * Assign reports once however much it copies. Around that contract stand the sizes computed from
 * the settings, the summary texts, and the published properties with their defaults and ranges.
 */
#include "support/Exceptions.h"
#include "persistence/PropertyTable.h"
#include "draw/Xkt3dcaption.h"
#include "parts/Xktbevel.h"
#include "draw/Xktbuttonlayout.h"
#include "common/Xktcustomcomponent.h"
#include "draw/Xktfxcaption.h"
#include "parts/Xktsimplebevel.h"
#include "meters/Xktsmallbar.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

void PrintTo(const TRect& r, std::ostream* out);

namespace {

using BS = TXKTBevelStyle;
using BM = TXKTBevelMode;

// Counts the notifications of a sub-object and checks their sender.
struct Listener {
    // The handler keeps the addresses of this Listener and of the object, so neither may be copied
    // elsewhere or destroyed while changes can still be reported. It also takes over the object's
    // OnChange, replacing a handler set earlier.
    explicit Listener(TXKTObject& object)
    {
        object.OnChange = [this, &object](TObject& sender) {
            ++count;
            // One wrong sender leaves the flag false for good, so a single check at the end of a
            // test is enough.
            senderOk = senderOk && &sender == &object;
        };
    }
    int count = 0;
    bool senderOk = true;
};

// BevelExtend is the inset at the left and top, RightBottomExtend the one at the right and bottom;
// they differ just in the shadow case.
TEST(XktBevel, ExtentsByModeAndStyles)
{
    struct Case {
        const char* what;
        std::function<void(TXKTBevel&)> set;
        int extend;
        int rightBottom;
    };
    // In custom mode the visible parts add up: a style counts its width, a frame style one pixel
    // more, and the border width and space are added even without a style. A shadow uses inner
    // width plus space (2 + 1 = 3), adds the outer width at the right and bottom (3 + 4 = 7), and
    // ignores the border width of 9. An edge takes 2 unless it has no sides.
    const std::vector<Case> cases{
        {"default", [](TXKTBevel&) {}, 0, 0},
        {"lowered 1", [](TXKTBevel& b) { b.SetStyleOuter(BS::bvLowered); }, 1, 1},
        {"frame raised 2",
         [](TXKTBevel& b) {
             b.SetStyleOuter(BS::bvFrameRaised);
             b.SetWidthOuter(2);
         },
         3, 3},
        {"both styles with bands",
         [](TXKTBevel& b) {
             b.SetStyleOuter(BS::bvRaised);
             b.SetWidthOuter(2);
             b.SetStyleInner(BS::bvFrameLowered);
             b.SetBorderWidth(3);
             b.SetBorderSpace(1);
         },
         2 + 1 + 1 + 3 + 1, 8},
        {"bands without styles", [](TXKTBevel& b) { b.SetBorderWidth(2); }, 2, 2},
        {"shadow",
         [](TXKTBevel& b) {
             b.SetStyleOuter(BS::bvShadow);
             b.SetWidthInner(2);
             b.SetWidthOuter(4);
             b.SetBorderSpace(1);
             b.SetBorderWidth(9);
         },
         3, 7},
        {"standard single lowered", [](TXKTBevel& b) { b.SetMode(BM::bmStandard); }, 1, 1},
        {"standard lowered with space",
         [](TXKTBevel& b) {
             b.SetMode(BM::bmStandard);
             b.SetStyle(TXKTBorderStyle::lsLowered);
             b.SetBorderSpace(2);
         },
         4, 4},
        {"standard none",
         [](TXKTBevel& b) {
             b.SetStyle(TXKTBorderStyle::lsNone);
             b.SetMode(BM::bmStandard);
         },
         0, 0},
        {"edge", [](TXKTBevel& b) { b.SetMode(BM::bmEdge); }, 2, 2},
        {"edge without sides",
         [](TXKTBevel& b) {
             b.SetMode(BM::bmEdge);
             b.SetBorderSides({});
             b.SetBorderSpace(3);
         },
         3, 3},
        {"windows",
         [](TXKTBevel& b) {
             b.SetMode(BM::bmWindows);
             b.SetBorderSpace(1);
         },
         3, 3},
        {"windows as window border",
         [](TXKTBevel& b) {
             // With window border support, Windows mode takes no room inside the client area, not
             // even the border space.
             b.SetWindowBorderSupport(true);
             b.SetMode(BM::bmWindows);
             b.SetBorderSpace(1);
         },
         0, 0},
    };
    for (const Case& c : cases) {
        TXKTBevel bevel;
        // Each case starts from a new bevel, so its steps build on the defaults alone.
        c.set(bevel);
        EXPECT_EQ(bevel.BevelExtend(), c.extend) << c.what;
        EXPECT_EQ(bevel.GetBevelExtend(), c.extend) << c.what;
        EXPECT_EQ(bevel.RightBottomExtend(), c.rightBottom) << c.what;
    }
}

// The shadow case insets left and top by 2 + 1 = 3, and right and bottom by 3 + 3 = 6, so 100 x 50
// ends at 94 and 44.
TEST(XktBevel, ClientRectLeavesTheShadowAtRightAndBottom)
{
    TXKTBevel bevel;
    bevel.SetStyleOuter(BS::bvRaised);
    bevel.SetWidthOuter(2);
    EXPECT_EQ(bevel.ClientRect({0, 0, 10, 10}), (TRect{2, 2, 8, 8}));
    bevel.SetStyleOuter(BS::bvShadow);
    bevel.SetWidthInner(2);
    bevel.SetWidthOuter(3);
    bevel.SetBorderSpace(1);
    EXPECT_EQ(bevel.ClientRect({0, 0, 100, 50}), (TRect{3, 3, 94, 44}));
}

// The shadow needs both styles, so setting it on one side overwrites the other, and leaving it on
// one side resets the other to bvNone. The style replaced by the shadow does not come back: the
// inner bvLowered set first is lost.
TEST(XktBevel, ShadowIsSetOnBothStylesOrOnNeither)
{
    TXKTBevel bevel;
    bevel.SetStyleInner(BS::bvLowered);
    bevel.SetStyleOuter(BS::bvShadow);
    EXPECT_EQ(bevel.StyleInner(), BS::bvShadow);
    bevel.SetStyleOuter(BS::bvRaised);
    EXPECT_EQ(bevel.StyleOuter(), BS::bvRaised);
    EXPECT_EQ(bevel.StyleInner(), BS::bvNone);

    bevel.SetStyleInner(BS::bvShadow);
    EXPECT_EQ(bevel.StyleOuter(), BS::bvShadow);
    bevel.SetStyleInner(BS::bvLowered);
    EXPECT_EQ(bevel.StyleOuter(), BS::bvNone);
    EXPECT_EQ(bevel.StyleInner(), BS::bvLowered);
}

// A setter stays silent if the value is the same or if the current mode does not show it, though
// the value is still stored. Inside BeginUpdate and EndUpdate nothing is reported until the end.
TEST(XktBevel, NotifiesOncePerChangeAndOncePerUpdateBracket)
{
    TXKTBevel bevel;
    Listener heard(bevel);
    bevel.SetWidthOuter(1);                    // unchanged
    bevel.SetStyle(TXKTBorderStyle::lsRaised); // not shown in bmCustom
    EXPECT_EQ(heard.count, 0);
    EXPECT_EQ(bevel.StandardStyle(), TXKTBorderStyle::lsRaised);
    bevel.SetColor(1, clRed);
    EXPECT_EQ(heard.count, 1);

    bevel.BeginUpdate();
    bevel.SetStyleOuter(BS::bvLowered);
    bevel.SetWidthOuter(4);
    bevel.SetBorderColor(clBlue);
    EXPECT_EQ(heard.count, 1);
    // Three changes were made in the bracket, and true reports them as one.
    bevel.EndUpdate(true);
    EXPECT_EQ(heard.count, 2);
    EXPECT_EQ(bevel.BevelExtend(), 4);

    bevel.BeginUpdate();
    bevel.SetWidthOuter(5);
    // With false the bracket closes without a report, so the owner does not hear of the new width.
    bevel.EndUpdate(false);
    EXPECT_EQ(heard.count, 2);

    bevel.SetMode(BM::bmStandard);
    // The same setter that was silent in bmCustom now reports, because the standard mode shows
    // this style.
    bevel.SetStyle(TXKTBorderStyle::lsSingle);
    EXPECT_EQ(heard.count, 4);
    EXPECT_TRUE(heard.senderOk);
}

// A window has to be created again when its own border is switched on or off. That applies only
// with window border support, so bmWindows alone asks for nothing.
TEST(XktBevel, RecreateRequestWithWindowBorderSupport)
{
    TXKTBevel bevel;
    bevel.SetMode(BM::bmWindows);
    EXPECT_FALSE(bevel.GetRecreateWnd());
    bevel.SetMode(BM::bmCustom);
    bevel.SetWindowBorderSupport(true);
    bevel.SetMode(BM::bmWindows);
    EXPECT_TRUE(bevel.GetRecreateWnd());
    EXPECT_TRUE(bevel.GetRecreateWnd()); // still a window border
    bevel.SetMode(BM::bmEdge);
    // The first read after leaving the window border reports the request and clears it, so the
    // order of these two calls matters. A caller must act on the first true.
    EXPECT_TRUE(bevel.GetRecreateWnd());
    EXPECT_FALSE(bevel.GetRecreateWnd());
}

// Assign changes several properties but reports one change. Assigning an object to itself does
// nothing, and a source of an unrelated class raises EConvertError.
TEST(XktBevel, AssignCopiesAndNotifiesOnce)
{
    TXKTBevel source;
    source.SetMode(BM::bmEdge);
    source.SetEdgeStyle(TXKTEdgeStyle::etBump);
    source.SetBorderSides({TXKTFrameSide::fsTop});
    source.SetBorderSpace(2);
    source.SetShadowColor(clRed);
    source.SetWindowBorderSupport(true);

    TXKTBevel bevel;
    Listener heard(bevel);
    bevel.Assign(&source);
    EXPECT_EQ(heard.count, 1);
    EXPECT_EQ(bevel.Mode(), BM::bmEdge);
    EXPECT_EQ(bevel.EdgeStyle(), TXKTEdgeStyle::etBump);
    EXPECT_EQ(bevel.BorderSides(), TXKTFrameSides{TXKTFrameSide::fsTop});
    EXPECT_EQ(bevel.ShadowColor(), clRed);
    EXPECT_TRUE(bevel.WindowBorderSupport());
    // The edge counts 2 even with just its top side, and the copied space adds 2.
    EXPECT_EQ(bevel.BevelExtend(), 4);
    EXPECT_EQ(bevel.GetSetStr(), "{Edged style}");

    bevel.Assign(&bevel);
    EXPECT_EQ(heard.count, 1);
    TXKTSmallBar bar;
    EXPECT_THROW(bevel.Assign(&bar), EConvertError);
}

// Forms are written and read in the order of this table, so the test fixes the names and their
// sequence as well as what a new bevel stores.
TEST(XktBevel, PublishedInStreamingOrderWithDefaults)
{
    const TPropertyTable table = GetPropList(TXKTBevel::Class);
    std::vector<std::string> names;
    for (const TPropInfo& info : table.Properties())
        names.push_back(info.Name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"StyleInner", "StyleOuter", "WidthInner", "WidthOuter", "BorderColor",
                                        "BorderSides", "BorderWidth", "BorderInnerWidth", "EdgeStyle",
                                        "LightColor", "Mode", "ShadowColor", "StandardStyle"}));
    TXKTBevel bevel;
    std::vector<std::string> stored;
    // IsStoredProp leaves out values that equal their default. Of the thirteen properties a fresh
    // bevel writes just Mode.
    for (const TPropInfo& info : table.Properties())
        if (IsStoredProp(bevel, info))
            stored.push_back(info.Name);
    EXPECT_EQ(stored, (std::vector<std::string>{"Mode"}));
    // Sets and enumerations pass through the property table as 64-bit integers, and 0 is the empty
    // set of sides.
    SetPropValue(bevel, "BorderSides", std::int64_t{0});
    SetPropValue(bevel, "Mode", std::int64_t{2});
    EXPECT_EQ(bevel.BevelExtend(), 0);
    EXPECT_EQ(std::get<std::int64_t>(GetPropValue(bevel, "BorderColor")), std::int64_t{clBtnFace});
}

// Out-of-range numbers raise EPropertyError instead of being clamped, and the old value stays. The
// table drives three objects through the same checks by way of lambdas that hold references to
// them, so the objects must be declared before the table.
TEST(XktBevel, WidthsAndArrowSizesOutsideTheirRangesAreRefused)
{
    TXKTBevel bevel;
    TXKTButtonLayout layout;
    TXKTSimpleBevel outline;
    struct Case {
        const char* name;
        std::function<void(int)> set;
        std::function<int()> get;
        int lowest, highest;
    };
    const Case cases[] = {
        {"WidthInner", [&](int v) { bevel.SetWidthInner(static_cast<TXKTBevelWidth>(v)); },
         [&] { return int{bevel.WidthInner()}; }, 0, 50},
        {"WidthOuter", [&](int v) { bevel.SetWidthOuter(static_cast<TXKTBevelWidth>(v)); },
         [&] { return int{bevel.WidthOuter()}; }, 0, 50},
        {"ArrowSize", [&](int v) { layout.SetArrowSize(static_cast<TXKTDDArrowSize>(v)); },
         [&] { return int{layout.ArrowSize()}; }, 2, 10},
        {"Width", [&](int v) { outline.SetWidth(static_cast<TXKTBevelWidth>(v)); },
         [&] { return int{outline.Width()}; }, 0, 50},
    };
    for (const Case& c : cases) {
        // The highest value comes last on purpose: it is the one the refusal checks below expect
        // to find still in place.
        for (const int v : {c.lowest, c.highest}) {
            c.set(v);
            EXPECT_EQ(c.get(), v) << c.name;
        }
        // For ArrowSize this tries 1, 11 and 255.
        for (const int v : {c.lowest - 1, c.highest + 1, 255}) {
            // A lowest value of 0 would give -1 here, so the widths are tried with 51 and 255
            // alone.
            if (v < 0)
                continue;
            try {
                c.set(v);
                ADD_FAILURE() << c.name << " took " << v;
            } catch (const EPropertyError& error) {
                // The message must name the property, so that the user of a form can tell which
                // value was refused.
                EXPECT_NE(std::string(error.what()).find(c.name), std::string::npos) << error.what();
            }
            EXPECT_EQ(c.get(), c.highest) << c.name << ": kept after " << v;
        }
    }
    // From a stored form as well.
    EXPECT_THROW(SetPropValue(bevel, "WidthOuter", std::int64_t{51}), EPropertyError);
}

// The segment length is (length - count * space) / count, truncated toward zero. Horizontal
// directions use the first number and HSpace, vertical ones the second number and VSpace. With ten
// segments and spaces of 3, a length of 105 gives 75 / 10, so 7.
TEST(XktSmallBar, SegmentLength)
{
    TXKTSmallBar bar;
    EXPECT_EQ(bar.GetBarExtend(TXKTMeterDirection::mdHorizontal, 100, 20), 7);
    EXPECT_EQ(bar.GetBarExtend(TXKTMeterDirection::mdHorizontalReverse, 105, 20), 7);
    EXPECT_EQ(bar.GetBarExtend(TXKTMeterDirection::mdVertical, 100, 55), 2);
    // Too little room yields a negative length, which callers have to handle: (15 - 30) / 10 is
    // -1.5 and truncates to -1.
    EXPECT_EQ(bar.GetBarExtend(TXKTMeterDirection::mdHorizontal, 15, 20), -1);
    EXPECT_EQ(bar.GetBarExtend(TXKTMeterDirection::mdHorizontal, 10, 20), -2);
    bar.SetVSpace(0);
    bar.SetBarCount(4);
    // Without spaces 30 / 4 truncates to 7. The first number is 0 to show that it plays no part in
    // a vertical direction.
    EXPECT_EQ(bar.GetBarExtend(TXKTMeterDirection::mdVerticalReverse, 0, 30), 7);
}

// A count of 0 must be caught before the division and gives length 0 in both orientations.
TEST(XktSmallBar, NoSegmentsGiveLengthZero)
{
    TXKTSmallBar bar;
    bar.SetBarCount(0);
    EXPECT_EQ(bar.GetBarExtend(TXKTMeterDirection::mdHorizontal, 100, 20), 0);
    EXPECT_EQ(bar.GetBarExtend(TXKTMeterDirection::mdVertical, 100, 20), 0);
}

TEST(XktSmallBar, AssignCopiesAllFive)
{
    TXKTSmallBar source;
    source.SetAutoSize(false);
    source.SetBarCount(5);
    source.SetBarColor(clRed);
    // The two spaces get different numbers, so a copy that mixed them up would fail.
    source.SetHSpace(1);
    source.SetVSpace(2);
    TXKTSmallBar bar;
    Listener heard(bar);
    bar.Assign(&source);
    EXPECT_EQ(heard.count, 1);
    EXPECT_FALSE(bar.AutoSize());
    EXPECT_EQ(bar.BarCount(), 5);
    EXPECT_EQ(bar.BarColor(), clRed);
    EXPECT_EQ(bar.HSpace(), 1);
    EXPECT_EQ(bar.VSpace(), 2);
}

TEST(Xkt3DCaption, SummaryByStyle)
{
    // The position in this array is the numeric value of the style, so a new or moved enumerator
    // needs the same change here.
    const char* expected[] = {"{Disabled}",      "{sunken}",        "{raised}",     "{sunken shadow}",
                              "{raised shadow}", "{PColor sunken}", "{}",           "{shadow}",
                              "{outline}",       "{extrude}",       "{extrude enh}"};
    TXKT3DCaption caption;
    for (int style = 0; style <= static_cast<int>(TXKTThreeDStyle::tdExtrudeEnh); ++style) {
        caption.SetStyle(static_cast<TXKTThreeDStyle>(style));
        EXPECT_EQ(caption.GetSetStr(), expected[style]) << style;
    }
}

// Orientation is the one setting that Assign does not take over: the source has toBottomRight, the
// target stays at toTopLeft.
TEST(Xkt3DCaption, AssignLeavesTheOrientation)
{
    TXKT3DCaption source;
    source.SetStyle(TXKTThreeDStyle::tdRaised);
    source.SetDepth(1, 4);
    source.SetTracing(2);
    source.SetOrientation(TXKTThreeDOrientation::toBottomRight);
    TXKT3DCaption caption;
    Listener heard(caption);
    caption.Assign(&source);
    EXPECT_EQ(heard.count, 1);
    EXPECT_EQ(caption.Style(), TXKTThreeDStyle::tdRaised);
    EXPECT_EQ(caption.ShadowDepth(), 4);
    EXPECT_EQ(caption.Tracing(), 2);
    EXPECT_EQ(caption.Orientation(), TXKTThreeDOrientation::toTopLeft);
}

// The angle is added to the plain summary only when it is not 0. \xB0 is the degree sign as a
// single Latin-1 byte, so the text is not UTF-8.
TEST(XktFxCaption, SummaryOfATurnedCaption)
{
    TXKTFxCaption caption;
    caption.SetStyle(TXKTThreeDStyle::tdRaised);
    EXPECT_EQ(caption.GetSetStr(), "{raised}");
    caption.SetAngle(45);
    EXPECT_EQ(caption.GetSetStr(), "{raised, rot: 45\xB0}");
    caption.SetStyle(TXKTThreeDStyle::tdNone);
    // With tdNone the word for the disabled style and the comma both drop out, but the space
    // before "rot" stays.
    EXPECT_EQ(caption.GetSetStr(), "{ rot: 45\xB0}");
    caption.SetStyle(TXKTThreeDStyle::tdPColorRaised);
    // This style has an empty text of its own, yet the comma is still written. Only tdNone
    // suppresses it.
    EXPECT_EQ(caption.GetSetStr(), "{, rot: 45\xB0}");
}

TEST(XktFxCaption, AngleAndStartPointNotifications)
{
    TXKTFxCaption caption;
    Listener heard(caption);
    // A full turn is stored as 0. It still counts as a change, although the angle ends where it
    // began.
    caption.SetAngle(360);
    EXPECT_EQ(caption.Angle(), 0);
    EXPECT_EQ(heard.count, 1);
    caption.SetAngle(0);
    EXPECT_EQ(heard.count, 1);
    // SetPosXY stores both coordinates silently, whereas SetPos below reports its change.
    caption.SetPosXY(12, 34);
    EXPECT_EQ(caption.PosX(), 12);
    EXPECT_EQ(caption.PosY(), 34);
    EXPECT_EQ(heard.count, 1);
    caption.SetPos(1, 35);
    EXPECT_EQ(heard.count, 2);
}

// A source of the same class passes on its angle and start point too. A plain 3D caption has
// neither, so the target keeps its own and takes over just the shared settings.
TEST(XktFxCaption, AssignFromTurnedAndPlainCaptions)
{
    TXKTFxCaption source;
    source.SetAngle(90);
    source.SetPosXY(3, 4);
    source.SetStyle(TXKTThreeDStyle::tdSunken);
    TXKTFxCaption caption;
    caption.Assign(&source);
    EXPECT_EQ(caption.Angle(), 90);
    EXPECT_EQ(caption.PosX(), 3);
    EXPECT_EQ(caption.PosY(), 4);

    TXKT3DCaption plain;
    plain.SetStyle(TXKTThreeDStyle::tdOutline);
    // Attached after the first Assign, so the count covers the second one alone.
    Listener heard(caption);
    caption.Assign(&plain);
    EXPECT_EQ(heard.count, 1);
    EXPECT_EQ(caption.Style(), TXKTThreeDStyle::tdOutline);
    EXPECT_EQ(caption.Angle(), 90);
    EXPECT_EQ(caption.PosY(), 4);
}

// Makes the protected theme hook observable by counting its calls, with the base constructors
// taken over unchanged.
class ThemeProbe : public TXKTCustomComponent {
public:
    using TXKTCustomComponent::TXKTCustomComponent;
    int themeChanges = 0;

protected:
    void DoThemeChange() override { ++themeChanges; }
};

// Covers two separate mechanisms: the theme hook runs only when CtlXP really changes, and
// GetChange reports through OnChange at once or, inside a bracket, at its end.
TEST(XktCustomComponent, ThemeSwitchAndChangeBracket)
{
    ThemeProbe component;
    EXPECT_TRUE(component.CtlXP());
    component.SetCtlXP(true);
    EXPECT_EQ(component.themeChanges, 0);
    component.SetCtlXP(false);
    EXPECT_EQ(component.themeChanges, 1);

    int changes = 0;
    // A wrong sender adds 100 instead of 1, so the totals below check count and sender together.
    component.OnChange = [&](TObject& sender) { changes += &sender == &component ? 1 : 100; };
    component.BeginUpdate();
    // The null argument is not passed on: the handler receives the component itself. Two calls
    // inside the bracket become one report at EndUpdate(true).
    component.GetChange(nullptr);
    component.GetChange(nullptr);
    EXPECT_EQ(changes, 0);
    component.EndUpdate(true);
    EXPECT_EQ(changes, 1);
    // With the bracket closed, a call is reported immediately again.
    component.GetChange(nullptr);
    EXPECT_EQ(changes, 2);
}

} // namespace
