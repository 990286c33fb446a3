#pragma once

// Rules of the scroll box that need no window: when a transparent box
// repaints its background while scrolling, and where its client area lies
// in the background it shows.

#include <cstdint>

// Counts scroll messages of a transparent box: every Delta-th message and
// every end of a scroll repaints (only the ends without DeltaRepaint).
class TXKTScrollRepaintCounter {
public:
    std::uint8_t Delta() const { return delta_; }
    // 0 and an unchanged value are ignored; a new value restarts the count.
    void SetDelta(std::uint8_t value);
    bool DeltaRepaint() const { return deltaRepaint_; }
    void SetDeltaRepaint(bool value) { deltaRepaint_ = value; }
    std::uint8_t Count() const { return count_; }

    // One scroll message: true when it repaints (the count restarts then).
    bool Step(bool endOfScroll);

private:
    std::uint8_t delta_ = 1;
    std::uint8_t count_ = 0;
    bool deltaRepaint_ = true;
};

// Half of what a frame takes of `outer` beside the client extent `inner`
// and a scroll bar of `bar` pixels, truncated toward zero.
std::int32_t XKTFrameHalf(std::int32_t outer, std::int32_t inner, std::int32_t bar);
