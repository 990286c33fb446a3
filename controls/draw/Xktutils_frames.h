#pragma once

// Frames of the control set drawn on a canvas: 3D bevels and frames, a
// frame with a drop shadow, and the standard border styles drawn with the
// system's edges. Each shrinks the rectangle to the area inside what it drew.

#include "graphics/Canvas.h"
#include "graphics/Colors.h"
#include "common/Xktgraph.h"
#include "draw/Xktutils_frameExt.h"

#include <windows.h>

#include <cstdint>

// A bevel or frame `width` pixels wide in `color1` (light) and `color2`
// (shadow); false, drawing nothing, for width 0, bvNone and bvShadow.
bool XKTDrawFrame3D(TCanvas& canvas, RECT& rect, TXKTBevelStyle style, TColor color1, TColor color2,
                    int width);
// A frame `frameWidth` pixels wide in `frameColor` with a drop shadow
// `shadowDepth` deep at the right and bottom; the two corners the shadow
// leaves are filled with `backColor` unless transparent.
bool XKTDrawFrameShadow(TCanvas& canvas, RECT& rect, TColor frameColor, TColor shadowColor, TColor backColor,
                        std::uint8_t shadowDepth, std::uint8_t frameWidth, bool transparent);
// A border of one of the standard styles; `flags` are added to the edge flags.
bool XKTDrawStdFrame(TCanvas& canvas, RECT& rect, TXKTBorderStyle style, std::uint16_t flags);
