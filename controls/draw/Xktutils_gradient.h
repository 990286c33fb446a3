#pragma once

// Painting gradients: colour lists from two colours (system colours
// converted), palettes of such lists, and a rectangle painted with a list
// in one of the ten gradient styles, directly or through an off-screen
// bitmap, clipped, and with palette-relative colours.

#include "graphics/Canvas.h"
#include "graphics/Colors.h"
#include "support/WinHandles.h"
#include "common/Xktgraph.h"
#include "draw/Xktutils_gradientColors.h"

#include <windows.h>

#include <cstdint>
#include <span>

// XKTGradientAppendColors with `start` and `end` converted to RGB; nothing
// without a list.
void XKTGradientCreateColorList(TColor start, TColor end, std::uint8_t count, bool clear, XKTColorList* list);

// A logical palette of the list's colours; none for a missing or empty list.
PaletteHandle XKTGradientCreatePalette(const XKTColorList* list);

// Paints `rect` with the list's colours in `style`. Flags: 0x0001 clip to
// `rect` moved by the packed offsets of `offset`, 0x0004 paint into an
// off-screen bitmap first, 0x1000 realise `palette` and give the colours in
// palette-relative form (by the palette rule of the bitmap routines).
// Nothing for a missing or empty list or an empty rectangle.
void XKTGradientPaintExt(TCanvas& canvas, const RECT& rect, TXKTGradientStyle style, const XKTColorList* list,
                         HPALETTE palette, std::uint16_t flags, int offset);

// A gradient of `colorCount` colours from `start` to `end`; with 0x1000 through a palette of its own.
void XKTGradientPaint(TCanvas& canvas, const RECT& rect, TColor start, TColor end, std::uint8_t colorCount,
                      TXKTGradientStyle style, std::uint16_t flags, int offset);

// A gradient through several colours (XKTSuperGradientColors), without a palette.
void XKTSuperGradientPaint(TCanvas& canvas, const RECT& rect, std::span<const TColor> colors,
                           std::uint8_t colorCount, TXKTGradientStyle style, std::uint16_t flags, int offset);
