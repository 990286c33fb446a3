#include "forms/Xktregion.h"

#include "graphics/Canvas.h"
#include "graphics/GraphicsObjects.h"
#include "graphics/WinGeometry.h"
#include "support/WinHandles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace {

POINT ToPoint(const TPoint& p)
{
    return {p.X, p.Y};
}

template <std::size_t N>
std::array<POINT, N> ToPoints(const std::array<TPoint, N>& points)
{
    std::array<POINT, N> out{};
    std::transform(points.begin(), points.end(), out.begin(), ToPoint);
    return out;
}

HRGN PolygonRgn(std::span<const POINT> points)
{
    return CreatePolygonRgn(points.data(), static_cast<int>(points.size()), ALTERNATE);
}

HRGN EllipseRgn(const TRect& r)
{
    return CreateEllipticRgn(r.Left, r.Top, r.Right, r.Bottom);
}
HRGN RectRgn(const TRect& r)
{
    return CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom);
}

// Combines `other` into `target` and deletes `other`.
void Combine(HRGN target, HRGN other, int mode)
{
    RegionHandle owned(other);
    CombineRgn(target, target, owned.Get(), mode);
}

// The three cuts shared by both shields.
void CutShieldTop(HRGN shield, const TXKTShieldBoxes& boxes)
{
    Combine(shield, EllipseRgn(boxes.cutLeft), RGN_DIFF);
    Combine(shield, EllipseRgn(boxes.cutRight), RGN_DIFF);
    Combine(shield, RectRgn(boxes.topStrip), RGN_DIFF);
}

HRGN NoseRgn(HRGN body, const TXKTNose& nose)
{
    const POINT triangle[] = {ToPoint(nose.tip), ToPoint(nose.base[0]), ToPoint(nose.base[1])};
    Combine(body, PolygonRgn(triangle), RGN_OR);
    return body;
}

enum class BubbleBody { rect, round, ellipse };

HRGN ThinkBubbleRgn(const RECT& rect, int size, int count, TXKTExtPos pos, BubbleBody kind, int roundX,
                    int roundY)
{
    const TXKTBubbles bubbles = XKTBubbleGeometry(ToTRect(rect), size, count, pos);
    HRGN result = CreateRectRgn(0, 0, 1, 1);
    for (const TRect& box : bubbles.boxes)
        Combine(result, EllipseRgn(box), RGN_OR);
    const TRect& b = bubbles.body;
    HRGN body = kind == BubbleBody::rect ? RectRgn(b)
                : kind == BubbleBody::round
                    ? CreateRoundRectRgn(b.Left, b.Top, b.Right, b.Bottom, roundX, roundY)
                    : EllipseRgn(b);
    Combine(result, body, RGN_OR);
    return result;
}

// ---- frames ----

