#pragma once

// How a control stores its binding to one of the global container's two
// image lists: by the signature of the list's kind.

#include <string_view>

enum class TXKTGlobalList : unsigned char { glNone, glBitmapList, glImageList };

// "XKTBML30" for the bitmap list, "XKTIML30" for the image list, empty for none.
std::string_view XKTGlobalIdentText(TXKTGlobalList list);
// The list a stored text names; glNone for any other text.
TXKTGlobalList XKTGlobalListOfIdent(std::string_view text);
