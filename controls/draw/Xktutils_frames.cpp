/*
 * Draws frames from the outside inwards: the routines take `rect` as the outer edge and change it
 * to what is left for the content, so the same rectangle can be passed on to the next drawing
 * step. The bevels and the shadow frame work with the canvas's pen and brush and leave them as
 * last set. The standard styles go through DrawEdge instead.
 */
#include "draw/Xktutils_frames.h"

namespace {

void FrameIn(TCanvas& canvas, const RECT& rect, TColor color)
{
    canvas.Brush().SetColor(color);
    canvas.FrameRect(rect);
}

void FillIn(TCanvas& canvas, const RECT& rect, TColor color)
{
    canvas.Brush().SetColor(color);
    canvas.FillRect(rect);
}

void Edge(TCanvas& canvas, RECT& rect, UINT edge, UINT flags)
{
    DrawEdge(canvas.Handle(), &rect, edge, flags);
}

} // namespace

bool XKTDrawFrame3D(TCanvas& canvas, RECT& rect, TXKTBevelStyle style, TColor color1, TColor color2,
                    int width)
{
    using S = TXKTBevelStyle;
    // Values above bvShadow are refused too, so a style added after it in the enum draws nothing
    // until this test changes.
    if (width <= 0 || style == S::bvNone || style == S::bvShadow || style > S::bvShadow)
        return false;
    TColor topLeft = color1;
    TColor bottomRight = color2;
    if (style == S::bvLowered || style == S::bvFrameLowered)
        std::swap(topLeft, bottomRight);
    else if (style == S::bvNormal)
        topLeft = bottomRight = clBlack;

    const LONG l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    if (style == S::bvFrameLowered || style == S::bvFrameRaised) {
        canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        for (int i = 0; i < width; ++i) {
            // Two one-pixel frames set one pixel apart, the `topLeft` one on top where they cross.
            // Width 1 on {0, 0, 20, 10} draws {1, 1, 20, 10} and {0, 0, 19, 9} and leaves {2, 2,
            // 18, 8}, so these styles take width + 1 pixels a side.
            FrameIn(canvas, {l + i + 1, t + i + 1, r, b}, bottomRight);
            FrameIn(canvas, {l, t, r - i - 1, b - i - 1}, topLeft);
        }
        rect = {l + width + 1, t + width + 1, r - width - 1, b - width - 1};
        return true;
    }

    const LONG last = b - 1;
    if (width == 1) {
        canvas.Pen().SetStyle(TPenStyle::psSolid);
        canvas.Pen().SetWidth(1);
        canvas.Pen().SetColor(topLeft);
        canvas.Polyline({POINT{l, last}, POINT{l, t}, POINT{r - 1, t}});
        canvas.Pen().SetColor(bottomRight);
        canvas.Polyline({POINT{r - 1, t}, POINT{r - 1, last}, POINT{l, last}});
    } else {
        const LONG iL = l + width, iT = t + width, iR = r - width, iB = last - width;
        // With the pen clear only the fills show: two L shapes that meet along slanted ends at the
        // bottom left and top right.
        canvas.Pen().SetStyle(TPenStyle::psClear);
        canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        canvas.Brush().SetColor(bottomRight);
        canvas.Polygon({POINT{l, b}, POINT{iL, iB}, POINT{iR, iB}, POINT{iR, iT}, POINT{r, t}, POINT{r, b}});
        canvas.Brush().SetColor(topLeft);
        canvas.Polygon(
            {POINT{l, last}, POINT{iL, iB}, POINT{iL, iT}, POINT{iR - 1, iT}, POINT{r - 1, t}, POINT{l, t}});
    }
    rect = {l + width, t + width, r - width, b - width};
    return true;
}

bool XKTDrawFrameShadow(TCanvas& canvas, RECT& rect, TColor frameColor, TColor shadowColor, TColor backColor,
                        std::uint8_t shadowDepth, std::uint8_t frameWidth, bool transparent)
{
    const LONG d = shadowDepth;
    const LONG l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Pen().SetStyle(TPenStyle::psClear);
    // For {0, 0, 100, 50}, depth 4 and frame width 2 the shadow strips are {96, 4, 100, 50} and
    // {4, 46, 100, 50}, the frame starts at {0, 0, 96, 46} and `rect` ends as {2, 2, 94, 44}.
    FillIn(canvas, {r - d, t + d, r, b}, shadowColor);
    FillIn(canvas, {l + d, b - d, r, b}, shadowColor);
    if (!transparent) {
        FillIn(canvas, {r - d, t, r, t + d}, backColor);
        FillIn(canvas, {l, b - d, l + d, b}, backColor);
    }
    rect = {l, t, r - d, b - d};
    for (int i = 0; i < frameWidth; ++i) {
        FrameIn(canvas, rect, frameColor);
        InflateRect(&rect, -1, -1);
    }
    canvas.Pen().SetWidth(1);
    return true;
}

