/*
 * Maps a focus style to one flag bit; fcControl and fcNone both give 0.
 */
#include "common/Xktgraph.h"

int XKTConvertFocusStyle(TXKTGlyphTextFocusStyle style)
{
    switch (style) {
    case TXKTGlyphTextFocusStyle::fcText:
        return 64;
    case TXKTGlyphTextFocusStyle::fcGlyph:
        return 128;
    case TXKTGlyphTextFocusStyle::fcGlyphText:
        return 256;
    default:
        return 0;
    }
}
