#include "parts/ShapeCalc.h"

#include "parts/Xktpointlist.h"
#include "parts/Xktshadow.h"
#include "parts/Xktsimplebevel.h"
#include "parts/Xktteeth.h"

#include <algorithm>
#include <cmath>

namespace {

// Nearest integer, halves to even.
int RoundEven(double value)
{
    return static_cast<int>(std::nearbyint(value));
}

void Add(TXKTPointList& list, int x, int y)
{
    list.AddPoint({x, y});
}

// The number of tooth steps along an edge of `length`; the step size
// (Width or Height by `index`) follows from Count when SetPerCount is set.
int TeethSteps(TXKTTeeth& teeth, int index, int length)
{
    if (teeth.SetPerCount()) {
        const int n = 2 * teeth.Count();
        if (n > 0)
            teeth.SetInteger(index, RoundEven(static_cast<double>(length) / n));
        return n;
    }
    const int step = index == 0 ? teeth.Width() : teeth.Height();
    if (step <= 0)
        return 0;
    return 2 * RoundEven(static_cast<double>(length) / step);
}

void TeethOutline(const TRect& box, TXKTTeeth& teeth, TXKTPointList& list)
{
    const int L = box.Left, T = box.Top, R = box.Right, B = box.Bottom;
    teeth.BeginUpdate();
    const bool vertical =
        teeth.Direction() == TXKTDirection::tdRight || teeth.Direction() == TXKTDirection::tdLeft;
    const int n = vertical ? TeethSteps(teeth, 1, box.Height()) : TeethSteps(teeth, 0, box.Width());
    const int w = teeth.Width(), h = teeth.Height();
    const int k = teeth.Offset() ? 0 : 1;
    auto phase = [&](int i) { return teeth.Offset() ? i % 2 : (i + 1) % 2; };
    switch (teeth.Direction()) {
    case TXKTDirection::tdRight:
        Add(list, R - k * w - 1, B - 1), Add(list, L, B - 1), Add(list, L, T), Add(list, R - k * w - 1, T);
        for (int i = 0; i <= n; ++i)
            Add(list, R - phase(i) * w - 1, std::min(T + i * h, B));
        Add(list, R - phase(n) * w - 1, B);
        break;
    case TXKTDirection::tdDown:
        Add(list, R - 1, B - k * h), Add(list, R - 1, T), Add(list, L, T), Add(list, L, B - k * h);
        for (int i = 0; i <= n; ++i)
            Add(list, std::min(L + i * w, R), B - phase(i) * h);
        Add(list, R, B - phase(n) * h);
        break;
    case TXKTDirection::tdLeft:
        Add(list, L + k * w, B - 1), Add(list, R - 1, B - 1), Add(list, R - 1, T), Add(list, L + k * w, T);
        for (int i = 0; i <= n; ++i)
            Add(list, L + phase(i) * w, std::min(T + i * h, B));
        Add(list, L + phase(n) * w, B);
        break;
    case TXKTDirection::tdUp:
        Add(list, R - 1, T + k * h), Add(list, R - 1, B - 1), Add(list, L, B - 1), Add(list, L, T + k * h);
        for (int i = 0; i <= n; ++i)
            Add(list, std::min(L + i * w, R), T + phase(i) * h);
        Add(list, R, T + phase(n) * h);
        break;
    }
    teeth.EndUpdate(false);
}

void ShapeOutline(const TRect& box, TXKTShapeType shape, const TXKTShapeMetrics& m, TXKTPointList& list)
{
    const int L = box.Left, T = box.Top, R = box.Right, B = box.Bottom;
    const int W = box.Width(), H = box.Height();
    const int mid = L + W / 2, midY = T + H / 2;
    const int s = m.s, t = m.t, r = m.r, d = m.d;
    std::vector<TPoint> outer, inner;
    switch (shape) {
    case TXKTShapeType::stEllipse:
    case TXKTShapeType::stRectangle:
        outer = {{L, T}, {R, B}};
        inner = {{L + s, T + s}, {R - t, B - t}};
        break;
    case TXKTShapeType::stRoundRect:
        outer = {{L, T}, {R, B}, {r, r}};
        inner = {{L + s, T + s}, {R, B}, {r + d, r + d}};
        break;
    case TXKTShapeType::stDirectUp:
        outer = {{mid, T}, {R, B}, {L, B}};
        inner = {{mid, T + s}, {R - t, B - t}, {L + 2 * s, B}};
        break;
    case TXKTShapeType::stDirectRight:
        outer = {{L, T}, {R, midY}, {L, B}};
        inner = {{L + s, T + s}, {R - t, midY}, {L + s, B - t}};
        break;
    case TXKTShapeType::stDirectDown:
        outer = {{L, T}, {R, T}, {mid, B}};
        inner = {{L + s, T + s}, {R - t, T + s}, {mid, B}};
        break;
    case TXKTShapeType::stDirectLeft:
        outer = {{R, T}, {L, midY}, {R, B}};
        inner = {{R - t, T + s}, {L + s, midY}, {R - t, B - t}};
        break;
    case TXKTShapeType::stDiamond:
        outer = {{mid, T}, {R, midY}, {mid, B}, {L, midY}};
        inner = {{mid, T + s}, {R - t, midY}, {mid, B - t}, {L + s, midY}};
        break;
    case TXKTShapeType::stComb: {
        const int c = RoundEven(H / 5.0);
        outer = {{mid, T}, {R, T + c}, {R, T + 4 * c}, {mid, B}, {L, T + 4 * c}, {L, T + c}};
        inner = {{mid, T + s}, {R - t, T + c + s},     {R - t, T + 4 * c + s},
                 {mid, B - t}, {L + s, T + 4 * c + s}, {L + s, T + c + s}};
        break;
    }
    case TXKTShapeType::stOctagon: {
        const double root2 = std::sqrt(2.0);
        const int cx = RoundEven(W / (2 + root2)), cy = RoundEven(H / (2 + root2));
        const int ex = RoundEven(cx * root2), ey = RoundEven(cy * root2);
        outer = {{L + cx, T},      {L + cx + ex, T}, {R, T + cy},      {R, T + cy + ey},
                 {L + cx + ex, B}, {L + cx, B},      {L, T + cy + ey}, {L, T + cy}};
        // Top, right, bottom and left edge, two points each.
        const TPoint moves[4] = {{s, s}, {-t, s}, {s, -t}, {s, s}};
        inner = outer;
        for (int i = 0; i < 8; ++i)
            inner[i] = {outer[i].X + moves[i / 2].X, outer[i].Y + moves[i / 2].Y};
        break;
    }
    case TXKTShapeType::stStar: {
        const int y38 = T + RoundEven(0.38 * H);
        outer = {{mid, T},
                 {L + RoundEven(0.65 * W), y38},
                 {R, y38},
                 {L + RoundEven(0.7 * W), T + RoundEven(0.6 * H)},
                 {L + RoundEven(0.85 * W), B},
                 {mid, T + RoundEven(0.75 * H)},
                 {L + RoundEven(0.15 * W), B},
                 {L + RoundEven(0.3 * W), T + RoundEven(0.6 * H)},
                 {L, y38},
                 {L + RoundEven(0.35 * W), y38}};
        inner = outer;
        inner[0].Y = T + s;
        inner[2].X = R - t;
        inner[4].Y = B - t;
        inner[6].Y = B - t;
        inner[8].X = L + t;
        break;
    }
    }
    for (const TPoint& p : outer)
        list.AddPoint(p);
    for (const TPoint& p : inner)
        list.AddPoint(p);
}

} // namespace

