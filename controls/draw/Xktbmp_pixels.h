#pragma once

// The pixel routines of the bitmap effects on 24-bit rows (blue, green, red
// per pixel): grey, inversion, brightness, alpha blending and the two
// mirrorings. A rectangle R selects columns Left..Right - 1 and rows
// Top..Bottom - 1 of the source; P is the target's pixel for R's top-left
// one. The caller keeps every addressed pixel inside both pictures; source
// and target may be the same picture.

#include "graphics/Colors.h"
#include "support/Geometry.h"

#include <cstddef>
#include <cstdint>

// Rows of 24-bit pixels: row y starts at first + y * stride (a bottom-up
// bitmap has a negative stride).
struct XKTBgrRows {
    std::uint8_t* first = nullptr;
    std::ptrdiff_t stride = 0;

    std::uint8_t* Pixel(int x, int y) const
    {
        return first + y * stride + static_cast<std::ptrdiff_t>(x) * 3;
    }
};

// 0.3 red + 0.59 green + 0.11 blue, each part rounded (ties to even) on its own.
std::uint8_t XKTGrayLevel(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
// A channel moved by `amount`: cut at 255 when amount > 0, at 0 otherwise.
std::uint8_t XKTBrightChannel(std::uint8_t value, int amount);
// The blend table's entry for a - b, plus b, in 8 bits: `strength` is the weight of a.
std::uint8_t XKTBlendChannel(std::uint8_t a, std::uint8_t b, float strength);

void XKTBMPGrayScale(const XKTBgrRows& src, const TRect& r, const XKTBgrRows& dst, TPoint p);
void XKTBMPInvert(const XKTBgrRows& src, const TRect& r, const XKTBgrRows& dst, TPoint p);
void XKTBMPBrightness(const XKTBgrRows& src, const TRect& r, const XKTBgrRows& dst, TPoint p, int amount);
// As XKTBMPBrightness for pixels that differ from `exceptRgb` in each of
// blue, red and green; other target pixels are not written.
void XKTBmpBrightnessEC(const XKTBgrRows& src, const TRect& r, const XKTBgrRows& dst, TPoint p, int amount,
                        TColor exceptRgb);
// Target at pt := blend of src1 over R and src2 from p2, src1 weighted by `strength`.
void XKTBMPAlphaBlend(const XKTBgrRows& src1, const XKTBgrRows& src2, const TRect& r, TPoint p2,
                      const XKTBgrRows& target, float strength, TPoint pt);
// Mirrors each row left to right: (Right - Left) div 2 pairs, the first pixel
// read walking right from Left and written walking left from
// P.X + (Right - Left), the second read walking left from Right - 2 and
// written walking right from P.X.
void XKTBMPFlipVertical(const XKTBgrRows& src, const TRect& r, const XKTBgrRows& dst, TPoint p);
// Mirrors rows Top..Bottom - 2 top to bottom: with H = Bottom - 2 - Top,
// source rows Top + i and Bottom - 2 - i go to target rows P.Y + H - i and
// P.Y + i for i = 0..H div 2, Right - Left pixels each.
void XKTBMPFlipHorizonzal(const XKTBgrRows& src, const TRect& r, const XKTBgrRows& dst, TPoint p);
