// Gradient colour lists and the pixel routines of the bitmap effects, on
// plain colours and small 24-bit pictures held in memory.

#include "draw/Xktbmp_pixels.h"
#include "draw/Xktutils_gradientColors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace {

// Red goes into the lowest byte and blue into the third, so Rgb(1, 2, 3) is 0x030201. The parts
// are not masked; each has to be 0 to 255 or it spills into its neighbour.
constexpr TColor Rgb(int r, int g, int b)
{
    return static_cast<TColor>(r) | static_cast<TColor>(g) << 8 | static_cast<TColor>(b) << 16;
}

TEST(GradientColors, ListFromTwoColours)
{
    // The list starts with a colour that must be gone afterwards, which shows that true clears it
    // first.
    XKTColorList list{Rgb(1, 2, 3)};
    XKTGradientAppendColors(list, clBlack, clWhite, 3, true);
    EXPECT_EQ(list, (XKTColorList{clBlack, Rgb(128, 128, 128), clWhite})) << "127.5 is taken to 128";

    // Without clearing, the start colour is left out of the appended run.
    XKTGradientAppendColors(list, clBlack, clWhite, 3, false);
    EXPECT_EQ(list, (XKTColorList{clBlack, Rgb(128, 128, 128), clWhite, Rgb(128, 128, 128), clWhite}));

    // Falling channels round halves away from zero too: 255 - 127.5 -> 127.
    XKTGradientAppendColors(list, Rgb(255, 0, 10), Rgb(0, 255, 10), 3, true);
    EXPECT_EQ(list, (XKTColorList{Rgb(255, 0, 10), Rgb(127, 128, 10), Rgb(0, 255, 10)}));

    // A clear flag with count 0 leaves even the old colour in place, while count 1 with the flag
    // replaces it by the start colour alone.
    XKTColorList kept{clRed};
    XKTGradientAppendColors(kept, clBlack, clWhite, 0, true);
    XKTGradientAppendColors(kept, clBlack, clWhite, 1, false);
    EXPECT_EQ(kept, XKTColorList{clRed}) << "count 0, and count 1 without its start colour, add nothing";
    XKTGradientAppendColors(kept, clBlue, clWhite, 1, true);
    EXPECT_EQ(kept, XKTColorList{clBlue});
}

TEST(GradientColors, RunsThroughSeveralColours)
{
    const TColor three[] = {clBlack, clWhite, clRed};
    // Within a run of 5 the step is 255 / 4 = 63.75, so the first colour kept is 64 and the fourth
    // is white. Each run gives 5 - 1 = 4 colours, 8 in all.
    const XKTColorList super = XKTSuperGradientColors(three, 10);
    ASSERT_EQ(super.size(), 8u) << "two runs of 5, each without its start colour";
    EXPECT_EQ(super.front(), Rgb(64, 64, 64));
    EXPECT_EQ(super[3], clWhite);
    EXPECT_EQ(super.back(), clRed);

    // A gradient object's array: the first run keeps its start colour.
    const TColor four[] = {clBlack, clWhite, clBlack, clWhite};
    // Each of the three runs has 16 / 4 = 4 colours with a step of 85. The first gives 4 and the
    // other two 3 each, as their start is already the end of the run before: 10 in all.
    const XKTColorList array = XKTGradientArrayColors(four, 16);
    EXPECT_EQ(array, (XKTColorList{clBlack, Rgb(85, 85, 85), Rgb(170, 170, 170), clWhite, Rgb(170, 170, 170),
                                   Rgb(85, 85, 85), clBlack, Rgb(85, 85, 85), Rgb(170, 170, 170), clWhite}));

    // One colour has no second one to run to, so both functions return an empty list.
    const TColor one[] = {clWhite};
    EXPECT_TRUE(XKTSuperGradientColors(one, 10).empty());
    EXPECT_TRUE(XKTGradientArrayColors(one, 16).empty());
}

