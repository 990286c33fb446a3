/*
 * Builds control borders and arrow heads from one-pixel pen lines, and gives the width a border
 * takes. A line leaves out its end point, which the coordinates count on. The drawing routines
 * keep a CanvasStateSaver, so the pen they set lasts for one call.
 */
#include "draw/Xktutils_edges.h"

void XKTDrawBorder(TCanvas& canvas, const RECT& rect, TColor topLeft, TColor bottomRight)
{
    CanvasStateSaver saved(canvas);
    canvas.Pen().SetStyle(TPenStyle::psSolid);
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetColor(topLeft);
    canvas.MoveTo(rect.left, rect.bottom - 1);
    canvas.LineTo(rect.left, rect.top);
    canvas.LineTo(rect.right - 1, rect.top);
    // The pen position carries over the colour change, so the top right corner, left out by the
    // line before, is drawn in `bottomRight`.
    canvas.Pen().SetColor(bottomRight);
    canvas.LineTo(rect.right - 1, rect.bottom - 1);
    canvas.LineTo(rect.left, rect.bottom - 1);
}

int XKTGetCtrlBorderWidth(bool flag1, TBorderStyle borderStyle, bool flag2)
{
    if (borderStyle != TBorderStyle::bsSingle)
        return 0;
    return flag1 || flag2 ? 2 : 1;
}

namespace {

void DrawArrowRows(TCanvas& canvas, int x, int y, int size, bool pointsDown)
{
    if (pointsDown) {
        // Size 4 gives rows of 7, 5 and 3 pixels; the single pixel after the loop is the tip.
        for (int i = 0; i <= size - 2; ++i) {
            canvas.MoveTo(x + i, y + i);
            canvas.LineTo(x + 2 * size - i - 1, y + i);
        }
        canvas.MoveTo(x + size - 1, y + size - 1);
        canvas.LineTo(x + size, y + size - 1);
        return;
    }
    const int centre = x + size / 2;
    for (int i = 0; i < size; ++i) {
        canvas.MoveTo(centre - i, y + i);
        canvas.LineTo(centre + i + 1, y + i);
    }
}

} // namespace

void XKTDrawTriangle(TCanvas& canvas, int x, int y, int size, TColor color, bool pointsDown, bool enabled)
{
    if (size < 2 || size > 15)
        return;
    CanvasStateSaver saved(canvas);
    canvas.Pen().SetStyle(TPenStyle::psSolid);
    canvas.Pen().SetWidth(1);
    if (!enabled) {
        // The highlight copy goes first so that the grey one covers it where they overlap.
        canvas.Pen().SetColor(clHighlightText);
        DrawArrowRows(canvas, x + 1, y + 1, size, pointsDown);
        color = clGrayText;
    }
    canvas.Pen().SetColor(color);
    DrawArrowRows(canvas, x, y, size, pointsDown);
}
