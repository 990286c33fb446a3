#include "draw/BitmapPlacement.h"

#include "support/Arithmetic.h"

#include <algorithm>

XKTBmpPlacement XKTPlaceBitmap(const TRect& dest, int sourceWidth, int sourceHeight, std::uint16_t flags)
{
    using namespace XKTBmpFlags;
    XKTBmpPlacement place;
    const int dw = dest.Width();
    const int dh = dest.Height();
    place.x = dest.Left;
    place.y = dest.Top;
    place.w = sourceWidth;
    place.h = sourceHeight;
    if (flags & Tile) {
        place.tiled = true;
        if (sourceWidth != 0 && sourceHeight != 0) {
            place.columns = dw / sourceWidth + 1;
            place.rows = dh / sourceHeight + 1;
        } else {
            place.columns = place.rows = -1;
        }
        place.result = dest;
        return place;
    }
    if (flags & Stretch) {
        place.w = dw;
        place.h = dh;
        const std::uint16_t keep = flags & Fit;
        if (keep != 0 && (sourceWidth == 0 || sourceHeight == 0)) {
            place.w = place.h = 0;
        } else if (keep == Fit) {
            const double scale =
                std::min(static_cast<double>(dw) / sourceWidth, static_cast<double>(dh) / sourceHeight);
            place.w = static_cast<int>(Trunc(sourceWidth * scale));
            place.h = static_cast<int>(Trunc(sourceHeight * scale));
        } else if (keep == KeepWidth) {
            place.h = static_cast<int>(Round(static_cast<double>(dw) / sourceWidth * sourceHeight));
        } else if (keep == KeepHeight) {
            place.w = static_cast<int>(Round(static_cast<double>(dh) / sourceHeight * sourceWidth));
        }
    } else if (flags & Center) {
        place.x = dest.Left + (dw - sourceWidth) / 2;
        place.y = dest.Top + (dh - sourceHeight) / 2;
    }
    if (place.w <= 0 || place.h <= 0)
        place.result = dest;
    else
        place.result = {place.x, place.y, place.x + place.w, place.y + place.h};
    return place;
}

bool XKTPaletteWanted(std::uint16_t flags, bool paletteOption, int colorDepth)
{
    return (flags & XKTBmpFlags::Palette) != 0 && !(paletteOption && colorDepth <= 8);
}

int XKTGreyOffset(std::int64_t brightnessSum, std::int64_t count)
{
    if (count <= 0)
        return 0;
    return static_cast<int>(
        Round(-(200.0 - static_cast<double>(brightnessSum) / static_cast<double>(count))));
}

XKTGreyTone XKTGreyToneOf(int brightness, int offset)
{
    if (brightness > offset + 550)
        return XKTGreyTone::White;
    if (brightness > offset + 250)
        return XKTGreyTone::Highlight;
    if (brightness > offset + 50)
        return XKTGreyTone::Shadow;
    return XKTGreyTone::Black;
}
