// The bevelled, glyph and information labels in a form: what makes a label
// empty, the glyph label's automatic size, the information label's text
// (caption, tabs, colon, digit mask) and its refresh timer on the
// application's pool, ticked by the tests (one tick = 50 ms).

#include "graphics/DibSurface.h"
#include "support/Exceptions.h"
#include "windowing/Form.h"
#include "graphics/ScreenColors.h"
#include "app/ControlSetStartup.h"
#include "labels/Xktcustomglyphlabel.h"
#include "labels/Xktcustomlabel.h"
#include "lists/Xktimagelist.h"
#include "lists/Xktimagelist_strip.h"
#include "labels/Xktinformationlabel.h"
#include "draw/Xktutils_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using IT = TXKTInfoType;

// Start reports success but sets nothing running, so the pool moves only when a test ticks it and
// the counts below are exact. The pool hands over exceptions raised in a tick; here they become
// test failures instead of passing unnoticed.
struct HandClock : IXKTPoolClock {
    bool Start(unsigned) override { return true; }
    void Stop() override {}
    void ReportTickException() noexcept override { ADD_FAILURE() << "a tick raised"; }
};

TXKTStartupSeams HandSeams()
{
    TXKTStartupSeams seams;
    // The control set calls this to get its clock. The pool it offers is not needed, since the
    // fixture ticks it directly.
    seams.clock = [](TXKTTimerPool&) { return std::make_unique<HandClock>(); };
    return seams;
}

FormParams LabelFormParams()
{
    FormParams params;
    params.className = L"TInfoLabelTestForm";
    params.caption = "Labels";
    // The paint tests draw the form onto surfaces of this same size, 320 by 200.
    params.width = 320;
    params.height = 200;
    return params;
}

// Wraps a control to count how often it really paints. It inherits the constructors, so
// TComponent::Create can make it like the plain control, and it still paints through the base.
template <class Base>
class Counting : public Base {
public:
    using Base::Base;
    int paints = 0;

protected:
    void Paint() override
    {
        ++paints;
        Base::Paint();
    }
};

class LabelForm : public ::testing::Test {
protected:
    // A hidden window receives no paint messages, so the paint counts need a visible form; this
    // shows it without taking the activation.
    void SetUp() override { ShowWindow(form.Handle(), SW_SHOWNOACTIVATE); }
    // Runs the pool `n` times and lets the form paint what that invalidated.
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            set.Application().TimerPool().Tick();
        // Windows merges pending invalidations, so one call of Ticks paints a control once at
        // most, however many ticks changed it. Tests that want to see separate repaints call Ticks
        // separately.
        UpdateWindow(form.Handle());
    }

    // Declared before the form, so it is built first, with the hand-driven clock, and destroyed
    // last. The form's controls use its application and timer pool.
    TXKTControlSet set{HandSeams()};
    TForm form{nullptr, "LabelForm", LabelFormParams()};
};

TEST_F(LabelForm, BevelledLabelIsEmptyOnlyWhenTransparentWithoutTextAndBevel)
{
    auto& label = TComponent::Create<TXKTCustomLabel>(form, &form, "Bevelled");
    // The label starts out transparent and without a border, so clearing the caption makes it
    // empty. The steps below then give it a border, an opaque ground or a text, each one alone
    // enough to end that.
    label.SetCaption("");
    EXPECT_TRUE(label.GetEmpty());
    label.Bevel().SetBorderWidth(2);
    EXPECT_FALSE(label.GetEmpty());
    label.Bevel().SetBorderWidth(0);
    label.SetTransparent(false);
    EXPECT_FALSE(label.GetEmpty());
    label.SetTransparent(true);
    label.SetCaption("Text");
    EXPECT_FALSE(label.GetEmpty());
}

TEST_F(LabelForm, BevelledLabelSizesToItsTextAndBevel)
{
    auto& label = TComponent::Create<TXKTCustomLabel>(form, &form, "Bevelled");
    label.SetCaption("Measured");
    const int plainW = label.Width(), plainH = label.Height();
    EXPECT_GT(plainW, 0);
    label.Bevel().SetBorderWidth(3);
    // The border counts on both sides: a width of 3 adds 6 to the width and 6 to the height.
    EXPECT_EQ(label.Width(), plainW + 6);
    EXPECT_EQ(label.Height(), plainH + 6);
}

