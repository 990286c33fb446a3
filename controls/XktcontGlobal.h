#pragma once

// The global container: the bitmap list and the image list every control
// of the set can bind to by identifier. The control set's start-up makes it
// before the application object and its shut-down frees it.

#include "XktcontGlobalIdent.h"
#include "XktimagelistKinds.h"

#include <string>
#include <string_view>

class TXKTContainer : public TXKTBaseContainer {
    CLASSLIB_CLASS(TXKTContainer, TXKTBaseContainer)
public:
    explicit TXKTContainer(TComponent* owner = nullptr, std::string name = {});
    ~TXKTContainer() override;

    TXKTBitmapList& BitmapList() { return *bitmapList_; }
    TXKTImageList& ImageList() { return *imageList_; }

private:
    TXKTBitmapList* bitmapList_; // owned as a component
    TXKTImageList* imageList_;   // owned as a component
};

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