const std::vector<std::string>& XKTShapeTypeNames()
{
    static const std::vector<std::string> names{"stEllipse",     "stRectangle",  "stRoundRect",  "stDirectUp",
                                                "stDirectRight", "stDirectDown", "stDirectLeft", "stDiamond",
                                                "stComb",        "stOctagon",    "stStar"};
    return names;
}

TXKTShapeMetrics XKTShapeMetrics(const TRect& rect, const TXKTTeeth* teeth, std::uint8_t roundPercent,
                                 const TXKTSimpleBevel* bevel, const TXKTShadow* shadow)
{
    TXKTShapeMetrics m;
    m.W0 = rect.Width();
    m.H0 = rect.Height();
    m.w = teeth != nullptr || bevel == nullptr ? 1 : bevel->Width();
    m.s = m.w / 2;
    m.t = (m.w - 1) / 2;
    m.d = shadow != nullptr ? shadow->DrawnDepth() : 0;
    m.r = std::min(m.W0 - m.d, m.H0 - m.d) * roundPercent / 100;
    return m;
}

void XKTShapeCalc(const TRect& rect, TXKTShapeType shape, TXKTTeeth* teeth, bool square,
                  std::uint8_t roundPercent, const TXKTSimpleBevel* bevel, const TXKTShadow* shadow,
                  TXKTPointList* list)
{
    if (list == nullptr)
        return;
    list->Clear();
    const TXKTShapeMetrics m = XKTShapeMetrics(rect, teeth, roundPercent, bevel, shadow);
    int mx = 0, my = 0;
    if (square) {
        if (m.W0 > m.H0)
            mx = (m.W0 - m.H0) / 2;
        else
            my = (m.H0 - m.W0) / 2;
    }
    const TRect box{m.d + mx, m.d + my, m.W0 - mx, m.H0 - my};
    if (teeth != nullptr)
        TeethOutline(box, *teeth, *list);
    else
        ShapeOutline(box, shape, m, *list);
}

void XKTOffsetPointArray(TPoint* points, int count, int dx, int dy)
{
    for (int i = 0; i < count; ++i) {
        points[i].X += dx;
        points[i].Y += dy;
    }
}

void XKTOffsetPointList(TXKTPointList* list, int dx, int dy)
{
    if (list == nullptr)
        return;
    for (int i = 0; i < list->Count(); ++i) {
        TPoint point;
        list->GetPoint(i, point);
        list->PutPoint(i, {point.X + dx, point.Y + dy});
    }
}

void XKTGetLightColors(TXKTLightColor color, TColor& light, TColor& dark)
{
    struct Pair {
        TColor light, dark;
    };
    static const Pair pairs[] = {{clBtnFace, clBtnFace}, {clBlue, clNavy},    {clRed, clMaroon},
                                 {clLime, clGreen},      {clYellow, clOlive}, {clAqua, clTeal},
                                 {clFuchsia, clPurple}};
    const auto index = static_cast<std::size_t>(color);
    const Pair pair = index < std::size(pairs) ? pairs[index] : pairs[0];
    light = pair.light;
    dark = pair.dark;
}
