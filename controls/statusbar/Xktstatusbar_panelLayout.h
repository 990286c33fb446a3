#pragma once

// Where the panels of a status bar stand: from the left of the area the bar
// leaves them, each panel after its gap (Left) and Size wide; the last one
// reaches at least the area's right side when it is sized automatically.

#include "support/Geometry.h"

#include <cstdint>
#include <vector>

struct TXKTStatusPanelSpan {
    std::int32_t left = 3; // the gap before the panel
    std::int32_t size = 50;
};

// Every panel's rectangle, as painted.
std::vector<TRect> XKTStatusPanelRects(const TRect& area, const std::vector<TXKTStatusPanelSpan>& panels,
                                       bool autoSizeLast);
// The panel under x (panel rectangles as painted), or -1 in a gap, beyond
// the last panel or without panels.
int XKTStatusPanelAt(const TRect& area, const std::vector<TXKTStatusPanelSpan>& panels, bool autoSizeLast,
                     std::int32_t x);
