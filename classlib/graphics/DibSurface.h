#pragma once

// A 32-bit top-down DIB section selected into a memory context: something
// to render into (through its canvas or its context) whose pixels are read
// straight from memory. Tests draw controls and pictures into one.

#include "graphics/Canvas.h"
#include "graphics/Colors.h"
#include "support/WinHandles.h"

#include <windows.h>

#include <cstdint>

class DibSurface {
public:
    // Filled with `fill`.
    DibSurface(int width, int height, TColor fill = clWhite);
    ~DibSurface();
    DibSurface(const DibSurface&) = delete;
    DibSurface& operator=(const DibSurface&) = delete;

    HDC Dc() const { return dc_.Get(); }
    // A canvas on the context; it lets go of the context before the
    // surface does.
    TCanvas& Canvas() { return canvas_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    void Fill(TColor color);
    // 0x00BBGGRR of the pixel, as GetPixel gives it.
    COLORREF Pixel(int x, int y) const;
    // True when every pixel of `rect` (clipped to the surface) is `color`.
    bool AllPixels(const RECT& rect, COLORREF color) const;
    // Pixels of the whole surface that are not `color`.
    int CountOther(COLORREF color) const;

private:
    COLORREF At(int x, int y) const; // no flush, no range check

    int width_;
    int height_;
    std::uint32_t* bits_ = nullptr; // inside bitmap_
    MemoryDcHandle dc_;
    BitmapHandle bitmap_;
    HGDIOBJ oldBitmap_ = nullptr;
    TCanvas canvas_;
};
