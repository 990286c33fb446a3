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

Word16 saturate(Word32 value);
Word16 add(Word16 a, Word16 b);
Word16 sub(Word16 a, Word16 b);
Word16 abs_s(Word16 a);
Word16 negate(Word16 a);
Word16 shl(Word16 a, Word16 n);
Word16 shr(Word16 a, Word16 n);
Word16 shr_r(Word16 a, Word16 n);
Word16 mult(Word16 a, Word16 b);
Word16 mult_r(Word16 a, Word16 b);
Word16 i_mult(Word16 a, Word16 b);
Word16 extract_h(Word32 value);
Word16 extract_l(Word32 value);
Word16 round_(Word32 value);   // the reference's round()
Word16 norm_s(Word16 a);
Word16 norm_l(Word32 value);

Word32 L_mult(Word16 a, Word16 b);
Word32 L_mac(Word32 acc, Word16 a, Word16 b);
Word32 L_msu(Word32 acc, Word16 a, Word16 b);
Word16 mac_r(Word32 acc, Word16 a, Word16 b);
Word16 msu_r(Word32 acc, Word16 a, Word16 b);
Word32 L_add(Word32 a, Word32 b);
Word32 L_sub(Word32 a, Word32 b);
Word32 L_negate(Word32 value);
Word32 L_abs(Word32 value);
Word32 L_shl(Word32 value, Word16 n);
Word32 L_shr(Word32 value, Word16 n);
Word32 L_shr_r(Word32 value, Word16 n);
Word32 L_deposit_h(Word16 a);
Word32 L_deposit_l(Word16 a);
// 32 x 16 bit product, Q31 x Q15 -> Q31.
Word32 L_mls(Word32 value, Word16 a);

// a / b in Q15 for 0 <= a <= b, b > 0. Outside that domain: 0 for a
// divisor that is not positive or a negative dividend, kMax16 when a > b.
Word16 div_s(Word16 a, Word16 b);
// num / (den << 16) in Q15 for num >= 0, den > 0; kMax16 when the quotient
// reaches 1. Outside that domain: 0.
Word16 div_l(Word32 num, Word16 den);

} // namespace g7231
