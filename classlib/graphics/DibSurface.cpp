/*
 * Keeps one pixel buffer that GDI draws into through the context or canvas, while Fill and the
 * readers go to bits_ directly. GDI may batch its drawing, so the public methods that touch pixels
 * call GdiFlush first, and At leaves that to its callers. A pixel is 0x00RRGGBB in memory but
 * 0x00BBGGRR as a COLORREF, so red and blue trade places on the way in and out.
 */
#include "graphics/DibSurface.h"

#include "graphics/ScreenColors.h"

#include <algorithm>
#include <stdexcept>

DibSurface::DibSurface(int width, int height, TColor fill)
    : width_(width), height_(height), dc_(CreateMemoryDc())
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height puts row 0 first in memory, so At can index with y * width_ + x; 32-bit
    // rows need no padding.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_.Reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!dc_ || !bitmap_)
        throw std::runtime_error("Out of system resources");
    bits_ = static_cast<std::uint32_t*>(bits);
    oldBitmap_ = SelectObject(dc_.Get(), bitmap_.Get());
    canvas_.SetHandle(dc_.Get());
    Fill(fill);
}

DibSurface::~DibSurface()
{
    // The canvas lets go of the context first; then bitmap_ must be deselected before its handle
    // can be deleted.
    canvas_.SetHandle(nullptr);
    SelectObject(dc_.Get(), oldBitmap_);
}

void DibSurface::Fill(TColor color)
{
    GdiFlush();
    const COLORREF rgb = ColorToRGB(color);
    const std::uint32_t pixel = GetRValue(rgb) << 16 | GetGValue(rgb) << 8 | GetBValue(rgb);
    std::fill(bits_, bits_ + static_cast<std::size_t>(width_) * height_, pixel);
}

COLORREF DibSurface::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        throw std::out_of_range("Pixel index out of range");
    GdiFlush();
    return At(x, y);
}

COLORREF DibSurface::At(int x, int y) const
{
    const std::uint32_t pixel = bits_[static_cast<std::size_t>(y) * width_ + x];
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

// Right and bottom are exclusive: on a 10 x 10 surface {-5, 0, 3, 2} checks x 0 to 2 and y 0 to 1.
// An area that clips to nothing gives true.
bool DibSurface::AllPixels(const RECT& rect, COLORREF color) const
{
    GdiFlush();
    for (int y = std::max(0, static_cast<int>(rect.top));
         y < std::min(height_, static_cast<int>(rect.bottom)); ++y)
        for (int x = std::max(0, static_cast<int>(rect.left));
             x < std::min(width_, static_cast<int>(rect.right)); ++x)
            if (At(x, y) != color)
                return false;
    return true;
}

int DibSurface::CountOther(COLORREF color) const
{
    GdiFlush();
    int count = 0;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            count += At(x, y) != color;
    return count;
}