TEST(GradientColors, SingleColourTruncates)
{
    struct Case {
        TColor start, end;
        int position, count;
        TColor expected;
    };
    // The result is truncated, not the step: 20 towards 10 at 1 of 4 is 20 - 2.5 = 17.5 and gives
    // 17, where a step cut to 2 would give 18. Count 0 must not be divided by.
    const Case cases[] = {
        {clBlack, clWhite, 1, 2, Rgb(127, 127, 127)},              // 127.5 truncated
        {clWhite, clBlack, 1, 3, Rgb(170, 170, 170)},              // 255 - 85 = 170
        {Rgb(10, 20, 30), Rgb(20, 10, 30), 1, 4, Rgb(12, 17, 30)}, // 12.5 -> 12, 17.5 -> 17
        {clRed, clBlue, 4, 4, clBlue},
        {clRed, clBlue, 0, 4, clRed},
        {clRed, clBlue, 3, 0, clRed}, // no steps: the start colour
    };
    for (const Case& c : cases)
        EXPECT_EQ(XKTGradientGetColor(c.start, c.end, c.position, c.count), c.expected)
            << c.position << " of " << c.count;
}

TEST(BitmapEffectChannels, GreyBrightnessBlend)
{
    // The three parts add up to 76 + 150 + 28 = 254, so white does not stay fully white when it is
    // turned grey.
    EXPECT_EQ(XKTGrayLevel(255, 0, 0), 76);
    EXPECT_EQ(XKTGrayLevel(0, 255, 0), 150);
    EXPECT_EQ(XKTGrayLevel(0, 0, 255), 28);
    EXPECT_EQ(XKTGrayLevel(255, 255, 255), 254) << "each part rounded on its own";

    // Sums are held within 0 to 255: 230 + 40 = 270 gives 255, and 10 - 40 = -30 gives 0.
    EXPECT_EQ(XKTBrightChannel(230, 40), 255);
    EXPECT_EQ(XKTBrightChannel(10, 40), 50);
    EXPECT_EQ(XKTBrightChannel(10, -40), 0);
    EXPECT_EQ(XKTBrightChannel(200, -40), 160);

    // The factor weighs the first value and the remainder the second: 200 * 0.6 + 100 * 0.4 = 160.
    // With 1.0 nothing of the second is left.
    EXPECT_EQ(XKTBlendChannel(200, 100, 0.6f), 160);
    EXPECT_EQ(XKTBlendChannel(100, 200, 0.6f), 140);
    EXPECT_EQ(XKTBlendChannel(255, 0, 0.6f), 153);
    EXPECT_EQ(XKTBlendChannel(0, 255, 1.0f), 0);
}

// A width x height picture of 24-bit pixels, bottom-up like a DIB, with a
// pixel of its own colour at each place: (x, y) is (blue x, green y, red 7).
class Picture {
public:
    // Stride() reads width_ while bytes_ is being initialised, so width_ has to be set by then.
    Picture(int width, int height) : width_(width), height_(height), bytes_(Stride() * height)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                Set(x, y, Mark(x, y));
    }
    // Marks differ from place to place as long as both coordinates stay below 256.
    static TColor Mark(int x, int y) { return Rgb(7, y, x); }

    XKTBgrRows Rows()
    {
        // Row 0 is the top one but lies last in memory, so the rows start there and step
        // backwards. For 5 x 4 the stride is 16: row 0 begins at byte 48 and row 3 at byte 0. The
        // result points into bytes_ and must not outlive the picture.
        return {bytes_.data() + (height_ - 1) * Stride(), -static_cast<std::ptrdiff_t>(Stride())};
    }
    TColor At(int x, int y)
    {
        return Rgb(Rows().Pixel(x, y)[2], Rows().Pixel(x, y)[1], Rows().Pixel(x, y)[0]);
    }
    void Set(int x, int y, TColor color)
    {
        std::uint8_t* p = Rows().Pixel(x, y);
        // Pixels are stored blue, green, red, the reverse of the byte order in Rgb; At() swaps
        // them back in the same way.
        p[0] = static_cast<std::uint8_t>(color >> 16);
        p[1] = static_cast<std::uint8_t>(color >> 8);
        p[2] = static_cast<std::uint8_t>(color);
    }
    // Rows padded to 4 bytes, as in a DIB.
    std::size_t Stride() const { return (static_cast<std::size_t>(width_) * 3 + 3) & ~std::size_t(3); }

