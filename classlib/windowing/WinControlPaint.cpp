// Painting of a window and of its windowless children.
#include "windowing/WinControl.h"

bool TWinControl::PaintHandler(HDC given)
{
    bool windowless = false;
    for (const TControl* child : children_)
        windowless = windowless || !dynamic_cast<const TWinControl*>(child);
    // A system class with nothing of the library's to add paints alone.
    if (BoundToSystemClass() && !windowless && !OwnPainting())
        return false;
    if (given) {
        PaintWindow(given);
        PaintControls(given, nullptr);
        return true;
    }
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(handle_, &paint);
    if (dc) {
        PaintWindow(dc);
        PaintControls(dc, &paint.rcPaint);
    }
    EndPaint(handle_, &paint);
    return true;
}

void TWinControl::PaintWindow(HDC dc)
{
    if (BoundToSystemClass())
        DefaultHandler(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
}

void TWinControl::PaintControls(HDC dc, const RECT* area)
{
    // Bottom of the Z order first; each with its own origin and clipped to itself.
    for (TControl* child : children_) {
        if (dynamic_cast<TWinControl*>(child) || !child->Visible())
            continue;
        const RECT bounds = child->BoundsRect();
        RECT overlap{};
        if (IsRectEmpty(&bounds) || (area && !IntersectRect(&overlap, &bounds, area)))
            continue;
        const int saved = SaveDC(dc);
        OffsetViewportOrgEx(dc, bounds.left, bounds.top, nullptr);
        IntersectClipRect(dc, 0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top);
        child->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
        RestoreDC(dc, saved);
    }
}

void TWinControl::PaintTo(HDC dc)
{
    PaintWindow(dc);
    PaintControls(dc, nullptr);
}
