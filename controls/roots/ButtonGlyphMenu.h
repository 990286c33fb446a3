#pragma once

// What the graphic and the push buttons share: the glyph an action's picture gives them, the
// glyph's stored form, and the placing and closing of their drop-down menu.

#include <windows.h>

#include <functional>

class TBitmap;
class TCustomImageList;
class TFiler;

// The list's picture `index` on a fuchsia ground, fuchsia its transparent colour.
void XKTActionGlyph(TCustomImageList& images, int index, TBitmap& picture);

// The binary property "Glyph": `glyph` in the set's bitmap form, written while `stored`; what
// is read goes to `set`.
void XKTDefineGlyphProperty(TFiler& filer, TBitmap& glyph, std::function<void(TBitmap*)> set, bool stored);

// Where a button's drop-down menu opens, in its client coordinates: under it, `indent` from its
// left, or at its right, `indent` from its top.
POINT XKTDropDownPoint(int width, int height, int indent, bool right);

// Once the menu has closed: the mouse messages that closed it are dropped (those of `window`,
// or of every window when null) and a mouse capture is cancelled.
void XKTDropMenuClicks(HWND window);
