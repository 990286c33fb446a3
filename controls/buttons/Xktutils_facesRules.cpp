#include "buttons/Xktutils_facesRules.h"

using BS = TXKTUserButtonStyle;
using ST = TXKTButtonState;

bool XKTDrawBtnIsFlat(TXKTUserButtonStyle style)
{
    switch (style) {
    case BS::ubsDelphiFlat:
    case BS::ubsFlat:
    case BS::ubsFlatUnColored:
    case BS::ubsNavigator:
    case BS::ubsExplorer:
    case BS::ubsExplorerColored:
        return true;
    default:
        return false;
    }
}

bool XKTButtonPressed(TXKTButtonState state)
{
    return state == ST::bsOptionSet || state == ST::bsDown || state == ST::bsDropDownOpen ||
           state == ST::bsDisabledDown;
}

bool XKTIsThemeButtonStyle(TXKTUserButtonStyle style)
{
    return style == BS::ubsWinXP || style == BS::ubsWinXPCombo || style == BS::ubsWinXPTool;
}

TXKTUserButtonStyle XKTResolveButtonStyle(TXKTUserButtonStyle style, bool themes)
{
    switch (style) {
    case BS::ubsAutoDetect:
        return themes ? BS::ubsWinXP : style;
    case BS::ubsWinXP:
        return themes ? style : BS::ubsWin40;
    case BS::ubsWinXPCombo:
        return themes ? style : BS::ubsIntegrated;
    case BS::ubsWinXPTool:
        return themes ? style : BS::ubsExplorerColored;
    default:
        return style;
    }
}

TXKTThemeFace XKTThemeFace(TXKTUserButtonStyle style, TXKTButtonState state, bool mouseAbove,
                           std::uint16_t flags)
{
    TXKTThemeFace face;
    if (state == ST::bsDisabledUp || state == ST::bsDisabledDown)
        face.state = 4;
    else if (state == ST::bsOptionSet || state == ST::bsDown || state == ST::bsDropDownOpen)
        face.state = 3;
    else
        face.state = mouseAbove ? 2 : 1;
    face.part = 1;
    switch (style) {
    case BS::ubsWinXPCombo:
        face.className = L"COMBOBOX";
        break;
    case BS::ubsWinXPTool:
        face.className = L"TOOLBAR";
        if (flags & XKTFaceFlags::SplitPart)
            face.part = (flags & XKTFaceFlags::DropDown) ? 4 : 3;
        break;
    default:
        face.className = L"BUTTON";
        face.grow = 1;
        break;
    }
    return face;
}
