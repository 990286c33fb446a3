#pragma once

// Number rules of the class library: rounding halves to the even neighbour,
// truncating division and the system's MulDiv.

#include <cstdint>

// The nearest integer, halves to the even one (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
// EInvalidOp for NaN and values outside the 64-bit range.
std::int64_t Round(double value);
// The integer part (toward zero); EInvalidOp as Round.
std::int64_t Trunc(double value);

// Quotient and remainder truncated toward zero (the remainder takes the
// dividend's sign). EDivByZero for a zero divisor; EIntOverflow for the one
// quotient that does not fit (minimum / -1).
int Div(int dividend, int divisor);
int Mod(int dividend, int divisor);
std::int64_t Div(std::int64_t dividend, std::int64_t divisor);
std::int64_t Mod(std::int64_t dividend, std::int64_t divisor);

namespace Rtl {
// number * numerator / denominator over 64 bits, halves away from zero;
// -1 for a zero denominator or a result outside -2^31+1 .. 2^31-1. The
// system's MulDiv of windows.h behaves the same; this one is for code
// without it.
int MulDiv(int number, int numerator, int denominator);
} // namespace Rtl
