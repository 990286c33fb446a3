#pragma once

// The value of a meter: bounds and a user value, the same value as a whole
// percent, and the rule that decides when a new percent is worth a repaint.
// The setters answer whether the caller has to draw or invalidate.

#include "common/Xktgraph.h"

#include <cstdint>
#include <optional>

// (value - minValue) / (maxValue - minValue) as a whole percent, halves to
// even, clamped to 0..100; 0 for equal bounds.
TXKTPercent XKTPercentOf(std::int32_t value, std::int32_t minValue, std::int32_t maxValue);
// min(length, trunc(percent x 0.01 x length)).
std::int32_t XKTMeterExtend(std::int32_t percent, std::int32_t length);
// The repaint step that suits `barCount` segments: half a segment's percent;
// none without segments (the step then stays as it is).
std::optional<std::uint8_t> XKTSegmentDelta(std::uint8_t barCount);

class TXKTMeterModel {
public:
    std::int32_t MinValue() const { return minValue_; }
    std::int32_t MaxValue() const { return maxValue_; }
    std::int32_t UserValue() const { return userValue_; }
    TXKTPercent Position() const { return position_; }
    TXKTPercent Step() const { return step_; }
    std::uint8_t Delta() const { return delta_; }
    TXKTPercent LastDrawnPosition() const { return lastDrawn_; }

    // New bounds: the minimum and maximum of the value and the other bound; a
    // value equal to either bound is ignored. A user value outside the new
    // bounds moves to the bound just set. True when the bounds changed.
    bool SetMinValue(std::int32_t value);
    bool SetMaxValue(std::int32_t value);
    // Ignored when unchanged or outside the bounds; true when stored.
    bool SetUserValue(std::int32_t value);
    // Ignored when unchanged; stores at most 100; true when stored.
    bool SetPosition(std::int32_t value);
    // Move only the percent (to 0 or 100 at the ends); false for 0.
    bool Add(std::int32_t amount);
    bool Sub(std::int32_t amount);
    bool StepAdd() { return Add(step_); }
    bool StepSub() { return Sub(step_); }
    void SetStep(TXKTPercent value) { step_ = value; }
    // 0 becomes 1.
    void SetDelta(std::uint8_t value) { delta_ = value == 0 ? 1 : value; }

    // fromPercent: the user value from the percent; else the percent from the user value.
    void Synchronize(bool fromPercent);
    TXKTPercent GetPercentValue(std::int32_t value) const
    {
        return XKTPercentOf(value, minValue_, maxValue_);
    }

    // Whether `value` differs enough from the last picture: by Delta or
    // more, or at all when it is 0 or 100.
    bool ShouldDraw(TXKTPercent value) const;
    void SetLastDrawnPosition(TXKTPercent value) { lastDrawn_ = value; }

private:
    bool SetBounds(std::int32_t value, std::int32_t other, bool settingMax);

    std::int32_t minValue_ = 0;
    std::int32_t maxValue_ = 100;
    std::int32_t userValue_ = 0;
    TXKTPercent position_ = 0;
    TXKTPercent step_ = 10;
    std::uint8_t delta_ = 1;
    TXKTPercent lastDrawn_ = 0;
};
