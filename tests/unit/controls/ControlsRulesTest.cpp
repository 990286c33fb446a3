// The control set's platform-neutral rules: the spin edit's number in its
// text, its limits, typed characters and the halves of its diagonal button;
// the placement of bitmaps, the palette rule and the four grey tones.

#include "draw/BitmapPlacement.h"
#include "edit/Xktstdca_spinNumber.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Stands in for the edit control: the number logic of XKTSpinNumber reaches its text and its
// loading state just through these three overrides, so a test can set both directly and see what
// was written back.
class TextSpin : public XKTSpinNumber {
public:
    std::string text = "0";
    bool loading = false;

protected:
    std::string NumberText() const override { return text; }
    void SetNumberText(const std::string& value) override { text = value; }
    bool LoadingLimits() const override { return loading; }
};

TEST(SpinNumber, ReadsTheTextAndShowsWhatItRead)
{
    // The limits are 5 and 30, yet 250 and -7 are read as they stand: reading does not clamp. Text
    // without a number gives 5, the lower limit. Without a suffix "12x" is no number, while with
    // one the letters of "a3b" are passed over; "1-2" fails even then.
    struct Case {
        const char* text;
        const char* suffix;
        int value;
        const char* shown;
    };
    const Case cases[] = {
        {"", "", 5, "5"},
        {"12x", "", 5, "5"},
        {"42", "", 42, "42"},
        {"-7", "", -7, "-7"},
        {"250", "", 250, "250"},
        {"12 pc", " pc", 12, "12 pc"},
        {"1-2 pc", " pc", 5, "5 pc"},
        {"", " pc", 5, "5 pc"},
        {"a3b pc", " pc", 3, "3 pc"},
    };
    for (const Case& c : cases) {
        TextSpin spin;
        spin.SetInteger(1, 5);
        spin.SetInteger(0, 30);
        spin.text = "5";
        // The suffix goes first because setting it rewrites the text; the row's own text must be
        // what Value reads.
        spin.SetSuffix(c.suffix);
        spin.text = c.text;
        EXPECT_EQ(spin.Value(), c.value) << '"' << c.text << '"';
        // Value writes back what it has read, so this check has to follow it: "12x" has become "5"
        // by now.
        EXPECT_EQ(spin.text, c.shown) << '"' << c.text << '"';
    }
}

TEST(SpinNumber, WritingClampsUnlessTheLimitsAreEqual)
{
    TextSpin spin;
    // Index 1 is the lower limit and index 0 the upper one.
    spin.SetInteger(1, 1);
    spin.SetInteger(0, 30);
    for (auto [written, shown] : {std::pair{50, "30"}, {-3, "1"}, {17, "17"}}) {
        spin.SetValue(written);
        EXPECT_EQ(spin.text, shown);
    }
    spin.SetSuffix(" pc");
    EXPECT_EQ(spin.text, "17 pc");

    TextSpin open;
    // Outside loading an upper limit equal to the lower one is refused; the limits would stay 0
    // and 100, and 123456 would be cut to 100.
    open.loading = true;
    open.SetInteger(0, 0); // both limits 0: no limits
    open.loading = false;
    open.SetValue(123456);
    EXPECT_EQ(open.Value(), 123456);
    open.SetValue(-9);
    EXPECT_EQ(open.text, "-9");
}

TEST(SpinNumber, LimitsAreRefusedOutsideLoadingAndTakenInAnyOrderInside)
{
    TextSpin spin; // 0..100
    // The upper limit must stay above the lower one, so 0 is refused like -5, and 100 as a lower
    // limit like 200.
    spin.SetInteger(0, 0);
    spin.SetInteger(0, -5);
    spin.SetInteger(1, 100);
    spin.SetInteger(1, 200);
    EXPECT_EQ(spin.MinValue(), 0);
    EXPECT_EQ(spin.MaxValue(), 100);

    TextSpin loaded;
    // While loading, limits are taken unchecked, since one may arrive before the other that makes
    // it valid: 150 is above the old maximum of 100 but below the coming 200.
    loaded.loading = true;
    loaded.SetInteger(1, 150); // above the maximum still in force
    loaded.SetInteger(0, 200);
    loaded.loading = false;
    EXPECT_EQ(loaded.MinValue(), 150);
    EXPECT_EQ(loaded.MaxValue(), 200);
}

