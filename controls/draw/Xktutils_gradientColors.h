#pragma once

// The arithmetic of gradients: lists of colours running from one colour to
// another, single interpolated colours, and the shapes each colour of a
// list fills in one of the ten gradient styles. Colours here are plain RGB
// values (red in the low byte); callers convert system colours first.

#include "graphics/Colors.h"
#include "support/Geometry.h"
#include "common/Xktgraph.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// A gradient's colours, in painting order.
using XKTColorList = std::vector<TColor>;

// The colour at `position` of `count` steps from `start` to `end`: each
// channel trunc(position * (end - start) / count + start). `start` for a
// count of 0.
TColor XKTGradientGetColor(TColor start, TColor end, int position, int count);

// Appends `count` colours from `start` to `end`, the channels stepped by the
// system's multiply-divide (halves away from zero). With `clear` the list
// is emptied first; without it the start colour is left out (it ends the
// list already). A count of 1 with `clear` gives the start colour.
void XKTGradientAppendColors(XKTColorList& list, TColor start, TColor end, int count, bool clear);

// Runs through several colours: colorCount div (n - 1) steps per
// neighbouring pair, each run without its start colour (so the first colour
// is not in the list). Empty for fewer than two colours.
XKTColorList XKTSuperGradientColors(std::span<const TColor> colors, int colorCount);

// A gradient object's colour array: colorCount div n steps from colour 0 to
// colour 1 (both in), then from each colour to the next without the
// repeated start. Empty for fewer than two colours.
XKTColorList XKTGradientArrayColors(std::span<const TColor> colors, int colorCount);

// One shape of a painted gradient, filled with colour `colorIndex` of the
// list. Fill, Rectangle and Ellipse use `points[0]` and `points[1]` as two
// corners (Fill as a rectangle with right and bottom outside, Rectangle and
// Ellipse as the system draws them without an outline); Polygon uses all four.
struct XKTGradientShape {
    enum class Kind : std::uint8_t { Fill, Rectangle, Ellipse, Polygon };
    Kind kind = Kind::Fill;
    int colorIndex = 0;
    std::array<TPoint, 4> points{};

    friend bool operator==(const XKTGradientShape&, const XKTGradientShape&) = default;
};

// The shapes of a `colorCount`-colour gradient of `style` over a width x
// height area whose top-left corner is `origin`, in painting order (the
// horizontal stripes left to right, every other style outermost first).
// None for an empty area or list.
std::vector<XKTGradientShape> XKTGradientShapes(TXKTGradientStyle style, int width, int height,
                                                int colorCount, TPoint origin);
