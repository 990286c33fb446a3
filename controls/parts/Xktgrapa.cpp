/*
 * Draws a shape in layers from one point list: the drop shadow first, then the face filled with a
 * brush or a masked picture, and last the two-coloured bevel runs. XKTShapeDraw moves the list to
 * the rectangle and works on copies of its points, while ListShift puts the list back on leaving.
 * DrawOutline paints shadow, mask and face from these points with different shifts, and
 * DrawBevelRuns traces the outer ones. Without teeth, the first half of the list is taken as the
 * outer outline and the second half as the inner one.
 */
#include "parts/Xktgrapa.h"

#include "graphics/ScreenColors.h"
#include "graphics/WinGeometry.h"
#include "app/Xktclass.h"
#include "draw/Xktutils_bmpDraw.h"

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

namespace {

using S = TXKTShapeType;

std::vector<POINT> ReadPoints(const TXKTPointList& list)
{
    std::vector<POINT> points;
    for (const TPoint& p : list.Points())
        points.push_back({p.X, p.Y});
    return points;
}

// A point of the outline; (0, 0) past the end of a short list.
POINT At(const std::vector<POINT>& points, std::size_t index)
{
    return index < points.size() ? points[index] : POINT{0, 0};
}

// Moves a list and, when it goes, moves it back by as much as it was moved.
class ListShift {
public:
    explicit ListShift(TXKTPointList& list) : list_(list) {}
    // Runs on a normal return and on an exception alike. For a rect at (10, 20) and a shadow depth
    // of 6, the moves (10, 20) and (-6, -6) add up to (4, 14), so the list goes back by (-4, -14).
    // Destructors are noexcept by default, so an exception leaving this one would end the program.
    ~ListShift()
    {
        try {
            XKTOffsetPointList(&list_, -dx_, -dy_);
        } catch (...) {
            // A change handler's failure must not hide the one in flight.
        }
    }
    ListShift(const ListShift&) = delete;
    ListShift& operator=(const ListShift&) = delete;

