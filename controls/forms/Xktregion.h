#pragma once

// Region shapes for non-rectangular windows and controls, and the frames
// that draw a border along them in one of eight border styles. Every
// builder returns a new region the caller deletes. The frames draw with
// the canvas's pen width and brush and change only the pen colour, except
// where said.

#include "graphics/Colors.h"
#include "forms/Xktregion_geometry.h"

#include <windows.h>

#include <cstdint>
#include <span>
#include <vector>

class TCanvas;

// The polygon through `points`, filled in the alternate mode.
HRGN XKTCreatePolygonRgn(std::span<const TPoint> points);
HRGN XKTCreateDiamondRgn(const RECT& rect);
HRGN XKTCreateStarRgn(const RECT& rect);
HRGN XKTCreateOctagonRgn(const RECT& rect);
HRGN XKTCreateCombRgn(const RECT& rect);
// The shields use only the rectangle's size: their top-left is (0, 0).
HRGN XKTCreateRoundShieldRgn(const RECT& rect);
HRGN XKTCreateSharpShieldRgn(const RECT& rect);
HRGN XKTCreateNoseRectRgn(const RECT& rect, int noseSize, TXKTExtPos pos);
HRGN XKTCreateRoundNoseRectRgn(const RECT& rect, int noseSize, int roundX, int roundY, TXKTExtPos pos);
HRGN XKTCreateThinkBubbleRgn(const RECT& rect, int size, int count, TXKTExtPos pos);
HRGN XKTCreateRoundThinkBubbleRgn(const RECT& rect, int size, int count, TXKTExtPos pos, int roundX,
                                  int roundY);
HRGN XKTCreateEllipticThinkBubbleRgn(const RECT& rect, int size, int count, TXKTExtPos pos);

// The region's data record (RGNDATA) as the system gives it; empty when it gives none.
std::vector<std::uint8_t> XKTGetRegionData(HRGN region);
// A new region from a data record; null when the record is not one of
// rectangles or its counts do not fit in its bytes.
HRGN XKTCreateRegionFromData(std::span<const std::uint8_t> data);

// The nose's offset along the edge for the rounded body.
int XKTRoundNoseOffset(int roundX, int roundY, TXKTExtPos pos);

void XKTFrameRectRgn(TCanvas& canvas, const RECT& rect, TColor light, TColor shadow, TColor single,
                     TXKTRegionBorderStyle style);
// Sets the pen solid; the shadow part is drawn, and the pen left, 4 wide.
void XKTFrameRoundRectRgn(TCanvas& canvas, const RECT& rect, TColor light, TColor shadow, TColor single,
                          TXKTRegionBorderStyle style, int roundX, int roundY);
void XKTFrameEllipticRgn(TCanvas& canvas, const RECT& rect, TColor light, TColor shadow, TColor single,
                         TXKTRegionBorderStyle style);
void XKTFrameHalfRoundRgn(TCanvas& canvas, const RECT& rect, TColor light, TColor shadow, TColor single,
                          TXKTRegionBorderStyle style);
void XKTFrameDiamondRgn(TCanvas& canvas, const RECT& rect, TColor light, TColor shadow, TColor single,
                        TXKTRegionBorderStyle style);
void XKTFrameStarRgn(TCanvas& canvas, const RECT& rect, TColor light, TColor shadow, TColor single,
                     TXKTRegionBorderStyle style);
void XKTFrameOctagonRgn(TCanvas& canvas, const RECT& rect, TColor light, TColor shadow, TColor single,
                        TXKTRegionBorderStyle style);
void XKTFrameCombRgn(TCanvas& canvas, const RECT& rect, TColor light, TColor shadow, TColor single,
                     TXKTRegionBorderStyle style);
void XKTFrameRoundShieldRgn(TCanvas& canvas, const RECT& rect, TColor light, TColor shadow, TColor single,
                            TXKTRegionBorderStyle style);
void XKTFrameSharpShieldRgn(TCanvas& canvas, const RECT& rect, TColor light, TColor shadow, TColor single,
                            TXKTRegionBorderStyle style);

// The bubble boxes stay excluded from the canvas's clip region afterwards.
void XKTFrameThinkBubbleRgn(TCanvas& canvas, const RECT& rect, int size, int count, TXKTExtPos pos,
                            TColor light, TColor shadow, TColor single, TXKTRegionBorderStyle style);
void XKTFrameRoundThinkBubbleRgn(TCanvas& canvas, const RECT& rect, int size, int count, TXKTExtPos pos,
                                 TColor light, TColor shadow, TColor single, TXKTRegionBorderStyle style,
                                 int roundX, int roundY);
void XKTFrameEllipticThinkBubbleRgn(TCanvas& canvas, const RECT& rect, int size, int count, TXKTExtPos pos,
                                    TColor light, TColor shadow, TColor single, TXKTRegionBorderStyle style);

// The body's border with a gap where the nose joins it; the nose gets none.
// The canvas's clip region is as it was afterwards.
void XKTFrameNoseRectRgn(TCanvas& canvas, const RECT& rect, int noseSize, TXKTExtPos pos, TColor light,
                         TColor shadow, TColor single, TXKTRegionBorderStyle style);
void XKTFrameRoundNoseRectRgn(TCanvas& canvas, const RECT& rect, int noseSize, TXKTExtPos pos, TColor light,
                              TColor shadow, TColor single, TXKTRegionBorderStyle style, int roundX,
                              int roundY);

// Lines from point to point and back to the first, each coloured by its
// direction (down or left: shadow, up or right: light); rbSingle draws all
// in the single colour, rbNone nothing.
void XKTFramePointListRgn(TCanvas& canvas, std::span<const TPoint> points, TColor light, TColor shadow,
                          TColor single, TXKTRegionBorderStyle style);
