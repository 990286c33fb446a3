/*
 * Exercises the saturating fixed-point operators at the edges of their ranges, checking both the
 * result and the global Overflow flag. The first three tests are tables of small lambdas that
 * RunCases evaluates one by one; the last compares div_s with plain integer division on random
 * operands. The flag matters as much as the value, because some operators clamp without raising
 * it.
 */
#include "decoders/G7231BasicOps.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <random>

using namespace g7231;

namespace {

// The lambda returns Word32 so that 16-bit and 32-bit operators share one table; 16-bit results
// are widened with their sign.
struct OpCase {
    const char* what;
    std::function<Word32()> op;
    Word32 expected;
    bool overflows;
};

void RunCases(const std::vector<OpCase>& cases)
{
    for (const OpCase& c : cases) {
        // Cleared before each row, so an overflow in one row cannot be taken for one in the next.
        Overflow = false;
        EXPECT_EQ(c.op(), c.expected) << c.what;
        EXPECT_EQ(Overflow, c.overflows) << c.what;
    }
    // The flag is global and would otherwise stay set for whatever runs next in this process.
    Overflow = false;
}

} // namespace

TEST(G7231BasicOps, SixteenBitOperatorsSaturate)
{
    // Negative shift counts shift the other way, and -32768 is a case of its own because its
    // negation does not fit in 16 bits. shr rounds towards minus infinity, while shr_r adds back
    // the last bit shifted out: -5 by 1 gives -3 and -2. i_mult keeps the low 16 bits, 90000 -
    // 65536 = 24464. norm_s counts the left shifts that bring a value to full scale, so 1 needs 14
    // to reach 0x4000. abs_s and negate clamp -32768 without setting the flag.
    RunCases({
        {"add max+1", [] { return add(32767, 1); }, 32767, true},
        {"add min-1", [] { return add(-32768, -1); }, -32768, true},
        {"add", [] { return add(100, -50); }, 50, false},
        {"sub min-1", [] { return sub(-32768, 1); }, -32768, true},
        {"sub max+1", [] { return sub(32767, -1); }, 32767, true},
        {"abs_s min", [] { return abs_s(-32768); }, 32767, false},
        {"negate min", [] { return negate(-32768); }, 32767, false},
        {"negate", [] { return negate(5); }, -5, false},
        {"shl to max", [] { return shl(0x4000, 1); }, 32767, true},
        {"shl to min exactly", [] { return shl(-0x4000, 1); }, -32768, false},
        {"shl below min", [] { return shl(-0x4001, 1); }, -32768, true},
        {"shl by 16", [] { return shl(1, 16); }, 32767, true},
        {"shl zero far", [] { return shl(0, 20); }, 0, false},
        {"shl negative count", [] { return shl(8, -2); }, 2, false},
        {"shl most negative count", [] { return shl(-7, -32768); }, -1, false},
        {"shr sign", [] { return shr(-1, 15); }, -1, false},
        {"shr floors", [] { return shr(-5, 1); }, -3, false},
        {"shr negative count", [] { return shr(5, -1); }, 10, false},
        {"shr negative count saturates", [] { return shr(0x4000, -1); }, 32767, true},
        {"shr most negative count", [] { return shr(3, -32768); }, 32767, true},
        {"shr_r rounds up", [] { return shr_r(5, 1); }, 3, false},
        {"shr_r negative", [] { return shr_r(-5, 1); }, -2, false},
        {"shr_r beyond", [] { return shr_r(7, 16); }, 0, false},
        {"mult min*min", [] { return mult(-32768, -32768); }, 32767, true},
        {"mult half*half", [] { return mult(16384, 16384); }, 8192, false},
        {"mult floors", [] { return mult(-1, 1); }, -1, false},
        {"mult_r rounds", [] { return mult_r(-1, 1); }, 0, false},
        {"mult_r", [] { return mult_r(16384, 3); }, 2, false},
        {"i_mult wraps", [] { return i_mult(300, 300); }, 24464, false},
        {"round saturates", [] { return round_(0x7fff8000); }, 32767, true},
        {"round", [] { return round_(0x00018000); }, 2, false},
        {"norm_s 0", [] { return norm_s(0); }, 0, false},
        {"norm_s -1", [] { return norm_s(-1); }, 15, false},
        {"norm_s 1", [] { return norm_s(1); }, 14, false},
        {"norm_s min", [] { return norm_s(-32768); }, 0, false},
        {"norm_s -16384", [] { return norm_s(-16384); }, 1, false},
        {"extract_h", [] { return extract_h(-65536); }, -1, false},
        {"extract_l", [] { return extract_l(0x12348765); }, -30875, false},
    });
}

