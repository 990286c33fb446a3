/*
 * Lays out the status bar panels by running a left edge across the area, and finds the panel at an
 * x by building the same rectangles again, so that hits match the layout.
 */
#include "statusbar/Xktstatusbar_panelLayout.h"

#include <algorithm>

std::vector<TRect> XKTStatusPanelRects(const TRect& area, const std::vector<TXKTStatusPanelSpan>& panels,
                                       bool autoSizeLast)
{
    std::vector<TRect> rects;
    rects.reserve(panels.size());
    std::int32_t left = area.Left;
    for (std::size_t i = 0; i < panels.size(); ++i) {
        // With area.Left 0 and two default panels, the rectangles run from 3 to 53 and from 56 to
        // 106.
        left += panels[i].left;
        std::int32_t right = left + panels[i].size;
        // This can only widen: a last panel already past area.Right keeps its size.
        if (autoSizeLast && i + 1 == panels.size())
            right = std::max(right, area.Right);
        rects.push_back({left, area.Top, right, area.Bottom});
        left += panels[i].size;
    }
    return rects;
}

int XKTStatusPanelAt(const TRect& area, const std::vector<TXKTStatusPanelSpan>& panels, bool autoSizeLast,
                     std::int32_t x)
{
    const std::vector<TRect> rects = XKTStatusPanelRects(area, panels, autoSizeLast);
    for (std::size_t i = 0; i < rects.size(); ++i)
        if (x >= rects[i].Left && x < rects[i].Right)
            return static_cast<int>(i);
    return -1;
}
