#include "forms/Xktregion_geometry.h"

#include "support/Arithmetic.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDegree = 0.017453292519943295;

int RoundInt(double value)
{
    return static_cast<int>(Round(value));
}

TRect Normalised(int x1, int y1, int x2, int y2)
{
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// The outward direction of the corner `pos` points to.
struct CornerSigns {
    int sx, sy;
};
CornerSigns Signs(TXKTExtPos pos)
{
    switch (pos) {
    case epLeftTop:
    case epTopLeft:
        return {-1, -1};
    case epTopRight:
    case epRightTop:
        return {1, -1};
    case epRightBottom:
    case epBottomRight:
        return {1, 1};
    default:
        return {-1, 1};
    }
}

bool OnVerticalEdge(TXKTExtPos pos)
{
    return pos == epLeftTop || pos == epRightTop || pos == epRightBottom || pos == epLeftBottom;
}

TPoint Corner(const TRect& body, CornerSigns s)
{
    return {s.sx < 0 ? body.Left : body.Right, s.sy < 0 ? body.Top : body.Bottom};
}

} // namespace

std::array<TPoint, 4> XKTDiamondPoints(const TRect& r)
{
    const int mid = r.Left + r.Width() / 2, midY = r.Top + r.Height() / 2;
    return {{{mid, r.Top}, {r.Left, midY}, {mid, r.Bottom}, {r.Right, midY}}};
}

std::array<TPoint, 10> XKTStarPoints(const TRect& r)
{
    const double w = r.Width(), h = r.Height();
    const int mid = r.Left + r.Width() / 2;
    const int y38 = r.Top + RoundInt(h * 0.38), y60 = r.Top + RoundInt(h * 0.6);
    return {{{mid, r.Top},
             {r.Left + RoundInt(w * 0.65), y38},
             {r.Right, y38},
             {r.Left + RoundInt(w * 0.7), y60},
             {r.Left + RoundInt(w * 0.85), r.Bottom},
             {mid, r.Top + RoundInt(h * 0.75)},
             {r.Left + RoundInt(w * 0.15), r.Bottom},
             {r.Left + RoundInt(w * 0.3), y60},
             {r.Left, y38},
             {r.Left + RoundInt(w * 0.35), y38}}};
}

std::array<TPoint, 8> XKTOctagonPoints(const TRect& r)
{
    const int w3 = r.Width() / 3, h3 = r.Height() / 3;
    return {{{r.Left + w3 * 2, r.Top},
             {r.Left + w3, r.Top},
             {r.Left, r.Top + h3},
             {r.Left, r.Top + h3 * 2},
             {r.Left + w3, r.Bottom},
             {r.Left + w3 * 2, r.Bottom},
             {r.Right, r.Top + h3 * 2},
             {r.Right, r.Top + h3}}};
}

std::array<TPoint, 6> XKTCombPoints(const TRect& r)
{
    const int mid = r.Left + r.Width() / 2, h4 = r.Height() / 4;
    return {{{mid, r.Top},
             {r.Left, r.Top + h4},
             {r.Left, r.Top + h4 * 3},
             {mid, r.Bottom},
             {r.Right, r.Top + h4 * 3},
             {r.Right, r.Top + h4}}};
}

TRect XKTExtBody(const TRect& r, int size, TXKTExtPos pos)
{
    const CornerSigns s = Signs(pos);
    TRect body = r;
    (s.sx < 0 ? body.Left : body.Right) -= s.sx * size;
    (s.sy < 0 ? body.Top : body.Bottom) -= s.sy * size;
    return body;
}

TXKTNose XKTNoseGeometry(const TRect& r, int size, int offset, TXKTExtPos pos)
{
    const CornerSigns s = Signs(pos);
    TXKTNose nose;
    nose.body = XKTExtBody(r, size, pos);
    const TPoint corner = Corner(nose.body, s);
    nose.tip = {corner.X + s.sx * size, corner.Y + s.sy * size};
    const int base = RoundInt(std::sqrt(2.0 * size * size));
    // Along the edge, away from the corner.
    const int dx = OnVerticalEdge(pos) ? 0 : -s.sx, dy = OnVerticalEdge(pos) ? -s.sy : 0;
    nose.base[0] = {corner.X + dx * offset, corner.Y + dy * offset};
    nose.base[1] = {corner.X + dx * (offset + base), corner.Y + dy * (offset + base)};
    return nose;
}

