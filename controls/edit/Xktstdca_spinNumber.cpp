/*
 * Keeps a spin edit's number in its text alone: reading parses the text, writing builds it again
 * from the number and the suffix. SetValue clamps through CheckValue, a read does not. A changed
 * limit is stored first, then the value is compared with it.
 */
#include "edit/Xktstdca_spinNumber.h"

#include "support/Exceptions.h"
#include "text/NumberText.h"

#include <optional>

namespace {

// Only a conversion error becomes an empty result; other exceptions reach the caller.
std::optional<std::int32_t> ReadInteger(std::string_view text)
{
    try {
        return StrToInt(text);
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

} // namespace

std::int32_t XKTSpinNumber::Value()
{
    std::string text = NumberText();
    if (suffix_.empty()) {
        if (text.empty()) {
            text = IntToStr(minValue_);
            SetNumberText(text);
        }
        if (const auto value = ReadInteger(text))
            return *value;
        SetNumberText(IntToStr(minValue_));
        return minValue_;
    }
    std::string digits;
    // Leaves out the suffix and stray characters: with the suffix " mm", "1 5 mm" reads as 15 and
    // becomes "15 mm".
    for (char c : text)
        if (c == '+' || c == '-' || (c >= '0' && c <= '9'))
            digits += c;
    if (digits.empty())
        digits = IntToStr(minValue_);
    if (const auto value = ReadInteger(digits)) {
        SetNumberText(digits + suffix_);
        return *value;
    }
    SetNumberText(IntToStr(minValue_) + suffix_);
    return minValue_;
}

void XKTSpinNumber::SetValue(std::int32_t value)
{
    SetNumberText(IntToStr(CheckValue(value)) + suffix_);
}

std::int32_t XKTSpinNumber::CheckValue(std::int32_t value) const
{
    // With limits 0 and 100, 130 gives 100 and -5 gives 0; with both at 0, 130 stays 130.
    if (minValue_ == maxValue_)
        return value;
    return value > maxValue_ ? maxValue_ : value < minValue_ ? minValue_ : value;
}

void XKTSpinNumber::SetInteger(int index, std::int32_t value)
{
    switch (index) {
    case 0:
        if (value == maxValue_ || (value <= minValue_ && !LoadingLimits()))
            return;
        maxValue_ = value;
        if (Value() > maxValue_)
            SetValue(maxValue_);
        break;
    case 1:
        // Limits load one by one: a stored minimum of 200 may arrive while the maximum is still
        // 100.
        if (value == minValue_ || (value >= maxValue_ && !LoadingLimits()))
            return;
        minValue_ = value;
        if (Value() < minValue_)
            SetValue(minValue_);
        break;
    case 2:
        lineSize_ = value;
        break;
    case 3:
        pageSize_ = value;
        break;
    default:
        break;
    }
}

void XKTSpinNumber::SetSuffix(const std::string& suffix)
{
    if (suffix == suffix_)
        return;
    suffix_ = suffix;
    SetValue(Value());
}

bool XKTSpinValidChar(unsigned key, bool editorEnabled)
{
    const bool valid = key == '+' || key == '-' || (key >= '0' && key <= '9') || key < 32;
    if (!valid)
        return false;
    // Enter (13) and Escape (27) pass even with the editor off.
    return editorEnabled || (key < 32 && key != 8);
}

XKTSpinHalf XKTSpinHalfAt(int x, int y, int width, int height)
{
    // The diagonal from (0, H) to (W, 0): y = H - (H / W) x.
    if (width <= 0)
        return XKTSpinHalf::Up;
    // The cast keeps the slope fractional. On a 20 x 20 button, x = 5 puts the diagonal at 15: y =
    // 15 is up, y = 16 down.
    const double diagonal = height - static_cast<double>(height) / width * x;
    return y > diagonal ? XKTSpinHalf::Down : XKTSpinHalf::Up;
}