bool XKTDrawStdFrame(TCanvas& canvas, RECT& rect, TXKTBorderStyle style, std::uint16_t flags)
{
    using S = TXKTBorderStyle;
    // BF_ADJUST makes DrawEdge shrink `rect` on the sides it draws, so a second call lands inside
    // the first.
    const UINT f = flags | BF_ADJUST;
    switch (style) {
    case S::lsNone:
        break;
    case S::lsSingle:
        Edge(canvas, rect, BDR_SUNKENOUTER, f | BF_SOFT | BF_TOPLEFT);
        Edge(canvas, rect, BDR_RAISEDOUTER, BF_BOTTOMRIGHT);
        break;
    case S::lsLowered:
        Edge(canvas, rect, EDGE_SUNKEN, f | BF_SOFT | BF_RECT);
        break;
    case S::lsRaised:
        Edge(canvas, rect, EDGE_RAISED, f | BF_SOFT | BF_RECT);
        break;
    case S::lsRaisedspb:
    case S::lsRaisedExt:
        Edge(canvas, rect, BDR_RAISEDOUTER, f | BF_SOFT | BF_RECT);
        Edge(canvas, rect, BDR_RAISEDINNER, BF_ADJUST | BF_BOTTOMRIGHT);
        if (style == S::lsRaisedExt) {
            // With no extra flags {0, 0, 20, 10} is {1, 1, 18, 8} by now and becomes {0, 0, 18,
            // 8}, so the left and top lines lie within the area handed back.
            rect.left -= 1;
            rect.top -= 1;
        }
        break;
    case S::lsLoweredspb:
        Edge(canvas, rect, BDR_SUNKENOUTER, f | BF_RECT);
        Edge(canvas, rect, BDR_SUNKENINNER, f | BF_TOPLEFT);
        break;
    case S::lsLoweredExt:
        Edge(canvas, rect, BDR_SUNKENOUTER, f | BF_RECT);
        Edge(canvas, rect, BDR_SUNKENINNER, BF_ADJUST | BF_TOPLEFT);
        // The inner edge moved only left and top; this evens the inset to 2 pixels on each side.
        rect.right -= 1;
        rect.bottom -= 1;
        break;
    case S::lsFrameInset:
        Edge(canvas, rect, EDGE_ETCHED, f | BF_RECT);
        break;
    case S::lsFrameOffset:
        Edge(canvas, rect, BDR_RAISEDINNER, f | BF_RECT);
        Edge(canvas, rect, BDR_SUNKENOUTER, f | BF_RECT);
        break;
    case S::lsWindowBorder:
        Edge(canvas, rect, BDR_RAISEDOUTER, f | BF_BOTTOMRIGHT);
        // Puts the inner edge's left and top lines one pixel outside the rectangle passed in: with
        // no extra flags {0, 0, 20, 10} goes to {-1, -1, 19, 9}, then to {0, 0, 18, 8}.
        rect.left -= 1;
        rect.top -= 1;
        Edge(canvas, rect, BDR_RAISEDINNER, f | BF_RECT);
        break;
    case S::lsSingleRaised:
        Edge(canvas, rect, BDR_RAISEDINNER, f | BF_RECT);
        break;
    case S::lsSingleLowered:
        Edge(canvas, rect, BDR_SUNKENOUTER, f | BF_RECT);
        break;
    case S::lsDoubleRaised:
        Edge(canvas, rect, BDR_RAISEDINNER, f | BF_RECT);
        Edge(canvas, rect, BDR_RAISEDINNER, f | BF_RECT);
        break;
    case S::lsDoubleLowered:
        Edge(canvas, rect, BDR_SUNKENOUTER, f | BF_RECT);
        Edge(canvas, rect, BDR_SUNKENOUTER, f | BF_RECT);
        break;
    }
    return true;
}
