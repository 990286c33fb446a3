#pragma once

// Outlines of the geometric shapes as point lists, and the light colour
// pairs. The list XKTShapeCalc makes holds, relative to the rectangle's
// origin and shifted by the shadow depth, first the outer points of the
// outline and then the inner points a pen of the bevel's width is centred
// on; with teeth it holds the teeth polygon instead.

#include "graphics/Colors.h"
#include "support/Geometry.h"

#include <cstdint>
#include <string>
#include <vector>

class TXKTPointList;
class TXKTShadow;
class TXKTSimpleBevel;
class TXKTTeeth;

enum class TXKTShapeType : std::uint8_t {
    stEllipse,
    stRectangle,
    stRoundRect,
    stDirectUp,
    stDirectRight,
    stDirectDown,
    stDirectLeft,
    stDiamond,
    stComb,
    stOctagon,
    stStar
};
enum class TXKTLightColor : std::uint8_t { lcNone, lcBlue, lcRed, lcGreen, lcYellow, lcMarine, lcPurple };

const std::vector<std::string>& XKTShapeTypeNames();

// The pen width of the outline, the shadow depth and the corner size the
// calculation and the drawing share.
struct TXKTShapeMetrics {
    int W0 = 0, H0 = 0; // of the given rectangle
    int w = 1;          // pen width
    int s = 0;          // inset on the upper and left sides
    int t = 0;          // inset on the lower and right sides
    int d = 0;          // shadow depth
    int r = 0;          // corner size
};
TXKTShapeMetrics XKTShapeMetrics(const TRect& rect, const TXKTTeeth* teeth, std::uint8_t roundPercent,
                                 const TXKTSimpleBevel* bevel, const TXKTShadow* shadow);

// Empties `list` and fills it with the outline. Teeth, bevel and shadow may
// be null. With teeth the tooth size derived is written back to them
// without a change event.
void XKTShapeCalc(const TRect& rect, TXKTShapeType shape, TXKTTeeth* teeth, bool square,
                  std::uint8_t roundPercent, const TXKTSimpleBevel* bevel, const TXKTShadow* shadow,
                  TXKTPointList* list);

// Moves the first `count` points.
void XKTOffsetPointArray(TPoint* points, int count, int dx, int dy);
// Moves every point (one change event per point); nothing for null.
void XKTOffsetPointList(TXKTPointList* list, int dx, int dy);

void XKTGetLightColors(TXKTLightColor color, TColor& light, TColor& dark);