// The parts of one outline: drawn whole in the single colour, its light
// and shadow halves, the inset before a second line and that inner line.
struct FrameParts {
    std::function<void(TCanvas&, const TRect&)> outline, light, shadow, inner;
    std::function<TRect(const TRect&, bool psb)> inset = [](const TRect& r, bool) {
        return TRect{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
    };
};

void RunFrame(TCanvas& canvas, const RECT& rect, TColor light, TColor shadow, TColor single,
              TXKTRegionBorderStyle style, const FrameParts& parts)
{
    const TXKTFramePlan plan = XKTFramePlan(style, light, shadow, single);
    TRect r = ToTRect(rect);
    if (plan.outline) {
        canvas.Pen().SetColor(plan.single);
        parts.outline(canvas, r);
    }
    if (plan.insetRun)
        r = parts.inset(r, false);
    if (plan.run3d) {
        canvas.Pen().SetColor(plan.light);
        parts.light(canvas, r);
        canvas.Pen().SetColor(plan.shadow);
        parts.shadow(canvas, r);
    }
    if (plan.innerLine) {
        r = parts.inset(r, true);
        canvas.Pen().SetColor(plan.single);
        parts.inner(canvas, r);
    }
}

void Lines(TCanvas& canvas, std::initializer_list<TPoint> points)
{
    std::vector<POINT> out;
    for (const TPoint& p : points)
        out.push_back(ToPoint(p));
    canvas.Polyline(out);
}

// A counter-clockwise arc of the ellipse in `box` (any corner order) from
// the direction of `from` to that of `to`.
void ArcOf(TCanvas& canvas, const TRect& box, TPoint from, TPoint to)
{
    canvas.Arc(std::min(box.Left, box.Right), std::min(box.Top, box.Bottom), std::max(box.Left, box.Right),
               std::max(box.Top, box.Bottom), from.X, from.Y, to.X, to.Y);
}

// The point in the direction of `degrees` (counter-clockwise from east) from the centre of `box`.
TPoint Direction(const TRect& box, double degrees)
{
    const double radians = degrees * 0.017453292519943295;
    const int cx = (box.Left + box.Right) / 2, cy = (box.Top + box.Bottom) / 2;
    return {cx + static_cast<int>(std::lround(1000 * std::cos(radians))),
            cy - static_cast<int>(std::lround(1000 * std::sin(radians)))};
}

void AngleArc(TCanvas& canvas, const TRect& box, double from, double to)
{
    ArcOf(canvas, box, Direction(box, from), Direction(box, to));
}

void EllipseLight(TCanvas& canvas, const TRect& r)
{
    ArcOf(canvas, r, {r.Right, r.Top}, {r.Left, r.Bottom});
}
void EllipseShadow(TCanvas& canvas, const TRect& r)
{
    ArcOf(canvas, r, {r.Left, r.Bottom}, {r.Right, r.Top});
}

FrameParts PolygonParts(std::function<std::vector<TPoint>(const TRect&)> corners,
                        std::function<void(TCanvas&, const std::vector<TPoint>&)> light,
                        std::function<void(TCanvas&, const std::vector<TPoint>&)> shadow)
{
    FrameParts parts;
    parts.outline = [corners](TCanvas& canvas, const TRect& r) {
        std::vector<POINT> points;
        for (const TPoint& p : corners(r))
            points.push_back(ToPoint(p));
        canvas.Polygon(points);
    };
    parts.light = [corners, light](TCanvas& canvas, const TRect& r) { light(canvas, corners(r)); };
    parts.shadow = [corners, shadow](TCanvas& canvas, const TRect& r) { shadow(canvas, corners(r)); };
    parts.inner = parts.shadow;
    return parts;
}

template <std::size_t N>
std::function<std::vector<TPoint>(const TRect&)> Corners(std::array<TPoint, N> (*make)(const TRect&))
{
    return [make](const TRect& r) {
        const auto points = make(r);
        return std::vector<TPoint>(points.begin(), points.end());
    };
}

// Lines through the corners with the given indices.
void Run(TCanvas& canvas, const std::vector<TPoint>& p, std::initializer_list<int> indices)
{
    std::vector<POINT> out;
    for (int i : indices)
        out.push_back(ToPoint(p[i]));
    canvas.Polyline(out);
}

struct ShieldArcs {
    TRect leftCut, rightCut, bottom, lensLeft, lensRight;
    TPoint cutStart, top, cutEnd, tip;
};

ShieldArcs ShieldArcsOf(const TRect& r)
{
    const int l = r.Left, t = r.Top, w = r.Width(), h = r.Height();
    const int w2 = w / 2, h5 = h / 5, h87 = 8 * h / 7;
    return {{l - w2, t - h5, l + w2, t + h5},
            {l + w2, t - h5, l + w + w2, t + h5},
            {l, t + h, l + w, t + h5 - h},
            {l - w, t - h87, l + w, t + h87},
            {l, t - h87, l + 2 * w, t + h87},
            {l, t + h5},
            {l + w2, t},
            {l + w, t + h5},
            {l + w2, t + h}};
}

void ShieldTopCuts(TCanvas& canvas, const ShieldArcs& a)
{
    ArcOf(canvas, a.leftCut, a.cutStart, a.top);
    ArcOf(canvas, a.rightCut, a.top, a.cutEnd);
}

void FrameBubbles(TCanvas& canvas, const TXKTBubbles& bubbles, TColor light, TColor shadow, TColor single,
                  TXKTRegionBorderStyle style)
{
    for (const TRect& box : bubbles.boxes) {
        XKTFrameEllipticRgn(canvas, ToRECT(box), light, shadow, single, style);
        ExcludeClipRect(canvas.Handle(), box.Left, box.Top, box.Right, box.Bottom);
    }
}

// Puts the context's clip region back as it was when constructed.
class ClipKeeper {
public:
    explicit ClipKeeper(HDC dc) : dc_(dc), saved_(CreateRectRgn(0, 0, 0, 0))
    {
        hasClip_ = GetClipRgn(dc_, saved_.Get()) == 1;
    }
    ~ClipKeeper() { SelectClipRgn(dc_, hasClip_ ? saved_.Get() : nullptr); }
    ClipKeeper(const ClipKeeper&) = delete;
    ClipKeeper& operator=(const ClipKeeper&) = delete;

private:
    HDC dc_;
    RegionHandle saved_;
    bool hasClip_ = false;
};

void ExcludeNoseGap(TCanvas& canvas, const TXKTNose& nose, int margin)
{
    const TPoint& a = nose.base[0];
    const TPoint& b = nose.base[1];
    ExcludeClipRect(canvas.Handle(), std::min(a.X, b.X) - margin, std::min(a.Y, b.Y) - margin,
                    std::max(a.X, b.X) + margin, std::max(a.Y, b.Y) + margin);
}

} // namespace

