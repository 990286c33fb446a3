#pragma once
#include "decoders/G7231Tables.h"

// Output stage of the G.723.1 decoder, one subframe (60 values) at a time:
// LPC synthesis, formant postfilter with tilt compensation, gain scaling.
namespace g7231 {

// Memories of the output stage, carried from subframe to subframe.
struct SynthesisMemory {
    Word16 Synthesis[kLpcOrder];      // last outputs of the synthesis filter, newest first
    Word16 PostfilterZero[kLpcOrder]; // last inputs of the formant postfilter
    Word16 PostfilterPole[kLpcOrder]; // last outputs of its pole section
    Word16 Tilt;                      // smoothed first reflection coefficient
    Word16 Gain;                      // smoothed gain of the scaling unit, Q12
};

// Runs the subframe's excitation through 1/A(z) in place.
void Synthesize(Word16* values, const Word16* lpc, SynthesisMemory& memory);

// Formant postfilter A(z/0.65)/A(z/0.75) with tilt compensation, in place.
// Returns the energy of the input, for the gain scaling.
Word32 FormantPostfilter(Word16* values, const Word16* lpc, SynthesisMemory& memory);

// Scales the postfiltered subframe towards the energy of its input.
void ScaleGain(Word16* values, Word32 inputEnergy, SynthesisMemory& memory);

} // namespace g7231
