#pragma once

// Where a form opens: arithmetic without windows.h.

#include "support/Geometry.h"

#include <optional>

// The top left corner of a form of `width` by `height`: centred on `owner`
// when there is one that shows on the work area, else on the work area; in
// either case wholly inside the work area (a form larger than the work area
// keeps its top left corner inside).
TPoint FormPlaceInside(const std::optional<TRect>& owner, const TRect& workArea, std::int32_t width,
                       std::int32_t height);
