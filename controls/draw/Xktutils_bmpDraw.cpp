#include "draw/Xktutils_bmpDraw.h"

#include "graphics/ScreenColors.h"
#include "graphics/WinGeometry.h"
#include "draw/RasterCopy.h"
#include "draw/Xktutils_bitmaps.h"

namespace {

// Set only by ScopedPaletteOption.
bool gPaletteOption = false;

HPALETTE PaletteToRealise(TBitmap& bitmap, std::uint16_t flags)
{
    return XKTRealisePalette(flags) ? bitmap.Palette() : nullptr;
}

bool MarkedEmpty(TBitmap& bitmap)
{
    return bitmap.Canvas().PenPos().x == -1;
}

void DrawCell(TCanvas& canvas, const RECT& to, TCanvas* source, const RECT& sourceRect, std::uint16_t flags,
              TColor color, HPALETTE palette, const XKTBmpExtra& extra)
{
    using namespace XKTBmpFlags;
    const RECT whole{0, 0, sourceRect.right - sourceRect.left, sourceRect.bottom - sourceRect.top};
    if (flags & BrushCopy) {
        if (!extra.brushBitmap)
            return;
        CanvasStateSaver saved(canvas);
        canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        canvas.Brush().SetColor(color);
        canvas.BrushCopy(to, *extra.brushBitmap, sourceRect, extra.brushBitmap->TransparentColor());
        return;
    }
    if (!source)
        return;
    if ((flags & Mask) && extra.mask) {
        XKTRasterCopy(canvas, to, *extra.mask, sourceRect, SRCAND, RGB(0, 0, 0), RGB(255, 255, 255));
        XKTRasterCopy(canvas, to, *source, sourceRect, SRCPAINT, RGB(0, 0, 0), RGB(255, 255, 255));
        return;
    }
    if (flags & TransparentColor) {
        TBitmap image;
        TBitmap mask;
        XKTBmpCreateMasksExt(*source, sourceRect, &mask, &image, color);
        if (palette)
            SelectPalette(image.Canvas().Handle(), palette, TRUE);
        XKTRasterCopy(canvas, to, mask.Canvas(), whole, SRCAND, RGB(0, 0, 0), RGB(255, 255, 255));
        XKTRasterCopy(canvas, to, image.Canvas(), whole, SRCPAINT, RGB(0, 0, 0), RGB(255, 255, 255));
        return;
    }
    XKTRasterCopy(canvas, to, *source, sourceRect, SRCCOPY, RGB(0, 0, 0), RGB(255, 255, 255));
}

} // namespace

XKTRealisedPalette::XKTRealisedPalette(TCanvas& canvas, HPALETTE palette)
    : dc_(palette ? canvas.Handle() : nullptr),
      previous_(palette ? SelectPalette(dc_, palette, FALSE) : nullptr)
{
    if (dc_)
        RealizePalette(dc_);
}

XKTRealisedPalette::~XKTRealisedPalette()
{
    if (dc_ && previous_)
        SelectPalette(dc_, previous_, TRUE);
}

XKTOffsetClip::XKTOffsetClip(TCanvas& canvas, const RECT& rect, int offset) : saved_(canvas)
{
    const auto bits = static_cast<std::uint32_t>(offset);
    const int dx = static_cast<int>(bits & 0xFFFF);
    const int dy = static_cast<int>(bits >> 16);
    canvas.SetClipRect({rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy});
}

bool XKTRealisePalette(std::uint16_t flags)
{
    return XKTPaletteWanted(flags, gPaletteOption, ScreenColorDepth());
}

ScopedPaletteOption::ScopedPaletteOption(bool set) : previous_(gPaletteOption)
{
    gPaletteOption = set;
}

ScopedPaletteOption::~ScopedPaletteOption()
{
    gPaletteOption = previous_;
}