TEST_F(LabelForm, GlyphLabelSizesToTextBesideItsPicture)
{
    auto& images = TComponent::Create<TXKTImageList>(form, "Images");
    TXKTImageListItem& strip = images.Strip(images.Add());
    strip.SetWidth(16);
    strip.SetHeight(16);
    TBitmap picture;
    picture.SetSize(16, 16);
    // The picture's content does not matter here; only its 16 by 16 size enters the layout.
    strip.Add(&picture, nullptr);
    auto& label = TComponent::Create<TXKTCustomGlyphLabel>(form, &form, "Glyph");
    label.SetCaption("Glyph text");
    label.GlyphText().SetAlignText2Glyph(TXKTTextArrange::taLeft);
    label.GlyphText().SetSpacing(2);
    RECT text{0, 0, 0, 0};
    // Measures the text separately with the label's own font and 3D settings, so the expected
    // sizes follow whatever font the system supplies.
    XKTDrawTextCalc("Glyph text", &label.Font3D(), text, label.Font(), false, true, 0, 0);
    const int textW = text.right - text.left, textH = text.bottom - text.top;

    label.SetImageList(&images);
    label.GlyphText().SetSpacing(3); // a change that sizes again
    label.GlyphText().SetSpacing(2);
    EXPECT_EQ(label.Width(), textW + 16 + 2);
    // Side by side the widths and the spacing add up and the larger height wins. With the text on
    // top, below, the roles of width and height are exchanged.
    EXPECT_EQ(label.Height(), std::max(textH, 16));

    label.GlyphText().SetAlignText2Glyph(TXKTTextArrange::taTop);
    EXPECT_EQ(label.Width(), std::max(textW, 16));
    EXPECT_EQ(label.Height(), textH + 2 + 16);
}

TEST_F(LabelForm, BevelledLabelPaintsItsBevelAndItsTextInside)
{
    auto& label = TComponent::Create<TXKTCustomLabel>(form, &form, "Bevelled");
    // Has to be off before the bounds are set, or the label would shrink to its text and the fixed
    // pixel positions below would not hold.
    label.SetAutoSize(false);
    label.SetBounds(20, 20, 100, 30);
    label.SetCaption("Text");
    label.Font().SetColor(clBlack);
    label.Bevel().SetStyleOuter(TXKTBevelStyle::bvRaised);
    label.Bevel().SetWidthOuter(2);
    label.SetAlignment(TXKTAlignment::agCenter);
    const COLORREF light = ColorToRGB(clBtnHighlight), shadow = ColorToRGB(clBtnShadow);
    for (const bool transparent : {false, true}) {
        label.SetTransparent(transparent);
        label.SetColor(clWhite);
        // Neither the label nor its bevel uses lime, so a lime pixel is one that nothing painted.
        DibSurface surface(320, 200, clLime);
        form.PaintTo(surface.Dc());
        const std::string name = transparent ? "transparent" : "opaque";
        // Two light lines along the top and left, two dark ones along the bottom and right.
        for (int i = 0; i < 2; ++i) {
            // The label covers 20 to 119 across and 20 to 49 down. Sampling near the middle of
            // each side keeps clear of the corners, where light and dark lines meet.
            EXPECT_EQ(surface.Pixel(70, 20 + i), light) << name;
            EXPECT_EQ(surface.Pixel(20 + i, 35), light) << name;
            EXPECT_EQ(surface.Pixel(70, 49 - i), shadow) << name;
            EXPECT_EQ(surface.Pixel(119 - i, 35), shadow) << name;
        }
        // The text inside the bevel, centred; the rest of the inside is the
        // label's colour or what was under it.
        int text = 0, rest = 0, left = 200, right = 0;
        // The inside without the two bevel lines: 22 to 47 down and 22 to 117 across, 96 * 26 =
        // 2,496 pixels.
        for (int y = 22; y < 48; ++y)
            for (int x = 22; x < 118; ++x) {
                const COLORREF here = surface.Pixel(x, y);
                if (here == RGB(0, 0, 0)) {
                    ++text;
                    left = std::min(left, x);
                    right = std::max(right, x);
                } else {
                    rest += here == (transparent ? RGB(0, 255, 0) : RGB(255, 255, 255));
                }
            }
        EXPECT_GT(text, 20) << name;
        EXPECT_NEAR((left + right) / 2, 70, 3) << name;
        // Up to 200 pixels may be neither black nor background, which leaves room for the smoothed
        // edges of the letters.
        EXPECT_GT(rest, 96 * 26 - text - 200) << name;
    }
}

