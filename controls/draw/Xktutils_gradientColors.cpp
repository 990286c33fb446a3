/*
 * Works out gradients as plain data, without drawing. Colour lists come from stepping each 8-bit
 * channel separately; the multi-colour lists join runs made by XKTGradientAppendColors.
 * XKTGradientShapes needs only the number of colours: it lays stripes side by side, or nests
 * shapes that shrink towards the centre or a corner.
 */
#include "draw/Xktutils_gradientColors.h"

#include "support/Arithmetic.h"

namespace {

int Channel(TColor color, int shift)
{
    return static_cast<int>((color >> shift) & 0xFF);
}

TColor MakeColor(int red, int green, int blue)
{
    return static_cast<TColor>(red & 0xFF) | static_cast<TColor>(green & 0xFF) << 8 |
           static_cast<TColor>(blue & 0xFF) << 16;
}

// Appends the runs of neighbouring pairs; the first with `clearFirst`.
void AppendRuns(XKTColorList& list, std::span<const TColor> colors, int steps, bool clearFirst)
{
    for (std::size_t k = 0; k + 1 < colors.size(); ++k)
        XKTGradientAppendColors(list, colors[k], colors[k + 1], steps, clearFirst && k == 0);
}

TPoint At(TPoint origin, int x, int y)
{
    return {origin.X + x, origin.Y + y};
}

} // namespace

TColor XKTGradientGetColor(TColor start, TColor end, int position, int count)
{
    if (count == 0)
        return start;
    auto channel = [&](int shift) {
        const double from = Channel(start, shift);
        const double to = Channel(end, shift);
        // Cuts the fraction off, while the list builder rounds: halfway from 0 to 255 is 127 here
        // and 128 there.
        return static_cast<int>(Trunc(position * (to - from) / count + from));
    };
    return MakeColor(channel(0), channel(8), channel(16));
}

void XKTGradientAppendColors(XKTColorList& list, TColor start, TColor end, int count, bool clear)
{
    // Returns before the clearing, so a count of 0 leaves the list as it was even with `clear`.
    if (count == 0)
        return;
    int i = 0;
    if (clear)
        list.clear();
    else
        i = 1;
    // Both ends are colours of the run, so the divisor is one less than the count: 4 colours from
    // 0 to 255 are 0, 85, 170 and 255.
    const int d = count - 1;
    if (d < i)
        return;
    // A single colour would divide by zero below.
    if (d == 0) {
        list.push_back(start);
        return;
    }
    for (; i <= d; ++i) {
        auto channel = [&](int shift) {
            const int from = Channel(start, shift);
            return from + Rtl::MulDiv(i, Channel(end, shift) - from, d);
        };
        list.push_back(MakeColor(channel(0), channel(8), channel(16)));
    }
}

XKTColorList XKTSuperGradientColors(std::span<const TColor> colors, int colorCount)
{
    XKTColorList list;
    // Three colours and a count of 64 give 32 steps a pair and 31 colours a run, 62 in all. One
    // step or none per pair leaves the list empty.
    if (colors.size() >= 2)
        AppendRuns(list, colors, colorCount / static_cast<int>(colors.size() - 1), false);
    return list;
}

XKTColorList XKTGradientArrayColors(std::span<const TColor> colors, int colorCount)
{
    XKTColorList list;
    // Three colours and a count of 64 give 21 steps a pair: 21 colours from the first run, 20 from
    // the second.
    if (colors.size() >= 2)
        AppendRuns(list, colors, colorCount / static_cast<int>(colors.size()), true);
    return list;
}

