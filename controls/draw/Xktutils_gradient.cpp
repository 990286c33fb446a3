/*
 * Paints a gradient as plain filled shapes, one for each colour in the list. XKTGradientPaint and
 * XKTSuperGradientPaint build the list and pass it to XKTGradientPaintExt, which settles palette,
 * buffering and clipping, then has DrawShapes fill what XKTGradientShapes returns. The shapes
 * index the list, so they must be made for its exact size. Later shapes cover earlier ones, so
 * their order must be kept.
 */
#include "draw/Xktutils_gradient.h"

#include "graphics/Bitmap.h"
#include "graphics/ScreenColors.h"
#include "draw/BitmapPlacement.h"
#include "draw/Xktutils_bmpDraw.h"

#include <memory>
#include <optional>
#include <vector>

namespace {

void DrawShapes(TCanvas& target, const std::vector<XKTGradientShape>& shapes, const XKTColorList& colors,
                TColor marker)
{
    using Kind = XKTGradientShape::Kind;
    CanvasStateSaver saved(target);
    target.Brush().SetStyle(TBrushStyle::bsSolid);
    // Without an outline the system fills one pixel less at the right and bottom, which the shape
    // coordinates allow for.
    target.Pen().SetStyle(TPenStyle::psClear);
    for (const XKTGradientShape& shape : shapes) {
        target.Brush().SetColor(colors[static_cast<std::size_t>(shape.colorIndex)] | marker);
        const auto& p = shape.points;
        switch (shape.kind) {
        case Kind::Fill:
            target.FillRect({p[0].X, p[0].Y, p[1].X, p[1].Y});
            break;
        case Kind::Rectangle:
            target.Rectangle(p[0].X, p[0].Y, p[1].X, p[1].Y);
            break;
        case Kind::Ellipse:
            target.Ellipse(p[0].X, p[0].Y, p[1].X, p[1].Y);
            break;
        case Kind::Polygon:
            target.Polygon(
                {POINT{p[0].X, p[0].Y}, POINT{p[1].X, p[1].Y}, POINT{p[2].X, p[2].Y}, POINT{p[3].X, p[3].Y}});
            break;
        }
    }
}

} // namespace

void XKTGradientCreateColorList(TColor start, TColor end, std::uint8_t count, bool clear, XKTColorList* list)
{
    if (list)
        XKTGradientAppendColors(*list, ColorToRGB(start), ColorToRGB(end), count, clear);
}

PaletteHandle XKTGradientCreatePalette(const XKTColorList* list)
{
    if (!list || list->empty())
        return {};
    const std::size_t count = list->size();
    std::vector<std::uint8_t> memory(sizeof(LOGPALETTE) + count * sizeof(PALETTEENTRY));
    auto* palette = reinterpret_cast<LOGPALETTE*>(memory.data());
    palette->palVersion = 0x300;
    palette->palNumEntries = static_cast<WORD>(count);
    for (std::size_t i = 0; i < count; ++i) {
        const TColor color = (*list)[i];
        // PC_NOCOLLAPSE asks for an unused system palette entry for the colour instead of a match
        // with one already there.
        palette->palPalEntry[i] = {GetRValue(color), GetGValue(color), GetBValue(color), PC_NOCOLLAPSE};
    }
    return PaletteHandle(CreatePalette(palette));
}

void XKTGradientPaintExt(TCanvas& canvas, const RECT& rect, TXKTGradientStyle style, const XKTColorList* list,
                         HPALETTE palette, std::uint16_t flags, int offset)
{
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;
    if (!list || list->empty() || w <= 0 || h <= 0)
        return;
    const bool usePalette = XKTRealisePalette(flags) && (flags & XKTBmpFlags::Palette);
    const TColor marker = usePalette ? kPaletteRelativeFlag : 0;
    const int n = static_cast<int>(list->size());

    if (flags & XKTBmpFlags::Buffered) {
        TBitmap buffer(w, h);
        {
            XKTRealisedPalette realised(buffer.Canvas(), usePalette ? palette : nullptr);
            // The bitmap's bounds cut whatever runs past the area, so the shapes start at {0, 0}
            // and neither Clip nor `offset` counts on this path.
            DrawShapes(buffer.Canvas(), XKTGradientShapes(style, w, h, n, {0, 0}), *list, marker);
        }
        XKTRealisedPalette realised(canvas, usePalette ? palette : nullptr);
        canvas.Draw(rect.left, rect.top, buffer);
        return;
    }
    // An optional, so that the clip, when there is one, lasts to the end of the function; the
    // palette, declared after it, is put back first.
    std::optional<XKTOffsetClip> clip;
    if (flags & XKTBmpFlags::Clip)
        clip.emplace(canvas, rect, offset);
    XKTRealisedPalette realised(canvas, usePalette ? palette : nullptr);
    DrawShapes(canvas, XKTGradientShapes(style, w, h, n, {rect.left, rect.top}), *list, marker);
}

void XKTGradientPaint(TCanvas& canvas, const RECT& rect, TColor start, TColor end, std::uint8_t colorCount,
                      TXKTGradientStyle style, std::uint16_t flags, int offset)
{
    XKTColorList list;
    XKTGradientCreateColorList(start, end, colorCount, true, &list);
    // Declared outside the test so that the handle outlives the painting that selects it.
    PaletteHandle palette;
    if (flags & XKTBmpFlags::Palette)
        palette = XKTGradientCreatePalette(&list);
    XKTGradientPaintExt(canvas, rect, style, &list, palette.Get(), flags, offset);
}

void XKTSuperGradientPaint(TCanvas& canvas, const RECT& rect, std::span<const TColor> colors,
                           std::uint8_t colorCount, TXKTGradientStyle style, std::uint16_t flags, int offset)
{
    std::vector<TColor> rgb;
    rgb.reserve(colors.size());
    // The colour arithmetic reads red, green and blue by bit position, which a system colour value
    // does not carry.
    for (TColor color : colors)
        rgb.push_back(ColorToRGB(color));
    const XKTColorList list = XKTSuperGradientColors(rgb, colorCount);
    XKTGradientPaintExt(canvas, rect, style, &list, nullptr, flags, offset);
}
