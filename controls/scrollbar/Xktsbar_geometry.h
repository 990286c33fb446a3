#pragma once

// The numbers of the owner-drawn scroll bar: its range (minimum, maximum,
// position), where its arrow buttons and thumb sit inside the bevel, and how
// far a drag of the thumb moves the position.

#include "support/Geometry.h"

#include <cstdint>

// Min <= Position <= Max at every step. Each setter answers whether
// anything was stored.
class TXKTScrollRange {
public:
    std::int32_t Min() const { return min_; }
    std::int32_t Max() const { return max_; }
    std::int32_t Position() const { return position_; }
    // A maximum below the minimum becomes the minimum; the position follows.
    bool SetMax(std::int32_t value);
    // A minimum above the maximum becomes the maximum; the position follows.
    bool SetMin(std::int32_t value);
    // Clamped into Min..Max.
    bool SetPosition(std::int32_t value);
    // The position as a scroll handler may leave it, unclamped.
    std::int32_t& PositionRef() { return position_; }

private:
    std::int32_t min_ = 0;
    std::int32_t max_ = 100;
    std::int32_t position_ = 0;
};

struct TXKTScrollBarLayout {
    TRect first;  // the arrow button that lowers the position (top or left)
    TRect second; // the arrow button that raises it (bottom or right)
    TRect thumb;
    std::int32_t track = 0;       // the length left between the arrow buttons
    std::int32_t thumbLength = 0; // as used (tmAuto computes it)
};

struct TXKTScrollBarMetrics {
    TRect inner; // the client area inside the bevel
    bool vertical = false;
    std::int32_t buttonWidth = 16;
    std::int32_t thumbLength = 16;
    bool autoThumb = false; // tmAuto: the thumb shrinks as the range grows, to 8 at least
};

// The thumb's distance from the first arrow button: (Position - Min)
// scaled from the range onto the track less the thumb, halves to even; 0
// for an empty range.
std::int32_t XKTScrollThumbOffset(std::int32_t min, std::int32_t max, std::int32_t position,
                                  std::int32_t track, std::int32_t thumbLength);
// The tmAuto thumb: the track less the range, at least 8.
std::int32_t XKTScrollAutoThumbLength(std::int32_t min, std::int32_t max, std::int32_t track);
TXKTScrollBarLayout XKTScrollBarLayoutOf(const TXKTScrollBarMetrics& metrics, const TXKTScrollRange& range);
// How far a drag of `distance` pixels moves the position: 1 when the thumb
// fills the track, else the range over the free track times the distance,
// halves to even.
std::int32_t XKTScrollDragStep(std::int32_t min, std::int32_t max, std::int32_t track,
                               std::int32_t thumbLength, std::int32_t distance);
