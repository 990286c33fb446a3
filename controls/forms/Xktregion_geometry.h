#pragma once

// The outlines of the region shapes without the graphics system: polygon
// corners, the nose and think-bubble geometry, the ellipse boxes of the
// shields, the colours and insets of the eight border styles and the
// direction colours of a point-list frame.

#include "graphics/Colors.h"
#include "support/Geometry.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// Where a nose or bubble trail sits: the edge first, the corner it points to second.
enum TXKTExtPos : std::uint8_t {
    epLeftTop,
    epTopLeft,
    epTopRight,
    epRightTop,
    epRightBottom,
    epBottomRight,
    epBottomLeft,
    epLeftBottom,
};

enum TXKTRegionBorderStyle : std::uint8_t {
    rbNone,
    rbLowered,
    rbRaised,
    rbSingle,
    rbSingleRaised,
    rbSingleLowered,
    rbRaisedpsb,
    rbLoweredpsb,
};

std::array<TPoint, 4> XKTDiamondPoints(const TRect& r);
std::array<TPoint, 10> XKTStarPoints(const TRect& r);
std::array<TPoint, 8> XKTOctagonPoints(const TRect& r);
std::array<TPoint, 6> XKTCombPoints(const TRect& r);

// The rectangle shrunk by `size` on the two sides meeting at the corner `pos` points to.
TRect XKTExtBody(const TRect& r, int size, TXKTExtPos pos);

struct TXKTNose {
    TRect body;
    TPoint tip;                   // the outer corner
    std::array<TPoint, 2> base{}; // on the body's edge, `offset` and `offset` + base length from its corner
};
// A nose of `size` at `pos`; `offset` runs along the body's edge.
TXKTNose XKTNoseGeometry(const TRect& r, int size, int offset, TXKTExtPos pos);

struct TXKTBubbles {
    TRect body;
    std::vector<TRect> boxes; // count + 2 circles growing from the outer corner; none for a count below 1
};
TXKTBubbles XKTBubbleGeometry(const TRect& r, int size, int count, TXKTExtPos pos);

// The shield pieces, at (0, 0) for a rectangle of width w and height h:
// the body ellipse (round shield) or the two lens ellipses (sharp shield),
// the two top cuts and the strip above the top, all normalised boxes.
struct TXKTShieldBoxes {
    TRect roundBody;
    TRect lensLeft, lensRight;
    TRect cutLeft, cutRight;
    TRect topStrip;
};
TXKTShieldBoxes XKTShieldBoxes(int w, int h);

// What a frame of `style` draws, in which colours: the single-colour
// outline first, then the 3D run (light and shadow parts), then after an
// inset the inner line. Light and shadow are already exchanged for the
// lowered styles, single and shadow for the psb styles.
struct TXKTFramePlan {
    bool outline = false;
    bool run3d = false;
    bool insetRun = false;  // inset before the 3D run (single raised and lowered)
    bool innerLine = false; // inset after the 3D run, then the inner line (psb)
    TColor light = 0, shadow = 0, single = 0;
};
TXKTFramePlan XKTFramePlan(TXKTRegionBorderStyle style, TColor light, TColor shadow, TColor single);

// The colour of each closing line of a point-list frame: line i runs from
// point i to point i + 1 (the last back to the first). Empty for none or
// no points.
std::vector<TColor> XKTPointListFrameColors(std::span<const TPoint> points, TXKTRegionBorderStyle style,
                                            TColor light, TColor shadow, TColor single);