private:
    // Members are initialised in the order of declaration, so these must stay ahead of bytes_,
    // whose size depends on the width.
    int width_, height_;
    std::vector<std::uint8_t> bytes_;
};

TEST(BitmapEffectPixels, RectangleToPointOnly)
{
    // Source rows and columns 1..2 to the target at (2, 1); everything else of the target stays.
    const TRect r{1, 1, 3, 3};
    const TPoint p{2, 1};
    // Compares each pixel outside the 2 x 2 target area with its initial mark. The bounds are
    // written out here and must follow r and p if those change.
    auto untouched = [](Picture& target, const char* what) {
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x)
                if (!(x >= 2 && x < 4 && y >= 1 && y < 3)) {
                    EXPECT_EQ(target.At(x, y), Picture::Mark(x, y))
                        << what << " wrote (" << x << ", " << y << ")";
                }
    };

    Picture src(5, 4), grey(5, 4), inverted(5, 4), bright(5, 4);
    src.Set(1, 1, Rgb(255, 0, 0));
    src.Set(2, 1, Rgb(0, 255, 0));
    src.Set(1, 2, Rgb(0, 0, 255));
    src.Set(2, 2, Rgb(230, 10, 100));
    XKTBMPGrayScale(src.Rows(), r, grey.Rows(), p);
    EXPECT_EQ(grey.At(2, 1), Rgb(76, 76, 76));
    EXPECT_EQ(grey.At(3, 1), Rgb(150, 150, 150));
    EXPECT_EQ(grey.At(2, 2), Rgb(28, 28, 28));
    EXPECT_EQ(grey.At(3, 2), Rgb(86, 86, 86)); // 69 + 6 + 11
    untouched(grey, "grey");

    XKTBMPInvert(src.Rows(), r, inverted.Rows(), p);
    // Each channel becomes 255 minus itself: 230, 10, 100 turn into 25, 245, 155.
    EXPECT_EQ(inverted.At(3, 2), Rgb(25, 245, 155));
    untouched(inverted, "invert");

    XKTBMPBrightness(src.Rows(), r, bright.Rows(), p, 40);
    EXPECT_EQ(bright.At(3, 2), Rgb(255, 50, 140));
    // This overwrites the brighter result from the unchanged source, so the values do not add up:
    // 230 - 40 = 190, 10 - 40 is held at 0, 100 - 40 = 60.
    XKTBMPBrightness(src.Rows(), r, bright.Rows(), p, -40);
    EXPECT_EQ(bright.At(3, 2), Rgb(190, 0, 60));
    untouched(bright, "brightness");
}

TEST(BitmapEffectPixels, BrightnessSkipsPixelsSharingAChannelWithTheException)
{
    Picture picture(4, 1);
    picture.Set(0, 0, Rgb(100, 100, 100));
    picture.Set(1, 0, Rgb(100, 50, 50)); // red as the exception's
    picture.Set(2, 0, Rgb(50, 100, 50)); // green
    picture.Set(3, 0, Rgb(50, 50, 100)); // blue
    XKTBgrRows rows = picture.Rows();
    // One equal channel is enough to leave a pixel alone; it need not match the whole exception
    // colour.
    XKTBmpBrightnessEC(rows, {0, 0, 4, 1}, rows, {0, 0}, 20, Rgb(100, 100, 100));
    EXPECT_EQ(picture.At(0, 0), Rgb(100, 100, 100));
    EXPECT_EQ(picture.At(1, 0), Rgb(100, 50, 50));
    EXPECT_EQ(picture.At(2, 0), Rgb(50, 100, 50));
    EXPECT_EQ(picture.At(3, 0), Rgb(50, 50, 100));
    // No pixel shares a channel with this exception, so all may change. The pixels are read and
    // written in the same rows.
    XKTBmpBrightnessEC(rows, {0, 0, 4, 1}, rows, {0, 0}, 20, Rgb(1, 2, 3));
    EXPECT_EQ(picture.At(1, 0), Rgb(120, 70, 70));
}

