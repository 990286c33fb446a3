/*
 * Reads the screen's size, depth and resolution from one device context, held just for the call.
 */
#include "graphics/ScreenMetrics.h"

#include "support/WinHandles.h"

std::optional<TScreenMetrics> ScreenMetrics()
{
    const WindowDc screen(nullptr);
    if (!screen)
        return std::nullopt;
    const HDC dc = screen.Get();
    TScreenMetrics metrics;
    metrics.width = GetDeviceCaps(dc, HORZRES);
    metrics.height = GetDeviceCaps(dc, VERTRES);
    // Counts one plane only; the full depth is this times planes.
    metrics.bitsPerPixel = GetDeviceCaps(dc, BITSPIXEL);
    metrics.planes = GetDeviceCaps(dc, PLANES);
    metrics.pixelsPerInchX = GetDeviceCaps(dc, LOGPIXELSX);
    metrics.pixelsPerInchY = GetDeviceCaps(dc, LOGPIXELSY);
    return metrics;
}
