#include "windowing/FormPlacement.h"

#include <algorithm>

namespace {

bool Overlap(const TRect& a, const TRect& b)
{
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// The start of a span of `size` centred on [from, to), moved inside [low, high).
std::int32_t CentredWithin(std::int64_t from, std::int64_t to, std::int64_t low, std::int64_t high,
                           std::int64_t size)
{
    const std::int64_t centred = from + (to - from - size) / 2;
    return static_cast<std::int32_t>(std::max(low, std::min(centred, high - size)));
}

} // namespace

TPoint FormPlaceInside(const std::optional<TRect>& owner, const TRect& workArea, std::int32_t width,
                       std::int32_t height)
{
    // An owner off the screen (a minimised one is parked far outside it) is no guide.
    const TRect& over = owner && Overlap(*owner, workArea) ? *owner : workArea;
    return {CentredWithin(over.Left, over.Right, workArea.Left, workArea.Right, width),
            CentredWithin(over.Top, over.Bottom, workArea.Top, workArea.Bottom, height)};
}
