#pragma once

// The control set's resource strings and bitmap. The program carries them in
// its string table (Xktconst.rc), where a translation may replace them; the
// English texts are also built in, for code that has no module resources.

#include "streams/Resources.h"

#include <string>

enum TXKTStringId : int {
#define XKT_STRING(name, id, text) name = id,
#include "common/Xktconst.inc"
#undef XKT_STRING
};

// Bitmap resource: the glyph strip of the buttons, eight 13 x 14 images on olive.
inline constexpr int XKT_GLYPHKINDS_BITMAP = 16546;

// The built-in English text of a string of the set; empty for another identifier.
std::string XKTConstText(int id);
// The string from `resources`, else the built-in text.
std::string XKTLoadStr(const TResources& resources, int id);
// Every string of the set with its built-in text.
const TResourceTable& XKTConstTable();
