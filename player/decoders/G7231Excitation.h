#pragma once
#include "decoders/G7231Frame.h"
#include "decoders/G7231Tables.h"

// Excitation of the G.723.1 decoder: fixed and adaptive codebook vectors,
// voicing classification and the regeneration of erased frames.
namespace g7231 {

// Lag code of a subframe as the adaptive codebook takes it: 1 (no offset)
// for the even subframes, the transmitted 2-bit delta for the odd ones.
Word16 LagDelta(const G7231FrameCodes& codes, int subframe);

// Fixed-codebook vector of one subframe (60 values): MP-MLQ pulses at 6.3
// kbit/s (with an optional pulse train at the open-loop lag), ACELP pulses
// with pitch sharpening at 5.3 kbit/s.
void FixedCodebookVector(Word16* vector, const G7231SubframeCodes& codes, Word16 openLoopLag, Word16 lagDelta,
                         int subframe, bool rate63);

// Adaptive-codebook contribution of one subframe (60 values). history
// points at the kPitchMax excitation values that precede the subframe.
void AdaptiveCodebookVector(Word16* vector, const Word16* history, Word16 openLoopLag, Word16 lagDelta,
                            Word16 gainIndex, bool rate63);

// Voicing of a decoded frame for concealment. buffer holds kPitchMax +
// kFrame excitation values and is normalized in place. Returns the pitch lag
// of a voiced frame or 0; energy and shift receive the normalized energy of
// the last two subframes and the normalization shift.
Word16 ClassifyVoicing(Word16* buffer, Word16 openLoopLag, Word16& energy, Word16& shift);

// Excitation of an erased frame: a repeated and attenuated pitch cycle for
// a voiced frame (lag > 0), scaled noise otherwise, silence from the
// kMaxErasures-th erasure on. buffer as above; output receives kFrame values.
void RegenerateExcitation(Word16* output, Word16* buffer, Word16 lag, Word16 gain, Word16 erasureCount,
                          Word16& seed);

} // namespace g7231
