#pragma once

// The rules of the button faces: which styles are flat, which states are
// pressed, how a style resolves with and without visual styles, and the
// theme class, part and state a themed face is drawn with.

#include "common/Xktgraph.h"

#include <cstdint>

// Face flags.
namespace XKTFaceFlags {
inline constexpr std::uint16_t Corners = 0x0001;     // ubsWin31: corner pixels in the button face colour
inline constexpr std::uint16_t Focused = 0x0002;     // a focus rectangle
inline constexpr std::uint16_t SpeedButton = 0x0004; // ubsWin40: the speed-button look
inline constexpr std::uint16_t SunkenEdge = 0x0008;  // the speed button pressed with a sunken edge
inline constexpr std::uint16_t FillMiddle = 0x0010;  // the outer focus frame fills its middle
inline constexpr std::uint16_t OuterFrame = 0x0020;  // the outer frame as for a focused button
inline constexpr std::uint16_t SplitPart = 0x0080;   // ubsWinXPTool: a split button's part
inline constexpr std::uint16_t DropDown = 0x0100;    // with SplitPart: its drop-down part
} // namespace XKTFaceFlags

bool XKTDrawBtnIsFlat(TXKTUserButtonStyle style);
bool XKTButtonPressed(TXKTButtonState state);
// The three styles drawn by the visual-styles library.
bool XKTIsThemeButtonStyle(TXKTUserButtonStyle style);
// ubsAutoDetect becomes ubsWinXP with themes; without them the theme styles
// fall back to ubsWin40, ubsIntegrated and ubsExplorerColored.
TXKTUserButtonStyle XKTResolveButtonStyle(TXKTUserButtonStyle style, bool themes);

struct TXKTThemeFace {
    const wchar_t* className = L"";
    int part = 0;
    int state = 0;
    int grow = 0; // the rectangle grows by this on every side
};
// For one of the three theme styles.
TXKTThemeFace XKTThemeFace(TXKTUserButtonStyle style, TXKTButtonState state, bool mouseAbove,
                           std::uint16_t flags);
