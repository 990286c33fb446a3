#pragma once

// The bitmap effects on 24-bit bitmaps: grey, the two mirrorings, alpha
// blending, inversion and brightness (see Xktbmp_pixels.h for the rules).
// R selects columns Left..Right - 1 and rows Top..Bottom - 1 of the source,
// P is the target's pixel for R's top-left one; the caller keeps every
// addressed pixel inside both bitmaps. The routines other than the alpha
// blend write nothing unless both bitmaps are 24-bit.

#include "graphics/Bitmap.h"
#include "graphics/Colors.h"
#include "support/Exceptions.h"
#include "support/Geometry.h"

#include <cstdint>

// -255..255.
using TXKTBrightness = std::int16_t;

class EXKTWrongPixelFormat : public Exception {
    CLASSLIB_CLASS(EXKTWrongPixelFormat, Exception)
public:
    using Exception::Exception;
};

void XKTBMPGrayScale(TBitmap& src, const TRect& r, TBitmap& dst, TPoint p);
void XKTBMPFlipHorizonzal(TBitmap& src, const TRect& r, TBitmap& dst, TPoint p);
void XKTBMPFlipVertical(TBitmap& src, const TRect& r, TBitmap& dst, TPoint p);
void XKTBMPInvert(TBitmap& src, const TRect& r, TBitmap& dst, TPoint p);
void XKTBMPBrightness(TBitmap& src, const TRect& r, TBitmap& dst, TPoint p, int amount);
// Pixels sharing a channel with `exceptColor` (converted to RGB) are left out.
void XKTBmpBrightnessEC(TBitmap& src, const TRect& r, TBitmap& dst, TPoint p, int amount, TColor exceptColor);
// EXKTWrongPixelFormat "Wrong PixelFormat in Source 1 bitmap!" (then
// "Source 2", "Target") before any pixel is written unless all three are 24-bit.
void XKTBMPAlphaBlend(TBitmap& src1, TBitmap& src2, const TRect& r, TPoint p2, TBitmap& target,
                      float strength, TPoint pt);
