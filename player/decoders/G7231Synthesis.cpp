#include "decoders/G7231Synthesis.h"

#include "decoders/G7231Math.h"

#include <cstdint>

namespace g7231 {

namespace {

constexpr Word16 kTiltFactor = static_cast<Word16>(0xc000); // -0.25 * 2

// A filter memory (newest first) followed by the subframe's new values
// (oldest first): the memory of value i is line[kLpcOrder + i - 1 - j].
struct DelayLine {
    explicit DelayLine(const Word16* memory)
    {
        for (int j = 0; j < kLpcOrder; ++j)
            line[kLpcOrder - 1 - j] = memory[j];
    }
    // The memory of value i, newest first.
    const Word16* Before(int i) const { return line + kLpcOrder - 1 + i; }
    Word16& operator[](int i) { return line[kLpcOrder + i]; }
    void StoreInto(Word16* memory) const
    {
        for (int j = 0; j < kLpcOrder; ++j)
            memory[j] = line[kLpcOrder + kSubframeLength - 1 - j];
    }

    Word16 line[kLpcOrder + kSubframeLength];
};

// Filter coefficients doubled ahead, for chains of L_mac or L_msu in
// plain 32-bit arithmetic. Such a chain equals the saturating one when no
// product saturates (no coefficient is -0x8000) and no partial sum leaves
// 32 bits, which PeakLimit guarantees.
struct DoubledTaps {
    explicit DoubledTaps(const Word16* c)
    {
        for (int j = 0; j < kLpcOrder; ++j) {
            twice[j] = 2 * static_cast<Word32>(c[j]);
            usable &= c[j] != kMin16;
            magnitudes += twice[j] < 0 ? -twice[j] : twice[j];
        }
    }
    // The largest peak of the values for which a chain from a start of at
    // most startPeak in magnitude cannot overflow; -1 if there is none.
    Word32 PeakLimit(int64_t startPeak) const
    {
        if (!usable || startPeak > kMax32)
            return -1;
        return magnitudes == 0 ? kMax32 : static_cast<Word32>((kMax32 - startPeak) / magnitudes);
    }

    // acc + the sum of the products with past[-j]. The order of the terms
    // does not matter here: the newest value comes last, so that a
    // recursive filter waits on it as briefly as it can.
    Word32 PlainSum(Word32 acc, const Word16* past) const
    {
        for (int j = kLpcOrder - 1; j >= 0; --j)
            acc += twice[j] * past[-j];
        return acc;
    }

