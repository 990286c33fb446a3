#include "buttons/Xktglyph_cells.h"

int XKTGlyphCellOf(TXKTButtonState state, int numGlyphs, TXKTGlyphStyle style)
{
    using S = TXKTButtonState;
    if (state == S::bsDisabledUp || state == S::bsDisabledDown)
        return 1;
    const int ordinal = static_cast<int>(state);
    if (ordinal > numGlyphs - 1) {
        if (style == TXKTGlyphStyle::gsExplorer)
            return state == S::bsDropDownOpen ? 4 : 2;
        return 0;
    }
    return ordinal;
}

TXKTGlyphSource XKTGlyphSourceOf(int cell, int numGlyphs, TXKTGlyphStyle style)
{
    const bool explorer = style == TXKTGlyphStyle::gsExplorer;
    if (cell < numGlyphs && !(explorer && cell == 0))
        return TXKTGlyphSource::gcCell;
    switch (cell) {
    case 0:
        return TXKTGlyphSource::gcGrayscale;
    case 1:
        return TXKTGlyphSource::gcDisabled;
    case 2:
    case 3:
    case 4:
        return TXKTGlyphSource::gcFirstCell;
    default:
        return TXKTGlyphSource::gcNone;
    }
}

int XKTGlyphCountFor(int width, int height, int current)
{
    if (height < 1 || width % height != 0)
        return current;
    const int count = width / height;
    return count < 6 ? count : 1;
}

int XKTButtonBevelWidth(TXKTUserButtonStyle style, bool newStyleControls)
{
    using U = TXKTUserButtonStyle;
    if (style == U::ubsAutoDetect)
        style = newStyleControls ? U::ubsWin40 : U::ubsWin31;
    switch (style) {
    case U::ubsWin31:
        return 3;
    case U::ubsWin40:
    case U::ubsDelphi:
    case U::ubsDelphiFlat:
    case U::ubsNavigator:
    case U::ubsIntegrated:
        return 2;
    default:
        return 1;
    }
}
