#pragma once

// The arithmetic of an image strip: images of one size side by side in one
// bitmap whose width (its capacity) grows by whole blocks of cells.

// The widest strip.
inline constexpr int kXKTMaxStripWidth = 32768;

struct TXKTStripCell {
    int left = 0;     // the new cell's left edge
    int capacity = 0; // the strip's width with room for it
};

// One more cell of `width` behind `used` pixels in a strip `capacity`
// wide: when there is no room, the strip grows by `allocBy` cells (by one
// cell at least). EInvalidGraphicOperation "Too many images" when it would
// grow beyond kXKTMaxStripWidth.
TXKTStripCell XKTStripReserve(int capacity, int used, int width, int allocBy);

// `used` plus `added` pixels; "Too many images" beyond kXKTMaxStripWidth.
int XKTStripAppendWidth(int used, int added);
