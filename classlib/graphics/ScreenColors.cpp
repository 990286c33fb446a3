/*
 * Resolves system colours, and reports the screen's depth from its metrics unless a
 * ScopedScreenColorDepth has set an override.
 */
#include "graphics/ScreenColors.h"

#include "graphics/ScreenMetrics.h"

namespace {

// 0: the screen's own depth. Set only by ScopedScreenColorDepth.
int gColorDepthOverride = 0;

} // namespace

COLORREF ColorToRGB(TColor color)
{
    if (IsSystemColor(color))
        return GetSysColor(static_cast<int>(color & 0xFF));
    return color;
}

int ScreenColorDepth()
{
    if (gColorDepthOverride != 0)
        return gColorDepthOverride;
    const std::optional<TScreenMetrics> screen = ScreenMetrics();
    // Bits are counted per plane: 4 planes of 1 bit make depth 4. An unreadable screen gives 0.
    return screen ? screen->bitsPerPixel * screen->planes : 0;
}

// Keeping the former value lets nested scopes unwind.
ScopedScreenColorDepth::ScopedScreenColorDepth(int bitsPerPixel) : previous_(gColorDepthOverride)
{
    gColorDepthOverride = bitsPerPixel;
}

ScopedScreenColorDepth::~ScopedScreenColorDepth()
{
    gColorDepthOverride = previous_;
}
