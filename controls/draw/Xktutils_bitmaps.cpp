#include "draw/Xktutils_bitmaps.h"

#include "graphics/ScreenColors.h"
#include "support/WinHandles.h"
#include "draw/BitmapPlacement.h"
#include "draw/RasterCopy.h"

#include <cstdint>

namespace {

bool EmptyRect(const RECT& rect)
{
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

int Brightness(COLORREF color)
{
    return GetRValue(color) + GetGValue(color) + GetBValue(color);
}

} // namespace

void XKTBmpCreateFromRect(TBitmap* bitmap, const RECT& rect, TColor color)
{
    if (!bitmap || EmptyRect(rect))
        return;
    bitmap->SetSize(rect.right - rect.left, rect.bottom - rect.top);
    TCanvas& canvas = bitmap->Canvas();
    CanvasStateSaver saved(canvas);
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(color);
    canvas.FillRect({0, 0, bitmap->Width(), bitmap->Height()});
}

void XKTBmpCreateGrayscale(TBitmap& dest, TBitmap& source)
{
    dest.Assign(source);
    if (source.Empty())
        return;
    const COLORREF transparent = ColorToRGB(source.PixelColor(0, 0)) & 0xFFFFFF;
    std::int64_t sum = 0;
    std::int64_t count = 0;
    for (int y = 0; y < source.Height(); ++y)
        for (int x = 0; x < source.Width(); ++x) {
            const COLORREF pixel = source.PixelColor(x, y);
            if (pixel == transparent)
                continue;
            sum += Brightness(pixel);
            ++count;
        }
    const int offset = XKTGreyOffset(sum, count);
    const COLORREF tones[] = {RGB(0, 0, 0), ColorToRGB(clBtnShadow), ColorToRGB(clBtnHighlight),
                              RGB(255, 255, 255)};
    TCanvas& canvas = dest.Canvas();
    for (int y = 0; y < source.Height(); ++y)
        for (int x = 0; x < source.Width(); ++x) {
            const COLORREF pixel = source.PixelColor(x, y);
            if (pixel == transparent)
                continue;
            canvas.SetPixel(x, y, tones[static_cast<int>(XKTGreyToneOf(Brightness(pixel), offset))]);
        }
}

void XKTBmpCreateMasksExt(TCanvas& canvas, const RECT& rect, TBitmap* mask, TBitmap* image,
                          TColor transparent)
{
    if (!mask || !image)
        return;
    const RECT cell{0, 0, rect.right - rect.left, rect.bottom - rect.top};
    // The image first: the mask may be the bitmap `canvas` draws on.
    image->SetSize(cell.right, cell.bottom);
    XKTRasterCopy(image->Canvas(), cell, canvas, rect, SRCCOPY, RGB(0, 0, 0), RGB(255, 255, 255));
    mask->SetSize(cell.right, cell.bottom);
    XKTRasterCopy(mask->Canvas(), cell, image->Canvas(), cell, SRCCOPY, RGB(0, 0, 0), RGB(255, 255, 255));
    mask->Mask(ColorToRGB(transparent) & 0xFFFFFF);
    // DSna: black where the mask is white. With black for 0 bits and white
    // for 1 bits, the colours agree with the mask's own colour table.
    constexpr DWORD kDestAndNotSource = 0x00220326;
    XKTRasterCopy(image->Canvas(), cell, mask->Canvas(), cell, kDestAndNotSource, RGB(0, 0, 0),
                  RGB(255, 255, 255));
}

void XKTBmpCreateMasks(TBitmap& source, TBitmap* mask, TBitmap* image, TColor transparent)
{
    XKTBmpCreateMasksExt(source.Canvas(), {0, 0, source.Width(), source.Height()}, mask, image, transparent);
}

void XKTBmpDrawDisabledState(TBitmap& dest, TBitmap& source, int x, int y)
{
    TBitmap mono;
    mono.Assign(source);
    mono.Canvas().Brush().SetColor(clBlack);
    mono.SetMonochrome(true);
    {
        TCanvas& canvas = dest.Canvas();
        CanvasStateSaver saved(canvas);
        canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        canvas.Brush().SetColor(source.TransparentColor() & 0xFFFFFF);
        canvas.FillRect({0, 0, dest.Width(), dest.Height()});
    }
    // DSPDxax: the brush where the source is white, the destination where it is black.
    constexpr DWORD kBrushWhereSourceWhite = 0x00E20746;
    const RECT from{0, 0, mono.Width(), mono.Height()};
    XKTRasterCopy(dest.Canvas(), {x + 1, y + 1, x + 1 + from.right, y + 1 + from.bottom}, mono.Canvas(), from,
                  kBrushWhereSourceWhite, RGB(0, 0, 0), RGB(255, 255, 255), clBtnHighlight);
    XKTRasterCopy(dest.Canvas(), {x, y, x + from.right, y + from.bottom}, mono.Canvas(), from,
                  kBrushWhereSourceWhite, RGB(0, 0, 0), RGB(255, 255, 255), clBtnShadow);
}

void XKTCopyBmpSize(const TBitmap& source, TBitmap& dest)
{
    dest.SetWidth(source.Width());
    dest.SetHeight(source.Height());
}

void XKTIcon2Bitmap(TBitmap* bitmap, HICON icon, TColor background)
{
    if (!bitmap || !icon)
        return;
    ICONINFO info{};
    if (!GetIconInfo(icon, &info))
        return;
    BitmapHandle colour(info.hbmColor);
    BitmapHandle mask(info.hbmMask);
    BITMAP description{};
    GetObjectW(mask.Get(), sizeof description, &description);
    const int width = description.bmWidth;
    const int height = colour ? description.bmHeight : description.bmHeight / 2;
    XKTBmpCreateFromRect(bitmap, {0, 0, width, height}, background);
    DrawIconEx(bitmap->Canvas().Handle(), 0, 0, icon, width, height, 0, nullptr, DI_NORMAL);
}

void XKTBmpFromDesktop(TBitmap* bitmap, const RECT& rect)
{
    if (!bitmap || EmptyRect(rect))
        return;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    bitmap->SetSize(width, height);
    WindowDc screen(nullptr);
    BitBlt(bitmap->Canvas().Handle(), 0, 0, width, height, screen.Get(), rect.left, rect.top, SRCCOPY);
}
