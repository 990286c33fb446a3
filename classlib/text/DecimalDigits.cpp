#include "text/DecimalDigits.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

DecimalDigits::DecimalDigits(double value) : negative_(std::signbit(value))
{
    if (value == 0)
        return;
    // "d.dddddddddddddddde±x": 17 significant digits.
    char buffer[40];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 16)
            .ptr;
    const std::string text(buffer, end);
    const std::size_t e = text.find('e');
    digits_ = text.substr(0, 1) + text.substr(2, e - 2);
    exponent_ = std::atoi(text.c_str() + e + 1) + 1;
    while (!digits_.empty() && digits_.back() == '0')
        digits_.pop_back();
}

void DecimalDigits::RoundToSignificant(int count)
{
    if (count < 0)
        count = 0;
    if (static_cast<int>(digits_.size()) <= count)
        return;
    const bool up = digits_[count] >= '5';
    digits_.resize(count);
    if (up) {
        while (!digits_.empty() && digits_.back() == '9')
            digits_.pop_back();
        if (digits_.empty()) {
            digits_ = "1";
            ++exponent_;
        } else {
            ++digits_.back();
        }
    }
    while (!digits_.empty() && digits_.back() == '0')
        digits_.pop_back();
}

std::string DecimalDigits::Fixed(int decimals, char decimalSeparator, char thousands)
{
    if (decimals < 0)
        decimals = 0;
    if (!IsZero())
        RoundToSignificant(exponent_ + decimals);
    // Digit at position p (0 = first integer digit of 10^(exponent-1)).
    const auto digitAt = [this](int index) {
        return index >= 0 && index < static_cast<int>(digits_.size()) ? digits_[index] : '0';
    };
    std::string integer;
    if (IsZero() || exponent_ <= 0)
        integer = "0";
    else
        for (int i = 0; i < exponent_; ++i)
            integer += digitAt(i);
    if (thousands != 0)
        for (int at = static_cast<int>(integer.size()) - 3; at > 0; at -= 3)
            integer.insert(at, 1, thousands);
    std::string text = negative_ && !IsZero() ? "-" + integer : integer;
    if (decimals > 0) {
        text += decimalSeparator;
        for (int i = 0; i < decimals; ++i)
            text += IsZero() ? '0' : digitAt(exponent_ + i);
    }
    return text;
}