// ---- regions ----

HRGN XKTCreatePolygonRgn(std::span<const TPoint> points)
{
    std::vector<POINT> out(points.size());
    std::transform(points.begin(), points.end(), out.begin(), ToPoint);
    return PolygonRgn(out);
}

std::vector<std::uint8_t> XKTGetRegionData(HRGN region)
{
    const DWORD size = region ? ::GetRegionData(region, 0, nullptr) : 0;
    std::vector<std::uint8_t> data(size);
    if (size == 0 || ::GetRegionData(region, size, reinterpret_cast<RGNDATA*>(data.data())) != size)
        data.clear();
    return data;
}

HRGN XKTCreateRegionFromData(std::span<const std::uint8_t> data)
{
    if (data.size() < sizeof(RGNDATAHEADER))
        return nullptr;
    RGNDATAHEADER header;
    std::memcpy(&header, data.data(), sizeof header);
    if (header.dwSize < sizeof(RGNDATAHEADER) || header.dwSize > data.size() ||
        header.iType != RDH_RECTANGLES || header.nCount > (data.size() - header.dwSize) / sizeof(RECT))
        return nullptr;
    // A copy keeps the record aligned for the system.
    std::vector<RECT> aligned((data.size() + sizeof(RECT) - 1) / sizeof(RECT));
    std::memcpy(aligned.data(), data.data(), data.size());
    return ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()),
                           reinterpret_cast<const RGNDATA*>(aligned.data()));
}

HRGN XKTCreateDiamondRgn(const RECT& rect)
{
    const auto points = ToPoints(XKTDiamondPoints(ToTRect(rect)));
    return PolygonRgn(points);
}

HRGN XKTCreateStarRgn(const RECT& rect)
{
    const auto points = ToPoints(XKTStarPoints(ToTRect(rect)));
    return PolygonRgn(points);
}

HRGN XKTCreateOctagonRgn(const RECT& rect)
{
    const auto points = ToPoints(XKTOctagonPoints(ToTRect(rect)));
    return PolygonRgn(points);
}

