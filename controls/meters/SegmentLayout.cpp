/*
 * Computes rectangles for meters and keeps no state. The length of the plain bar follows the
 * percent directly, while the segmented bar rounds the percent to a number of whole segments.
 * TXKTSmallBar supplies the spaces, the segment count and the segment extent, so painting and
 * automatic sizing work from the same measures.
 */
#include "meters/SegmentLayout.h"

#include "support/Arithmetic.h"
#include "meters/Xktbasemeter_model.h"

bool XKTIsVerticalMeter(TXKTMeterDirection direction)
{
    return direction == TXKTMeterDirection::mdVertical || direction == TXKTMeterDirection::mdVerticalReverse;
}

// Both rectangles start as `inner` and then get one common edge, so for 0 to 100 percent they
// cover it without overlap. With `inner` from 0 to 80 and 25 percent the extent is 20: the bar is
// 0 to 20 and the rest 20 to 80, or in reverse 60 to 80 and 0 to 60. mdVertical grows downwards
// from the top.
TXKTBarRects XKTMeterBarRects(TXKTMeterDirection direction, const TRect& inner, std::int32_t percent)
{
    TXKTBarRects r{inner, inner};
    const std::int32_t extent =
        XKTMeterExtend(percent, XKTIsVerticalMeter(direction) ? inner.Height() : inner.Width());
    switch (direction) {
    case TXKTMeterDirection::mdHorizontal:
        r.bar.Right = inner.Left + extent;
        r.rest.Left = r.bar.Right;
        break;
    case TXKTMeterDirection::mdVertical:
        r.bar.Bottom = inner.Top + extent;
        r.rest.Top = r.bar.Bottom;
        break;
    case TXKTMeterDirection::mdHorizontalReverse:
        r.bar.Left = inner.Right - extent;
        r.rest.Right = r.bar.Left;
        break;
    case TXKTMeterDirection::mdVerticalReverse:
        r.bar.Top = inner.Bottom - extent;
        r.rest.Bottom = r.bar.Top;
        break;
    }
    return r;
}

std::vector<TRect> XKTSegmentRects(TXKTMeterDirection direction, const TXKTSmallBar& spacing,
                                   const TRect& inner, const TRect& bar, std::int32_t percent)
{
    const std::int32_t extent = spacing.GetBarExtend(direction, inner.Width(), inner.Height());
    // This is the one case that uses `bar`; the segments below are placed from `inner` alone.
    if (extent == 0)
        return {TRect{bar.Left + spacing.HSpace(), bar.Top + spacing.VSpace(), bar.Right - spacing.HSpace(),
                      bar.Bottom - spacing.VSpace()}};
    // With 10 segments, 47 percent gives 4.7 and so 5 filled segments.
    const auto count = static_cast<std::int32_t>(Round(percent * 0.01 * spacing.BarCount()));
    const bool vertical = XKTIsVerticalMeter(direction);
    const bool reverse = direction == TXKTMeterDirection::mdHorizontalReverse ||
                         direction == TXKTMeterDirection::mdVerticalReverse;
    // A slot is one space followed by one segment. With a space of 2 and an extent of 6 the pitch
    // is 8, and the segments cover 2 to 8, 10 to 16 and so on.
    const std::int32_t pitch = (vertical ? spacing.VSpace() : spacing.HSpace()) + extent;
    std::vector<TRect> segments;
    for (std::int32_t i = 0; i < count; ++i) {
        // Reversing changes only the order in which slots fill: with 10 segments the first one
        // drawn is slot 9.
        const std::int32_t slot = reverse ? spacing.BarCount() - i - 1 : i;
        if (vertical)
            segments.push_back({inner.Left + spacing.HSpace(), inner.Top + spacing.VSpace() + slot * pitch,
                                inner.Right - spacing.HSpace(), inner.Top + (slot + 1) * pitch});
        else
            segments.push_back({inner.Left + spacing.HSpace() + slot * pitch, inner.Top + spacing.VSpace(),
                                inner.Left + (slot + 1) * pitch, inner.Bottom - spacing.VSpace()});
    }
    return segments;
}

std::optional<std::int32_t> XKTSegmentAutoSize(TXKTMeterDirection direction, const TXKTSmallBar& spacing,
                                               std::int32_t width, std::int32_t height, std::int32_t bevel)
{
    if (spacing.BarCount() == 0)
        return std::nullopt;
    const std::int32_t extent = spacing.GetBarExtend(direction, width - 2 * bevel, height - 2 * bevel);
    const bool vertical = XKTIsVerticalMeter(direction);
    const std::int32_t space = vertical ? spacing.VSpace() : spacing.HSpace();
    // The extra space closes the row after the last segment. An extent of 7, a space of 2, 10
    // segments and a bevel of 2 give 90 + 2 + 4 = 96.
    const std::int32_t wanted = (extent + space) * spacing.BarCount() + space + 2 * bevel;
    if (wanted == (vertical ? height : width))
        return std::nullopt;
    return wanted;
}
