#pragma once

// Geometric shapes on a canvas: the outline (ShapeCalc.h) drawn with a
// drop shadow, a brush or a picture seen through the shape, an outline pen
// and, for the inset and offset bevels, a two-coloured 3D run.

#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/GraphicsObjects.h"
#include "parts/ShapeCalc.h"
#include "parts/Xktpointlist.h"
#include "parts/Xktshadow.h"
#include "parts/Xktsimplebevel.h"
#include "parts/Xktteeth.h"

#include <windows.h>

// The outline of the shape for `rect` into `list`; the brush plays no part.
void XKTShapeCalc(const RECT& rect, TXKTShapeType shape, TXKTTeeth* teeth, bool square, const TBrush* brush,
                  TXKTPercent roundPercent, const TXKTSimpleBevel* bevel, const TXKTShadow* shadow,
                  TXKTPointList* list);

// Draws the shape into `rect` of `canvas`. A null `list` is computed for
// the call; a given one must hold this shape's outline and comes back with
// the points it had. Teeth, shadow and picture may be null. Outside the
// shape the picture's mask takes `maskColor`; a hatched brush gets
// `backgroundColor` behind its lines. The canvas keeps the pen and brush
// the drawing set.
void XKTShapeDraw(const RECT& rect, TCanvas& canvas, TXKTShapeType shape, TXKTTeeth* teeth,
                  TXKTPointList* list, bool square, const TBrush& brush, TXKTPercent roundPercent,
                  const TXKTSimpleBevel& bevel, const TXKTShadow* shadow, TBitmap* picture, TColor maskColor,
                  TColor backgroundColor);
