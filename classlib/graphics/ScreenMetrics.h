#pragma once

// The screen's device facts, read from one screen device context.

#include <optional>

struct TScreenMetrics {
    int width = 0, height = 0; // pixels
    int bitsPerPixel = 0, planes = 0;
    int pixelsPerInchX = 0, pixelsPerInchY = 0;
};

// Nothing when the screen's device context cannot be had.
std::optional<TScreenMetrics> ScreenMetrics();
