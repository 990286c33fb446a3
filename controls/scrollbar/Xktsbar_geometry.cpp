/*
 * Keeps a scroll position inside its range and converts between range units and pixels.
 * XKTScrollBarLayoutOf cuts the arrow buttons off both ends of the inner area, takes the rest as
 * the track, settles the thumb's length and only then asks for its offset, which depends on both.
 * XKTScrollDragStep goes the other way, from pixels to positions.
 */
#include "scrollbar/Xktsbar_geometry.h"

#include "support/Arithmetic.h"

#include <algorithm>

namespace {

std::int32_t Clamp32(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

// Subtracts as doubles, because INT32_MAX less INT32_MIN would overflow 32 bits.
double Span(std::int32_t min, std::int32_t max)
{
    return static_cast<double>(max) - static_cast<double>(min);
}

} // namespace

bool TXKTScrollRange::SetMax(std::int32_t value)
{
    if (value == max_)
        return false;
    max_ = std::max(value, min_);
    // With Position 80 in 0..100, SetMax(50) also pulls Position down to 50.
    position_ = std::min(position_, max_);
    return true;
}

bool TXKTScrollRange::SetMin(std::int32_t value)
{
    if (value == min_)
        return false;
    min_ = std::min(value, max_);
    position_ = std::max(position_, min_);
    return true;
}

bool TXKTScrollRange::SetPosition(std::int32_t value)
{
    if (value == position_)
        return false;
    position_ = std::clamp(value, min_, max_);
    return true;
}

std::int32_t XKTScrollThumbOffset(std::int32_t min, std::int32_t max, std::int32_t position,
                                  std::int32_t track, std::int32_t thumbLength)
{
    double factor = 1;
    if (min < max) {
        const double free = static_cast<double>(track) - thumbLength;
        // With 0..100, position 50, track 100 and thumb 16, the factor is 100 / 84 and the offset
        // 42. A thumb as long as the track would divide by zero, hence the 1.
        factor = Span(min, max) / (free == 0 ? 1 : free);
    }
    if (factor == 0)
        factor = 1;
    return Clamp32(Round(Span(min, position) / factor));
}

std::int32_t XKTScrollAutoThumbLength(std::int32_t min, std::int32_t max, std::int32_t track)
{
    // Track 200 gives 50 for a range of 150, but 8 for a range of 300.
    const std::int64_t length = static_cast<std::int64_t>(track) - (static_cast<std::int64_t>(max) - min);
    return Clamp32(std::max<std::int64_t>(length, 8));
}

TXKTScrollBarLayout XKTScrollBarLayoutOf(const TXKTScrollBarMetrics& m, const TXKTScrollRange& range)
{
    TXKTScrollBarLayout out;
    const TRect& r = m.inner;
    const std::int32_t b = m.buttonWidth;
    if (m.vertical) {
        out.first = {r.Left, r.Top, r.Right, r.Top + b};
        out.second = {r.Left, r.Bottom - b, r.Right, r.Bottom};
        out.track = r.Height() - 2 * b;
    } else {
        out.first = {r.Left, r.Top, r.Left + b, r.Bottom};
        out.second = {r.Right - b, r.Top, r.Right, r.Bottom};
        out.track = r.Width() - 2 * b;
    }
    out.thumbLength =
        m.autoThumb ? XKTScrollAutoThumbLength(range.Min(), range.Max(), out.track) : m.thumbLength;
    const std::int32_t offset =
        XKTScrollThumbOffset(range.Min(), range.Max(), range.Position(), out.track, out.thumbLength);
    if (m.vertical)
        out.thumb = {r.Left, r.Top + b + offset, r.Right, r.Top + b + offset + out.thumbLength};
    else
        out.thumb = {r.Left + b + offset, r.Top, r.Left + b + offset + out.thumbLength, r.Bottom};
    return out;
}

std::int32_t XKTScrollDragStep(std::int32_t min, std::int32_t max, std::int32_t track,
                               std::int32_t thumbLength, std::int32_t distance)
{
    // No free track is left to divide by. Otherwise, with 0..100, track 100 and thumb 16, a drag
    // of 21 pixels gives 25.
    if (thumbLength == track)
        return 1;
    const double free = static_cast<double>(track) - thumbLength;
    return Clamp32(Round(Span(min, max) / free * distance));
}
