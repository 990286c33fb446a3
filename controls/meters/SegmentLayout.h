#pragma once

// Where a meter's bar and its segments go inside the inner rectangle, and
// the size a segmented meter wants so that its segments fill it evenly.

#include "support/Geometry.h"
#include "meters/Xktsmallbar.h"
#include "common/Xktgraph.h"

#include <cstdint>
#include <optional>
#include <vector>

struct TXKTBarRects {
    TRect bar;  // the filled part
    TRect rest; // the inner rectangle beside it
};

bool XKTIsVerticalMeter(TXKTMeterDirection direction);
// The bar for `percent` from the start edge of `direction`, and the rest.
TXKTBarRects XKTMeterBarRects(TXKTMeterDirection direction, const TRect& inner, std::int32_t percent);
// The filled segments for `percent`, nearest segment count, in drawing
// order. With no segment extent one block: `bar` inside the spaces.
std::vector<TRect> XKTSegmentRects(TXKTMeterDirection direction, const TXKTSmallBar& spacing,
                                   const TRect& inner, const TRect& bar, std::int32_t percent);
// The width (horizontal) or height (vertical) a control of `width` x
// `height` with a frame of `bevel` wants; none when it has it already or
// has no segments.
std::optional<std::int32_t> XKTSegmentAutoSize(TXKTMeterDirection direction, const TXKTSmallBar& spacing,
                                               std::int32_t width, std::int32_t height, std::int32_t bevel);