    void Move(int dx, int dy)
    {
        // Recorded before the move, so that the destructor also takes back a move whose change
        // handler throws.
        dx_ += dx;
        dy_ += dy;
        XKTOffsetPointList(&list_, dx, dy);
    }

private:
    TXKTPointList& list_;
    int dx_ = 0, dy_ = 0;
};

// Where the outline is drawn: the list's points (and the teeth polygon)
// moved by `shift`; the rounded rectangle's corner point less `cornerBase`
// is its corner size.
struct Outline {
    S shape;
    const std::vector<POINT>& points;
    const std::vector<POINT>* teeth; // null without teeth
    POINT shift;
    POINT cornerBase;
};

// Fills and strokes the outer (inner false) or the inner outline.
void DrawOutline(TCanvas& canvas, const Outline& o, bool inner)
{
    auto moved = [&](POINT p) { return POINT{p.x + o.shift.x, p.y + o.shift.y}; };
    // With teeth the whole list is one polygon, and neither `shape` nor `inner` plays a part.
    if (o.teeth != nullptr) {
        std::vector<POINT> polygon(o.teeth->size());
        std::transform(o.teeth->begin(), o.teeth->end(), polygon.begin(), moved);
        canvas.Polygon(polygon);
        return;
    }
    // For a list of six points half is 3: the outer outline uses points 0 to 2 and the inner one 3
    // to 5. A rounded rectangle reads three points, two for its box and one for the corner size.
    const std::size_t half = o.points.size() / 2;
    const std::size_t first = inner ? half : 0;
    const POINT a = moved(At(o.points, first)), b = moved(At(o.points, first + 1));
    switch (o.shape) {
    case S::stEllipse:
        canvas.Ellipse(a.x, a.y, b.x, b.y);
        return;
    case S::stRectangle:
        canvas.Rectangle(a.x, a.y, b.x, b.y);
        return;
    case S::stRoundRect: {
        // Read without `moved`, because cornerBase already takes the canvas origin out and the
        // mask's shift would take it out twice. In the shadow, a size of 15 in the list stands at
        // 25 for a rect at left 10, and 25 - 10 gives 15 again.
        const POINT corner = At(o.points, first + 2);
        canvas.RoundRect(a.x, a.y, b.x, b.y, corner.x - o.cornerBase.x, corner.y - o.cornerBase.y);
        return;
    }
    default: {
        std::vector<POINT> polygon;
        for (std::size_t i = first; i < first + half; ++i)
            polygon.push_back(moved(o.points[i]));
        if (!polygon.empty())
            canvas.Polygon(polygon);
        return;
    }
    }
}

void Run(TCanvas& canvas, std::initializer_list<POINT> points)
{
    canvas.Polyline(points);
}

// The two coloured runs of an inset or offset bevel along the outer points.
void DrawBevelRuns(TCanvas& canvas, S shape, const std::vector<POINT>& pts, int s, int t, int r, TColor first,
                   TColor second)
{
    auto P = [&](std::size_t i) { return At(pts, i); };
    const POINT p0 = P(0), p1 = P(1);
    auto pen = [&](TColor color) { canvas.Pen().SetColor(color); };
    switch (shape) {
    case S::stEllipse: {
        // GDI arcs run counter-clockwise by default: `first` goes from the upper right over the
        // top and left side to the lower left, and `second` returns along the bottom and right.
        const int x0 = p0.x + s, y0 = p0.y + s, x1 = p1.x - t, y1 = p1.y - t;
        pen(first);
        canvas.Arc(x0, y0, x1, y1, x1, y0, x0, y1);
        pen(second);
        canvas.Arc(x0, y0, x1, y1, x0, y1, x1, y0);
        return;
    }
    case S::stRectangle:
        pen(first);
        // With corners (0, 0) and (100, 50) and s = t = 1 this run is (1, 49), (1, 1), (99, 1),
        // and the second one (98, 1), (98, 48), (1, 48). The second run's extra 1 is needed
        // because a GDI rectangle leaves out its right and bottom edges.
        Run(canvas, {{p0.x + s, p1.y - t}, {p0.x + s, p0.y + s}, {p1.x - t, p0.y + s}});
        pen(second);
        Run(canvas, {{p1.x - t - 1, p0.y + s}, {p1.x - t - 1, p1.y - t - 1}, {p0.x + s, p1.y - t - 1}});
        return;
    case S::stRoundRect: {
        // `r` is the full width of a corner's box and hr its radius: with x0 = 0 and r = 20 the
        // left box spans 0 to 20, its centre is at 10, and the straight top edge starts there. The
        // colours change halfway round the upper right and lower left corners, so those two take
        // two arcs each.
        const int x0 = p0.x + s, y0 = p0.y + s, x1 = p1.x - t, y1 = p1.y - t, hr = r / 2;
        const int cxl = x0 + hr, cxr = x1 - hr, cyt = y0 + hr, cyb = y1 - hr; // corner box centres
        pen(first);
        canvas.Arc(x0, y0, x0 + r, y0 + r, cxl, y0, x0, cyt); // upper left, 90 to 180
        canvas.Arc(x1 - r, y0, x1, y0 + r, x1, y0, cxr, y0);  // upper right, 45 to 90
        canvas.Arc(x0, y1 - r, x0 + r, y1, x0, cyb, x0, y1);  // lower left, 180 to 225
        Run(canvas, {{x0, y0 + hr}, {x0, y1 - hr}});
        Run(canvas, {{x0 + hr, y0}, {x1 - hr, y0}});
        pen(second);
        canvas.Arc(x1 - r, y0, x1, y0 + r, x1, cyt, x1, y0);  // upper right, 0 to 45
        canvas.Arc(x1 - r, y1 - r, x1, y1, cxr, y1, x1, cyb); // lower right, 270 to 360
        canvas.Arc(x0, y1 - r, x0 + r, y1, x0, y1, cxl, y1);  // lower left, 225 to 270
        Run(canvas, {{x1 - 1, y0 + hr}, {x1 - 1, y1 - hr}});
        Run(canvas, {{x0 + hr, y1 - 1}, {x1 - hr, y1 - 1}});
        return;
    }
    case S::stDirectUp:
        pen(first);
        Run(canvas, {P(2), p0, p1});
        pen(second);
        Run(canvas, {p1, P(2)});
        return;
    case S::stDirectRight:
        pen(first);
        Run(canvas, {{p0.x + s, p0.y + s}, {P(2).x + s, P(2).y - t}});
        pen(second);
        Run(canvas, {{p0.x + s, p0.y + s}, {p1.x - t, p1.y}, {P(2).x + s, P(2).y - t}});
        return;
    case S::stDirectDown:
        // `second` is drawn first here and for stDirectLeft, so `first` ends up on top where the
        // runs meet.
        pen(second);
        Run(canvas, {{p0.x - t, p0.y + s}, {P(2).x, P(2).y - t}, {p1.x - t, p1.y + s}});
        pen(first);
        Run(canvas, {{p0.x + s, p0.y + s}, {p1.x - t, p1.y - t}});
        return;
    case S::stDirectLeft:
        pen(second);
        Run(canvas, {{p0.x - s - 1, p0.y + s}, {P(2).x - s - 1, P(2).y - t}});
        pen(first);
        Run(canvas, {{p0.x - s - 1, p0.y + s}, {p1.x + s, p1.y + s}, {P(2).x - s - 1, P(2).y - s}});
        return;
    case S::stDiamond:
        pen(first);
        Run(canvas, {{P(3).x + s, P(3).y}, {p0.x, p0.y + s}, {p1.x - t, p1.y}});
        pen(second);
        Run(canvas, {{p1.x - t, p1.y}, {P(2).x, P(2).y - t}, {P(3).x + s, P(3).y}});
        return;
    case S::stComb:
        pen(first);
        Run(canvas, {{P(4).x + s, P(4).y}, {P(5).x + s, P(5).y}, {p0.x, p0.y + s}, {p1.x - t - 1, p1.y}});
        pen(second);
        Run(canvas,
            {{p1.x - t - 1, p1.y}, {P(2).x - t - 1, P(2).y}, {P(3).x, P(3).y - t}, {P(4).x + s, P(4).y}});
        return;
    case S::stOctagon:
        pen(first);
        Run(canvas, {{P(6).x + s, P(6).y},
                     {P(7).x + s, P(7).y},
                     {p0.x, p0.y + s},
                     {p1.x, p1.y + s},
                     {P(2).x - t - 1, P(2).y}});
        pen(second);
        Run(canvas, {{P(2).x - t - 1, P(2).y},
                     {P(3).x - t - 1, P(3).y},
                     {P(4).x, P(4).y - t},
                     {P(5).x, P(5).y - t},
                     {P(6).x + s, P(6).y}});
        return;
    case S::stStar:
        pen(first);
        // The runs take each of the ten edges once: 1-2, 3-4, 6-7, 8-9 and 9-0 in `first`, the
        // other five in `second`. The points are used without insets.
        Run(canvas, {p1, P(2)});
        Run(canvas, {P(3), P(4)});
        Run(canvas, {P(8), P(9), p0});
        Run(canvas, {P(6), P(7)});
        pen(second);
        Run(canvas, {p0, p1});
        Run(canvas, {P(2), P(3)});
        Run(canvas, {P(4), P(5), P(6)});
        Run(canvas, {P(7), P(8)});
        return;
    }
}

} // namespace

