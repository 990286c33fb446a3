#pragma once
#include "decoders/G7231Tables.h"

// Comfort-noise generation of G.723.1 Annex A, for SID and untransmitted
// frames.
namespace g7231 {

// Decoded gain of a 6-bit SID gain code, scaled by 2^5.
Word16 DecodeSidGain(Word16 code);

// SID gain code of an excitation energy estimate (energy and its
// normalization shift, as the voicing classification leaves them).
Word16 QuantizeSidGain(Word16 energy, Word16 shift);

// Random excitation of a frame (kFrame values) matching the gain: random
// pitch lags and gains on the excitation history, random pulses on top.
// history (kPitchMax values) is updated with the new excitation.
void RandomExcitation(Word16 gain, Word16* history, Word16* excitation, Word16& seed);

} // namespace g7231
