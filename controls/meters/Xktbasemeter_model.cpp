/*
 * Keeps a meter's value both in user units and as a whole percent, and decides when a new percent
 * deserves a picture. Changing the user value or a bound recomputes the percent, and SetPosition
 * recomputes the user value. Add and Sub move the percent alone, so the user value lags behind
 * until Synchronize(true).
 */
#include "meters/Xktbasemeter_model.h"

#include "support/Arithmetic.h"

#include <algorithm>

TXKTPercent XKTPercentOf(std::int32_t value, std::int32_t minValue, std::int32_t maxValue)
{
    // Equal bounds would divide by zero below.
    if (minValue == maxValue)
        return 0;
    // Doubles keep the differences of far-apart bounds from overflowing. The value 30 between 20
    // and 60 gives 10 / 40, so 25.
    const double percent =
        (static_cast<double>(value) - minValue) / (static_cast<double>(maxValue) - minValue) * 100.0;
    const double clamped = std::clamp(percent, 0.0, 100.0);
    return static_cast<TXKTPercent>(Round(clamped));
}

std::int32_t XKTMeterExtend(std::int32_t percent, std::int32_t length)
{
    // Rounds down: 33 percent of 50 is 16.5 and gives 16. The minimum below caps percents above
    // 100 at the full length.
    const auto extent = Trunc(percent * 0.01 * length);
    return static_cast<std::int32_t>(std::min<std::int64_t>(length, extent));
}

std::optional<std::uint8_t> XKTSegmentDelta(std::uint8_t barCount)
{
    if (barCount == 0)
        return std::nullopt;
    // Half of one segment's share, both divisions rounding down: 10 bars give 5, 3 bars give 16.
    // More than 50 bars give 0, and with that delta ShouldDraw accepts every value.
    return static_cast<std::uint8_t>(100 / barCount / 2);
}

bool TXKTMeterModel::SetBounds(std::int32_t value, std::int32_t other, bool settingMax)
{
    const std::int32_t current = settingMax ? maxValue_ : minValue_;
    if (value == current || value == other)
        return false;
    // A bound set past the other one swaps their roles: with 0 to 100, a minimum of 150 gives 100
    // to 150. A user value of 50 then lies outside and moves to the new minimum, 100.
    minValue_ = std::min(value, other);
    maxValue_ = std::max(value, other);
    if (userValue_ < minValue_ || userValue_ > maxValue_)
        userValue_ = settingMax ? maxValue_ : minValue_;
    Synchronize(false);
    return true;
}

bool TXKTMeterModel::SetMinValue(std::int32_t value)
{
    return SetBounds(value, maxValue_, false);
}

bool TXKTMeterModel::SetMaxValue(std::int32_t value)
{
    return SetBounds(value, minValue_, true);
}

bool TXKTMeterModel::SetUserValue(std::int32_t value)
{
    if (value == userValue_ || value < minValue_ || value > maxValue_)
        return false;
    userValue_ = value;
    Synchronize(false);
    return true;
}

bool TXKTMeterModel::SetPosition(std::int32_t value)
{
    if (value == position_)
        return false;
    position_ = static_cast<TXKTPercent>(std::clamp(value, 0, 100));
    Synchronize(true);
    return true;
}

bool TXKTMeterModel::Add(std::int32_t amount)
{
    if (amount == 0)
        return false;
    // Summed in 64 bits so that a huge amount cannot overflow before the clamp; a negative amount
    // stops at 0.
    const std::int64_t sum = std::int64_t(position_) + amount;
    position_ = static_cast<TXKTPercent>(sum >= 100 ? 100 : std::max<std::int64_t>(sum, 0));
    return true;
}

bool TXKTMeterModel::Sub(std::int32_t amount)
{
    if (amount == 0)
        return false;
    const std::int64_t rest = std::int64_t(position_) - amount;
    position_ = static_cast<TXKTPercent>(rest > 0 ? std::min<std::int64_t>(rest, 100) : 0);
    return true;
}

void TXKTMeterModel::Synchronize(bool fromPercent)
{
    if (fromPercent) {
        const double span = static_cast<double>(maxValue_) - minValue_;
        // The percent is not recomputed from the rounded result: 50 percent of 0 to 3 gives 2, and
        // the position stays 50.
        userValue_ = static_cast<std::int32_t>(minValue_ + Round(position_ * 0.01 * span));
    } else {
        position_ = GetPercentValue(userValue_);
    }
}

bool TXKTMeterModel::ShouldDraw(TXKTPercent value) const
{
    const int moved = value > lastDrawn_ ? value - lastDrawn_ : lastDrawn_ - value;
    if (moved >= delta_)
        return true;
    // Lets the ends through below Delta: with a delta of 5 and 98 drawn last, 99 waits but 100 is
    // drawn, so a full bar does not stop short.
    return moved != 0 && (value == 0 || value == 100);
}
