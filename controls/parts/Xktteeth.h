#pragma once

// TXKTTeeth: a saw-tooth edge on one side of a rectangle. Along a left or
// right edge Height is the step and Width the depth of a tooth; along a
// top or bottom edge Width is the step and Height the depth.

#include "common/Xktgraph.h"
#include "common/Xktobject.h"

#include <cstdint>

using TXKTTeethCount = std::uint8_t; // 0..50

class TXKTTeeth : public TXKTObject {
    CLASSLIB_CLASS_PUBLISHED(TXKTTeeth, TXKTObject)
public:
    TXKTTeeth() = default;

    TXKTTeethCount Count() const { return count_; }
    void SetCount(TXKTTeethCount value);
    TXKTDirection Direction() const { return direction_; }
    void SetDirection(TXKTDirection value);
    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    // Index 0 Width, 1 Height.
    void SetInteger(int index, std::int32_t value);
    void SetWidth(std::int32_t value) { SetInteger(0, value); }
    void SetHeight(std::int32_t value) { SetInteger(1, value); }
    // Whether the teeth start with the outer half-step (and the edge is not set back).
    bool Offset() const { return offset_; }
    // Whether the tooth size follows from Count (else the count from the size).
    bool SetPerCount() const { return setPerCount_; }
    // Index 0 Offset, 1 SetPerCount.
    void SetBoolean(int index, bool value);
    void SetOffset(bool value) { SetBoolean(0, value); }
    void SetSetPerCount(bool value) { SetBoolean(1, value); }

    void Assign(const TPersistent* source) override;

private:
    TXKTTeethCount count_ = 10;
    TXKTDirection direction_ = TXKTDirection::tdRight;
    bool offset_ = true;
    bool setPerCount_ = true;
    std::int32_t width_ = 10;
    std::int32_t height_ = 0;
};