HRGN XKTCreateCombRgn(const RECT& rect)
{
    const auto points = ToPoints(XKTCombPoints(ToTRect(rect)));
    return PolygonRgn(points);
}

HRGN XKTCreateRoundShieldRgn(const RECT& rect)
{
    const TXKTShieldBoxes boxes = XKTShieldBoxes(rect.right - rect.left, rect.bottom - rect.top);
    HRGN shield = EllipseRgn(boxes.roundBody);
    CutShieldTop(shield, boxes);
    return shield;
}

HRGN XKTCreateSharpShieldRgn(const RECT& rect)
{
    const TXKTShieldBoxes boxes = XKTShieldBoxes(rect.right - rect.left, rect.bottom - rect.top);
    HRGN shield = EllipseRgn(boxes.lensLeft);
    Combine(shield, EllipseRgn(boxes.lensRight), RGN_AND);
    CutShieldTop(shield, boxes);
    return shield;
}

HRGN XKTCreateNoseRectRgn(const RECT& rect, int noseSize, TXKTExtPos pos)
{
    const TXKTNose nose = XKTNoseGeometry(ToTRect(rect), noseSize, 5, pos);
    return NoseRgn(RectRgn(nose.body), nose);
}

int XKTRoundNoseOffset(int roundX, int roundY, TXKTExtPos pos)
{
    const bool sideEdge =
        pos == epLeftTop || pos == epRightTop || pos == epRightBottom || pos == epLeftBottom;
    return sideEdge ? roundY : roundX;
}

HRGN XKTCreateRoundNoseRectRgn(const RECT& rect, int noseSize, int roundX, int roundY, TXKTExtPos pos)
{
    const TXKTNose nose =
        XKTNoseGeometry(ToTRect(rect), noseSize, XKTRoundNoseOffset(roundX, roundY, pos), pos);
    const TRect& b = nose.body;
    return NoseRgn(CreateRoundRectRgn(b.Left, b.Top, b.Right, b.Bottom, roundX, roundY), nose);
}

HRGN XKTCreateThinkBubbleRgn(const RECT& rect, int size, int count, TXKTExtPos pos)
{
    return ThinkBubbleRgn(rect, size, count, pos, BubbleBody::rect, 0, 0);
}

HRGN XKTCreateRoundThinkBubbleRgn(const RECT& rect, int size, int count, TXKTExtPos pos, int roundX,
                                  int roundY)
{
    return ThinkBubbleRgn(rect, size, count, pos, BubbleBody::round, roundX, roundY);
}

HRGN XKTCreateEllipticThinkBubbleRgn(const RECT& rect, int size, int count, TXKTExtPos pos)
{
    return ThinkBubbleRgn(rect, size, count, pos, BubbleBody::ellipse, 0, 0);
}

// ---- frames ----

void XKTFrameRectRgn(TCanvas& canvas, const RECT& rect, TColor light, TColor shadow, TColor single,
                     TXKTRegionBorderStyle style)
{
    FrameParts parts;
    parts.outline = [](TCanvas& c, const TRect& r) { c.Rectangle(r.Left, r.Top, r.Right, r.Bottom); };
    parts.light = [](TCanvas& c, const TRect& r) {
        Lines(c, {{r.Right, r.Top}, {r.Left, r.Top}, {r.Left, r.Bottom}});
    };
    parts.shadow = [](TCanvas& c, const TRect& r) {
        Lines(c, {{r.Left, r.Bottom}, {r.Right, r.Bottom}, {r.Right, r.Top}});
    };
    parts.inner = parts.shadow;
    RunFrame(canvas, rect, light, shadow, single, style, parts);
}

