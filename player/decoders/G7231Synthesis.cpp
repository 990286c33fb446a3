#include "G7231Synthesis.h"

#include "G7231Math.h"

namespace g7231 {

namespace {

constexpr Word16 kTiltFactor = static_cast<Word16>(0xc000);   // -0.25 * 2

void Push(Word16* memory, Word16 value)
{
    for (int j = kLpcOrder - 1; j > 0; --j)
        memory[j] = memory[j - 1];
    memory[0] = value;
}

} // namespace

void Synthesize(Word16* values, const Word16* lpc, SynthesisMemory& memory)
{
    for (int i = 0; i < kSubframeLength; ++i) {
        Word32 acc = L_shr(L_deposit_h(values[i]), 3);
        for (int j = 0; j < kLpcOrder; ++j)
            acc = L_mac(acc, lpc[j], memory.Synthesis[j]);
        Push(memory.Synthesis, round_(L_shl(acc, 2)));
        values[i] = memory.Synthesis[0];
    }
}

Word32 FormantPostfilter(Word16* values, const Word16* lpc, SynthesisMemory& memory)
{
    Word16 zeros[kLpcOrder];
    Word16 poles[kLpcOrder];
    for (int i = 0; i < kLpcOrder; ++i) {
        zeros[i] = mult_r(lpc[i], kPostFilterZero[i]);
        poles[i] = mult_r(lpc[i], kPostFilterPole[i]);
    }

    // First two autocorrelation terms of the normalized input.
    Word16 normalized[kSubframeLength];
    for (int i = 0; i < kSubframeLength; ++i)
        normalized[i] = values[i];
    const Word16 shift = NormalizeVector(normalized, kSubframeLength);
    Word32 r1 = 0;
    Word32 r0 = L_mult(normalized[0], normalized[0]);
    for (int i = 1; i < kSubframeLength; ++i) {
        r1 = L_mac(r1, normalized[i], normalized[i - 1]);
        r0 = L_mac(r0, normalized[i], normalized[i]);
    }
    const Word32 energy = L_shr(r0, static_cast<Word16>(2 * shift + 4));

    // First reflection coefficient, smoothed into the tilt state.
    Word16 reflection = 0;
    const Word16 r0High = extract_h(r0);
    if (r0High != 0) {
        const Word32 half = L_shr(r1, 1);
        reflection = div_l(L_abs(half), r0High);
        if (half < 0)
            reflection = negate(reflection);
    }
    Word32 acc = L_deposit_h(memory.Tilt);
    acc = L_msu(acc, memory.Tilt, 0x2000);
    acc = L_mac(acc, reflection, 0x2000);
    memory.Tilt = round_(acc);
    const Word16 tilt = static_cast<Word16>(mult(memory.Tilt, kTiltFactor) & 0xfffc);

    for (int i = 0; i < kSubframeLength; ++i) {
        acc = L_shr(L_deposit_h(values[i]), 2);
        for (int j = 0; j < kLpcOrder; ++j)
            acc = L_msu(acc, zeros[j], memory.PostfilterZero[j]);
        Push(memory.PostfilterZero, values[i]);
        for (int j = 0; j < kLpcOrder; ++j)
            acc = L_mac(acc, poles[j], memory.PostfilterPole[j]);
        acc = L_shl(acc, 2);
        Push(memory.PostfilterPole, round_(acc));
        values[i] = round_(L_mac(acc, memory.PostfilterPole[1], tilt));
    }
    return energy;
}

void ScaleGain(Word16* values, Word32 inputEnergy, SynthesisMemory& memory)
{
    Word32 outputEnergy = SubframeEnergy(values);
    Word16 gain = 0x1000;
    if (outputEnergy != 0 && inputEnergy != 0) {
        Word16 exponent = norm_l(outputEnergy);
        outputEnergy = L_shl(outputEnergy, exponent);
        const Word16 inputShift = norm_l(inputEnergy);
        Word32 input = L_shr(L_shl(inputEnergy, inputShift), 1);
        exponent = sub(6, add(sub(exponent, inputShift), 1));
        if (exponent < 0)
            exponent = 0;
        const Word16 ratio = div_l(input, extract_h(outputEnergy));
        gain = SquareRoot(L_shr(L_deposit_h(ratio), exponent));
    }

    for (int i = 0; i < kSubframeLength; ++i) {
        Word32 acc = L_deposit_h(memory.Gain);
        acc = L_msu(acc, memory.Gain, 0x0800);
        acc = L_mac(acc, gain, 0x0800);
        memory.Gain = round_(acc);
        const Word16 factor = add(memory.Gain, shr(memory.Gain, 4));
        values[i] = round_(L_shl(L_mult(values[i], factor), 4));
    }
}

} // namespace g7231