TEST_F(LabelForm, GlyphLabelLeavesOutThePicturesTransparentColourOpaqueOrNot)
{
    // A blue square in a magenta frame, magenta being the strip's transparent colour.
    auto& images = TComponent::Create<TXKTImageList>(form, "Images");
    TXKTImageListItem& strip = images.Strip(images.Add());
    strip.SetWidth(16);
    strip.SetHeight(16);
    TBitmap picture;
    picture.SetSize(16, 16);
    picture.Canvas().Brush().SetColor(clFuchsia);
    picture.Canvas().FillRect(RECT{0, 0, 16, 16});
    picture.Canvas().Brush().SetColor(clBlue);
    picture.Canvas().FillRect(RECT{4, 4, 12, 12});
    strip.AddMasked(&picture, clFuchsia);
    for (const bool transparent : {false, true}) {
        auto& label = TComponent::Create<TXKTCustomGlyphLabel>(form, &form, transparent ? "Clear" : "Opaque");
        label.SetAutoSize(false);
        label.SetTransparent(transparent);
        label.SetColor(clWhite);
        label.SetImageList(&images);
        // No text, so each pixel inside the bounds belongs either to the picture or to the ground
        // around it.
        label.SetCaption("");
        label.SetBounds(20, 20, 40, 30);
        DibSurface surface(320, 200, clLime);
        form.PaintTo(surface.Dc());
        const RECT area{20, 20, 60, 50};
        int blue = 0, magenta = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) {
                blue += surface.Pixel(x, y) == RGB(0, 0, 255);
                magenta += surface.Pixel(x, y) == RGB(255, 0, 255);
            }
        EXPECT_EQ(blue, 64) << transparent;
        EXPECT_EQ(magenta, 0) << transparent;
        // Around the square: the label's colour, or what lay there before a transparent label.
        const COLORREF around = transparent ? RGB(0, 255, 0) : RGB(255, 255, 255);
        int aroundSquare = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                aroundSquare += surface.Pixel(x, y) == around;
        // 1,200 - 64 = 1,136 pixels: the whole rest of the label, including the places of the
        // magenta frame.
        EXPECT_EQ(aroundSquare, 40 * 30 - 64) << transparent;
        // Both passes use the same bounds, so the first label has to go before the second is
        // painted, or both would be drawn on top of each other.
        form.DestroyComponent(label);
    }
}

class InfoLabel : public LabelForm {
protected:
    void SetUp() override
    {
        LabelForm::SetUp();
        // Replaces the system's answer with the fixture's string for every information type. It
        // reads the string at each call, so a test changes the answer just by assigning to it.
        label.InfoSource = [this](IT, int, const std::string&) { return value; };
    }

    std::string Text()
    {
        std::string text;
        label.ReturnCaption(text);
        return text;
    }

    std::string value = "1";
    // Only a reference: the form in the base fixture owns the control.
    Counting<TXKTInformationLabel>& label =
        TComponent::Create<Counting<TXKTInformationLabel>>(form, &form, "Info");
};