std::vector<XKTGradientShape> XKTGradientShapes(TXKTGradientStyle style, int width, int height,
                                                int colorCount, TPoint origin)
{
    using Kind = XKTGradientShape::Kind;
    using S = TXKTGradientStyle;
    std::vector<XKTGradientShape> shapes;
    const int w = width, h = height, n = colorCount;
    if (n <= 0 || w <= 0 || h <= 0)
        return shapes;

    // The base rectangle, relative to the area.
    TRect b;
    switch (style) {
    case S::gstHorizontal:
    case S::gstVertical:
        b = {0, 0, w, h};
        break;
    case S::gstSquare:
    case S::gstElliptic:
        b = {w / 2, h / 2, w / 2, h / 2};
        break;
    case S::gstTopLeft:
    case S::gstTopLeftDiagonal:
        b = {0, 0, 1, 1};
        break;
    case S::gstTopRight:
        // Left and Top are the edges that move with the colour, Right and Bottom stay in the
        // corner. Top therefore lies below Bottom here; Rectangle takes its corners in either
        // order.
        b = {w, 1, w + 1, 0};
        break;
    case S::gstBottomLeft:
        b = {1, h, 0, h + 1};
        break;
    case S::gstBottomRight:
        b = {w, h, w + 1, h + 1};
        break;
    case S::gstTopRightDiagonal:
        b = {w, 0, w + 1, 0};
        break;
    }

    auto two = [&](Kind kind, int index, int x1, int y1, int x2, int y2) {
        shapes.push_back({kind, index, {At(origin, x1, y1), At(origin, x2, y2)}});
    };

    if (style == S::gstHorizontal) {
        // Neighbours share a computed edge, so rounding leaves no gaps: width 10 in 4 colours has
        // edges at 0, 3, 5, 8 and 10.
        for (int i = 0; i < n; ++i)
            two(Kind::Fill, i, b.Left + Rtl::MulDiv(i, w, n), b.Top, b.Left + Rtl::MulDiv(i + 1, w, n),
                b.Bottom);
        return shapes;
    }
    // In the nested styles the largest shape comes first and smaller ones cover it, leaving colour
    // 0 at the centre or corner.
    for (int i = n - 1; i >= 0; --i) {
        const int k = i + 1;
        const int dh = Rtl::MulDiv(k, w, n);
        const int dv = Rtl::MulDiv(k, h, n);
        switch (style) {
        case S::gstHorizontal:
            break;
        case S::gstVertical:
            two(Kind::Fill, i, b.Left, b.Top + Rtl::MulDiv(i, h, n), b.Right, b.Top + dv);
            break;
        case S::gstSquare:
            // The 2 extra pixels make up for halving odd sizes and for the pixel lost without an
            // outline: width 11 runs from 0 to 12 and fills columns 0 to 10.
            two(Kind::Rectangle, i, b.Left - dh / 2, b.Top - dv / 2, b.Left + dh / 2 + 2, b.Top + dv / 2 + 2);
            break;
        case S::gstElliptic: {
            // Dividing by 1.4 takes the outermost ellipse past the corners: in a 140 by 140 area
            // both half-axes are 100, and a corner, 70 across and 70 down from the centre, lies
            // inside.
            const int eh = static_cast<int>(Round(dh / 1.4));
            const int ev = static_cast<int>(Round(dv / 1.4));
            two(Kind::Ellipse, i, b.Left - eh, b.Top - ev, b.Left + eh, b.Top + ev);
            break;
        }
        case S::gstTopLeft:
            two(Kind::Rectangle, i, b.Left, b.Top, b.Right + dh, b.Bottom + dv);
            break;
        case S::gstTopRight:
            two(Kind::Rectangle, i, b.Left - dh, b.Top + dv, b.Right, b.Bottom);
            break;
        case S::gstBottomLeft:
            two(Kind::Rectangle, i, b.Left + dh, b.Top - dv, b.Right, b.Bottom);
            break;
        case S::gstBottomRight:
            two(Kind::Rectangle, i, b.Left - dh, b.Top - dv, b.Right, b.Bottom);
            break;
        case S::gstTopLeftDiagonal:
            // Doubling the lengths brings the slanted front of the outermost shape to the opposite
            // corner. The points run outside the area, as far left as -2 * width, so it takes the
            // clip or the buffer to cut them.
            shapes.push_back(
                {Kind::Polygon,
                 i,
                 {At(origin, b.Left, b.Top), At(origin, b.Left + 2 * dh, b.Top),
                  At(origin, b.Left, b.Bottom + 2 * dv), At(origin, b.Left - 2 * dh, b.Bottom + 2 * dv)}});
            break;
        case S::gstTopRightDiagonal:
            shapes.push_back(
                {Kind::Polygon,
                 i,
                 {At(origin, b.Right, b.Top), At(origin, b.Right - 2 * dh, b.Top),
                  At(origin, b.Right, b.Bottom + 2 * dv), At(origin, b.Right + 2 * dh, b.Bottom + 2 * dv)}});
            break;
        }
    }
    return shapes;
}
