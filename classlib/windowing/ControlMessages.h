#pragma once

// The library's own control messages, sent to controls (windowless ones
// included) when a property changes or the pointer enters or leaves them.

#include <windows.h>

constexpr UINT cmBase = 0xB000;
constexpr UINT cmDialogKey = cmBase + 5;
constexpr UINT cmDialogChar = cmBase + 6;
constexpr UINT cmParentFontChanged = cmBase + 8;
constexpr UINT cmParentColorChanged = cmBase + 9;
constexpr UINT cmHitTest = cmBase + 10;
constexpr UINT cmVisibleChanged = cmBase + 11;
constexpr UINT cmEnabledChanged = cmBase + 12;
constexpr UINT cmColorChanged = cmBase + 13;
constexpr UINT cmFontChanged = cmBase + 14;
constexpr UINT cmCtl3DChanged = cmBase + 16;
constexpr UINT cmParentCtl3DChanged = cmBase + 17;
constexpr UINT cmCursorChanged = cmBase + 15;
constexpr UINT cmTextChanged = cmBase + 18;
constexpr UINT cmMouseEnter = cmBase + 19;
constexpr UINT cmMouseLeave = cmBase + 20;
constexpr UINT cmShowHintChanged = cmBase + 22;
constexpr UINT cmParentShowHintChanged = cmBase + 23;
constexpr UINT cmButtonPressed = cmBase + 24;
constexpr UINT cmEnter = cmBase + 26;
constexpr UINT cmExit = cmBase + 27;
constexpr UINT cmSysColorChange = cmBase + 36;
constexpr UINT cmMouseWheel = cmBase + 67;
