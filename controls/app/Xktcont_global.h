#pragma once

// The global container, whose bitmap list and image list every control of
// the set can bind to by identifier. The control set's start-up makes it
// before the application object and its shut-down frees it.

#include "lists/Xktcont_globalIdent.h"
#include "app/Xktcontainer.h"
#include "lists/Xktimagelistconnector.h"

#include <string>
#include <string_view>

// The running control set's container; null while none runs.
TXKTContainer* XKTGlobalContainer();

// Which global list `list` is; glNone for any other list and while no
// control set runs.
TXKTGlobalList XKTGlobalListOf(const TXKTCustomImageList* list);
// The identifier a control stores for its binding: "XKTBML30", "XKTIML30",
// or empty (nothing is stored) for other lists.
std::string XKTWriteGlobalIdent(const TXKTCustomImageList* list);
// The global list a stored identifier names; null for any other text.
TXKTCustomImageList* XKTReadGlobalIdent(std::string_view text);
bool XKTIsGlobalIdent(const TXKTCustomImageList* list);
// One bitmap or picture per entry (a TXKTBitmapList or TXKTGraphicList).
bool XKTIsSingleItemImageList(const TXKTCustomImageList* list);
// Entries that are class-library image lists (a TXKTImageListConnector).
bool XKTIsCollectionImageList(const TXKTCustomImageList* list);
