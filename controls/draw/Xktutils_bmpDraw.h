#pragma once

// Drawing bitmaps by the flags of BitmapPlacement.h: natural size, centred,
// stretched (proportions kept on request) or tiled, opaque or transparent
// (by a colour, by brush copy or by the caller's mask), clipped, with the
// bitmap's palette. Each returns the destination context as it found it.

#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/Colors.h"
#include "draw/BitmapPlacement.h"

#include <windows.h>

#include <cstdint>

// The "extra" source of a drawing: the bitmap to brush-copy (BrushCopy) or
// the canvas of the mask (Mask).
struct XKTBmpExtra {
    TBitmap* brushBitmap = nullptr;
    TCanvas* mask = nullptr;
};

// The core routine: `sourceRect` of `source` into `destRect` by `flags`;
// the rectangle drawn (empty when the destination is).
RECT XKTBmpDrawExt(TCanvas& canvas, const RECT& destRect, TCanvas* source, const RECT& sourceRect,
                   std::uint16_t flags, TColor color, HPALETTE palette, const XKTBmpExtra& extra = {});
// XKTBmpDrawExt clipped to `destRect` (moved by the low and high 16 bits of
// `offset`) when the Clip flag is set.
void XKTBmpClipDrawExt(TCanvas& canvas, const RECT& destRect, TCanvas* source, const RECT& sourceRect,
                       std::uint16_t flags, int offset, TColor color, const XKTBmpExtra& extra = {});

// The whole bitmap; nothing when it carries the empty-bitmap marker (its
// canvas's pen at x = -1).
RECT XKTBmpDraw(TCanvas& canvas, const RECT& destRect, TBitmap& bitmap, std::uint16_t flags, TColor color);
void XKTBmpClipDraw(TCanvas& canvas, const RECT& destRect, TBitmap& bitmap, std::uint16_t flags, int offset,
                    TColor color);
// Stretched, with the bitmap's palette.
void XKTBmpStretchDraw(TCanvas& canvas, const RECT& rect, TBitmap& bitmap);
// Marks `bitmap` as one the routines above skip.
void XKTBmpMarkEmpty(TBitmap& bitmap);

// `bitmap` (`bitmapColor` transparent) onto `background`, then `background`
// (`backgroundColor` transparent) into `destRect`. `bitmap` is left holding
// its monochrome mask.
void XKTMaskBmpDraw(TCanvas* canvas, const RECT& destRect, TBitmap* bitmap, TBitmap* background,
                    TColor bitmapColor, TColor backgroundColor);

// `palette` selected into the canvas's context as its foreground palette
// and realised, for one scope; nothing for a null palette.
class XKTRealisedPalette {
public:
    XKTRealisedPalette(TCanvas& canvas, HPALETTE palette);
    ~XKTRealisedPalette();
    XKTRealisedPalette(const XKTRealisedPalette&) = delete;
    XKTRealisedPalette& operator=(const XKTRealisedPalette&) = delete;

private:
    HDC dc_;
    HPALETTE previous_;
};

// Drawing on the canvas clipped to `rect` moved by the low and high 16 bits
// of `offset` (unsigned), for one scope; the canvas's state is restored after.
class XKTOffsetClip {
public:
    XKTOffsetClip(TCanvas& canvas, const RECT& rect, int offset);
    XKTOffsetClip(const XKTOffsetClip&) = delete;
    XKTOffsetClip& operator=(const XKTOffsetClip&) = delete;

private:
    CanvasStateSaver saved_;
};

// Whether the palette of a bitmap drawn with `flags` is realised: by the
// flag, unless the application's palette option is set on a screen of 8
// bits or fewer.
bool XKTRealisePalette(std::uint16_t flags);

// The application's palette option as the drawing routines read it (clear
// until the application object holds one); tests set it for a scope.
class ScopedPaletteOption {
public:
    explicit ScopedPaletteOption(bool set);
    ~ScopedPaletteOption();
    ScopedPaletteOption(const ScopedPaletteOption&) = delete;
    ScopedPaletteOption& operator=(const ScopedPaletteOption&) = delete;

private:
    bool previous_;
};
