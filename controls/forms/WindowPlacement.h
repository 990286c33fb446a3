#pragma once

// Where the window routines of the control set put forms and windows, as
// arithmetic over given rectangles and screen sizes, and the rectangles of
// the explode effects.

#include "support/Geometry.h"
#include "common/Xktgraph.h"

#include <cstdint>

enum class TXKTDlgPosition : std::uint8_t {
    bpCustom,
    bpTopLeft,
    bpTopCenter,
    bpTopRight,
    bpCenterLeft,
    bpCenter,
    bpCenterRight,
    bpBottomLeft,
    bpBottomCenter,
    bpBottomRight
};
enum class TXKTDlgPosRel : std::uint8_t { brScreen, brScreenWorkArea, brMainForm, brActiveWindow };

struct TXKTSize {
    std::int32_t cx = 0;
    std::int32_t cy = 0;
};

// A child form centred on its parent, kept on the screen, never left of or
// above (0, 0).
TPoint XKTCenterChildPos(const TRect& parent, TXKTSize child, TXKTSize screen);
// The same for window handles: only the vertical position is held at 0.
TPoint XKTCenterChildWindowPos(const TRect& parent, TXKTSize child, TXKTSize screen);
// Centred across; down at half (or, `upper`, a third) of the free height;
// held within 0 .. screen - window.
TPoint XKTCenterWindowPos(TXKTSize window, TXKTSize screen, bool upper);
// At a side, corner or the centre of `target`, moved back into the target
// where it would leave the screen, never left of or above (0, 0).
TPoint XKTPositionWindowPos(TXKTSize window, const TRect& target, TXKTDlgPosition position, TXKTSize screen);

// The explode effect's step `i` (1..steps) from `origin` to `window`.
TRect XKTExplodeStepRect(TPoint origin, const TRect& window, int steps, int i);
// Steps of 3 or less are 40.
int XKTExplodeSteps(int steps);
// The travelling effect: the path step from `origin` towards the window's
// lower edge, and the growing step from there to the window.
TRect XKTExplodePathRect(TPoint origin, const TRect& window, int steps, int i, TXKTSize start);
TRect XKTExplodeGrowRect(TPoint origin, const TRect& window, int steps, int i, TXKTSize start);

// The auto size of a glyph label: text `textW` x `textH` with the glyph's
// rectangle (empty without one) arranged by `arrange`, `spacing` between.
TXKTSize XKTGlyphLabelSize(int textW, int textH, const TRect& glyph, TXKTTextArrange arrange, int spacing,
                           int offsetX, int offsetY);
