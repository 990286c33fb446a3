#pragma once

// One raster operation between two canvases' contexts with the colours a
// monochrome source maps to (0 bits: `text`, 1 bits: `background`) and, if
// given, a solid brush; the destination context's state is restored after.

#include "graphics/Canvas.h"
#include "graphics/Colors.h"

#include <windows.h>

void XKTRasterCopy(TCanvas& dest, const RECT& to, TCanvas& source, const RECT& from, DWORD rop, COLORREF text,
                   COLORREF background, TColor brush = clNone);
