#pragma once
#include "decoders/G7231BasicOps.h"

#include <cstdint>

// Small fixed-point routines shared by the parts of the G.723.1 decoder.
namespace g7231 {

// Largest magnitude of a vector after NormalizeVector.
constexpr Word16 kNormalizedPeak = 4096;

// Scales the vector so that its largest magnitude uses the top bits
// (shifted so that 3 bits of headroom remain, so no magnitude exceeds
// kNormalizedPeak); returns the shift applied minus 3.
Word16 NormalizeVector(Word16* vector, int length);

// Integer square root of a Q31 value, 14 bits of result.
Word16 SquareRoot(Word32 value);

// The standard's linear congruential generator: seed = seed * 521 + 259.
Word16 NextRandom(Word16& seed);

// Energy of one subframe (60 values), each taken at a quarter.
Word32 SubframeEnergy(const Word16* values);

// Fast forms of chains of L_mac. Each gives what the chain of saturating
// operators gives, where the stated condition holds.

// The chain acc = L_mac(acc, x[j], x[j]) from 0 over n values. Its terms
// are never negative, so once it saturates it stays at kMax32: the exact
// sum, clamped.
inline Word32 Energy(const Word16* x, int n)
{
    int64_t sum = 0;
    for (int j = 0; j < n; ++j)
        sum += static_cast<Word32>(x[j]) * x[j];
    sum *= 2;
    return sum > kMax32 ? kMax32 : static_cast<Word32>(sum);
}

// The chain acc = L_mac(acc, a[j], b[j]) from 0 over n values, for a chain
// whose partial sums provably stay within 32 bits (for instance 60 values
// of magnitude kNormalizedPeak at most, or when the energies of a and b add
// up to no more than kMax32).
inline Word32 Correlation(const Word16* a, const Word16* b, int n)
{
    Word32 sum = 0;
    for (int j = 0; j < n; ++j)
        sum += static_cast<Word32>(a[j]) * b[j];
    return sum * 2;
}

} // namespace g7231
