/*
 * Silence is filled with noise whose loudness follows a 6-bit gain code. One function expands a
 * code into a gain and another finds the code for a measured energy, both over the same segment
 * bases. The excitation is then built from pseudo-random choices in two blocks of two subframes:
 * an adaptive part read from the history, plus pulses whose common gain is solved from a
 * quadratic. All choices come from one seed that each draw advances, so the order of the draws is
 * part of the result.
 */
#include "decoders/G7231ComfortNoise.h"

#include "decoders/G7231Excitation.h"
#include "decoders/G7231Math.h"

namespace g7231 {

namespace {

constexpr int kPulsesPerBlock = 11;             // pulses per pair of subframes
constexpr Word16 kInversePulsesPerBlock = 2979; // 32768 / 11
constexpr int kRandomFilters = 50;              // adaptive gain indices drawn from 1..50
constexpr Word16 kMaxPulseGain = 2 * 5000;

// A number drawn from 0 .. limit - 1.
Word16 RandomBelow(Word16 limit, Word16& seed)
{
    // A 15-bit number times limit, shifted down by 15, stays below limit: 0x4000 with limit 21
    // gives 10.
    return mult(static_cast<Word16>(NextRandom(seed) & 0x7fff), limit);
}

} // namespace

Word16 DecodeSidGain(Word16 code)
{
    Word16 segment = shr(code, 4);
    // Segment 2 covers codes 32 to 63, twice as many as the others. Code 50 has upper bits 3, is
    // folded to segment 2, and keeps step 50 - 32 = 18.
    if (segment == 3)
        segment = 2;
    const Word16 step = sub(code, shl(segment, 4));
    Word16 gain = shl(step, add(segment, 1));
    gain = add(gain, kSidSegmentBase[segment]);
    return shl(gain, 5);
}

Word16 QuantizeSidGain(Word16 energy, Word16 shift)
{
    const Word16 scale = sub(16, shl(shift, 1));
    const Word32 x = L_mls(L_shl(L_deposit_l(energy), scale), kSidEnergyFactor);

    // Energies from the last bound upward share the highest code.
    if (x >= kSidSegmentBound[2])
        return 63;
    Word16 segment = 0;
    Word16 bits = 3;
    if (x >= kSidSegmentBound[1]) {
        segment = 2;
        bits = 4;
    } else if (x >= kSidSegmentBound[0]) {
        segment = 1;
    }

    // Binary search within the segment, then the nearer of two neighbours.
    const Word16 resolution = add(segment, 1);
    // The search starts mid-segment and moves by halving steps. With 3 bits it starts at 8 and
    // moves by 4, 2 and 1, so it ends on an odd step from 1 to 15 and the even neighbours remain
    // to be compared.
    Word16 j = shl(1, bits);
    Word16 k = shr(j, 1);
    for (int i = 0; i < bits; ++i) {
        const Word16 level = add(kSidSegmentBase[segment], shl(j, resolution));
        // Squaring the level spares a square root of x.
        if (x >= L_mult(level, level))
            j = add(j, k);
        else
            j = sub(j, k);
        k = shr(k, 1);
    }
    Word16 level = add(kSidSegmentBase[segment], shl(j, resolution));
    const Word32 above = L_sub(L_mult(level, level), x);
    // The level is at or below x, so the other candidate is the next step up. Both differences are
    // negated distances here, so the larger one is nearer; in the case below they are positive and
    // the smaller one wins.
    if (above <= 0) {
        const Word16 j2 = add(j, 1);
        level = add(kSidSegmentBase[segment], shl(j2, resolution));
        const Word32 below = L_sub(x, L_mult(level, level));
        return add(shl(segment, 4), above > below ? j : j2);
    }
    const Word16 j2 = sub(j, 1);
    level = add(kSidSegmentBase[segment], shl(j2, resolution));
    const Word32 below = L_sub(x, L_mult(level, level));
    return add(shl(segment, 4), above < below ? j : j2);
}

void RandomExcitation(Word16 gain, Word16* history, Word16* excitation, Word16& seed)
{
    // Random pitch lags and adaptive gains; each pair of subframes shares a lag.
    Word16 lags[2];
    // The lags fall in 123..143 and 123..141.
    lags[0] = add(RandomBelow(21, seed), 123);
    lags[1] = add(RandomBelow(19, seed), 123);
    Word16 gainIndex[kSubframes];
    for (auto& index : gainIndex)
        index = add(RandomBelow(kRandomFilters, seed), 1);
    constexpr Word16 kLagDelta[kSubframes] = {1, 0, 1, 3};

    // Grids and signs, then positions without repetition.
    Word16 offset[kSubframes];
    Word16 signs[2 * kPulsesPerBlock];
    Word16* sign = signs;
    for (int block = 0; block < kSubframes / 2; ++block) {
        // Thirteen random bits serve one block: two choose the even or odd grid of its subframes
        // and eleven give the pulse signs.
        Word16 bits = RandomBelow(1 << (kPulsesPerBlock + 2), seed);
        offset[2 * block] = bits & 1;
        bits = shr(bits, 1);
        // Adding the subframe length makes the second subframe's positions relative to the start
        // of the block.
        offset[2 * block + 1] = add(kSubframeLength, static_cast<Word16>(bits & 1));
        // Bit 0 still holds the second grid choice, so signs are read from bit 1. Each becomes
        // plus or minus 0x4000, a half in Q15.
        for (int i = 0; i < kPulsesPerBlock; ++i) {
            *sign++ = shl(sub(static_cast<Word16>(bits & 2), 1), 14);
            bits = shr(bits, 1);
        }
    }
    Word16 positions[2 * kPulsesPerBlock];
    Word16* position = positions;
    for (int s = 0; s < kSubframes; ++s) {
        Word16 unused[kSubframeLength / 2];
        for (int i = 0; i < kSubframeLength / 2; ++i)
            unused[i] = static_cast<Word16>(i);
        Word16 remaining = kSubframeLength / 2;
        for (int i = 0; i < kPulseCount[s]; ++i) {
            const Word16 pick = RandomBelow(remaining, seed);
            *position++ = add(shl(unused[pick], 1), offset[s]);
            remaining = sub(remaining, 1);
            // The last unused slot fills the gap, so the first remaining entries are still
            // distinct and no position is drawn twice.
            unused[pick] = unused[remaining];
        }
    }

    // Per block: the adaptive contribution, then the pulse gain that brings
    // the block's energy to the target.
    position = positions;
    sign = signs;
    Word16* block = excitation;
    for (int b = 0; b < kSubframes / 2; ++b, block += 2 * kSubframeLength) {
        const int s = 2 * b;
        AdaptiveCodebookVector(block, history, lags[b], kLagDelta[s], gainIndex[s], true);
        AdaptiveCodebookVector(block + kSubframeLength, history + kSubframeLength, lags[b], kLagDelta[s + 1],
                               gainIndex[s + 1], true);

        Word16 largest = 0;
        for (int i = 0; i < 2 * kSubframeLength; ++i) {
            const Word16 magnitude = abs_s(block[i]);
            if (magnitude > largest)
                largest = magnitude;
        }
        Word16 shift = 0;
        if (largest != 0) {
            // Brings the largest magnitude below 2048, so the energy sum over the block cannot
            // saturate. A peak of 4096 gives shift 2 and becomes 1024; a negative shift scales
            // quiet blocks up.
            shift = sub(4, norm_s(largest));
            if (shift < -2)
                shift = -2;
        }
        Word16 scaled[2 * kSubframeLength];
        Word32 energy = 0;
        for (int i = 0; i < 2 * kSubframeLength; ++i) {
            scaled[i] = shr(block[i], shift);
            energy = L_mac(energy, scaled[i], scaled[i]);
        }

        Word32 acc = 0;
        for (int i = 0; i < kPulsesPerBlock; ++i)
            acc = L_mac(acc, scaled[position[i]], sign[i]);
        // The doubling in L_mac, the half-valued signs and this shift cancel the high-word
        // extraction, leaving the plain signed sum of the samples at the pulses.
        const Word16 crossTerm = extract_h(L_shl(acc, 1));

        // Target energy 120 * gain^2, on the scale of the block energy.
        const Word16 scaledGain = extract_l(L_shr(L_mult(gain, kSubframeLength), 6));
        // The shifts by 6 and 4 remove the square of the gain's 2^5 scale; twice the block shift
        // matches the squared samples.
        acc = L_shr(L_mult(scaledGain, gain), add(shl(shift, 1), 4));
        const Word32 c = L_mls(L_sub(energy, acc), kInversePulsesPerBlock);

        // Root of x^2 + 2 b0 x + c of the smaller magnitude.
        const Word16 b0 = mult_r(crossTerm, kInversePulsesPerBlock);
        acc = L_negate(L_msu(c, b0, b0));
        Word16 x1;
        // Without two real roots, -b0 is the minimum of the quadratic and so comes as near the
        // target energy as possible.
        if (acc <= 0) {
            x1 = negate(b0);
        } else {
            const Word16 delta = SquareRoot(acc);
            // With b0 = 3 and delta = 5 the roots are 2 and -8, and 2 is kept.
            x1 = sub(delta, b0);
            const Word16 x2 = add(b0, delta);
            if (abs_s(x2) < abs_s(x1))
                x1 = negate(x2);
        }

        // Undoes the block scaling; the extra place makes up for the half-valued signs.
        Word16 pulseGain = shl(x1, add(shift, 1));
        if (pulseGain > kMaxPulseGain)
            pulseGain = kMaxPulseGain;
        if (pulseGain < -kMaxPulseGain)
            pulseGain = -kMaxPulseGain;
        // Both pointers advance here, so the second block continues with its own eleven pulses.
        for (int i = 0; i < kPulsesPerBlock; ++i) {
            const Word16 at = *position++;
            block[at] = add(block[at], mult(pulseGain, *sign++));
        }

        // Shift the block into the excitation history.
        for (int i = 2 * kSubframeLength; i < kPitchMax; ++i)
            history[i - 2 * kSubframeLength] = history[i];
        // The new block becomes the newest history, which the second block's adaptive vectors read
        // from.
        for (int i = 0; i < 2 * kSubframeLength; ++i)
            history[kPitchMax - 2 * kSubframeLength + i] = block[i];
    }
}

} // namespace g7231
