// Painting of the bevel on a canvas.

#include "parts/Xktbevel.h"
#include "graphics/WinGeometry.h"
#include "draw/Xktutils_frames.h"

namespace {

// A band of `width` pixels in `color` inside `rect`, or only the room for it.
void BorderBand(TCanvas& canvas, RECT& rect, int width, TColor color, bool transparent)
{
    // Both branches shrink rect by width pixels on each side, so what is drawn inside lands in the
    // same place whether or not the band shows.
    if (transparent) {
        InflateRect(&rect, -width, -width);
        return;
    }
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(color);
    // One-pixel frames from the outside in: width 3 on {0, 0, 20, 20} paints three rings and
    // leaves {3, 3, 17, 17}; width 0 paints none.
    for (int i = 0; i < width; ++i) {
        canvas.FrameRect(rect);
        InflateRect(&rect, -1, -1);
    }
}

// The system's edge type of an edge style.
UINT EdgeType(TXKTEdgeStyle style)
{
    // Indexed by the enumerator's value with no range check, so the entries must stay in step with
    // TXKTEdgeStyle.
    static const UINT types[] = {BDR_RAISEDINNER, BDR_RAISEDOUTER, BDR_SUNKENINNER, BDR_SUNKENOUTER,
                                 EDGE_BUMP,       EDGE_ETCHED,     EDGE_RAISED,     EDGE_SUNKEN};
    return types[static_cast<int>(style)];
}

UINT EdgeSides(TXKTFrameSides sides)
{
    UINT flags = 0;
    if (sides.Contains(TXKTFrameSide::fsLeft))
        flags |= BF_LEFT;
    if (sides.Contains(TXKTFrameSide::fsTop))
        flags |= BF_TOP;
    if (sides.Contains(TXKTFrameSide::fsRight))
        flags |= BF_RIGHT;
    if (sides.Contains(TXKTFrameSide::fsBottom))
        flags |= BF_BOTTOM;
    return flags;
}

} // namespace

TRect TXKTBevel::PaintBevel(TCanvas& canvas, const TRect& rect, bool transparent) const
{
    RECT r = ToRECT(rect);
    // With no extent nothing is painted, the inner band included, and the caller gets its whole
    // rectangle back.
    if (bevelExtend_ == 0)
        return rect;
    switch (mode_) {
    case TXKTBevelMode::bmCustom:
        if (styleOuter_ == TXKTBevelStyle::bvShadow) {
            XKTDrawFrameShadow(canvas, r, lightColor_, shadowColor_, borderColor_, widthOuter_, widthInner_,
                               transparent);
        } else {
            XKTDrawFrame3D(canvas, r, styleOuter_, lightColor_, shadowColor_, widthOuter_);
            BorderBand(canvas, r, borderWidth_, borderColor_, transparent);
            XKTDrawFrame3D(canvas, r, styleInner_, lightColor_, shadowColor_, widthInner_);
        }
        break;
    case TXKTBevelMode::bmStandard:
        XKTDrawStdFrame(canvas, r, standardStyle_, 0);
        break;
    case TXKTBevelMode::bmEdge:
        if (!borderSides_.Empty()) {
            DrawEdge(canvas.Handle(), &r, EdgeType(edgeStyle_), EdgeSides(borderSides_));
            // DrawEdge gets no BF_ADJUST flag and leaves r as it was, so the edge is taken off by
            // hand: 2 pixels on all four sides, even those not in borderSides_. {0, 0, 50, 20}
            // becomes {2, 2, 48, 18}.
            InflateRect(&r, -2, -2);
        }
        break;
    case TXKTBevelMode::bmWindows:
        XKTDrawStdFrame(canvas, r, TXKTBorderStyle::lsLoweredExt, 0);
        break;
    }
    BorderBand(canvas, r, borderInnerWidth_, borderColor_, transparent);
    return ToTRect(r);
}
