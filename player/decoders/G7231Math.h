#pragma once
#include "G7231BasicOps.h"

// Small fixed-point routines shared by the parts of the G.723.1 decoder.
namespace g7231 {

// Scales the vector so that its largest magnitude uses the top bits
// (shifted so that 3 bits of headroom remain); returns the shift applied
// minus 3.
Word16 NormalizeVector(Word16* vector, int length);

// Integer square root of a Q31 value, 14 bits of result.
Word16 SquareRoot(Word32 value);

// The standard's linear congruential generator: seed = seed * 521 + 259.
Word16 NextRandom(Word16& seed);

// Energy of one subframe (60 values), each taken at a quarter.
Word32 SubframeEnergy(const Word16* values);

} // namespace g7231