TEST(G7231BasicOps, ThirtyTwoBitOperatorsSaturate)
{
    // L_mult doubles the product, so 2 and 3 give 12, and -32768 squared is the one product that
    // overflows. L_mac and L_msu add or subtract that doubled product. mac_r then keeps the
    // rounded upper half: 2 * 16384 * 16384 is 2^29, and 2^29 / 65536 = 8192. L_mls scales a
    // 32-bit value by a fraction of 32768, so 16384 halves it. L_sub(0, kMin32) raises the flag
    // although L_negate(kMin32) gives the same value without it.
    RunCases({
        {"L_mult min*min", [] { return L_mult(-32768, -32768); }, kMax32, true},
        {"L_mult", [] { return L_mult(2, 3); }, 12, false},
        {"L_add max+1", [] { return L_add(kMax32, 1); }, kMax32, true},
        {"L_add min-1", [] { return L_add(kMin32, -1); }, kMin32, true},
        {"L_sub min-1", [] { return L_sub(kMin32, 1); }, kMin32, true},
        {"L_sub 0-min", [] { return L_sub(0, kMin32); }, kMax32, true},
        {"L_negate min", [] { return L_negate(kMin32); }, kMax32, false},
        {"L_abs min", [] { return L_abs(kMin32); }, kMax32, false},
        {"L_shl to max", [] { return L_shl(0x40000000, 1); }, kMax32, true},
        {"L_shl to min exactly", [] { return L_shl(-0x40000000, 1); }, kMin32, false},
        {"L_shl below min", [] { return L_shl(-0x40000001, 1); }, kMin32, true},
        {"L_shl", [] { return L_shl(3, 2); }, 12, false},
        {"L_shl negative count", [] { return L_shl(12, -2); }, 3, false},
        {"L_shl most negative count", [] { return L_shl(-12, -32768); }, -1, false},
        {"L_shr sign", [] { return L_shr(-1, 40); }, -1, false},
        {"L_shr floors", [] { return L_shr(-5, 1); }, -3, false},
        {"L_shr most negative count", [] { return L_shr(1, -32768); }, kMax32, true},
        {"L_shr_r", [] { return L_shr_r(-5, 1); }, -2, false},
        {"L_shr_r beyond", [] { return L_shr_r(5, 32); }, 0, false},
        {"L_deposit_h", [] { return L_deposit_h(-1); }, -65536, false},
        {"L_deposit_l", [] { return L_deposit_l(-1); }, -1, false},
        {"L_mac saturates", [] { return L_mac(kMax32, 1, 1); }, kMax32, true},
        {"L_msu saturates", [] { return L_msu(kMin32, 1, 1); }, kMin32, true},
        {"mac_r", [] { return mac_r(0, 16384, 16384); }, 8192, false},
        {"msu_r", [] { return msu_r(0, 16384, 16384); }, -8192, false},
        {"norm_l 0", [] { return norm_l(0); }, 0, false},
        {"norm_l -1", [] { return norm_l(-1); }, 31, false},
        {"norm_l 1", [] { return norm_l(1); }, 30, false},
        {"norm_l min", [] { return norm_l(kMin32); }, 0, false},
        {"L_mls quarter", [] { return L_mls(0x40000000, 16384); }, 0x20000000, false},
        {"L_mls low half", [] { return L_mls(0x18000, 16384); }, 49152, false},
        {"L_mls negative", [] { return L_mls(-0x40000000, 16384); }, -0x20000000, false},
    });
}

TEST(G7231BasicOps, DivisionsInsideAndOutsideTheirDomain)
{
    // Quotients are fractions of 32768, cut off and not rounded: 1 / 3 gives 10922. A ratio of one
    // or more gives 32767, since 32768 does not fit in 16 bits. Zero or negative divisors and
    // negative dividends give 0, and none of these rows sets Overflow. div_l measures its 32-bit
    // dividend against the divisor times 65536, so 0x20000000 over 0x4000 is one half.
    RunCases({
        {"div_s half", [] { return div_s(1, 2); }, 16384, false},
        {"div_s third", [] { return div_s(1, 3); }, 10922, false},
        {"div_s equal", [] { return div_s(3, 3); }, 32767, false},
        {"div_s zero", [] { return div_s(0, 5); }, 0, false},
        {"div_s by zero", [] { return div_s(5, 0); }, 0, false},
        {"div_s negative divisor", [] { return div_s(5, -3); }, 0, false},
        {"div_s negative dividend", [] { return div_s(-1, 3); }, 0, false},
        {"div_s above one", [] { return div_s(4, 3); }, 32767, false},
        {"div_l half", [] { return div_l(0x20000000, 0x4000); }, 16384, false},
        {"div_l at one", [] { return div_l(0x40000000, 0x4000); }, 32767, false},
        {"div_l by zero", [] { return div_l(100, 0); }, 0, false},
        {"div_l negative", [] { return div_l(-1, 5); }, 0, false},
    });
}

TEST(G7231BasicOps, DivisionMatchesTheTruncatedQuotient)
{
    // In its domain div_s gives floor(32768 a / b).
    std::mt19937 rng(11);
    // b lies in 1..32767 and a in 0..b-1, so the divisor is never zero and the quotient stays
    // below one. The shifted dividend is at most 32766 * 32768, which fits in a Word32.
    for (int n = 0; n < 5000; ++n) {
        const auto b = static_cast<Word16>(1 + rng() % 32767);
        const auto a = static_cast<Word16>(rng() % b);
        ASSERT_EQ(div_s(a, b), (static_cast<Word32>(a) << 15) / b) << a << "/" << b;
    }
}