void XKTFrameRoundRectRgn(TCanvas& canvas, const RECT& rect, TColor light, TColor shadow, TColor single,
                          TXKTRegionBorderStyle style, int roundX, int roundY)
{
    canvas.Pen().SetStyle(TPenStyle::psSolid);
    FrameParts parts;
    parts.outline = [roundX, roundY](TCanvas& c, const TRect& r) {
        c.RoundRect(r.Left, r.Top, r.Right, r.Bottom, roundX, roundY);
    };
    parts.light = parts.outline;
    parts.shadow = [roundX, roundY](TCanvas& c, const TRect& r) {
        c.Pen().SetWidth(4);
        AngleArc(c, {r.Left, r.Bottom - roundY, r.Left + roundX, r.Bottom}, 225, 270);
        Lines(c, {{r.Left + roundX / 2, r.Bottom}, {r.Right - roundX / 2, r.Bottom}});
        AngleArc(c, {r.Right - roundX, r.Bottom - roundY, r.Right, r.Bottom}, 270, 360);
        Lines(c, {{r.Right, r.Bottom - roundY / 2}, {r.Right, r.Top + roundY / 2}});
        AngleArc(c, {r.Right - roundX, r.Top, r.Right, r.Top + roundY}, 0, 45);
    };
    parts.inner = parts.shadow;
    parts.inset = [](const TRect& r, bool psb) {
        const int farSide = psb ? 1 : 3;
        return TRect{r.Left + 1, r.Top + 1, r.Right - farSide, r.Bottom - farSide};
    };
    RunFrame(canvas, rect, light, shadow, single, style, parts);
}

void XKTFrameEllipticRgn(TCanvas& canvas, const RECT& rect, TColor light, TColor shadow, TColor single,
                         TXKTRegionBorderStyle style)
{
    FrameParts parts;
    parts.outline = [](TCanvas& c, const TRect& r) { c.Ellipse(r.Left, r.Top, r.Right, r.Bottom); };
    parts.light = EllipseLight;
    parts.shadow = EllipseShadow;
    parts.inner = EllipseShadow;
    RunFrame(canvas, rect, light, shadow, single, style, parts);
}

void XKTFrameHalfRoundRgn(TCanvas& canvas, const RECT& rect, TColor light, TColor shadow, TColor single,
                          TXKTRegionBorderStyle style)
{
    auto box = [](const TRect& r) { return TRect{r.Left, 2 * r.Top - r.Bottom, r.Right, r.Bottom}; };
    FrameParts parts;
    parts.outline = [box](TCanvas& c, const TRect& r) {
        const TRect b = box(r);
        c.Ellipse(b.Left, b.Top, b.Right, b.Bottom);
    };
    parts.light = [box](TCanvas& c, const TRect& r) {
        ArcOf(c, box(r), {r.Right, r.Top}, {r.Left, r.Bottom});
    };
    parts.shadow = [box](TCanvas& c, const TRect& r) {
        ArcOf(c, box(r), {r.Left, r.Bottom}, {r.Right, r.Top});
    };
    parts.inner = parts.shadow;
    RunFrame(canvas, rect, light, shadow, single, style, parts);
}

void XKTFrameDiamondRgn(TCanvas& canvas, const RECT& rect, TColor light, TColor shadow, TColor single,
                        TXKTRegionBorderStyle style)
{
    // Corners: 0 top, 1 left, 2 bottom, 3 right.
    FrameParts parts = PolygonParts(
        Corners(XKTDiamondPoints),
        [](TCanvas& c, const std::vector<TPoint>& p) {
            Run(c, p, {3, 0, 1});
        },
        [](TCanvas& c, const std::vector<TPoint>& p) {
            Run(c, p, {1, 2, 3});
        });
    parts.inner = [](TCanvas& c, const TRect& r) {
        const auto p = XKTDiamondPoints(r);
        Lines(c, {p[2], p[3], p[0]});
    };
    RunFrame(canvas, rect, light, shadow, single, style, parts);
}

