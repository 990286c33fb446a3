#pragma once
#include "decoders/G7231Tables.h"

// Pitch postfilter of the G.723.1 decoder: per subframe, the excitation is
// mixed with its best-matching copy one pitch period back or ahead.
namespace g7231 {

struct PitchPostfilter {
    Word16 Lag = 0; // negative: backward, positive: forward
    Word16 Gain = 0;
    Word16 ScaleGain = kMax16;
};

// Filter of one subframe. excitation holds kPitchMax + kFrame values (the
// history, then the frame), normalized as ClassifyVoicing leaves them: the
// correlations of 60 such values cannot saturate.
PitchPostfilter ComputePitchPostfilter(const Word16* excitation, Word16 openLoopLag, int subframe,
                                       bool rate63);

// Writes the filtered subframe into output[subframe * 60 ...].
void ApplyPitchPostfilter(Word16* output, const Word16* excitation, const PitchPostfilter& filter,
                          int subframe);

} // namespace g7231