    Word32 twice[kLpcOrder];
    bool usable = true;
    int64_t magnitudes = 0;
};

Word32 Magnitude(Word32 value)
{
    return value < 0 ? -value : value;
}

// Largest magnitude among the values.
Word32 Peak(const Word16* values, int count)
{
    Word32 peak = 0;
    for (int i = 0; i < count; ++i) {
        const Word32 magnitude = Magnitude(values[i]);
        peak = magnitude > peak ? magnitude : peak;
    }
    return peak;
}

} // namespace

void Synthesize(Word16* values, const Word16* lpc, SynthesisMemory& memory)
{
    const DoubledTaps taps(lpc);
    DelayLine outputs(memory.Synthesis);
    // Plain sums while the outputs so far stay below the limit.
    const Word32 limit = taps.PeakLimit(int64_t{Peak(values, kSubframeLength)} << 13);
    Word32 outputPeak = Peak(memory.Synthesis, kLpcOrder);
    for (int i = 0; i < kSubframeLength; ++i) {
        const Word16* past = outputs.Before(i);
        const Word32 start = values[i] * Word32{1 << 13}; // L_shr(L_deposit_h(value), 3)
        Word32 acc = start;
        if (outputPeak <= limit) {
            acc = taps.PlainSum(start, past);
        } else {
            for (int j = 0; j < kLpcOrder; ++j)
                acc = L_mac(acc, lpc[j], past[-j]);
        }
        values[i] = outputs[i] = round_(L_shl(acc, 2));
        outputPeak = Magnitude(values[i]) > outputPeak ? Magnitude(values[i]) : outputPeak;
    }
    outputs.StoreInto(memory.Synthesis);
}

Word32 FormantPostfilter(Word16* values, const Word16* lpc, SynthesisMemory& memory)
{
    Word16 zeros[kLpcOrder];
    Word16 poles[kLpcOrder];
    for (int i = 0; i < kLpcOrder; ++i) {
        zeros[i] = mult_r(lpc[i], kPostFilterZero[i]);
        poles[i] = mult_r(lpc[i], kPostFilterPole[i]);
    }

    // First two autocorrelation terms of the normalized input; 60 values
    // of normalized magnitude cannot saturate the sums.
    Word16 normalized[kSubframeLength];
    for (int i = 0; i < kSubframeLength; ++i)
        normalized[i] = values[i];
    const Word16 shift = NormalizeVector(normalized, kSubframeLength);
    const Word32 r1 = Correlation(normalized + 1, normalized, kSubframeLength - 1);
    const Word32 r0 = Correlation(normalized, normalized, kSubframeLength);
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

    const DoubledTaps zeroTaps(zeros);
    const DoubledTaps poleTaps(poles);
    DelayLine inputs(memory.PostfilterZero);
    DelayLine outputs(memory.PostfilterPole);
    for (int i = 0; i < kSubframeLength; ++i)
        inputs[i] = values[i];

    // The zero section needs no outputs: all of it first, in plain
    // arithmetic where the peak of the inputs shows that it cannot overflow.
    // The pole section then continues the sums while its outputs so far
    // stay below the limit.
    const Word32 inputPeak = Peak(inputs.line, kLpcOrder + kSubframeLength);
    const bool plainZeros = inputPeak <= zeroTaps.PeakLimit(int64_t{inputPeak} << 14);
    Word32 sums[kSubframeLength];
    Word32 limit = -1;
    if (plainZeros) {
        // Tap by tap over the subframe, which vectorizes.
        Word32 products[kSubframeLength] = {};
        for (int j = 0; j < kLpcOrder; ++j) {
            for (int i = 0; i < kSubframeLength; ++i)
                products[i] += zeros[j] * static_cast<Word32>(inputs.Before(i)[-j]);
        }
        for (int i = 0; i < kSubframeLength; ++i)
            sums[i] = values[i] * Word32{1 << 14} - 2 * products[i];
        limit = poleTaps.PeakLimit((int64_t{inputPeak} << 14) + zeroTaps.magnitudes * inputPeak);
    }
    Word32 outputPeak = Peak(memory.PostfilterPole, kLpcOrder);
    for (int i = 0; i < kSubframeLength; ++i) {
        const Word16* pastOutputs = outputs.Before(i);
        if (outputPeak <= limit) {
            acc = poleTaps.PlainSum(sums[i], pastOutputs);
        } else {
            const Word16* pastInputs = inputs.Before(i);
            acc = L_shr(L_deposit_h(values[i]), 2);
            for (int j = 0; j < kLpcOrder; ++j)
                acc = L_msu(acc, zeros[j], pastInputs[-j]);
            for (int j = 0; j < kLpcOrder; ++j)
                acc = L_mac(acc, poles[j], pastOutputs[-j]);
        }
        acc = L_shl(acc, 2);
        outputs[i] = round_(acc);
        outputPeak = Magnitude(outputs[i]) > outputPeak ? Magnitude(outputs[i]) : outputPeak;
        values[i] = round_(L_mac(acc, pastOutputs[0], tilt));
    }
    inputs.StoreInto(memory.PostfilterZero);
    outputs.StoreInto(memory.PostfilterPole);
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
        gain = SquareRoot(L_shr(L_deposit_h(ratio), exponent)); // 0 .. 0x7fff
    }

    for (int i = 0; i < kSubframeLength; ++i) {
        // The reference's L_deposit_h, L_msu, L_mac and round_: with a gain
        // that is not negative no step saturates.
        memory.Gain = static_cast<Word16>((memory.Gain * 61440 + gain * 4096 + 0x8000) >> 16);
        const Word16 factor = add(memory.Gain, shr(memory.Gain, 4));
        values[i] = round_(L_shl(L_mult(values[i], factor), 4));
    }
}

} // namespace g7231
