#include "app/Xktcont_global.h"

#include "app/ControlSetStartup.h"
#include "lists/Xktgraphiclist.h"

TXKTContainer* XKTGlobalContainer()
{
    const TXKTControlSet* set = XKTRunningControlSet();
    return set != nullptr ? &set->Container() : nullptr;
}

TXKTGlobalList XKTGlobalListOf(const TXKTCustomImageList* list)
{
    TXKTContainer* container = XKTGlobalContainer();
    if (list == nullptr || container == nullptr)
        return TXKTGlobalList::glNone;
    if (list == &container->BitmapList())
        return TXKTGlobalList::glBitmapList;
    if (list == &container->ImageList())
        return TXKTGlobalList::glImageList;
    return TXKTGlobalList::glNone;
}

std::string XKTWriteGlobalIdent(const TXKTCustomImageList* list)
{
    return std::string(XKTGlobalIdentText(XKTGlobalListOf(list)));
}

TXKTCustomImageList* XKTReadGlobalIdent(std::string_view text)
{
    TXKTContainer* container = XKTGlobalContainer();
    if (container == nullptr)
        return nullptr;
    switch (XKTGlobalListOfIdent(text)) {
    case TXKTGlobalList::glBitmapList:
        return &container->BitmapList();
    case TXKTGlobalList::glImageList:
        return &container->ImageList();
    default:
        return nullptr;
    }
}

bool XKTIsGlobalIdent(const TXKTCustomImageList* list)
{
    return XKTGlobalListOf(list) != TXKTGlobalList::glNone;
}

bool XKTIsSingleItemImageList(const TXKTCustomImageList* list)
{
    return list != nullptr && (list->Is<TXKTBitmapList>() || list->Is<TXKTGraphicList>());
}

bool XKTIsCollectionImageList(const TXKTCustomImageList* list)
{
    return list != nullptr && list->Is<TXKTImageListConnector>();
}
