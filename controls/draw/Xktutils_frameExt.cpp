/*
 * Groups the border styles by thickness; a style not named here counts as two pixels wide.
 */
#include "draw/Xktutils_frameExt.h"

int XKTDrawStdFrameExt(TXKTBorderStyle style)
{
    switch (style) {
    case TXKTBorderStyle::lsNone:
        return 0;
    case TXKTBorderStyle::lsSingle:
    case TXKTBorderStyle::lsSingleRaised:
    case TXKTBorderStyle::lsSingleLowered:
        return 1;
    default:
        return 2;
    }
}
