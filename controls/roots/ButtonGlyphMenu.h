#pragma once

// What the graphic and the push buttons share: the glyph an action's picture gives them, and
// the placing and closing of their drop-down menu.

#include <windows.h>

class TBitmap;
class TCustomImageList;

// The list's picture `index` on a fuchsia ground, fuchsia its transparent colour.
void XKTActionGlyph(TCustomImageList& images, int index, TBitmap& picture);

// Where a button's drop-down menu opens, in its client coordinates: under it, `indent` from its
// left, or at its right, `indent` from its top.
POINT XKTDropDownPoint(int width, int height, int indent, bool right);

// Once the menu has closed: the mouse messages that closed it are dropped (those of `window`,
// or of every window when null) and a mouse capture is cancelled.
void XKTDropMenuClicks(HWND window);
