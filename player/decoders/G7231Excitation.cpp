#include "decoders/G7231Excitation.h"

#include "decoders/G7231Math.h"

namespace g7231 {

namespace {

constexpr int kPulseGrid = 2;
constexpr int kMaxPulses = 6;

// Adds to the vector copies of itself delayed by every multiple of lag.
void AddPulseTrain(Word16* vector, Word16 lag)
{
    Word16 original[kSubframeLength];
    for (int i = 0; i < kSubframeLength; ++i)
        original[i] = vector[i];
    for (Word16 delay = lag; delay < kSubframeLength; delay = add(delay, lag)) {
        for (int i = delay; i < kSubframeLength; ++i)
            vector[i] = add(vector[i], original[i - delay]);
    }
}

void MultipulseVector(Word16* vector, const G7231SubframeCodes& codes, Word16 openLoopLag, int subframe)
{
    for (int i = 0; i < kSubframeLength; ++i)
        vector[i] = 0;
    if (codes.PulsePositions >= kMaxPosition[subframe])
        return;

    // Positions are a combinatorial number over the 30 grid points; signs
    // are read most significant bit first.
    int placed = kMaxPulses - kPulseCount[subframe];
    Word32 rest = codes.PulsePositions;
    const Word16 gain = kFixedGain[codes.FixedGain];
    for (int i = 0; i < kSubframeLength / kPulseGrid; ++i) {
        rest = L_sub(rest, kCombinatorial[placed][i]);
        if (rest < 0) {
            rest = L_add(rest, kCombinatorial[placed][i]);
            ++placed;
            const bool negative = (codes.PulseSigns & (1 << (kMaxPulses - placed))) != 0;
            vector[codes.Grid + kPulseGrid * i] = negative ? static_cast<Word16>(-gain) : gain;
            if (placed == kMaxPulses)
                break;
        }
    }
    if (codes.Train == 1)
        AddPulseTrain(vector, openLoopLag);
}

void AcelpVector(Word16* vector, const G7231SubframeCodes& codes, Word16 openLoopLag, Word16 lagDelta)
{
    // Four pulses on tracks 0, 2, 4, 6 of an 8-position grid; the last
    // positions may fall beyond the subframe.
    Word16 pulses[kSubframeLength + 4] = {};
    const Word16 gain = kFixedGain[codes.FixedGain];
    auto positions = static_cast<Word16>(codes.PulsePositions);
    Word16 signs = codes.PulseSigns;
    for (int track = 0; track < 4; ++track) {
        const int position = ((positions & 7) << 3) + codes.Grid + 2 * track;
        pulses[position] = (signs & 1) != 0 ? gain : static_cast<Word16>(-gain);
        positions = shr(positions, 3);
        signs = shr(signs, 1);
    }
    for (int i = 0; i < kSubframeLength; ++i)
        vector[i] = pulses[i];

    // Pitch sharpening with the one-tap equivalent of the pitch predictor.
    const int lag = openLoopLag - 1 + lagDelta + kAcelpLagOffset[codes.AcbkGain];
    const Word16 pitchGain = kAcelpPitchGain[codes.AcbkGain];
    if (lag < kSubframeLength - 2) {
        for (int i = lag; i < kSubframeLength; ++i)
            vector[i] = add(vector[i], mult(vector[i - lag], pitchGain));
    }
}

// The excitation history seen from lag samples back, two samples of margin
// on each side, repeated with period lag where the lag is short.
void DelayedExcitation(Word16* delayed, const Word16* history, int lag)
{
    for (int i = 0; i < kPitchOrder / 2; ++i)
        delayed[i] = history[kPitchMax - lag - kPitchOrder / 2 + i];
    for (int i = 0, j = 0; i < kSubframeLength + kPitchOrder / 2; ++i, j = j + 1 == lag ? 0 : j + 1)
        delayed[kPitchOrder / 2 + i] = history[kPitchMax - lag + j];
}

} // namespace

Word16 LagDelta(const G7231FrameCodes& codes, int subframe)
{
    return (subframe & 1) != 0 ? codes.Subframe[subframe].LagCode : Word16{1};
}

void FixedCodebookVector(Word16* vector, const G7231SubframeCodes& codes, Word16 openLoopLag, Word16 lagDelta,
                         int subframe, bool rate63)
{
    if (rate63)
        MultipulseVector(vector, codes, openLoopLag, subframe);
    else
        AcelpVector(vector, codes, openLoopLag, lagDelta);
}

void AdaptiveCodebookVector(Word16* vector, const Word16* history, Word16 openLoopLag, Word16 lagDelta,
                            Word16 gainIndex, bool rate63)
{
    Word16 delayed[kSubframeLength + kPitchOrder - 1];
    DelayedExcitation(delayed, history, openLoopLag - 1 + lagDelta);

    const bool longTable = !rate63 || openLoopLag >= kSubframeLength - 2;
    const Word16* taps = longTable ? kAcbkGain170[gainIndex] : kAcbkGain85[gainIndex];
    // With taps of magnitudes adding up to less than 0x8000 (and none
    // -0x8000), no 16-bit values can saturate the five-term sums.
    Word32 tapSum = 0;
    for (int j = 0; j < kPitchOrder; ++j)
        tapSum += taps[j] < 0 ? -taps[j] : taps[j];
    if (tapSum <= kMax16) {
        // Tap by tap over the subframe, which vectorizes.
        Word32 sums[kSubframeLength] = {};
        for (int j = 0; j < kPitchOrder; ++j) {
            for (int i = 0; i < kSubframeLength; ++i)
                sums[i] += delayed[i + j] * static_cast<Word32>(taps[j]);
        }
        for (int i = 0; i < kSubframeLength; ++i)
            vector[i] = round_(L_shl(sums[i] * 2, 1));
        return;
    }
    for (int i = 0; i < kSubframeLength; ++i) {
        Word32 acc = 0;
        for (int j = 0; j < kPitchOrder; ++j)
            acc = L_mac(acc, delayed[i + j], taps[j]);
        vector[i] = round_(L_shl(acc, 1));
    }
}

Word16 ClassifyVoicing(Word16* buffer, Word16 openLoopLag, Word16& energy, Word16& shift)
{
    shift = NormalizeVector(buffer, kPitchMax + kFrame);

    const Word16 lag = openLoopLag > kPitchMax - 3 ? static_cast<Word16>(kPitchMax - 3) : openLoopLag;
    const Word16* tail = buffer + kPitchMax + kFrame - 2 * kSubframeLength;
    constexpr int kLength = 2 * kSubframeLength;

    // A term 2xy is at most x^2 + y^2 in magnitude, so no partial sum of a
    // correlation exceeds the energy (the sum of the 2s^2) of all values it
    // can involve; while that stays below kMax32, nothing saturates.
    const Word16* earliest = tail - (lag + 3);
    const bool exact = Energy(earliest, static_cast<int>(tail + kLength - earliest)) < kMax32;
    Word16 best = lag;
    Word32 bestCorrelation = 0;
    for (int i = lag - 3; i <= lag + 3; ++i) {
        Word32 acc = 0;
        if (exact) {
            acc = Correlation(tail, tail - i, kLength);
        } else {
            for (int j = 0; j < kLength; ++j)
                acc = L_mac(acc, tail[j], tail[j - i]);
        }
        if (acc > bestCorrelation) {
            bestCorrelation = acc;
            best = static_cast<Word16>(i);
        }
    }

    const Word16 targetEnergy = round_(Energy(tail, kLength));
    energy = targetEnergy;
    Word32 acc = Energy(tail - best, kLength);

    const Word16 correlation = round_(bestCorrelation);
    if (correlation <= 0)
        return 0;
    const Word16 delayedEnergy = round_(acc);

    // Voiced when the prediction gain exceeds 1.25 (about 1 dB).
    acc = L_shr(L_mult(delayedEnergy, targetEnergy), 3);
    acc = L_msu(acc, correlation, correlation);
    return acc < 0 ? best : Word16{0};
}

void RegenerateExcitation(Word16* output, Word16* buffer, Word16 lag, Word16 gain, Word16 erasureCount,
                          Word16& seed)
{
    if (erasureCount >= kMaxErasures) {
        for (int i = 0; i < kFrame; ++i)
            output[i] = 0;
        for (int i = 0; i < kFrame + kPitchMax; ++i)
            buffer[i] = 0;
        return;
    }
    if (lag != 0) {
        for (int i = 0; i < kFrame; ++i)
            buffer[kPitchMax + i] = buffer[kPitchMax - lag + i];
        for (int i = 0; i < kFrame; ++i)
            output[i] = buffer[kPitchMax + i] = mult(buffer[kPitchMax + i], 0x6000);
        return;
    }
    for (int i = 0; i < kFrame; ++i)
        output[i] = mult(gain, NextRandom(seed));
    for (int i = 0; i < kFrame + kPitchMax; ++i)
        buffer[i] = 0;
}

} // namespace g7231
