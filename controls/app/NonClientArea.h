#pragma once

// The caption bar of a top-level window and the part of it free for
// drawing between the system-menu icon and the caption buttons, from the
// window's styles and the system's frame metrics.

#include "support/Geometry.h"

#include <cstdint>

struct TXKTNCMetrics {
    int fixBorderW = 1, fixBorderH = 1;   // thin border
    int sizeBorderW = 4, sizeBorderH = 4; // sizing frame
    int dlgBorderW = 3, dlgBorderH = 3;   // dialog frame
    int captionHeight = 19;
    int smallCaptionHeight = 15;
    int buttonWidth = 18;      // caption button
    int smallButtonWidth = 12; // caption button of a small caption
    int captionIconWidth = 16;
    bool newStyle = true; // Windows 4 or later
};

struct TXKTNCWindow {
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    int width = 0;
    bool shown = false; // the window exists and is visible
    bool minimised = false;
};

// Flags: the caller sets 0x0001 (the caption reaches the text's right end),
// 0x0002 and 0x0020; this adds 0x0004 (small caption), 0x0008 (an icon is
// shown) and 0x0010 (minimised, shown as an icon). Window coordinates.
void XKTNCCalcDrawingAreaRule(const TXKTNCWindow& window, const TXKTNCMetrics& metrics, TRect& captionRect,
                              TRect& textRect, std::uint16_t& flags);
