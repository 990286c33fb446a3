#include "support/Arithmetic.h"

#include "support/Exceptions.h"

#include <cmath>
#include <limits>

namespace {

// -2^63 <= value < 2^63 for a whole number `value`.
bool FitsInt64(double value)
{
    return value >= -9223372036854775808.0 && value < 9223372036854775808.0;
}

template <class Int>
Int DivChecked(Int dividend, Int divisor)
{
    if (divisor == 0)
        throw EDivByZero(RtlText::DivByZero);
    if (divisor == -1 && dividend == std::numeric_limits<Int>::min())
        throw EIntOverflow(RtlText::IntOverflow);
    return dividend / divisor;
}

template <class Int>
Int ModChecked(Int dividend, Int divisor)
{
    if (divisor == 0)
        throw EDivByZero(RtlText::DivByZero);
    if (divisor == -1)
        return 0; // minimum % -1 traps on x86
    return dividend % divisor;
}

} // namespace

std::int64_t Round(double value)
{
    if (std::isnan(value))
        throw EInvalidOp(RtlText::InvalidOp);
    double result = std::floor(value);
    const double fraction = value - result;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(result, 2.0) != 0.0))
        result += 1.0;
    if (!FitsInt64(result))
        throw EInvalidOp(RtlText::InvalidOp);
    return static_cast<std::int64_t>(result);
}

std::int64_t Trunc(double value)
{
    if (std::isnan(value))
        throw EInvalidOp(RtlText::InvalidOp);
    const double result = std::trunc(value);
    if (!FitsInt64(result))
        throw EInvalidOp(RtlText::InvalidOp);
    return static_cast<std::int64_t>(result);
}

int Div(int dividend, int divisor)
{
    return DivChecked(dividend, divisor);
}

int Mod(int dividend, int divisor)
{
    return ModChecked(dividend, divisor);
}

std::int64_t Div(std::int64_t dividend, std::int64_t divisor)
{
    return DivChecked(dividend, divisor);
}

std::int64_t Mod(std::int64_t dividend, std::int64_t divisor)
{
    return ModChecked(dividend, divisor);
}

int Rtl::MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    const std::int64_t product = static_cast<std::int64_t>(number) * numerator;
    const bool negative = (product < 0) != (denominator < 0);
    // |product| <= 2^62, so neither the magnitude nor the added half overflows.
    const std::uint64_t magnitude = product < 0 ? 0 - static_cast<std::uint64_t>(product) : product;
    const std::uint64_t divisor = denominator < 0
                                      ? 0 - static_cast<std::uint64_t>(static_cast<std::int64_t>(denominator))
                                      : static_cast<std::uint64_t>(denominator);
    const std::uint64_t quotient = (magnitude + divisor / 2) / divisor;
    if (quotient > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
        return -1;
    return negative ? -static_cast<int>(quotient) : static_cast<int>(quotient);
}
