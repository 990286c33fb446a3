#pragma once

// Font text of the settings: name, size in points, colour, then bold,
// italic, underline and strike-out as "1" or "0", comma-separated.

#include "graphics/GraphicsObjects.h"

#include <string>
#include <string_view>

std::string XKTFontToString(TFont& font);
// Needs exactly seven fields, else the font is left as it is. A size that
// is not a number reads as 10; a colour or style field that cannot be read
// raises EConvertError and leaves the font as it is.
void XKTStringToFont(std::string_view text, TFont& font);
