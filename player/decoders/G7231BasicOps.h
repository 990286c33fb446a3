/*
 * Arithmetic here is done in a wider type and then clamped, so a result that does not fit sticks
 * at the nearest limit instead of wrapping. Most clamps also raise the shared Overflow flag, but
 * negation, absolute value and the two divisions reach their limits without it.
 * Multiply-accumulate operators are built from L_mult followed by L_add or L_sub, so the product
 * and the sum saturate separately. The declarations come first because left and right shifts call
 * each other for negative counts.
 */
#pragma once
#include <cstdint>

// The 16- and 32-bit saturating fixed-point operators of the G.723.1
// reference decoder, with the reference's rounding and saturation.
namespace g7231 {

using Word16 = int16_t;
using Word32 = int32_t;

constexpr Word16 kMax16 = 0x7fff;
constexpr Word16 kMin16 = -0x8000;
constexpr Word32 kMax32 = 0x7fffffff;
constexpr Word32 kMin32 = -0x7fffffff - 1;

// Set by an operator that saturated; never cleared by the operators. Part of
// the decoder's process-wide state, so only touched under its lock.
extern bool Overflow;

inline Word16 saturate(Word32 value);
inline Word16 add(Word16 a, Word16 b);
inline Word16 sub(Word16 a, Word16 b);
inline Word16 abs_s(Word16 a);
inline Word16 negate(Word16 a);
inline Word16 shl(Word16 a, Word16 n);
inline Word16 shr(Word16 a, Word16 n);
inline Word16 shr_r(Word16 a, Word16 n);
inline Word16 mult(Word16 a, Word16 b);
inline Word16 mult_r(Word16 a, Word16 b);
inline Word16 i_mult(Word16 a, Word16 b);
inline Word16 extract_h(Word32 value);
inline Word16 extract_l(Word32 value);
inline Word16 round_(Word32 value); // the reference's round()
inline Word16 norm_s(Word16 a);
inline Word16 norm_l(Word32 value);

inline Word32 L_mult(Word16 a, Word16 b);
inline Word32 L_mac(Word32 acc, Word16 a, Word16 b);
inline Word32 L_msu(Word32 acc, Word16 a, Word16 b);
inline Word16 mac_r(Word32 acc, Word16 a, Word16 b);
inline Word16 msu_r(Word32 acc, Word16 a, Word16 b);
inline Word32 L_add(Word32 a, Word32 b);
inline Word32 L_sub(Word32 a, Word32 b);
inline Word32 L_negate(Word32 value);
inline Word32 L_abs(Word32 value);
inline Word32 L_shl(Word32 value, Word16 n);
inline Word32 L_shr(Word32 value, Word16 n);
inline Word32 L_shr_r(Word32 value, Word16 n);
inline Word32 L_deposit_h(Word16 a);
inline Word32 L_deposit_l(Word16 a);
// 32 x 16 bit product, Q31 x Q15 -> Q31.
inline Word32 L_mls(Word32 value, Word16 a);

// a / b in Q15 for 0 <= a <= b, b > 0. Outside that domain: 0 for a
// divisor that is not positive or a negative dividend, kMax16 when a > b.
inline Word16 div_s(Word16 a, Word16 b);
// num / (den << 16) in Q15 for num >= 0, den > 0; kMax16 when the quotient
// reaches 1. Outside that domain: 0.
inline Word16 div_l(Word32 num, Word16 den);

// Definitions: inline, since the decoder calls them in every inner loop.

inline Word16 saturate(Word32 value)
{
    if (value > kMax16) {
        Overflow = true;
        return kMax16;
    }
    if (value < kMin16) {
        Overflow = true;
        return kMin16;
    }
    return static_cast<Word16>(value);
}

inline Word16 add(Word16 a, Word16 b)
{
    return saturate(static_cast<Word32>(a) + b);
}

inline Word16 sub(Word16 a, Word16 b)
{
    return saturate(static_cast<Word32>(a) - b);
}

inline Word16 abs_s(Word16 a)
{
    // -32768 has no positive counterpart in 16 bits, so it becomes 32767.
    if (a == kMin16)
        return kMax16;
    return static_cast<Word16>(a < 0 ? -a : a);
}

inline Word16 negate(Word16 a)
{
    return a == kMin16 ? kMax16 : static_cast<Word16>(-a);
}

inline Word16 shl(Word16 a, Word16 n)
{
    // A negative count shifts the other way. It is limited before negation, because -(-32768)
    // would not fit, and 15 places already leave nothing but the sign.
    if (n < 0)
        return shr(a, n < -15 ? Word16{15} : static_cast<Word16>(-n));
    // Multiplying by a power of two avoids left-shifting a negative value, and the product fits 32
    // bits for counts up to 15. shl(0x4000, 1) gives 32768, which changes when cut to 16 bits, so
    // the result is 32767.
    const Word32 shifted = n > 15 ? 0 : static_cast<Word32>(a) * (1 << n);
    if ((n > 15 && a != 0) || shifted != static_cast<Word16>(shifted)) {
        Overflow = true;
        return a > 0 ? kMax16 : kMin16;
    }
    return static_cast<Word16>(shifted);
}

inline Word16 shr(Word16 a, Word16 n)
{
    // 16 places suffice as the limit: shl saturates every nonzero value there and leaves zero
    // alone.
    if (n < 0)
        return shl(a, n < -16 ? Word16{16} : static_cast<Word16>(-n));
    if (n >= 15)
        return a < 0 ? Word16{-1} : Word16{0};
    return static_cast<Word16>(a >> n); // arithmetic shift
}

inline Word16 shr_r(Word16 a, Word16 n)
{
    if (n > 15)
        return 0;
    Word16 result = shr(a, n);
    // The last bit shifted out decides the rounding, so halves go upward: shr_r(5, 1) is 3 and
    // shr_r(-5, 1) is -2.
    if (n > 0 && (a & (1 << (n - 1))) != 0)
        ++result;
    return result;
}

inline Word16 mult(Word16 a, Word16 b)
{
    // Q15 product: 0x4000 times 0x4000 gives 0x2000. The clamp takes effect only for -32768 times
    // -32768, which would give 32768.
    return saturate((static_cast<Word32>(a) * b) >> 15);
}

inline Word16 mult_r(Word16 a, Word16 b)
{
    return saturate((static_cast<Word32>(a) * b + 0x4000) >> 15);
}

inline Word16 i_mult(Word16 a, Word16 b)
{
    // Keeps the low 16 bits of an integer product; it wraps and does not touch Overflow.
    return static_cast<Word16>(static_cast<Word32>(a) * b);
}

inline Word16 extract_h(Word32 value)
{
    return static_cast<Word16>(value >> 16);
}

inline Word16 extract_l(Word32 value)
{
    return static_cast<Word16>(value);
}

inline Word16 round_(Word32 value)
{
    // The saturating add keeps values near kMax32 at 0x7fff; a plain add would wrap them to a
    // negative result.
    return extract_h(L_add(value, 0x8000));
}

inline Word16 norm_s(Word16 a)
{
    if (a == 0)
        return 0;
    // The complement of -1 is 0, for which __builtin_clz is undefined, so this case is answered
    // directly.
    if (a == -1)
        return 15;
    // Shifts until the value reaches 0x4000.
    const auto v = static_cast<uint32_t>(a < 0 ? ~a : a);
    // The count covers 32 bits, hence the 17: norm_s(1) is 31 - 17 = 14, and 1 shifted by 14 is
    // 0x4000.
    return static_cast<Word16>(__builtin_clz(v) - 17);
}

inline Word16 norm_l(Word32 value)
{
    if (value == 0)
        return 0;
    if (value == -1)
        return 31;
    // Shifts until the value reaches 0x40000000.
    const auto v = static_cast<uint32_t>(value < 0 ? ~value : value);
    return static_cast<Word16>(__builtin_clz(v) - 1);
}

inline Word32 L_mult(Word16 a, Word16 b)
{
    const Word32 product = static_cast<Word32>(a) * b;
    // Only -32768 times -32768 gives this product, and doubling it would leave the 32-bit range.
    if (product == 0x40000000) {
        Overflow = true;
        return kMax32;
    }
    return product * 2;
}

inline Word32 L_mac(Word32 acc, Word16 a, Word16 b)
{
    return L_add(acc, L_mult(a, b));
}

inline Word32 L_msu(Word32 acc, Word16 a, Word16 b)
{
    return L_sub(acc, L_mult(a, b));
}

inline Word16 mac_r(Word32 acc, Word16 a, Word16 b)
{
    return extract_h(L_add(L_mac(acc, a, b), 0x8000));
}

inline Word16 msu_r(Word32 acc, Word16 a, Word16 b)
{
    return extract_h(L_add(L_msu(acc, a, b), 0x8000));
}

inline Word32 L_add(Word32 a, Word32 b)
{
    const int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > kMax32) {
        Overflow = true;
        return kMax32;
    }
    if (sum < kMin32) {
        Overflow = true;
        return kMin32;
    }
    return static_cast<Word32>(sum);
}