TXKTBubbles XKTBubbleGeometry(const TRect& r, int size, int count, TXKTExtPos pos)
{
    TXKTBubbles bubbles;
    const TRect& b = bubbles.body = XKTExtBody(r, size, pos);
    if (count < 1)
        return bubbles;
    const double a = size;
    const double f = a * 2 * kPi / 4 / count / count;
    for (int g = 0; g <= count + 1; ++g) {
        const double h = g * 90.0 / (count + 1) * kDegree;
        const double l = 1.57 - h;
        const int d = RoundInt(g * f);
        TPoint c;
        switch (pos) {
        case epLeftTop:
            c = {b.Left - RoundInt(a * std::cos(h)), b.Top - size + RoundInt(a * std::sin(h))};
            break;
        case epTopLeft:
            c = {b.Left - size + RoundInt(a * std::cos(l)), b.Top - RoundInt(a * std::sin(l))};
            break;
        case epTopRight:
            c = {b.Right + size - RoundInt(a * std::cos(l)), b.Top - RoundInt(a * std::sin(h + 1.57))};
            break;
        case epRightTop:
            c = {b.Right + RoundInt(a * std::cos(h)), b.Top - size + RoundInt(a * std::sin(h))};
            break;
        case epRightBottom:
            c = {b.Right + RoundInt(a * std::cos(h)), b.Bottom + size - RoundInt(a * std::sin(h))};
            break;
        case epBottomRight:
            c = {b.Right + size - RoundInt(a * std::cos(l)), b.Bottom + RoundInt(a * std::sin(l))};
            break;
        case epBottomLeft:
            c = {b.Left - size + RoundInt(a * std::cos(l)), b.Bottom + RoundInt(a * std::sin(l))};
            break;
        default: // epLeftBottom
            c = {b.Left - RoundInt(a * std::cos(h)), b.Bottom + size - RoundInt(a * std::sin(h))};
            break;
        }
        bubbles.boxes.push_back({c.X - d / 2, c.Y - d / 2, c.X + d / 2, c.Y + d / 2});
    }
    return bubbles;
}

TXKTShieldBoxes XKTShieldBoxes(int w, int h)
{
    const int w2 = w / 2, h5 = h / 5, h87 = 8 * h / 7;
    return {Normalised(0, h, w, h5 - h),  Normalised(-w, -h87, w, h87),    Normalised(0, -h87, 2 * w, h87),
            Normalised(-w2, -h5, w2, h5), Normalised(w2, -h5, w + w2, h5), Normalised(0, -40, w, 0)};
}

TXKTFramePlan XKTFramePlan(TXKTRegionBorderStyle style, TColor light, TColor shadow, TColor single)
{
    TXKTFramePlan plan;
    if (style == rbLowered || style == rbSingleLowered || style == rbLoweredpsb)
        std::swap(light, shadow);
    switch (style) {
    case rbRaised:
    case rbLowered:
        plan.run3d = true;
        break;
    case rbSingle:
        plan.outline = true;
        break;
    case rbSingleRaised:
    case rbSingleLowered:
        plan.outline = plan.insetRun = plan.run3d = true;
        break;
    case rbRaisedpsb:
    case rbLoweredpsb:
        std::swap(single, shadow);
        plan.run3d = plan.innerLine = true;
        break;
    default:
        break;
    }
    plan.light = light;
    plan.shadow = shadow;
    plan.single = single;
    return plan;
}

std::vector<TColor> XKTPointListFrameColors(std::span<const TPoint> points, TXKTRegionBorderStyle style,
                                            TColor light, TColor shadow, TColor single)
{
    std::vector<TColor> colors;
    if (points.empty() || style == rbNone)
        return colors;
    if (style == rbSingle)
        light = shadow = single;
    else if (style == rbLowered || style == rbSingleLowered || style == rbLoweredpsb)
        std::swap(light, shadow);
    TColor color = light;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const TPoint& from = points[i];
        const TPoint& to = points[(i + 1) % points.size()];
        if (to.Y != from.Y)
            color = to.Y > from.Y ? shadow : light;
        if (to.X != from.X)
            color = to.X < from.X ? shadow : light;
        colors.push_back(color);
    }
    return colors;
}
