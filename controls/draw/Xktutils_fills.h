#pragma once

// Filling a rectangle of a device context with a bitmap: as a pattern
// combined with what is there, or as a texture tiled from an offset.

#include "graphics/Bitmap.h"

#include <windows.h>

// Pattern AND destination over `rect`.
void XKTFillPattern(HDC dc, const RECT& rect, TBitmap& bitmap);

// Tiles `bitmap` over `rect`, the first tile starting inside the bitmap at
// `offset` (coordinates above the bitmap's size taken modulo it).
void XKTFillTexture(HDC dc, const RECT& rect, TBitmap& bitmap, const POINT& offset);
