/*
 * Fills rectangles of a device context with a bitmap. The pattern fill leaves the repeating to a
 * GDI brush; the texture fill blits one row of tiles into a strip as wide as the rectangle, then
 * repeats that strip downwards, with Pieces cutting both runs.
 */
#include "draw/Xktutils_fills.h"

#include "support/WinHandles.h"

#include <algorithm>
#include <stdexcept>

void XKTFillPattern(HDC dc, const RECT& rect, TBitmap& bitmap)
{
    BrushHandle pattern(CreatePatternBrush(bitmap.Handle()));
    if (!pattern)
        throw std::runtime_error("Out of system resources");
    SelectedObject pen(dc, GetStockObject(NULL_PEN));
    // Declared after `pattern`, so it is destroyed first: a brush must not be deleted while it is
    // selected.
    SelectedObject brush(dc, pattern.Get());
    constexpr DWORD kPatternAndDest = 0x00A000C9;
    PatBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, kPatternAndDest);
}

namespace {

// Pieces of a run of `length` made of copies of `size` starting at `offset`
// inside the first: calls place(at, from, count) for each.
template <class Place>
void Pieces(int length, int size, int offset, Place place)
{
    // Length 10, size 4 and offset 1 give (0, 1, 3), (3, 0, 4) and (7, 0, 3). The first piece is
    // empty when `offset` equals `size`, the last when the first fills the length; the callers
    // skip both.
    int at = std::min(size - offset, length);
    place(0, offset, at);
    while (at + size < length) {
        place(at, 0, size);
        at += size;
    }
    place(at, 0, length - at);
}

} // namespace

void XKTFillTexture(HDC dc, const RECT& rect, TBitmap& bitmap, const POINT& offset)
{
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (bitmap.Empty() || offset.x < 0 || offset.y < 0 || width < 1 || height < 1)
        return;
    const int bw = bitmap.Width();
    const int bh = bitmap.Height();
    const int ox = offset.x > bw ? offset.x % bw : offset.x;
    const int oy = offset.y > bh ? offset.y % bh : offset.y;
    TBitmap strip(width, bh);
    HDC stripDc = strip.Canvas().Handle();
    HDC source = bitmap.Canvas().Handle();
    Pieces(width, bw, ox, [&](int at, int from, int count) {
        if (count > 0)
            BitBlt(stripDc, at, 0, count, bh, source, from, 0, SRCCOPY);
    });
    Pieces(height, bh, oy, [&](int at, int from, int count) {
        if (count > 0)
            BitBlt(dc, rect.left, rect.top + at, width, count, stripDc, 0, from, SRCCOPY);
    });
}
