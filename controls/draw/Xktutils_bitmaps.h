#pragma once

// Bitmaps the control set prepares for drawing: solid, four-tone grey,
// embossed disabled, masks with their images, copies of an icon or of
// the screen. Missing bitmaps and empty rectangles make them do nothing.

#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/Colors.h"

#include <windows.h>

// Sizes `bitmap` to the rectangle and fills it with `color`.
void XKTBmpCreateFromRect(TBitmap* bitmap, const RECT& rect, TColor color);

// `dest` becomes `source` in black, button shadow, button highlight and
// white by each pixel's brightness against the picture's mean; pixels of
// the colour at (0, 0) keep it.
void XKTBmpCreateGrayscale(TBitmap& dest, TBitmap& source);

// From `rect` of `canvas`: `mask` white where `transparent` is and black
// elsewhere, `image` the picture with those pixels black. `mask` may be
// the bitmap whose canvas is read.
void XKTBmpCreateMasksExt(TCanvas& canvas, const RECT& rect, TBitmap* mask, TBitmap* image,
                          TColor transparent);
void XKTBmpCreateMasks(TBitmap& source, TBitmap* mask, TBitmap* image, TColor transparent);

// Fills `dest` with `source`'s transparent colour and draws `source`'s
// monochrome form embossed: button highlight at (x + 1, y + 1) under button
// shadow at (x, y), where the monochrome form is white.
void XKTBmpDrawDisabledState(TBitmap& dest, TBitmap& source, int x, int y);

// Gives `dest` the width and then the height of `source`.
void XKTCopyBmpSize(const TBitmap& source, TBitmap& dest);

// Sizes `bitmap` to the icon, fills it with `background` and draws the icon.
void XKTIcon2Bitmap(TBitmap* bitmap, HICON icon, TColor background);

// Sizes `bitmap` to `rect` and copies that part of the screen into it.
void XKTBmpFromDesktop(TBitmap* bitmap, const RECT& rect);
