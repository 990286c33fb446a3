#pragma once

// Where the bitmap routines put a picture: the drawing flags, the placement
// of a source of sw x sh pixels in a destination rectangle (natural size,
// centred, stretched, proportions kept, tiled), the palette rule and the
// four tones of the grey image.

#include "support/Geometry.h"

#include <cstdint>

namespace XKTBmpFlags {
inline constexpr std::uint16_t Clip = 0x0001;
inline constexpr std::uint16_t Buffered = 0x0004; // gradients only
inline constexpr std::uint16_t Center = 0x0008;
inline constexpr std::uint16_t Stretch = 0x0010;
inline constexpr std::uint16_t Tile = 0x0020;
inline constexpr std::uint16_t TransparentColor = 0x0040;
inline constexpr std::uint16_t BrushCopy = 0x0080;
inline constexpr std::uint16_t Mask = 0x0100;
inline constexpr std::uint16_t KeepHeight = 0x0200;
inline constexpr std::uint16_t KeepWidth = 0x0400;
inline constexpr std::uint16_t Fit = 0x0600;
inline constexpr std::uint16_t Palette = 0x1000;
} // namespace XKTBmpFlags

struct XKTBmpPlacement {
    // One copy at (x, y) of w x h, or, when tiled, tiles of the source's size
    // from the destination's top-left corner for columns 0..columns and rows
    // 0..rows (one more than needed each way).
    int x = 0, y = 0, w = 0, h = 0;
    bool tiled = false;
    int columns = 0, rows = 0;
    // The rectangle drawn (the destination when tiled or nothing fits).
    TRect result;
};

XKTBmpPlacement XKTPlaceBitmap(const TRect& dest, int sourceWidth, int sourceHeight, std::uint16_t flags);

// A palette is realised for the Palette flag, except where the
// application's palette option is set and the screen shows 8 bits or fewer.
bool XKTPaletteWanted(std::uint16_t flags, bool paletteOption, int colorDepth);

// The four-tone grey image: the brightness offset from the sum of R + G + B
// over `count` pixels, and the tone of one pixel's R + G + B.
enum class XKTGreyTone : std::uint8_t { Black, Shadow, Highlight, White };
int XKTGreyOffset(std::int64_t brightnessSum, std::int64_t count);
XKTGreyTone XKTGreyToneOf(int brightness, int offset);