TEST(SpinNumber, ALimitPullsTheValueInsideAndLeavesItOtherwise)
{
    TextSpin spin;
    spin.SetSuffix(" pc");
    spin.SetValue(50);
    spin.SetInteger(0, 80);
    EXPECT_EQ(spin.text, "50 pc");
    // A new maximum below the value moves the value at once, from 50 to 30, and the suffix stays
    // on.
    spin.SetInteger(0, 30);
    EXPECT_EQ(spin.text, "30 pc");
    spin.SetInteger(1, 40); // at or above the maximum: refused
    EXPECT_EQ(spin.MinValue(), 0);
    spin.SetInteger(1, 20);
    spin.SetValue(10);
    EXPECT_EQ(spin.text, "20 pc");
    spin.SetInteger(2, 3);
    // Unlike the limits, the two steps are stored without a range check, even when negative.
    spin.SetInteger(3, -4);
    EXPECT_EQ(spin.LineSize(), 3);
    EXPECT_EQ(spin.PageSize(), -4);
}

TEST(SpinNumber, TypedCharactersByTheEditorSwitch)
{
    struct Case {
        unsigned key;
        bool enabledEditor, disabledEditor;
    };
    // Codes 1, 13 and 27 pass with the editor on or off; digits, signs and code 8 need it on.
    const Case cases[] = {
        {'5', true, false}, {'+', true, false}, {'-', true, false},  {8, true, false},    {13, true, true},
        {27, true, true},   {1, true, true},    {'a', false, false}, {' ', false, false}, {'.', false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(XKTSpinValidChar(c.key, true), c.enabledEditor) << c.key;
        EXPECT_EQ(XKTSpinValidChar(c.key, false), c.disabledEditor) << c.key;
    }
}

TEST(SpinNumber, TheDiagonalFromBottomLeftToTopRightSplitsTheButton)
{
    // The rows fit x / w + y / h <= 1 for the upper half. In 17 x 17, (8, 9) adds up to exactly 1
    // and is up, while (9, 9) is down; in 20 x 10, (15, 4) gives 0.75 + 0.4 and is down.
    struct Case {
        int x, y, w, h;
        XKTSpinHalf half;
    };
    const Case cases[] = {
        {0, 0, 17, 17, XKTSpinHalf::Up},
        {16, 16, 17, 17, XKTSpinHalf::Down},
        {8, 9, 17, 17, XKTSpinHalf::Up},
        {9, 9, 17, 17, XKTSpinHalf::Down},
        {10, 10, 20, 20, XKTSpinHalf::Up}, // on the diagonal
        {2, 19, 20, 20, XKTSpinHalf::Down},
        {18, 1, 20, 20, XKTSpinHalf::Up},
        // Not square: above the diagonal of a wide button is up.
        {5, 6, 20, 10, XKTSpinHalf::Up},
        {15, 4, 20, 10, XKTSpinHalf::Down},
        {2, 12, 10, 20, XKTSpinHalf::Up},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XKTSpinHalfAt(c.x, c.y, c.w, c.h), c.half)
            << c.x << ',' << c.y << " in " << c.w << 'x' << c.h;
}

TEST(BmpPlacement, NaturalCentredStretchedAndTiled)
{
    using namespace XKTBmpFlags;
    // Centring halves the spare room toward zero: (10 - 25) / 2 is -7. Fit takes the smaller
    // scale: 100 / 20 = 5 against 50 / 20 = 2.5 draws 50 x 50. Keeping the height scales the width
    // by 5 / 4, and 12.5 becomes 12. A source width of 0 has no ratio, so the whole target is
    // filled.
    struct Case {
        const char* name;
        TRect dest;
        int sw, sh;
        std::uint16_t flags;
        TRect drawn;
    };
    const Case cases[] = {
        {"natural", {10, 20, 110, 70}, 20, 30, 0, {10, 20, 30, 50}},
        {"centred smaller", {0, 0, 100, 50}, 20, 20, Center, {40, 15, 60, 35}},
        {"centred larger: negative offsets", {0, 0, 10, 10}, 25, 16, Center, {-7, -3, 18, 13}},
        {"stretched", {0, 0, 100, 50}, 20, 20, Stretch, {0, 0, 100, 50}},
        {"stretch wins over centring", {0, 0, 100, 50}, 20, 20, Stretch | Center, {0, 0, 100, 50}},
        {"fitted at the top-left", {0, 0, 100, 50}, 20, 20, Stretch | Fit, {0, 0, 50, 50}},
        {"fitted wide", {5, 5, 65, 105}, 30, 10, Stretch | Fit, {5, 5, 65, 25}},
        {"keep width", {0, 0, 100, 50}, 40, 10, Stretch | KeepWidth, {0, 0, 100, 25}},
        {"keep height, halves to even", {0, 0, 100, 5}, 10, 4, Stretch | KeepHeight, {0, 0, 12, 5}},
        {"keep width, zero source", {0, 0, 100, 50}, 0, 10, Stretch | KeepWidth, {0, 0, 100, 50}},
    };
    for (const Case& c : cases) {
        const XKTBmpPlacement place = XKTPlaceBitmap(c.dest, c.sw, c.sh, c.flags);
        EXPECT_FALSE(place.tiled) << c.name;
        EXPECT_EQ(place.result, c.drawn) << c.name;
    }
    // Tiling wins over the other two flags. The counts are the whole quotient plus one: 45 / 10
    // gives 5 columns, and 20 / 10 gives 3 rows although two would fill the height.
    const XKTBmpPlacement tiles = XKTPlaceBitmap({0, 0, 45, 20}, 10, 10, Tile | Stretch | Center);
    EXPECT_TRUE(tiles.tiled);
    EXPECT_EQ(tiles.columns, 5);
    EXPECT_EQ(tiles.rows, 3);
    EXPECT_EQ(tiles.result, (TRect{0, 0, 45, 20}));
    const XKTBmpPlacement none = XKTPlaceBitmap({0, 0, 45, 20}, 0, 10, Tile);
    // A source without width must not be divided by; the negative count means that there is
    // nothing to tile.
    EXPECT_LT(none.columns, 0);
}

TEST(BmpPlacement, PaletteRule)
{
    using XKTBmpFlags::Palette;
    struct Case {
        std::uint16_t flags;
        bool option;
        int depth;
        bool realised;
    };
    // Without the flag no palette is realised. With it the option decides: when off, any depth
    // here will do; when on, 8 bits and fewer are left out.
    const Case cases[] = {
        {Palette, false, 8, true}, {Palette, false, 32, true}, {Palette, true, 32, true},
        {Palette, true, 8, false}, {Palette, true, 4, false},  {0, false, 8, false},
        {0, true, 8, false},       {0, true, 32, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XKTPaletteWanted(c.flags, c.option, c.depth), c.realised)
            << c.flags << ' ' << c.option << ' ' << c.depth;
}

TEST(BmpPlacement, GreyTonesAroundTheMeanBrightness)
{
    // Mean 300: offset 100; thresholds 650, 350, 150.
    const int offset = XKTGreyOffset(3 * 300, 3);
    EXPECT_EQ(offset, 100);
    // No pixels have no mean, so the count of 0 must be caught before the division.
    EXPECT_EQ(XKTGreyOffset(0, 0), 0);
    EXPECT_EQ(XKTGreyOffset(401, 2), 0); // -(200 - 200.5) = 0.5 -> 0
    EXPECT_EQ(XKTGreyOffset(403, 2), 2); // 1.5 -> 2
    struct Case {
        int brightness;
        XKTGreyTone tone;
    };
    // A threshold belongs to the darker tone: 650 is still Highlight, and White starts at 651.
    const Case cases[] = {{651, XKTGreyTone::White},     {650, XKTGreyTone::Highlight},
                          {351, XKTGreyTone::Highlight}, {350, XKTGreyTone::Shadow},
                          {151, XKTGreyTone::Shadow},    {150, XKTGreyTone::Black},
                          {0, XKTGreyTone::Black}};
    for (const Case& c : cases)
        EXPECT_EQ(XKTGreyToneOf(c.brightness, offset), c.tone) << c.brightness;
}

} // namespace
