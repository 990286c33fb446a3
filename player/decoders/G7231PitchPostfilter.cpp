/*
 * Looks for the stretch of excitation that best matches a subframe, one pitch period back or
 * ahead, and mixes it in at a gain that keeps the subframe's energy about level.
 * ComputePitchPostfilter finds a candidate in each direction, compares them on a common scale and
 * derives the gains; ApplyPitchPostfilter then does the mixing. The whole frame must be in the
 * excitation buffer before the first subframe is handled, since forward copies lie in later
 * subframes.
 */
#include "decoders/G7231PitchPostfilter.h"

#include "decoders/G7231Math.h"

#include <cstdint>

namespace g7231 {

namespace {

Word16 ClampLag(Word16 lag)
{
    // The searches go 3 beyond this lag, so the limit keeps the first subframe's backward copy
    // within the kPitchMax history values.
    return lag > kPitchMax - 3 ? static_cast<Word16>(kPitchMax - 3) : lag;
}

// Best backward lag around the open-loop lag, as a negative offset, or 0.
Word16 BackwardLag(const Word16* current, Word16 openLoopLag)
{
    const Word16 lag = ClampLag(openLoopLag);
    Word16 best = 0;
    Word32 bestCorrelation = 0;
    for (int i = lag - 3; i <= lag + 3; ++i) {
        const Word32 acc = Correlation(current, current - i, kSubframeLength);
        // Only a positive correlation can win, and a tie keeps the shorter lag. The result 0
        // therefore means that no candidate resembles the subframe.
        if (acc > bestCorrelation) {
            bestCorrelation = acc;
            best = static_cast<Word16>(-i);
        }
    }
    return best;
}

// Best forward lag that stays inside the frame, or 0.
Word16 ForwardLag(const Word16* current, Word16 openLoopLag, int subframe)
{
    const Word16 lag = ClampLag(openLoopLag);
    Word16 best = 0;
    Word32 bestCorrelation = 0;
    for (int i = lag - 3; i <= lag + 3; ++i) {
        Word32 acc = 0;
        // The copy must end within the frame, as nothing follows it in the buffer. In the last
        // subframe no candidate passes, so that one can use a backward copy only.
        if (subframe * kSubframeLength + kSubframeLength + i <= kFrame)
            acc = Correlation(current, current + i, kSubframeLength);
        if (acc > bestCorrelation) {
            bestCorrelation = acc;
            best = static_cast<Word16>(i);
        }
    }
    return best;
}

// Gains from the subframe energy, the cross-correlation and the energy of
// the shifted copy; off when the prediction gain is too small.
PitchPostfilter FilterGains(Word16 lag, Word16 energy, Word16 correlation, Word16 shiftedEnergy, bool rate63)
{
    PitchPostfilter filter;
    filter.Lag = lag;
    const Word16 weight = kPitchPostfilterWeight[rate63 ? 0 : 1];

    // The filter is used when the squared correlation exceeds a quarter of the product of the
    // energies: with both energies at 16000, the correlation must be above 8000.
    const Word32 limit = L_shr(L_mult(energy, shiftedEnergy), 2);
    if (L_mult(correlation, correlation) > limit) {
        // Ratios of one or more are handled here because div_s takes no numerator above its
        // denominator; this also covers a shifted energy of zero.
        if (correlation >= shiftedEnergy)
            filter.Gain = weight;
        else
            filter.Gain = mult(div_s(correlation, shiftedEnergy), weight);

        // Half the energy of the mixed signal: E/2 + g * C + g * g * S/2. With E = S = 16000, C =
        // 12000 and g = 0.25 this is 8000 + 3000 + 500 = 11500.
        Word32 acc = L_shr(L_deposit_h(energy), 1);
        acc = L_mac(acc, correlation, filter.Gain);
        acc = L_add(acc, L_shr(L_mult(shiftedEnergy, mult(filter.Gain, filter.Gain)), 1));
        const Word16 filteredEnergy = round_(acc);

        const Word32 halfEnergy = L_shr(L_deposit_h(energy), 1);
        const Word16 ratio =
            halfEnergy >= L_deposit_h(filteredEnergy) ? kMax16 : div_l(halfEnergy, filteredEnergy);
        // The root of the energy ratio brings the mix back to the original level: 8000 / 11500 =
        // 0.696 gives a scale of about 0.834.
        filter.ScaleGain = SquareRoot(L_deposit_h(ratio));
    } else {
        filter.Gain = 0;
        filter.ScaleGain = kMax16;
    }
    // The scale is folded into the copy's gain, so that applying the filter takes just one
    // multiplication per input value.
    filter.Gain = mult(filter.Gain, filter.ScaleGain);
    return filter;
}

} // namespace

PitchPostfilter ComputePitchPostfilter(const Word16* excitation, Word16 openLoopLag, int subframe,
                                       bool rate63)
{
    const Word16* current = excitation + kPitchMax + subframe * kSubframeLength;
    const Word16 backward = BackwardLag(current, openLoopLag);
    const Word16 forward = ForwardLag(current, openLoopLag, subframe);
    if (backward == 0 && forward == 0)
        return PitchPostfilter{};

    // Energies and correlations: [0] the subframe, [1],[2] the backward
    // copy, [3],[4] the forward copy.
    Word32 sums[5] = {};
    sums[0] = Correlation(current, current, kSubframeLength);
    if (backward != 0) {
        sums[1] = Correlation(current, current + backward, kSubframeLength);
        sums[2] = Correlation(current + backward, current + backward, kSubframeLength);
    }
    if (forward != 0) {
        sums[3] = Correlation(current, current + forward, kSubframeLength);
        sums[4] = Correlation(current + forward, current + forward, kSubframeLength);
    }

    Word32 largest = 0;
    for (const Word32 sum : sums) {
        if (sum > largest)
            largest = sum;
    }
    // One shift for all five sums keeps their ratios intact while the largest uses the full 16
    // bits.
    const Word16 shift = norm_l(largest);
    Word16 scaled[5];
    for (int i = 0; i < 5; ++i)
        scaled[i] = extract_h(L_shl(sums[i], shift));

    if (forward == 0)
        return FilterGains(backward, scaled[0], scaled[1], scaled[2], rate63);
    if (backward == 0)
        return FilterGains(forward, scaled[0], scaled[3], scaled[4], rate63);
    // Compares C * C / S of the two directions by cross-multiplying, which needs no division. On a
    // tie the forward copy is taken.
    const Word32 backwardMerit = L_mult(mult_r(scaled[1], scaled[1]), scaled[4]);
    const Word32 forwardMerit = L_mult(mult_r(scaled[3], scaled[3]), scaled[2]);
    if (backwardMerit > forwardMerit)
        return FilterGains(backward, scaled[0], scaled[1], scaled[2], rate63);
    return FilterGains(forward, scaled[0], scaled[3], scaled[4], rate63);
}

// output must not overlap excitation, because later subframes still read the unfiltered values.
void ApplyPitchPostfilter(Word16* output, const Word16* excitation, const PitchPostfilter& filter,
                          int subframe)
{
    const Word16* current = excitation + kPitchMax + subframe * kSubframeLength;
    Word16* out = output + subframe * kSubframeLength;
    // Plain arithmetic where the sum of the two products and its rounding
    // provably stay within 32 bits.
    const Word32 scale = filter.ScaleGain;
    const Word32 gain = filter.Gain;
    Word32 peak = 0;
    // The range spans the subframe and its copy, including any gap between them: -40 to 59 for lag
    // -40, 0 to 79 for lag 20.
    const int first = filter.Lag < 0 ? filter.Lag : 0;
    const int last = kSubframeLength + (filter.Lag > 0 ? filter.Lag : 0);
    for (int i = first; i < last; ++i) {
        const Word32 magnitude = current[i] < 0 ? -current[i] : current[i];
        peak = magnitude > peak ? magnitude : peak;
    }
    // Needs 64 bits, as a full-scale peak with large gains passes 32. A peak of 4096 with gains
    // 32767 and 16384 gives 402677760, well within the limit, so the plain loop returns the same
    // values as the saturating one.
    const int64_t bound =
        2 * peak * (int64_t{scale < 0 ? -scale : scale} + (gain < 0 ? -gain : gain)) + 0x8000;
    if (bound <= kMax32) {
        for (int i = 0; i < kSubframeLength; ++i)
            out[i] = static_cast<Word16>(
                (2 * (current[i] * scale + current[filter.Lag + i] * gain) + 0x8000) >> 16);
        return;
    }
    for (int i = 0; i < kSubframeLength; ++i) {
        Word32 acc = L_mult(current[i], filter.ScaleGain);
        acc = L_mac(acc, current[filter.Lag + i], filter.Gain);
        out[i] = round_(acc);
    }
}

} // namespace g7231
