#pragma once

// Button faces: background and border of a button in one of fourteen
// styles and nine states, with its focus rectangle. Each hands back in
// `rect` the content rectangle the caller draws glyph and caption in.

#include "graphics/Canvas.h"
#include "graphics/Colors.h"
#include "common/Xktgraph.h"
#include "buttons/Xktutils_facesRules.h"

#include <windows.h>

#include <cstdint>

class TWinControl;

// Resolves the style by the application's visual-style switch and draws
// the theme styles through the visual-styles library (with `control`'s
// window), the others through XKTDrawBtnFace. Always true.
bool XKTDrawBtnFaceExt(TWinControl* control, TCanvas& canvas, bool mouseAbove, RECT& rect,
                       TXKTUserButtonStyle style, TXKTButtonState state, std::uint16_t flags, TColor color);
// The classic faces; a theme style gets its background only. Always true.
bool XKTDrawBtnFace(TCanvas& canvas, bool mouseAbove, RECT& rect, TXKTUserButtonStyle style,
                    TXKTButtonState state, std::uint16_t flags, TColor color);
