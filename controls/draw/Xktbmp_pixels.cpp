#include "draw/Xktbmp_pixels.h"

#include "support/Arithmetic.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

// Calls op(source pixel, target pixel) over R.
template <class Op>
void EachPixel(const XKTBgrRows& src, const TRect& r, const XKTBgrRows& dst, TPoint p, Op op)
{
    for (int row = 0; row < r.Height(); ++row)
        for (int column = 0; column < r.Width(); ++column)
            op(src.Pixel(r.Left + column, r.Top + row), dst.Pixel(p.X + column, p.Y + row));
}

std::uint8_t Weighted(int value, double weight)
{
    return static_cast<std::uint8_t>(Round(value * weight));
}

} // namespace

std::uint8_t XKTGrayLevel(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return static_cast<std::uint8_t>(Weighted(red, 0.3) + Weighted(green, 0.59) + Weighted(blue, 0.11));
}

std::uint8_t XKTBrightChannel(std::uint8_t value, int amount)
{
    const int moved = value + amount;
    return static_cast<std::uint8_t>(amount > 0 ? std::min(moved, 255) : std::max(moved, 0));
}

std::uint8_t XKTBlendChannel(std::uint8_t a, std::uint8_t b, float strength)
{
    const auto part = Round(static_cast<double>(a - b) * static_cast<double>(strength));
    return static_cast<std::uint8_t>((part + b) & 0xFF);
}

void XKTBMPGrayScale(const XKTBgrRows& src, const TRect& r, const XKTBgrRows& dst, TPoint p)
{
    std::array<std::uint8_t, 256> red{}, green{}, blue{};
    for (int v = 0; v < 256; ++v) {
        red[v] = Weighted(v, 0.3);
        green[v] = Weighted(v, 0.59);
        blue[v] = Weighted(v, 0.11);
    }
    EachPixel(src, r, dst, p, [&](const std::uint8_t* s, std::uint8_t* d) {
        const auto gray = static_cast<std::uint8_t>(red[s[2]] + green[s[1]] + blue[s[0]]);
        d[0] = d[1] = d[2] = gray;
    });
}

void XKTBMPInvert(const XKTBgrRows& src, const TRect& r, const XKTBgrRows& dst, TPoint p)
{
    EachPixel(src, r, dst, p, [](const std::uint8_t* s, std::uint8_t* d) {
        for (int c = 0; c < 3; ++c)
            d[c] = static_cast<std::uint8_t>(255 - s[c]);
    });
}

void XKTBMPBrightness(const XKTBgrRows& src, const TRect& r, const XKTBgrRows& dst, TPoint p, int amount)
{
    EachPixel(src, r, dst, p, [amount](const std::uint8_t* s, std::uint8_t* d) {
        for (int c = 0; c < 3; ++c)
            d[c] = XKTBrightChannel(s[c], amount);
    });
}

void XKTBmpBrightnessEC(const XKTBgrRows& src, const TRect& r, const XKTBgrRows& dst, TPoint p, int amount,
                        TColor exceptRgb)
{
    const auto red = static_cast<std::uint8_t>(exceptRgb & 0xFF);
    const auto green = static_cast<std::uint8_t>((exceptRgb >> 8) & 0xFF);
    const auto blue = static_cast<std::uint8_t>((exceptRgb >> 16) & 0xFF);
    EachPixel(src, r, dst, p, [&](const std::uint8_t* s, std::uint8_t* d) {
        if (s[0] == blue || s[2] == red || s[1] == green)
            return;
        for (int c = 0; c < 3; ++c)
            d[c] = XKTBrightChannel(s[c], amount);
    });
}

void XKTBMPAlphaBlend(const XKTBgrRows& src1, const XKTBgrRows& src2, const TRect& r, TPoint p2,
                      const XKTBgrRows& target, float strength, TPoint pt)
{
    // Entry k + 255: Round(k * strength) for k = -255..255.
    std::array<int, 511> table{};
    for (int k = -255; k <= 255; ++k)
        table[k + 255] = static_cast<int>(Round(static_cast<double>(k) * static_cast<double>(strength)));
    for (int row = 0; row < r.Height(); ++row)
        for (int column = 0; column < r.Width(); ++column) {
            const std::uint8_t* a = src1.Pixel(r.Left + column, r.Top + row);
            const std::uint8_t* b = src2.Pixel(p2.X + column, p2.Y + row);
            std::uint8_t* d = target.Pixel(pt.X + column, pt.Y + row);
            std::uint8_t blended[3];
            for (int c = 0; c < 3; ++c)
                blended[c] = static_cast<std::uint8_t>((table[a[c] - b[c] + 255] + b[c]) & 0xFF);
            std::memcpy(d, blended, 3);
        }
}

void XKTBMPFlipVertical(const XKTBgrRows& src, const TRect& r, const XKTBgrRows& dst, TPoint p)
{
    const int width = r.Width();
    for (int row = 0; row < r.Height(); ++row)
        for (int i = 0; i < width / 2; ++i) {
            std::uint8_t first[3], second[3];
            std::memcpy(first, src.Pixel(r.Left + i, r.Top + row), 3);
            std::memcpy(second, src.Pixel(r.Right - 2 - i, r.Top + row), 3);
            std::memcpy(dst.Pixel(p.X + width - i, p.Y + row), first, 3);
            std::memcpy(dst.Pixel(p.X + i, p.Y + row), second, 3);
        }
}

void XKTBMPFlipHorizonzal(const XKTBgrRows& src, const TRect& r, const XKTBgrRows& dst, TPoint p)
{
    const int h = r.Bottom - 2 - r.Top;
    if (h < 0)
        return;
    const std::size_t bytes = static_cast<std::size_t>(std::max(r.Width(), 0)) * 3;
    std::vector<std::uint8_t> upper(bytes), lower(bytes);
    for (int i = 0; i <= h / 2; ++i) {
        std::memcpy(upper.data(), src.Pixel(r.Left, r.Top + i), bytes);
        std::memcpy(lower.data(), src.Pixel(r.Left, r.Bottom - 2 - i), bytes);
        std::memcpy(dst.Pixel(p.X, p.Y + h - i), upper.data(), bytes);
        std::memcpy(dst.Pixel(p.X, p.Y + i), lower.data(), bytes);
    }
}
