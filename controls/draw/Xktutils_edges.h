#pragma once

// Small drawing routines of the control set: a one-pixel border, the width
// a control's border takes, and the filled arrow heads of buttons.

#include "graphics/Canvas.h"
#include "graphics/Colors.h"
#include "common/BorderStyle.h"

#include <windows.h>

// Top-left lines in `topLeft`, bottom-right lines in `bottomRight`, each
// line without its end point.
void XKTDrawBorder(TCanvas& canvas, const RECT& rect, TColor topLeft, TColor bottomRight);

// 0 unless the border is single; then 2 when either flag is set, else 1.
int XKTGetCtrlBorderWidth(bool flag1, TBorderStyle borderStyle, bool flag2);

// A filled arrow head of `size` rows (2 to 15; other sizes draw nothing)
// whose top-left corner is (x, y). Disabled: the grey-text form over a
// highlight copy one pixel down and right.
void XKTDrawTriangle(TCanvas& canvas, int x, int y, int size, TColor color, bool pointsDown, bool enabled);