TEST(BitmapEffectPixels, AlphaBlendReadsBothSourcesAtTheirOwnPlaces)
{
    Picture first(4, 3), second(4, 3), target(4, 3);
    first.Set(0, 0, Rgb(200, 255, 0));
    second.Set(2, 1, Rgb(100, 0, 255));
    // The point after the rectangle is the place in the second source, the last one the place in
    // the target. Blue comes from the second source alone: 255 * 0.4 = 102.
    XKTBMPAlphaBlend(first.Rows(), second.Rows(), {0, 0, 1, 1}, {2, 1}, target.Rows(), 0.6f, {3, 2});
    EXPECT_EQ(target.At(3, 2), Rgb(160, 153, 102));
    EXPECT_EQ(target.At(0, 0), Picture::Mark(0, 0));

    // In place, as the alpha object blends its picture.
    XKTBgrRows rows = first.Rows();
    XKTBMPAlphaBlend(rows, second.Rows(), {0, 0, 1, 1}, {2, 1}, rows, 0.6f, {0, 0});
    EXPECT_EQ(first.At(0, 0), Rgb(160, 153, 102));
}

TEST(BitmapEffectPixels, Mirrorings)
{
    // Rows: R = (0, 0, 5, 1), in place: pairs (0, 3) and (1, 2) read; written to 5, 4 and 0, 1.
    Picture row(6, 1);
    XKTBgrRows rows = row.Rows();
    XKTBMPFlipVertical(rows, {0, 0, 5, 1}, rows, {0, 0});
    // mirrored[x] is the original column expected at x. The picture is 6 wide because column 5 is
    // written as well.
    const int mirrored[] = {3, 2, 2, 3, 1, 0};
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(row.At(x, 0), Picture::Mark(mirrored[x], 0)) << "column " << x;

    // Into another picture at (1, 1).
    Picture source(6, 2), target(8, 3);
    // Column 2 of the source lands twice, at 4 and at 2, and column 3 lands at 1.
    XKTBMPFlipVertical(source.Rows(), {1, 0, 5, 2}, target.Rows(), {1, 1});
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(target.At(5, 1 + y), Picture::Mark(1, y));
        EXPECT_EQ(target.At(4, 1 + y), Picture::Mark(2, y));
        EXPECT_EQ(target.At(1, 1 + y), Picture::Mark(3, y));
        EXPECT_EQ(target.At(2, 1 + y), Picture::Mark(2, y));
        EXPECT_EQ(target.At(3, 1 + y), Picture::Mark(3, 1 + y)) << "the middle column stays";
    }

    // Columns: R = (0, 0, 2, 5) in place mirrors rows 0..3 (H = 3): 0 <-> 3, 1 <-> 2; row 4 stays.
    Picture column(2, 5);
    rows = column.Rows();
    XKTBMPFlipHorizonzal(rows, {0, 0, 2, 5}, rows, {0, 0});
    // flipped[y] is the original row expected at y.
    const int flipped[] = {3, 2, 1, 0, 4};
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(column.At(x, y), Picture::Mark(x, flipped[y])) << "row " << y;

    // Even H: the middle row is exchanged with itself. Into (1, 2) of another picture.
    Picture tall(3, 4), other(4, 6);
    XKTBMPFlipHorizonzal(tall.Rows(), {0, 0, 2, 4}, other.Rows(), {1, 2});
    const int into[] = {2, 1, 0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(other.At(1, 2 + i), Picture::Mark(0, into[i]));
        EXPECT_EQ(other.At(2, 2 + i), Picture::Mark(1, into[i]));
        EXPECT_EQ(other.At(3, 2 + i), Picture::Mark(3, 2 + i)) << "only Right - Left columns";
    }
    // Row 5 would be the fourth row from y = 2. The last row of the rectangle takes no part, so it
    // keeps its mark.
    EXPECT_EQ(other.At(1, 5), Picture::Mark(1, 5));

    // Fewer than two rows: nothing.
    Picture flat(2, 1);
    rows = flat.Rows();
    XKTBMPFlipHorizonzal(rows, {0, 0, 2, 1}, rows, {0, 0});
    EXPECT_EQ(flat.At(0, 0), Picture::Mark(0, 0));
}

} // namespace