TEST_F(InfoLabel, CaptionTabsColonAndDigitMask)
{
    label.SetInfo(IT::itMemFree32);
    struct Case {
        // -1 puts in no colon, 0 puts it before the tab and 1 after it.
        std::int8_t colon;
        const char* value;
        // The mask takes the digits from the right and fills up with zeros: 321 in 0.00 becomes
        // 3.21, and 21 in 0.000 becomes 0.021. An empty mask leaves the value as it is.
        const char* mask;
        const char* text;
    } cases[] = {
        {-1, "321", "", "Memory free\t321"},       {1, "321", "", "Memory free\t:321"},
        {0, "321", "", "Memory free:\t321"},       {-1, "321", "0.00", "Memory free\t3.21"},
        {-1, "21", "0.000", "Memory free\t0.021"}, {-1, "12", "000", "Memory free\t012"},
    };
    for (const Case& c : cases) {
        label.SetInsertColon(c.colon);
        label.SetNumberFormat(c.mask);
        value = c.value;
        EXPECT_EQ(Text(), c.text);
    }
    // The mask shapes numbers only.
    label.SetInfo(IT::itComputerName32);
    value = "321";
    label.SetInsertColon(-1);
    EXPECT_EQ(Text(), "Computername\t321");
    // The control's own caption instead, without tabs: a blank before the value.
    label.SetUseStandardCaption(false);
    label.SetCaption("Host");
    label.SetInsertTabs(0);
    EXPECT_EQ(Text(), "Host 321");
}

TEST_F(InfoLabel, TheClockRepaintsOnTheTwentiethTickAndTheUserNameNever)
{
    int reads = 0;
    // A new value at each read, so every refresh finds a change and has a reason to repaint.
    label.InfoSource = [&](IT, int, const std::string&) { return std::to_string(++reads); };
    // Flushes paints still pending from the setup; otherwise they would be counted as the work of
    // the ticks.
    UpdateWindow(form.Handle());
    label.paints = 0;
    Ticks(40);
    EXPECT_EQ(label.paints, 0) << "itUser ticked";

    label.SetInfo(IT::itCurrentDateTime);
    const TXKTTimerItem* timer = set.Application().GetTimer(label.RefreshTimer());
    ASSERT_NE(timer, nullptr);
    // 1,000 ms at 50 ms a tick is 20 ticks, hence nothing after 19 and one paint on the next.
    EXPECT_EQ(timer->Interval(), 1000);
    UpdateWindow(form.Handle());
    label.paints = 0;
    Ticks(19);
    EXPECT_EQ(label.paints, 0);
    Ticks(1);
    EXPECT_EQ(label.paints, 1);
    Ticks(20);
    EXPECT_EQ(label.paints, 2);

    // A tick that finds the same value repaints nothing.
    label.InfoSource = [](IT, int, const std::string&) { return std::string("same"); };
    Ticks(20);
    // The first round may still repaint, as the text changes from a number to "same". The count is
    // therefore taken only after it.
    const int before = label.paints;
    Ticks(40);
    EXPECT_EQ(label.paints, before);

    // The lock keys every 250 ms.
    label.SetInfo(IT::itNumLock);
    // The same timer item is given the new interval; the pointer fetched earlier stays in use. A
    // type that needs no refresh switches the timer off but does not give it back.
    EXPECT_EQ(timer->Interval(), 250);
    label.SetInfo(IT::itUser);
    EXPECT_FALSE(timer->Enabled());
}

TEST_F(LabelForm, InformationLabelWithoutAFreeTimerIsNotMade)
{
    std::vector<std::uint16_t> taken;
    // AddTimer returns 0 when no timer is left, so this loop uses up the whole pool and keeps the
    // ids to return them later.
    for (std::uint16_t id; (id = set.Application().AddTimer(1000, [](TXKTTimerPool&) {})) != 0;)
        taken.push_back(id);
    try {
        // Made without an owner, as a local object, so the error leaves the constructor directly.
        // The next line is reached only if the label was made after all.
        TXKTInformationLabel label(nullptr, &form, "Info");
        ADD_FAILURE() << "made without a timer";
    } catch (const EOutOfResources& error) {
        EXPECT_EQ(error.Message(), "Not enough timers available");
    }
    for (std::uint16_t id : taken)
        set.Application().RemoveTimer(id);
    // With the timers returned, the same construction on the same form succeeds, so the failed
    // attempt left nothing behind that prevents it.
    TXKTInformationLabel label(nullptr, &form, "Info");
    EXPECT_NE(label.RefreshTimer(), 0);
}

} // namespace