inline Word32 L_sub(Word32 a, Word32 b)
{
    const int64_t difference = static_cast<int64_t>(a) - b;
    if (difference > kMax32) {
        Overflow = true;
        return kMax32;
    }
    if (difference < kMin32) {
        Overflow = true;
        return kMin32;
    }
    return static_cast<Word32>(difference);
}

inline Word32 L_negate(Word32 value)
{
    return value == kMin32 ? kMax32 : -value;
}

inline Word32 L_abs(Word32 value)
{
    if (value == kMin32)
        return kMax32;
    return value < 0 ? -value : value;
}

inline Word32 L_shl(Word32 value, Word16 n)
{
    // A zero count also goes to L_shr, which returns the value unchanged; since L_shr calls back
    // only for negative counts, the two cannot loop.
    if (n <= 0)
        return L_shr(value, n < -31 ? Word16{31} : static_cast<Word16>(-n));
    // Saturates where value * 2^n leaves the 32-bit range.
    if (value > (n > 30 ? 0 : kMax32 >> n)) {
        Overflow = true;
        return kMax32;
    }
    if (value < (n > 31 ? 0 : kMin32 >> n)) {
        Overflow = true;
        return kMin32;
    }
    // A value that gets here with a count above 31 is zero, so the count can be replaced by 0. The
    // unsigned shift keeps negative values well defined.
    return static_cast<Word32>(static_cast<uint32_t>(value) << (n > 31 ? 0 : n));
}

