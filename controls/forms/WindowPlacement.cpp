#include "forms/WindowPlacement.h"

#include <algorithm>

namespace {

// One axis of a centred child: centred on the parent, moved back where it
// would cross the screen's far edge.
int CenterAxis(int parentStart, int parentSize, int childSize, int screenSize)
{
    int at = parentStart + (parentSize - childSize) / 2;
    if (at + childSize > screenSize)
        at = screenSize - childSize;
    return at;
}

int Clamp(int value, int high)
{
    return std::max(std::min(value, high), 0);
}

} // namespace

TPoint XKTCenterChildPos(const TRect& parent, TXKTSize child, TXKTSize screen)
{
    return {std::max(CenterAxis(parent.Left, parent.Width(), child.cx, screen.cx), 0),
            std::max(CenterAxis(parent.Top, parent.Height(), child.cy, screen.cy), 0)};
}

TPoint XKTCenterChildWindowPos(const TRect& parent, TXKTSize child, TXKTSize screen)
{
    return {CenterAxis(parent.Left, parent.Width(), child.cx, screen.cx),
            std::max(CenterAxis(parent.Top, parent.Height(), child.cy, screen.cy), 0)};
}

TPoint XKTCenterWindowPos(TXKTSize window, TXKTSize screen, bool upper)
{
    const int x = (screen.cx - window.cx) / 2;
    const int y = (screen.cy - window.cy) / (upper ? 3 : 2);
    return {Clamp(x, screen.cx - window.cx), Clamp(y, screen.cy - window.cy)};
}

TPoint XKTPositionWindowPos(TXKTSize window, const TRect& target, TXKTDlgPosition position, TXKTSize screen)
{
    using P = TXKTDlgPosition;
    const int w = window.cx, h = window.cy;
    const int centreX = target.Left + (target.Width() - w) / 2;
    const int centreY = target.Top + (target.Height() - h) / 2;
    int x = target.Left, y = target.Top;
    switch (position) {
    case P::bpTopCenter:
        x = centreX;
        break;
    case P::bpTopRight:
        x = target.Right - w;
        break;
    case P::bpCenterLeft:
        y = centreY;
        break;
    case P::bpCenter:
        x = centreX;
        y = centreY;
        break;
    case P::bpCenterRight:
        x = target.Right - w;
        y = centreY;
        break;
    case P::bpBottomLeft:
        y = target.Bottom - h;
        break;
    case P::bpBottomCenter:
        x = centreX;
        y = target.Bottom - h;
        break;
    case P::bpBottomRight:
        x = target.Right - w;
        y = target.Bottom - h;
        break;
    case P::bpCustom:
    case P::bpTopLeft:
        break;
    }
    if (y + h > screen.cy)
        y = target.Bottom - h;
    if (x + w > screen.cx)
        x = target.Right - w;
    return {std::max(x, 0), std::max(y, 0)};
}

int XKTExplodeSteps(int steps)
{
    return steps <= 3 ? 40 : steps;
}

TRect XKTExplodeStepRect(TPoint origin, const TRect& window, int steps, int i)
{
    const double dx = static_cast<double>(window.Left - origin.X) / steps;
    const double dy = static_cast<double>(window.Top - origin.Y) / steps;
    const double dw = static_cast<double>(window.Width()) / steps;
    const double dh = static_cast<double>(window.Height()) / steps;
    TRect r;
    r.Left = static_cast<int>(i * dx + origin.X);
    r.Top = static_cast<int>(i * dy + origin.Y);
    r.Right = static_cast<int>(i * dw + r.Left);
    r.Bottom = static_cast<int>(i * dh + r.Top);
    return r;
}

TRect XKTExplodePathRect(TPoint origin, const TRect& window, int steps, int i, TXKTSize start)
{
    const int m = origin.X + (window.Left - origin.X) / 2;
    TRect r;
    r.Left = static_cast<int>(origin.X + i * (static_cast<double>(m - origin.X) / steps));
    r.Top = static_cast<int>(origin.Y + i * (static_cast<double>(window.Bottom - origin.Y) / steps));
    r.Right = r.Left + start.cx;
    r.Bottom = r.Top + start.cy;
    return r;
}

TRect XKTExplodeGrowRect(TPoint origin, const TRect& window, int steps, int i, TXKTSize start)
{
    const int m = origin.X + (window.Left - origin.X) / 2;
    TRect r;
    r.Left = static_cast<int>(m + i * (static_cast<double>(window.Left - m) / steps));
    r.Top = static_cast<int>(window.Bottom + i * (static_cast<double>(window.Top - window.Bottom) / steps));
    r.Right =
        r.Left + static_cast<int>(start.cx + i * (static_cast<double>(window.Width() - start.cx) / steps));
    r.Bottom =
        r.Top + static_cast<int>(start.cy + i * (static_cast<double>(window.Height() - start.cy) / steps));
    return r;
}

TXKTSize XKTGlyphLabelSize(int textW, int textH, const TRect& glyph, TXKTTextArrange arrange, int spacing,
                           int offsetX, int offsetY)
{
    int w = textW, h = textH;
    if (arrange <= TXKTTextArrange::taRightTop) {
        w += glyph.Width() + spacing;
        h = std::max(h, glyph.Bottom);
    } else {
        h += spacing + glyph.Bottom;
        w = std::max(w, glyph.Right);
    }
    return {w + offsetX, h + offsetY};
}
