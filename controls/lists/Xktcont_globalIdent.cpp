/*
 * Translates between the two global image lists and the signatures of their kinds. The reverse
 * look-up compares with the forward mapping, so both directions follow one switch.
 */
#include "lists/Xktcont_globalIdent.h"

#include "lists/Xktcont_kinds.h"

std::string_view XKTGlobalIdentText(TXKTGlobalList list)
{
    switch (list) {
    case TXKTGlobalList::glBitmapList:
        return XKTICSignature(TXKTListItemClassType::icBitmap);
    case TXKTGlobalList::glImageList:
        return XKTICSignature(TXKTListItemClassType::icImageList);
    default:
        return {};
    }
}

TXKTGlobalList XKTGlobalListOfIdent(std::string_view text)
{
    // The comparison is exact, case included; "xktbml30" gives glNone.
    for (TXKTGlobalList list : {TXKTGlobalList::glBitmapList, TXKTGlobalList::glImageList})
        if (text == XKTGlobalIdentText(list))
            return list;
    return TXKTGlobalList::glNone;
}