RECT XKTBmpDrawExt(TCanvas& canvas, const RECT& destRect, TCanvas* source, const RECT& sourceRect,
                   std::uint16_t flags, TColor color, HPALETTE palette, const XKTBmpExtra& extra)
{
    const TRect dest = ToTRect(destRect);
    if (dest.Empty())
        return {};
    const int sw = sourceRect.right - sourceRect.left;
    const int sh = sourceRect.bottom - sourceRect.top;
    const XKTBmpPlacement place = XKTPlaceBitmap(dest, sw, sh, flags);
    CanvasStateSaver saved(canvas);
    if (place.tiled) {
        for (int row = 0; row <= place.rows; ++row)
            for (int column = 0; column <= place.columns; ++column) {
                const int x = dest.Left + column * sw;
                const int y = dest.Top + row * sh;
                DrawCell(canvas, {x, y, x + sw, y + sh}, source, sourceRect, flags, color, palette, extra);
            }
    } else if (place.w > 0 && place.h > 0) {
        DrawCell(canvas, {place.x, place.y, place.x + place.w, place.y + place.h}, source, sourceRect, flags,
                 color, palette, extra);
    }
    return ToRECT(place.result);
}

void XKTBmpClipDrawExt(TCanvas& canvas, const RECT& destRect, TCanvas* source, const RECT& sourceRect,
                       std::uint16_t flags, int offset, TColor color, const XKTBmpExtra& extra)
{
    if (!(flags & XKTBmpFlags::Clip)) {
        XKTBmpDrawExt(canvas, destRect, source, sourceRect, flags, color, nullptr, extra);
        return;
    }
    XKTOffsetClip clip(canvas, destRect, offset);
    XKTBmpDrawExt(canvas, destRect, source, sourceRect, flags, color, nullptr, extra);
}

RECT XKTBmpDraw(TCanvas& canvas, const RECT& destRect, TBitmap& bitmap, std::uint16_t flags, TColor color)
{
    if (MarkedEmpty(bitmap))
        return {};
    HPALETTE palette = PaletteToRealise(bitmap, flags);
    XKTRealisedPalette realised(canvas, palette);
    const RECT sourceRect{0, 0, bitmap.Width(), bitmap.Height()};
    if (flags & XKTBmpFlags::BrushCopy)
        return XKTBmpDrawExt(canvas, destRect, nullptr, sourceRect, flags, color, nullptr,
                             {&bitmap, nullptr});
    return XKTBmpDrawExt(canvas, destRect, &bitmap.Canvas(), sourceRect, flags, color, palette);
}

void XKTBmpClipDraw(TCanvas& canvas, const RECT& destRect, TBitmap& bitmap, std::uint16_t flags, int offset,
                    TColor color)
{
    if (MarkedEmpty(bitmap))
        return;
    XKTRealisedPalette realised(canvas, PaletteToRealise(bitmap, flags));
    const RECT sourceRect{0, 0, bitmap.Width(), bitmap.Height()};
    if (flags & XKTBmpFlags::BrushCopy)
        XKTBmpClipDrawExt(canvas, destRect, nullptr, sourceRect, flags, offset, color, {&bitmap, nullptr});
    else
        XKTBmpClipDrawExt(canvas, destRect, &bitmap.Canvas(), sourceRect, flags, offset, color);
}

void XKTBmpStretchDraw(TCanvas& canvas, const RECT& rect, TBitmap& bitmap)
{
    XKTBmpDraw(canvas, rect, bitmap, XKTBmpFlags::Stretch | XKTBmpFlags::Palette, 0);
}

void XKTBmpMarkEmpty(TBitmap& bitmap)
{
    bitmap.Canvas().MoveTo(-1, 0);
}

void XKTMaskBmpDraw(TCanvas* canvas, const RECT& destRect, TBitmap* bitmap, TBitmap* background,
                    TColor bitmapColor, TColor backgroundColor)
{
    if (!canvas || !bitmap || !background)
        return;
    const TColor bitmapKey = ColorToRGB(bitmapColor);
    const TColor backgroundKey = ColorToRGB(backgroundColor);
    TBitmap image;
    image.SetSize(bitmap->Width(), bitmap->Height());
    XKTBmpCreateMasks(*bitmap, bitmap, &image, bitmapKey);
    XKTBmpDrawExt(background->Canvas(), {0, 0, background->Width(), background->Height()}, &image.Canvas(),
                  {0, 0, image.Width(), image.Height()}, XKTBmpFlags::Mask, 0, nullptr,
                  {nullptr, &bitmap->Canvas()});
    XKTBmpDraw(*canvas, destRect, *background, XKTBmpFlags::Palette | XKTBmpFlags::TransparentColor,
               backgroundKey);
}
