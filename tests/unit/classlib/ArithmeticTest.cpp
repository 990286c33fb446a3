#include "support/Arithmetic.h"
#include "support/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(Arithmetic, RoundTakesHalvesToTheEvenNeighbour)
{
    const struct {
        double value;
        std::int64_t rounded;
    } cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {3.5, 4},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {-3.5, -4},
        {2.4999999, 2},
        {2.5000001, 3},
        {-2.5000001, -3},
        {0.0, 0},
        {1e15 + 0.5, 1000000000000000},
        {1e15 + 1.5, 1000000000000002},
        {4503599627370497.0, 4503599627370497},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Round(c.value), c.rounded) << c.value;
}

TEST(Arithmetic, TruncCutsTowardZero)
{
    const struct {
        double value;
        std::int64_t truncated;
    } cases[] = {{2.9, 2}, {-2.9, -2}, {0.99, 0}, {-0.99, 0}, {1e12 + 0.5, 1000000000000}};
    for (const auto& c : cases)
        EXPECT_EQ(Trunc(c.value), c.truncated) << c.value;
}

TEST(Arithmetic, RoundAndTruncRefuseWhatHasNoIntegerValue)
{
    for (const double value : {std::nan(""), 1e19, -1e19, std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW(Round(value), EInvalidOp) << value;
        EXPECT_THROW(Trunc(value), EInvalidOp) << value;
    }
}

TEST(Arithmetic, DivAndModTruncateTowardZero)
{
    const struct {
        int dividend, divisor, quotient, remainder;
    } cases[] = {
        {7, 2, 3, 1},   {-7, 2, -3, -1},
        {7, -2, -3, 1}, {-7, -2, 3, -1},
        {6, 3, 2, 0},   {std::numeric_limits<int>::min(), 1, std::numeric_limits<int>::min(), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Div(c.dividend, c.divisor), c.quotient) << c.dividend << " div " << c.divisor;
        EXPECT_EQ(Mod(c.dividend, c.divisor), c.remainder) << c.dividend << " mod " << c.divisor;
        EXPECT_EQ(Div(std::int64_t{c.dividend}, std::int64_t{c.divisor}), c.quotient);
        EXPECT_EQ(Mod(std::int64_t{c.dividend}, std::int64_t{c.divisor}), c.remainder);
    }
}

TEST(Arithmetic, DivAndModRaiseTheClassLibraryErrors)
{
    EXPECT_THROW(Div(1, 0), EDivByZero);
    EXPECT_THROW(Mod(1, 0), EDivByZero);
    EXPECT_THROW(Div(std::int64_t{1}, std::int64_t{0}), EDivByZero);
    EXPECT_THROW(Div(std::numeric_limits<int>::min(), -1), EIntOverflow);
    EXPECT_THROW(Div(std::numeric_limits<std::int64_t>::min(), std::int64_t{-1}), EIntOverflow);
    EXPECT_EQ(Mod(std::numeric_limits<int>::min(), -1), 0);
    try {
        Div(5, 0);
        FAIL();
    } catch (const EDivByZero& e) {
        EXPECT_STREQ(e.what(), "Division by zero");
    }
}

TEST(Arithmetic, MulDivRoundsHalvesAwayFromZeroInEverySignAndRefusesOverflow)
{
    const int max = std::numeric_limits<int>::max();
    const struct {
        int number, numerator, denominator, result;
    } cases[] = {
        {10, 3, 2, 15},   {1, 3, 2, 2},
        {-1, 3, 2, -2},   {1, -3, 2, -2},
        {1, 3, -2, -2},   {-1, -3, -2, -2},
        {-1, 3, -2, 2},   {5, 1, 3, 2},
        {4, 1, 3, 1},     {-4, 1, 3, -1},
        {-5, 1, 3, -2},   {1, 1, 3, 0},
        {0, 5, -7, 0},    {46341, 46341, 2, 1073744141},
        {max, 2, 2, max}, {max, -2, 2, -max},
        {1, 1, 0, -1},    {max, 2, 1, -1},
        {max, -2, 1, -1}, {0, 0, 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rtl::MulDiv(c.number, c.numerator, c.denominator), c.result)
            << c.number << " * " << c.numerator << " / " << c.denominator;
}

} // namespace
