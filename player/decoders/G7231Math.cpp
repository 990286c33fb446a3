/*
 * Scales vectors, extracts square roots, steps a pseudo-random sequence and measures subframe
 * energy, all in integer arithmetic and without state of its own: the random sequence lives in the
 * caller's seed.
 */
#include "decoders/G7231Math.h"

namespace g7231 {

Word16 NormalizeVector(Word16* vector, int length)
{
    // abs_s of every value: -0x8000 counts as 0x7fff.
    Word32 largest = 0;
    for (int i = 0; i < length; ++i) {
        const Word32 magnitude = vector[i] < 0 ? -vector[i] : vector[i];
        largest = magnitude > largest ? magnitude : largest;
    }
    const Word16 shift = norm_s(static_cast<Word16>(largest > kMax16 ? kMax16 : largest));
    // largest << shift stays below 0x8000, so factor * value * 2 (the
    // reference's L_mult) never saturates.
    const Word32 factor = Word32{1} << shift;
    for (int i = 0; i < length; ++i)
        vector[i] = static_cast<Word16>((factor * vector[i] * 2) >> 4);
    // A largest value of 1000 gives shift 5, is scaled to 4000 and returns 2, the net left shift.
    return sub(shift, 3);
}

Word16 SquareRoot(Word32 value)
{
    Word16 result = 0;
    Word16 bit = 0x4000;
    // Tries the bits from 0x4000 down to 2 and keeps each one whose doubled square still fits, so
    // the result is rounded down and even: 0x40000000 gives 0x5a82.
    for (int i = 0; i < 14; ++i) {
        const Word16 candidate = add(result, bit);
        if (value >= L_mult(candidate, candidate))
            result = candidate;
        bit = shr(bit, 1);
    }
    return result;
}

Word16 NextRandom(Word16& seed)
{
    const Word32 next = (L_deposit_l(seed) & 0xffff) * 521 + 259;
    seed = extract_l(next);
    return seed;
}

Word32 SubframeEnergy(const Word16* values)
{
    Word16 quarters[60];
    for (int i = 0; i < 60; ++i)
        quarters[i] = static_cast<Word16>(values[i] >> 2);
    return Energy(quarters, 60);
}

} // namespace g7231