void XKTFrameStarRgn(TCanvas& canvas, const RECT& rect, TColor light, TColor shadow, TColor single,
                     TXKTRegionBorderStyle style)
{
    FrameParts parts = PolygonParts(
        Corners(XKTStarPoints),
        [](TCanvas& c, const std::vector<TPoint>& p) {
            Run(c, p, {1, 2});
            Run(c, p, {3, 4});
            Run(c, p, {6, 7});
            Run(c, p, {8, 9, 0});
        },
        [](TCanvas& c, const std::vector<TPoint>& p) {
            Run(c, p, {0, 1});
            Run(c, p, {2, 3});
            Run(c, p, {4, 5, 6});
            Run(c, p, {7, 8});
        });
    parts.inset = [](const TRect& r, bool psb) {
        const int by = psb ? 3 : 2;
        return TRect{r.Left + by, r.Top + by, r.Right - by, r.Bottom - by};
    };
    RunFrame(canvas, rect, light, shadow, single, style, parts);
}

void XKTFrameOctagonRgn(TCanvas& canvas, const RECT& rect, TColor light, TColor shadow, TColor single,
                        TXKTRegionBorderStyle style)
{
    const FrameParts parts = PolygonParts(
        Corners(XKTOctagonPoints),
        [](TCanvas& c, const std::vector<TPoint>& p) {
            Run(c, p, {7, 0, 1, 2, 3});
        },
        [](TCanvas& c, const std::vector<TPoint>& p) {
            Run(c, p, {3, 4, 5, 6, 7});
        });
    RunFrame(canvas, rect, light, shadow, single, style, parts);
}

void XKTFrameCombRgn(TCanvas& canvas, const RECT& rect, TColor light, TColor shadow, TColor single,
                     TXKTRegionBorderStyle style)
{
    const FrameParts parts = PolygonParts(
        Corners(XKTCombPoints),
        [](TCanvas& c, const std::vector<TPoint>& p) {
            Run(c, p, {5, 0, 1, 2});
        },
        [](TCanvas& c, const std::vector<TPoint>& p) {
            Run(c, p, {2, 3, 4, 5});
        });
    RunFrame(canvas, rect, light, shadow, single, style, parts);
}

void XKTFrameRoundShieldRgn(TCanvas& canvas, const RECT& rect, TColor light, TColor shadow, TColor single,
                            TXKTRegionBorderStyle style)
{
    FrameParts parts;
    parts.light = [](TCanvas& c, const TRect& r) { ShieldTopCuts(c, ShieldArcsOf(r)); };
    parts.outline = [](TCanvas& c, const TRect& r) {
        const ShieldArcs a = ShieldArcsOf(r);
        ShieldTopCuts(c, a);
        ArcOf(c, a.bottom, a.cutStart, a.cutEnd);
    };
    parts.shadow = [](TCanvas& c, const TRect& r) {
        const ShieldArcs a = ShieldArcsOf(r);
        ArcOf(c, a.bottom, a.cutStart, a.tip);
        ArcOf(c, a.bottom, a.tip, a.cutEnd);
    };
    parts.inner = [](TCanvas& c, const TRect& r) {
        const ShieldArcs a = ShieldArcsOf(r);
        ArcOf(c, a.rightCut, a.top, a.cutEnd);
        ArcOf(c, a.bottom, a.tip, a.cutEnd);
    };
    RunFrame(canvas, rect, light, shadow, single, style, parts);
}

void XKTFrameSharpShieldRgn(TCanvas& canvas, const RECT& rect, TColor light, TColor shadow, TColor single,
                            TXKTRegionBorderStyle style)
{
    FrameParts parts;
    parts.light = [](TCanvas& c, const TRect& r) { ShieldTopCuts(c, ShieldArcsOf(r)); };
    parts.outline = [](TCanvas& c, const TRect& r) {
        const ShieldArcs a = ShieldArcsOf(r);
        ArcOf(c, a.lensLeft, a.tip, a.cutStart);
        ArcOf(c, a.lensRight, a.cutStart, a.tip);
        ShieldTopCuts(c, a);
    };
    parts.shadow = [](TCanvas& c, const TRect& r) {
        const ShieldArcs a = ShieldArcsOf(r);
        ArcOf(c, a.lensRight, a.cutStart, a.tip);
        ArcOf(c, a.lensLeft, a.tip, a.cutStart);
    };
    parts.inner = [](TCanvas& c, const TRect& r) {
        const ShieldArcs a = ShieldArcsOf(r);
        ArcOf(c, a.lensLeft, a.tip, a.cutStart);
        ArcOf(c, a.rightCut, a.top, a.cutEnd);
    };
    RunFrame(canvas, rect, light, shadow, single, style, parts);
}

