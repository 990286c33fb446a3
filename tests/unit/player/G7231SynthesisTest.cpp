// The decoder's filters take shortcuts where their sums provably cannot
// saturate. Here they meet the plain chains of saturating operators on
// values of every scale, full-scale and -0x8000 included, where the
// shortcuts must give way.
#include "decoders/G7231Excitation.h"
#include "decoders/G7231Math.h"
#include "decoders/G7231PitchPostfilter.h"
#include "decoders/G7231Synthesis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace g7231;

namespace {

// The chains as the standard writes them, one value at a time.
void Push(Word16* memory, Word16 value)
{
    // Goes from the oldest value down, so that each one is moved before it is overwritten. Index 0
    // holds the newest value afterwards.
    for (int j = kLpcOrder - 1; j > 0; --j)
        memory[j] = memory[j - 1];
    memory[0] = value;
}

// Works in place, and each output goes into the memory that the next value's sum reads. The shifts
// by 3 down and 2 up leave half the input: with zero coefficients 1000 becomes 500. A coefficient
// of 8192 stands for a feedback of one.
void ChainSynthesize(Word16* values, const Word16* lpc, SynthesisMemory& memory)
{
    for (int i = 0; i < kSubframeLength; ++i) {
        Word32 acc = L_shr(L_deposit_h(values[i]), 3);
        for (int j = 0; j < kLpcOrder; ++j)
            acc = L_mac(acc, lpc[j], memory.Synthesis[j]);
        Push(memory.Synthesis, round_(L_shl(acc, 2)));
        values[i] = memory.Synthesis[0];
    }
}

// The filter loop of the formant postfilter for given section coefficients
// and tilt.
void ChainPostfilter(Word16* values, const Word16* zeros, const Word16* poles, Word16 tilt,
                     SynthesisMemory& memory)
{
    for (int i = 0; i < kSubframeLength; ++i) {
        Word32 acc = L_shr(L_deposit_h(values[i]), 2);
        for (int j = 0; j < kLpcOrder; ++j)
            acc = L_msu(acc, zeros[j], memory.PostfilterZero[j]);
        // The zeros work on earlier inputs only, so the current one enters the memory after their
        // sum, and before values[i] is overwritten below.
        Push(memory.PostfilterZero, values[i]);
        for (int j = 0; j < kLpcOrder; ++j)
            acc = L_mac(acc, poles[j], memory.PostfilterPole[j]);
        acc = L_shl(acc, 2);
        // Pushed before the tilt is applied, which makes index 1 the previous filter output. The
        // memory keeps the value without tilt, so the tilt does not feed back into the poles.
        Push(memory.PostfilterPole, round_(acc));
        values[i] = round_(L_mac(acc, memory.PostfilterPole[1], tilt));
    }
}

// Scales the vector in place by a power of two that leaves three bits of headroom, and returns the
// exponent. With a largest magnitude of 1000 the shift is 5 and the factor 32; L_mult doubles, so
// each value becomes 64 * v / 16 = 4 * v, and the result is 5 - 3 = 2. A loud vector is scaled
// down: shift 0 divides by 8 and returns -3.
Word16 ChainNormalize(Word16* vector, int length)
{
    Word16 largest = 0;
    for (int i = 0; i < length; ++i)
        largest = std::max(largest, abs_s(vector[i]));
    const Word16 shift = norm_s(largest);
    const Word16 factor = shift == 15 ? kMax16 : static_cast<Word16>(1 << shift);
    for (int i = 0; i < length; ++i)
        vector[i] = extract_l(L_shr(L_mult(factor, vector[i]), 4));
    return sub(shift, 3);
}

// Returns the delay that fits the last two subframes best, or 0 when they count as unvoiced. The
// buffer is left normalized, and energy and shift are set in either case.
Word16 ChainClassify(Word16* buffer, Word16 openLoopLag, Word16& energy, Word16& shift)
{
    shift = ChainNormalize(buffer, kPitchMax + kFrame);
    // The search reaches three beyond the lag, so this cap keeps the delays within kPitchMax.
    const Word16 lag = std::min(openLoopLag, static_cast<Word16>(kPitchMax - 3));
    const Word16* tail = buffer + kPitchMax + kFrame - 2 * kSubframeLength;
    Word16 best = lag;
    Word32 bestCorrelation = 0;
    for (int i = lag - 3; i <= lag + 3; ++i) {
        Word32 acc = 0;
        for (int j = 0; j < 2 * kSubframeLength; ++j)
            acc = L_mac(acc, tail[j], tail[j - i]);
        // The strict comparison keeps the shortest delay on a tie. If no correlation is positive,
        // best stays at the open-loop lag and the correlation at 0.
        if (acc > bestCorrelation) {
            bestCorrelation = acc;
            best = static_cast<Word16>(i);
        }
    }
    Word32 acc = 0;
    for (int j = 0; j < 2 * kSubframeLength; ++j)
        acc = L_mac(acc, tail[j], tail[j]);
    energy = round_(acc);
    acc = 0;
    for (int j = 0; j < 2 * kSubframeLength; ++j)
        acc = L_mac(acc, tail[j - best], tail[j - best]);
    const Word16 correlation = round_(bestCorrelation);
    if (correlation <= 0)
        return 0;
    // Voiced means that the squared correlation exceeds an eighth of the product of both energies.
    // L_mult and L_msu double alike, so the factor cancels. With both energies at 8000 the bound
    // is 16000000: correlation 2828 gives 15995168 and fails, 2829 gives 16006482 and passes.
    acc = L_shr(L_mult(round_(acc), energy), 3);
    acc = L_msu(acc, correlation, correlation);
    return acc < 0 ? best : Word16{0};
}

class Values {
public:
    explicit Values(unsigned seed) : rng(seed) {}
    // Random values within +-limit, with the extremes now and then.
    Word16 Next(int limit)
    {
        // Each extreme comes up in about one of 16 draws; an even draw alone would hardly ever hit
        // full scale.
        switch (rng() % 16) {
        case 0:
            return static_cast<Word16>(limit >= 0x8000 ? kMin16 : -limit);
        case 1:
            return static_cast<Word16>(std::min(limit, 0x7fff));
        default:
            // Draws from -limit to limit inclusive. At limit 0x8000 the top value has no 16-bit
            // form, and the clamp turns it into 0x7fff.
            return static_cast<Word16>(
                std::clamp(static_cast<int>(rng() % (2 * limit + 1)) - limit, -0x8000, 0x7fff));
        }
    }
    void Fill(Word16* values, int count, int limit)
    {
        for (int i = 0; i < count; ++i)
            values[i] = Next(limit);
    }
    int Scale()
    {
        // Vectors draw their scales separately, so quiet coefficients meet loud memories and the
        // reverse. Small scales leave the sums room, the largest drives them into saturation.
        static constexpr int kScales[] = {0x40, 0x400, 0x1000, 0x4000, 0x8000};
        return kScales[rng() % 5];
    }

private:
    // Fixed seeds make runs repeatable, so the round number in a failure message leads back to the
    // same values.
    std::mt19937 rng;
};

// The memories must match bit for bit as well: a difference there may leave this subframe's output
// untouched and surface only in the next one.
bool SameMemory(const SynthesisMemory& a, const SynthesisMemory& b)
{
    return std::equal(a.Synthesis, a.Synthesis + kLpcOrder, b.Synthesis) &&
           std::equal(a.PostfilterZero, a.PostfilterZero + kLpcOrder, b.PostfilterZero) &&
           std::equal(a.PostfilterPole, a.PostfilterPole + kLpcOrder, b.PostfilterPole) && a.Tilt == b.Tilt &&
           a.Gain == b.Gain;
}

TEST(G7231Synthesis, SynthesisFilterGivesTheSaturatingChain)
{
    Values random(1);
    for (int round = 0; round < 3000; ++round) {
        SynthesisMemory memory{};
        random.Fill(memory.Synthesis, kLpcOrder, random.Scale());
        Word16 lpc[kLpcOrder];
        random.Fill(lpc, kLpcOrder, random.Scale());
        Word16 values[kSubframeLength];
        random.Fill(values, kSubframeLength, random.Scale());

        // Both versions overwrite their input and memory, so the copies have to be made before
        // either runs.
        SynthesisMemory expectedMemory = memory;
        Word16 expected[kSubframeLength];
        std::copy_n(values, kSubframeLength, expected);
        ChainSynthesize(expected, lpc, expectedMemory);
        Synthesize(values, lpc, memory);
        ASSERT_TRUE(std::equal(values, values + kSubframeLength, expected)) << "round " << round;
        ASSERT_TRUE(SameMemory(memory, expectedMemory)) << "round " << round;
    }
}

// The postfilter derives its section coefficients from the LPC vector
// (times 0.65^k and 0.75^k) and its tilt from the input; the chain is fed
// the same.
TEST(G7231Synthesis, FormantPostfilterGivesTheSaturatingChain)
{
    // Powers of 0.65 and 0.75 in units of 1/32768, starting with the first power: 24576 is 0.75
    // and 18432 is 0.5625.
    constexpr Word16 kZeroFactors[kLpcOrder] = {21299, 13844, 8999, 5849, 3802, 2471, 1606, 1044, 679, 441};
    constexpr Word16 kPoleFactors[kLpcOrder] = {24576, 18432, 13824, 10368, 7776,
                                                5832,  4374,  3281,  2460,  1845};
    Values random(2);
    for (int round = 0; round < 3000; ++round) {
        SynthesisMemory memory{};
        random.Fill(memory.PostfilterZero, kLpcOrder, random.Scale());
        random.Fill(memory.PostfilterPole, kLpcOrder, random.Scale());
        memory.Tilt = random.Next(0x8000);
        Word16 lpc[kLpcOrder];
        random.Fill(lpc, kLpcOrder, random.Scale());
        Word16 values[kSubframeLength];
        random.Fill(values, kSubframeLength, random.Scale());

        Word16 expected[kSubframeLength];
        std::copy_n(values, kSubframeLength, expected);
        SynthesisMemory expectedMemory = memory;
        FormantPostfilter(values, lpc, memory);

        // The tilt the filter settled on, as the chain needs it.
        expectedMemory.Tilt = memory.Tilt;
        // 0xc000 is -0.5 as a 16-bit fraction, and the mask clears the two lowest bits: a stored
        // tilt of 1004 gives -502, then -504.
        const auto tilt = static_cast<Word16>(mult(memory.Tilt, static_cast<Word16>(0xc000)) & 0xfffc);
        Word16 zeros[kLpcOrder];
        Word16 poles[kLpcOrder];
        for (int j = 0; j < kLpcOrder; ++j) {
            zeros[j] = mult_r(lpc[j], kZeroFactors[j]);
            poles[j] = mult_r(lpc[j], kPoleFactors[j]);
        }
        ChainPostfilter(expected, zeros, poles, tilt, expectedMemory);
        ASSERT_TRUE(std::equal(values, values + kSubframeLength, expected)) << "round " << round;
        ASSERT_TRUE(SameMemory(memory, expectedMemory)) << "round " << round;
    }
}

// Every gain entry of both tables over histories of every scale: the taps
// of some entries add up to more than the shortcut allows, and a history
// of full-scale values with the taps' signs makes their sums saturate.
TEST(G7231Synthesis, AdaptiveCodebookGivesTheSaturatingChain)
{
    Values random(3);
    for (int round = 0; round < 400; ++round) {
        std::vector<Word16> randomHistory(kPitchMax);
        random.Fill(randomHistory.data(), kPitchMax, random.Scale());
        // Covers open-loop lags 18 to 141, the range of the legal lag codes 0 to 123. The delta
        // moves the lag by -1 to +2.
        const auto openLoopLag = static_cast<Word16>(18 + round % 124);
        const auto lagDelta = static_cast<Word16>(round % 4);
        const int lag = openLoopLag - 1 + lagDelta;
        const bool rate63 = round % 2 == 0;
        // Only the higher rate with a lag below kSubframeLength - 2 uses the table of 85 entries.
        // Indexing that one up to 170 would run past its end.
        const bool longTable = !rate63 || openLoopLag >= kSubframeLength - 2;
        for (Word16 gain = 0; gain < (longTable ? 170 : 85); ++gain) {
            const Word16* taps = longTable ? kAcbkGain170[gain] : kAcbkGain85[gain];
            // A fresh copy for each gain, since the values planted below fit the signs of one
            // entry's taps only.
            std::vector<Word16> history = randomHistory;
            // Each planted value has the sign of its tap, so the products are never negative and
            // add up without cancelling. The other rounds keep the random history.
            if (round % 3 == 0) {
                for (int j = 0; j < kPitchOrder; ++j) // what the first value's taps see
                    history[kPitchMax - lag - kPitchOrder / 2 + j] = taps[j] < 0 ? kMin16 : kMax16;
            }
            Word16 vector[kSubframeLength];
            AdaptiveCodebookVector(vector, history.data(), openLoopLag, lagDelta, gain, rate63);
            for (int i = 0; i < kSubframeLength; ++i) {
                Word32 acc = 0;
                for (int j = 0; j < kPitchOrder; ++j) {
                    // The history repeats with period lag where it runs out.
                    const int back = i + j - kPitchOrder / 2;
                    const Word16 delayed =
                        back < 0 ? history[kPitchMax - lag + back] : history[kPitchMax - lag + back % lag];
                    acc = L_mac(acc, delayed, taps[j]);
                }
                ASSERT_EQ(vector[i], round_(L_shl(acc, 1)))
                    << "round " << round << " gain " << gain << " at " << i;
            }
        }
    }
}

// Loud periodic excitation keeps the normalized values near full scale,
// where the voicing's correlations saturate.
TEST(G7231Synthesis, VoicingGivesTheSaturatingChain)
{
    Values random(4);
    for (int round = 0; round < 2000; ++round) {
        std::vector<Word16> buffer(kPitchMax + kFrame);
        const int period = 18 + round % 130;
        const int scale = random.Scale();
        // Even rounds use random values, odd ones a full-scale square wave that correlates
        // strongly at its period. Period and open-loop lag agree for the first 127 rounds and then
        // drift apart, so matching and mismatched lags both occur.
        for (int i = 0; i < kPitchMax + kFrame; ++i)
            buffer[i] = round % 2 == 0 ? random.Next(scale) : (i % period < period / 2 ? kMax16 : kMin16);
        const auto openLoopLag = static_cast<Word16>(18 + round % 127);

        std::vector<Word16> expectedBuffer = buffer;
        Word16 expectedEnergy = 0;
        Word16 expectedShift = 0;
        const Word16 expected =
            ChainClassify(expectedBuffer.data(), openLoopLag, expectedEnergy, expectedShift);
        Word16 energy = 0;
        Word16 shift = 0;
        ASSERT_EQ(ClassifyVoicing(buffer.data(), openLoopLag, energy, shift), expected) << "round " << round;
        ASSERT_EQ(energy, expectedEnergy) << "round " << round;
        ASSERT_EQ(shift, expectedShift) << "round " << round;
        // The normalized buffer is part of the result, as the scaling happens in place.
        ASSERT_EQ(buffer, expectedBuffer) << "round " << round;
    }
}

TEST(G7231Synthesis, PitchPostfilterOutputGivesTheSaturatingChain)
{
    Values random(5);
    for (int round = 0; round < 3000; ++round) {
        std::vector<Word16> excitation(kPitchMax + kFrame);
        random.Fill(excitation.data(), kPitchMax + kFrame, random.Scale());
        const int subframe = round % kSubframes;
        PitchPostfilter filter;
        const int lag = 18 + round % 125;
        // A negative lag points back, a positive one forward. Forward is allowed only if the
        // subframe plus the lag ends within the frame, else the read would pass the end of the
        // excitation; the last subframe therefore looks back in each round.
        filter.Lag = static_cast<Word16>(
            round % 3 == 0 || subframe * kSubframeLength + kSubframeLength + lag > kFrame ? -lag : lag);
        filter.Gain = random.Next(random.Scale());
        filter.ScaleGain = random.Next(random.Scale());

        Word16 output[kFrame] = {};
        ApplyPitchPostfilter(output, excitation.data(), filter, subframe);
        const Word16* current = excitation.data() + kPitchMax + subframe * kSubframeLength;
        for (int i = 0; i < kSubframeLength; ++i) {
            // The order matters for saturation: the scaled current value comes first, then the
            // delayed one is added to it.
            const Word32 acc =
                L_mac(L_mult(current[i], filter.ScaleGain), current[filter.Lag + i], filter.Gain);
            ASSERT_EQ(output[subframe * kSubframeLength + i], round_(acc))
                << "round " << round << " at " << i;
        }
    }
}

} // namespace
