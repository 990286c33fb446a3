#include "dialogs/DialogBitmap.h"

#include "support/WinHandles.h"

namespace crashreport {

void DrawBmp(HDC dc, HBITMAP bitmap, int x, int y, int width, int height)
{
    if (!dc || !bitmap || width <= 0 || height <= 0)
        return;
    MemoryDcHandle source = CreateMemoryDc(dc);
    MemoryDcHandle mask = CreateMemoryDc(dc);
    MemoryDcHandle scratch = CreateMemoryDc(dc);
    MemoryDcHandle picture = CreateMemoryDc(dc);
    if (!source || !mask || !scratch || !picture)
        return;
    SelectedObject sourceBitmap(source.Get(), bitmap);
    const COLORREF transparent = GetPixel(source.Get(), 0, 0);

    // Mask: 1 where the bitmap is transparent.
    BitmapHandle maskBitmap(CreateBitmap(width, height, 1, 1, nullptr));
    BitmapHandle scratchBitmap(CreateCompatibleBitmap(dc, width, height));
    BitmapHandle pictureBitmap(CreateCompatibleBitmap(dc, width, height));
    if (!maskBitmap || !scratchBitmap || !pictureBitmap)
        return;
    SelectedObject maskSelected(mask.Get(), maskBitmap.Get());
    SelectedObject scratchSelected(scratch.Get(), scratchBitmap.Get());
    SelectedObject pictureSelected(picture.Get(), pictureBitmap.Get());
    const COLORREF sourceBack = SetBkColor(source.Get(), transparent);
    BitBlt(mask.Get(), 0, 0, width, height, source.Get(), 0, 0, SRCCOPY);
    SetBkColor(source.Get(), sourceBack);

    // A mono source blits 0 bits in the text colour and 1 bits in the background colour.
    // The picture black where transparent...
    BitBlt(picture.Get(), 0, 0, width, height, source.Get(), 0, 0, SRCCOPY);
    SetTextColor(picture.Get(), RGB(255, 255, 255));
    SetBkColor(picture.Get(), RGB(0, 0, 0));
    BitBlt(picture.Get(), 0, 0, width, height, mask.Get(), 0, 0, SRCAND);
    // ...the destination black where opaque, then both combined.
    BitBlt(scratch.Get(), 0, 0, width, height, dc, x, y, SRCCOPY);
    SetTextColor(scratch.Get(), RGB(0, 0, 0));
    SetBkColor(scratch.Get(), RGB(255, 255, 255));
    BitBlt(scratch.Get(), 0, 0, width, height, mask.Get(), 0, 0, SRCAND);
    BitBlt(scratch.Get(), 0, 0, width, height, picture.Get(), 0, 0, SRCPAINT);
    BitBlt(dc, x, y, width, height, scratch.Get(), 0, 0, SRCCOPY);
}

} // namespace crashreport