void XKTFrameThinkBubbleRgn(TCanvas& canvas, const RECT& rect, int size, int count, TXKTExtPos pos,
                            TColor light, TColor shadow, TColor single, TXKTRegionBorderStyle style)
{
    const TXKTBubbles bubbles = XKTBubbleGeometry(ToTRect(rect), size, count, pos);
    FrameBubbles(canvas, bubbles, light, shadow, single, style);
    XKTFrameRectRgn(canvas, ToRECT(bubbles.body), light, shadow, single, style);
}

void XKTFrameRoundThinkBubbleRgn(TCanvas& canvas, const RECT& rect, int size, int count, TXKTExtPos pos,
                                 TColor light, TColor shadow, TColor single, TXKTRegionBorderStyle style,
                                 int roundX, int roundY)
{
    const TXKTBubbles bubbles = XKTBubbleGeometry(ToTRect(rect), size, count, pos);
    FrameBubbles(canvas, bubbles, light, shadow, single, style);
    XKTFrameRoundRectRgn(canvas, ToRECT(bubbles.body), light, shadow, single, style, roundX, roundY);
}

void XKTFrameEllipticThinkBubbleRgn(TCanvas& canvas, const RECT& rect, int size, int count, TXKTExtPos pos,
                                    TColor light, TColor shadow, TColor single, TXKTRegionBorderStyle style)
{
    const TXKTBubbles bubbles = XKTBubbleGeometry(ToTRect(rect), size, count, pos);
    FrameBubbles(canvas, bubbles, light, shadow, single, style);
    XKTFrameEllipticRgn(canvas, ToRECT(bubbles.body), light, shadow, single, style);
}

void XKTFrameNoseRectRgn(TCanvas& canvas, const RECT& rect, int noseSize, TXKTExtPos pos, TColor light,
                         TColor shadow, TColor single, TXKTRegionBorderStyle style)
{
    const TXKTNose nose = XKTNoseGeometry(ToTRect(rect), noseSize, 5, pos);
    ClipKeeper clip(canvas.Handle());
    ExcludeNoseGap(canvas, nose, 2);
    XKTFrameRectRgn(canvas, ToRECT(nose.body), light, shadow, single, style);
}

void XKTFrameRoundNoseRectRgn(TCanvas& canvas, const RECT& rect, int noseSize, TXKTExtPos pos, TColor light,
                              TColor shadow, TColor single, TXKTRegionBorderStyle style, int roundX,
                              int roundY)
{
    const TXKTNose nose =
        XKTNoseGeometry(ToTRect(rect), noseSize, XKTRoundNoseOffset(roundX, roundY, pos), pos);
    ClipKeeper clip(canvas.Handle());
    ExcludeNoseGap(canvas, nose, 4);
    XKTFrameRoundRectRgn(canvas, ToRECT(nose.body), light, shadow, single, style, roundX, roundY);
}

void XKTFramePointListRgn(TCanvas& canvas, std::span<const TPoint> points, TColor light, TColor shadow,
                          TColor single, TXKTRegionBorderStyle style)
{
    const std::vector<TColor> colors = XKTPointListFrameColors(points, style, light, shadow, single);
    if (colors.empty())
        return;
    canvas.MoveTo(points[0].X, points[0].Y);
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const TPoint& to = points[(i + 1) % points.size()];
        canvas.Pen().SetColor(colors[i]);
        canvas.LineTo(to.X, to.Y);
    }
}