void XKTShapeCalc(const RECT& rect, TXKTShapeType shape, TXKTTeeth* teeth, bool square,
                  const TBrush* /*brush*/, TXKTPercent roundPercent, const TXKTSimpleBevel* bevel,
                  const TXKTShadow* shadow, TXKTPointList* list)
{
    // The TRect and the missing brush argument select another overload, so this is not a recursive
    // call.
    XKTShapeCalc(ToTRect(rect), shape, teeth, square, roundPercent, bevel, shadow, list);
}

void XKTShapeDraw(const RECT& rect, TCanvas& canvas, TXKTShapeType shape, TXKTTeeth* teeth,
                  TXKTPointList* list, bool square, const TBrush& brush, TXKTPercent roundPercent,
                  const TXKTSimpleBevel& bevel, const TXKTShadow* shadow, TBitmap* picture, TColor maskColor,
                  TColor backgroundColor)
{
    const TColor maskRGB = ColorToRGB(maskColor);
    const TXKTShapeMetrics m = XKTShapeMetrics(ToTRect(rect), teeth, roundPercent, &bevel, shadow);
    const int w = m.w, d = m.d;

    // Declared before `shift` so that it is destroyed after it: the destructor of `shift` still
    // needs the list.
    std::unique_ptr<TXKTPointList> ownList;
    if (list == nullptr) {
        ownList = std::make_unique<TXKTPointList>();
        list = ownList.get();
        XKTShapeCalc(ToTRect(rect), shape, teeth, square, roundPercent, &bevel, shadow, list);
    }
    ListShift shift(*list);
    shift.Move(rect.left, rect.top);
    const POINT origin{rect.left, rect.top};
    // The teeth polygon is taken where the shape is, so that it lines up with the bevel's runs.
    std::vector<POINT> points = ReadPoints(*list);
    std::vector<POINT> teethPolygon;
    if (teeth != nullptr)
        teethPolygon = points;
    const std::vector<POINT>* teethPoints = teeth != nullptr ? &teethPolygon : nullptr;

    TPen& pen = canvas.Pen();
    TBrush& canvasBrush = canvas.Brush();
    if (d > 0) {
        pen.SetStyle(TPenStyle::psClear);
        TXKTApplication* application = XKTApplicationOrNull();
        if (shadow->Style() == TXKTShadowStyle::hssTracing && application != nullptr) {
            canvasBrush.SetBitmap(&application->GetBrushBitmap(shadow->Color()));
            // In GDI the mix mode governs fills as well as lines, so the pattern is ANDed with the
            // canvas and its white pixels let the background through.
            pen.SetMode(TPenMode::pmMask);
        } else {
            canvasBrush.SetBitmap(nullptr);
            canvasBrush.SetStyle(TBrushStyle::bsSolid);
            canvasBrush.SetColor(shadow->Color());
        }
        DrawOutline(canvas, {shape, points, teethPoints, {0, 0}, origin}, false);
    }

    // The shadow was drawn where the list put the outline; the face goes d pixels up and to the
    // left of it. `points` and teethPolygon are copies, so they need the same move by hand.
    shift.Move(-d, -d);
    for (POINT& p : points)
        p = {p.x - d, p.y - d};
    for (POINT& p : teethPolygon)
        p = {p.x - d, p.y - d};

    const bool normal = bevel.Style() == TXKTSimpleBevelStyle::sbNormal;
    TBitmap work;
    // Without a picture both passes fill and stroke the face. With one, pass 0 lays the picture
    // through the mask and pass 1 strokes over it with a clear brush.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1 || (w != 0 && normal && picture == nullptr)) {
            pen.SetMode(TPenMode::pmCopy);
            if (bevel.Width() == 0) {
                pen.SetStyle(TPenStyle::psClear);
            } else {
                pen.SetStyle(TPenStyle::psSolid);
                pen.SetWidth(w);
                pen.SetColor(bevel.Color());
            }
        }
        if (pass == 0 && picture != nullptr) {
            // The mask: white where the shape is, the mask colour around it.
            work.SetSize(m.W0, m.H0);
            TCanvas& mask = work.Canvas();
            mask.Brush().SetStyle(TBrushStyle::bsSolid);
            mask.Brush().SetColor(maskRGB);
            mask.FillRect(RECT{0, 0, m.W0, m.H0});
            mask.Brush().SetColor(clWhite);
            if (bevel.Width() == 0) {
                mask.Pen().SetStyle(TPenStyle::psClear);
            } else {
                mask.Pen().SetStyle(TPenStyle::psSolid);
                mask.Pen().SetColor(clWhite);
                mask.Pen().SetWidth(w);
            }
            // The shift by minus origin turns canvas coordinates into the bitmap's own: x = 14 for
            // a rect at left 10 is column 4 of the mask.
            DrawOutline(mask, {shape, points, teethPoints, {-origin.x, -origin.y}, origin}, true);
            // The picture through the mask, where the shape is on the canvas.
            TBitmap copy;
            copy.Assign(*picture);
            XKTMaskBmpDraw(&canvas, RECT{rect.left, rect.top, rect.left + m.W0, rect.top + m.H0}, &work,
                           &copy, clWhite, maskRGB);
            continue;
        }
        pen.SetMode(TPenMode::pmCopy);
        if (bevel.Width() == 0)
            pen.SetStyle(TPenStyle::psClear);
        else
            pen.SetWidth(w);
        // Has to be read before the brush is replaced below. In pass 1 without a picture this is
        // the brush that pass 0 assigned, so the outline takes the fill colour and the edge is
        // left to the bevel runs.
        if (!normal)
            pen.SetColor(canvasBrush.Color());
        // Drops the pattern bitmap that a traced shadow leaves on the brush.
        canvasBrush.SetBitmap(nullptr);
        if (picture == nullptr) {
            canvasBrush.Assign(brush);
        } else {
            canvasBrush.SetStyle(TBrushStyle::bsClear);
        }
        if (pass == 1 && canvasBrush.Style() != TBrushStyle::bsSolid)
            canvas.SetHatchBackground(backgroundColor);
        DrawOutline(canvas, {shape, points, teethPoints, {0, 0}, origin}, true);
    }

    if (w != 0) {
        pen.SetMode(TPenMode::pmCopy);
        pen.SetStyle(TPenStyle::psSolid);
        pen.SetWidth(w);
        if (!normal) {
            // Inset gives `first`, the left and top of a rectangle, the shadow colour and the
            // opposite sides the light one, so the shape looks sunken; otherwise the two are
            // swapped.
            const bool inset = bevel.Style() == TXKTSimpleBevelStyle::sbInset;
            const TColor first = inset ? bevel.ShadowColor() : bevel.LightColor();
            const TColor second = inset ? bevel.LightColor() : bevel.ShadowColor();
            DrawBevelRuns(canvas, shape, points, m.s, m.t, m.r, first, second);
        }
    }
}
