#pragma once

// Rules of the control roots that need no window: which parts of the bounds
// changed, the border allowance of a control inside its frame, the state of
// a themed edit border, and the four strips of a bevel.

#include "support/Geometry.h"
#include "common/Xktgraph.h"

#include <array>
#include <cstdint>

enum class TXKTBoundsChangeState : std::uint8_t { bcSize, bcPos };
using TXKTBoundsChangeStates = TXKTSet<TXKTBoundsChangeState>;

// bcPos when Left or Top differ, bcSize when Width or Height differ.
TXKTBoundsChangeStates XKTBoundsChangeOf(const TRect& before, const TRect& after);

// Half the room a frame takes around a client extent: (outer - inner) / 2
// truncated toward zero, 0 when the two are equal.
std::int32_t XKTBorderHalf(std::int32_t outer, std::int32_t inner);

// The state of the themed EDIT border (part 1): 1, then 5 focused, 2 under
// the mouse, 6 read-only, 4 disabled, a later one winning.
int XKTEditBorderState(bool focused, bool mouseAbove, bool readOnly, bool enabled);

// The strips a bevel of extent `e` (right and bottom `r`) takes in a
// control of `width` x `height`: top, left, bottom, right.
std::array<TRect, 4> XKTBevelStrips(std::int32_t width, std::int32_t height, std::int32_t e, std::int32_t r);
