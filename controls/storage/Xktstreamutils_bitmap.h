#pragma once

// Bitmaps in streams. `colors` -1 stores the bitmap's own file form (a BMP
// file as the class library writes it); 0, 2, 16 or 256 a BMP image of the
// DIB writer:
//
//   "BM", int32 14 + H + I, int32 0, int32 14 + H (offset of the pixels)
//   H: 40-byte info header (no compression, image size I, colours used 0)
//      and, below 24 bits per pixel, a table of 2^bits colours
//   I: the rows, bottom first, each padded to 4 bytes
//
// Colours to bits per pixel: 0 the bitmap's own (16 and 32 become 24), 2 -> 1,
// 16 -> 4, 256 -> 8.

#include "graphics/Bitmap.h"
#include "streams/Stream.h"

// Writes the DIB writer's image (a monochrome bitmap always with 2 colours)
// and leaves the stream at 0. EInvalidGraphicOperation for a bitmap without
// a picture or another colour count; nothing is written then.
void XKTBmpSaveDIBStream(TStream& stream, TBitmap& bitmap, int colors);

// Not compressed: int32 length and the image (the DIB writer's without the
// monochrome rule); compressed: the image (with it) in a compressed container.
void stWriteBitmap(TStream& stream, TBitmap& bitmap, bool compressed, int colors = -1);
// Loads the bitmap from what stWriteBitmap wrote. EReadError for a length
// beyond the stream's data.
void stReadBitmap(TStream& stream, TBitmap& bitmap, bool compressed);
