#pragma once

// TXKTSmallBar: the segments of a segmented progress bar: their count,
// colour and the spaces between them.

#include "graphics/Colors.h"
#include "common/Xktgraph.h"
#include "common/Xktobject.h"

#include <cstdint>

class TXKTSmallBar : public TXKTObject {
    CLASSLIB_CLASS_PUBLISHED(TXKTSmallBar, TXKTObject)
public:
    TXKTSmallBar() = default;

    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    std::uint8_t BarCount() const { return barCount_; }
    std::uint8_t HSpace() const { return hSpace_; }
    std::uint8_t VSpace() const { return vSpace_; }
    // Index 0 BarCount, 1 HSpace, 2 VSpace.
    void SetByte(int index, std::uint8_t value);
    void SetBarCount(std::uint8_t value) { SetByte(0, value); }
    void SetHSpace(std::uint8_t value) { SetByte(1, value); }
    void SetVSpace(std::uint8_t value) { SetByte(2, value); }
    TColor BarColor() const { return barColor_; }
    void SetBarColor(TColor value);

    // The length of one segment when BarCount segments and their spaces
    // share the width (horizontal) or the height (vertical); 0 without segments.
    std::int32_t GetBarExtend(TXKTMeterDirection direction, std::int32_t width, std::int32_t height) const;

    void Assign(const TPersistent* source) override;

private:
    bool autoSize_ = true;
    std::uint8_t barCount_ = 10;
    TColor barColor_ = clNavy;
    std::uint8_t hSpace_ = 3;
    std::uint8_t vSpace_ = 3;
};
