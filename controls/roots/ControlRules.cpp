/*
 * Pure calculations on bounds, frames and border states; they keep nothing between calls.
 */
#include "roots/ControlRules.h"

TXKTBoundsChangeStates XKTBoundsChangeOf(const TRect& before, const TRect& after)
{
    TXKTBoundsChangeStates state;
    if (before.Left != after.Left || before.Top != after.Top)
        state.Include(TXKTBoundsChangeState::bcPos);
    if (before.Width() != after.Width() || before.Height() != after.Height())
        state.Include(TXKTBoundsChangeState::bcSize);
    return state;
}

std::int32_t XKTBorderHalf(std::int32_t outer, std::int32_t inner)
{
    // Outer 7 and inner 4 give 1; outer 4 and inner 7 give -1, so the result can be negative.
    return outer == inner ? 0 : (outer - inner) / 2;
}

int XKTEditBorderState(bool focused, bool mouseAbove, bool readOnly, bool enabled)
{
    int state = 1;
    // The tests run from weakest to strongest, so their order is the priority: a focused,
    // read-only, disabled edit ends at 4.
    if (focused)
        state = 5;
    if (mouseAbove)
        state = 2;
    if (readOnly)
        state = 6;
    if (!enabled)
        state = 4;
    return state;
}

std::array<TRect, 4> XKTBevelStrips(std::int32_t width, std::int32_t height, std::int32_t e, std::int32_t r)
{
    return {TRect{0, 0, width, e}, TRect{0, e, e, height}, TRect{e, height - r - 1, width, height},
            TRect{width - r, e, width, height - r}};
}