inline Word32 L_shr(Word32 value, Word16 n)
{
    if (n < 0)
        return L_shl(value, n < -32 ? Word16{32} : static_cast<Word16>(-n));
    if (n >= 31)
        return value < 0 ? -1 : 0;
    return value >> n; // arithmetic shift
}

inline Word32 L_shr_r(Word32 value, Word16 n)
{
    if (n > 31)
        return 0;
    Word32 result = L_shr(value, n);
    if (n > 0 && (value & (static_cast<Word32>(1) << (n - 1))) != 0)
        ++result;
    return result;
}

inline Word32 L_deposit_h(Word16 a)
{
    // Going through unsigned types moves the bit pattern without left-shifting a negative number.
    return static_cast<Word32>(static_cast<uint32_t>(static_cast<uint16_t>(a)) << 16);
}

inline Word32 L_deposit_l(Word16 a)
{
    return a;
}

inline Word32 L_mls(Word32 value, Word16 a)
{
    // The low half is multiplied as an unsigned 16-bit quantity, whose product with a still fits
    // 32 bits, and is scaled down before the high half's doubled product is added.
    Word32 low = (value & 0xffff) * static_cast<Word32>(a);
    low = L_shr(low, 15);
    return L_mac(low, a, extract_h(value));
}

inline Word16 div_s(Word16 a, Word16 b)
{
    if (b <= 0 || a < 0)
        return 0;
    if (a >= b)
        return kMax16;
    if (a == 0)
        return 0;
    Word16 quotient = 0;
    Word32 num = a;
    for (int i = 0; i < 15; ++i) {
        // Long division, one quotient bit per round, with num below b at the start of each. For 1
        // / 2 the first round sets a bit and the other 14 double it to 0x4000.
        quotient = static_cast<Word16>(quotient << 1);
        num <<= 1;
        if (num >= b) {
            num = L_sub(num, b);
            quotient = add(quotient, 1);
        }
    }
    return quotient;
}

inline Word16 div_l(Word32 num, Word16 den)
{
    if (den <= 0 || num < 0)
        return 0;
    Word32 denominator = L_deposit_h(den);
    if (num >= denominator)
        return kMax16;
    // Both sides are halved so that doubling the remainder in the loop stays within 32 bits;
    // otherwise L_shl could saturate and spoil the quotient.
    num = L_shr(num, 1);
    denominator = L_shr(denominator, 1);
    Word16 quotient = 0;
    for (int i = 0; i < 15; ++i) {
        quotient = shl(quotient, 1);
        num = L_shl(num, 1);
        if (num >= denominator) {
            num = L_sub(num, denominator);
            quotient = add(quotient, 1);
        }
    }
    return quotient;
}

} // namespace g7231
