#pragma once

// A double as its decimal digits (at most 17 significant, which give the
// double back), rounded the class library's way and written out.

#include <string>

class DecimalDigits {
public:
    // value must be finite.
    explicit DecimalDigits(double value);

    bool Negative() const { return negative_; }
    bool IsZero() const { return digits_.empty(); }
    // Significant digits without trailing zeros; empty for zero.
    const std::string& Digits() const { return digits_; }
    // The value is 0.Digits * 10^Exponent.
    int Exponent() const { return exponent_; }

    // Keeps `count` significant digits (count <= 0 keeps none), halves away from zero.
    void RoundToSignificant(int count);
    // The value with `decimals` decimals, rounded halves away from zero;
    // groups of three integer digits split by `thousands` unless it is 0.
    // Zero is written without a sign.
    std::string Fixed(int decimals, char decimalSeparator, char thousands);

private:
    bool negative_ = false;
    std::string digits_;
    int exponent_ = 0;
};
