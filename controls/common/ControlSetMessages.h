#pragma once

// The control set's own control messages, beside the class library's.

#include <windows.h>

// A graphic control's Transparent changed (sent to itself).
inline constexpr UINT CM_TRANSPARENTCHANGED = 0xB0CD;
// The background a container offers its children changed.
inline constexpr UINT CM_XKTBACKCHANGED = 0xB0CE;
// Posted to a windowed control's own window after it got or lost the focus.
inline constexpr UINT CM_XKTAFTERENTER = 0xB0CF;
inline constexpr UINT CM_XKTAFTEREXIT = 0xB0D0;
// A control's bevel was assigned (sent to itself; nothing handles it).
inline constexpr UINT CM_XKTBEVELCHANGED = 0xB0D1;
// The scroll box scrolled.
inline constexpr UINT CM_XKTSCROLLBOXSCROLLEVENT = 0xB0D4;
