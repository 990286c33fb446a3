#include "decoders/svDecode.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using Frame = std::array<uint8_t, svDecode::kFrameBytes>;
using Pcm = std::vector<int16_t>;

std::vector<uint8_t> ReadData(const std::string& name)
{
    std::ifstream in(std::string(SONVELO_TEST_DATA) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Builds frames from named fields, written apart from the decoder's unpacker:
// stream bit p is bit p % 16 of big-endian word p / 16.
class FramePacker {
public:
    void Put(int start, int width, int value)
    {
        for (int b = 0; b < width; ++b)
            if (value & (1 << b)) {
                const int p = start + b;
                const int byte = 2 * (p / 16) + (p % 16 < 8 ? 1 : 0);
                frame[byte] |= static_cast<uint8_t>(1 << (p % 8));
            }
    }
    void Energy(int v) { Put(0, 6, v); }
    void Lar(int j, int v) // j = 1..10
    {
        static constexpr int kStart[10] = {6, 12, 17, 22, 26, 30, 33, 36, 39, 42};
        static constexpr int kWidth[10] = {6, 5, 5, 4, 4, 3, 3, 3, 3, 2};
        Put(kStart[j - 1], kWidth[j - 1], v);
    }
    void Subframe(int s, int lag, int pitch, int cb1, int cb2, int cb3, int signs, int gain) // s = 0..3
    {
        const int b = 44 + 45 * s;
        Put(b, 8, lag);
        Put(b + 8, 3, pitch);
        Put(b + 11, 8, cb1);
        Put(b + 19, 8, cb2);
        Put(b + 27, 8, cb3);
        Put(b + 35, 3, signs);
        Put(b + 38, 7, gain);
    }
    Frame frame{};
};

Pcm DecodeFresh(svDecode& decoder, const uint8_t* frames, size_t count, int16_t postfilter)
{
    svDecode::ClearFilterMemory();
    decoder.ResetState();
    Pcm pcm(count * svDecode::kFrameSamples);
    decoder.DecodeChunk(frames, count, pcm.data(), postfilter);
    return pcm;
}

bool FilterMemoryFinite()
{
    const svFilterMemory& m = svDecode::FilterMemory();
    for (int i = 0; i < 10; ++i)
        if (!std::isfinite(m.Synthesis[i]) || !std::isfinite(m.PostInput[i]) ||
            !std::isfinite(m.PostOutput[i]))
            return false;
    return std::isfinite(m.Tilt) && std::isfinite(m.PostGain) && std::isfinite(m.Output[0]) &&
           std::isfinite(m.Output[1]);
}

} // namespace

TEST(TalvoricUnpack, ByteExampleGivesEnergyAndFirstLarCodes)
{
    svDecode decoder;
    Frame frame{};
    frame[0] = 0x12;
    frame[1] = 0x05;
    decoder.UnpackFrame(frame.data());
    EXPECT_EQ(decoder.Codes.EnergyCode, 5);
    EXPECT_EQ(decoder.Codes.LarCode[0], 8);
    EXPECT_EQ(decoder.Codes.LarCode[1], 1);
}

TEST(TalvoricUnpack, EveryFieldRoundTripsAlone)
{
    // Each field at all ones with every other field zero: a field that reads
    // a neighbour's bits shows up as a nonzero neighbour.
    svDecode decoder;
    const int larWidth[10] = {6, 5, 5, 4, 4, 3, 3, 3, 3, 2};
    for (int j = 1; j <= 10; ++j) {
        FramePacker packer;
        packer.Lar(j, (1 << larWidth[j - 1]) - 1);
        decoder.UnpackFrame(packer.frame.data());
        EXPECT_EQ(decoder.Codes.EnergyCode, 0);
        for (int i = 1; i <= 10; ++i)
            EXPECT_EQ(decoder.Codes.LarCode[i - 1], i == j ? (1 << larWidth[j - 1]) - 1 : 0) << j << " " << i;
        EXPECT_EQ(decoder.Codes.LagIndex[0], 0);
    }
    for (int s = 0; s < 4; ++s) {
        for (int field = 0; field < 7; ++field) {
            const int v[7] = {field == 0 ? 255 : 0, field == 1 ? 7 : 0,   field == 2 ? 255 : 0,
                              field == 3 ? 255 : 0, field == 4 ? 255 : 0, field == 5 ? 7 : 0,
                              field == 6 ? 127 : 0};
            FramePacker packer;
            packer.Subframe(s, v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
            decoder.UnpackFrame(packer.frame.data());
            const svFrameCodes& c = decoder.Codes;
            for (int t = 0; t < 4; ++t) {
                const bool on = t == s;
                EXPECT_EQ(c.LagIndex[t], on ? v[0] : 0);
                EXPECT_EQ(c.PitchGainIndex[t], on ? v[1] : 0);
                EXPECT_EQ(c.CodebookIndex1[t], on ? v[2] : 0);
                EXPECT_EQ(c.CodebookIndex2[t], on ? v[3] : 0);
                EXPECT_EQ(c.CodebookIndex3[t], on ? v[4] : 0);
                EXPECT_EQ(c.SignBits[t], on ? v[5] : 0);
                EXPECT_EQ(c.GainIndex[t], on ? v[6] : 0);
            }
            EXPECT_EQ(c.LarCode[9], 0);
        }
    }
}

TEST(TalvoricUnpack, RandomFieldsRoundTrip)
{
    std::mt19937 rng(7);
    svDecode decoder;
    for (int n = 0; n < 200; ++n) {
        const int larWidth[10] = {6, 5, 5, 4, 4, 3, 3, 3, 3, 2};
        FramePacker packer;
        const int energy = static_cast<int>(rng() % 64);
        int lar[10];
        packer.Energy(energy);
        for (int j = 0; j < 10; ++j) {
            lar[j] = static_cast<int>(rng() % (1u << larWidth[j]));
            packer.Lar(j + 1, lar[j]);
        }
        int sub[4][7];
        for (int s = 0; s < 4; ++s) {
            const int bound[7] = {256, 8, 256, 256, 256, 8, 128};
            for (int f = 0; f < 7; ++f)
                sub[s][f] = static_cast<int>(rng() % bound[f]);
            packer.Subframe(s, sub[s][0], sub[s][1], sub[s][2], sub[s][3], sub[s][4], sub[s][5], sub[s][6]);
        }
        decoder.UnpackFrame(packer.frame.data());
        const svFrameCodes& c = decoder.Codes;
        ASSERT_EQ(c.EnergyCode, energy);
        for (int j = 0; j < 10; ++j)
            ASSERT_EQ(c.LarCode[j], lar[j]);
        for (int s = 0; s < 4; ++s) {
            const int got[7] = {c.LagIndex[s],       c.PitchGainIndex[s], c.CodebookIndex1[s],
                                c.CodebookIndex2[s], c.CodebookIndex3[s], c.SignBits[s],
                                c.GainIndex[s]};
            for (int f = 0; f < 7; ++f)
                ASSERT_EQ(got[f], sub[s][f]) << "subframe " << s << " field " << f;
        }
    }
}

TEST(TalvoricDecoder, EnergyIndexSequences)
{
    struct Case {
        int16_t previous;
        int16_t e2;
        int16_t expected[4];
    };
    const Case cases[] = {
        {20, 30, {20, 25, 27, 30}},
        {20, 0, {20, 0, 0, 0}},
        {0, 20, {0, 0, 0, 20}},
        {62, 2, {62, 32, 17, 2}},
    };
    for (const Case& c : cases) {
        int16_t state = c.previous;
        for (int s = 1; s <= 4; ++s) {
            state = svDecode::NextEnergyIndex(state, c.e2, s);
            EXPECT_EQ(state, c.expected[s - 1]) << c.previous << "," << c.e2 << " subframe " << s;
        }
    }
}

TEST(TalvoricDecoder, InterpolationWeights)
{
    const double smooth[4][2] = {{0, 1}, {0.375, 0.625}, {0.625, 0.375}, {1, 0}};
    const double jump[4][2] = {{0, 1}, {0, 1}, {1, 0}, {1, 0}};
    for (int s = 1; s <= 4; ++s) {
        double wc;
        double wp;
        svDecode::InterpolationWeights(s, false, wc, wp);
        EXPECT_EQ(wc, smooth[s - 1][0]);
        EXPECT_EQ(wp, smooth[s - 1][1]);
        svDecode::InterpolationWeights(s, true, wc, wp);
        EXPECT_EQ(wc, jump[s - 1][0]);
        EXPECT_EQ(wp, jump[s - 1][1]);
    }
}

TEST(TalvoricDecoder, LarToReflectionSegments)
{
    const double cases[][2] = {
        {0.5, 0.5}, {-0.5, -0.5}, {0.675, 0.675}, {1.0, 0.8375}, {1.225, 0.95}, {-1.38243, -0.96967875},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(svLpcCode::LarToReflection(c[0]), c[1]) << c[0];
}

TEST(TalvoricDecoder, ReflectionToLpcMatchesTheLatticeRecursion)
{
    // Orders 1 and 2 by hand: c1 = -k1 + k2 * -k1 = -k1 (1 + k2), c2 = -k2.
    svDecode decoder;
    const double k[10] = {0.5, -0.25, 0, 0, 0, 0, 0, 0, 0, 0};
    double c[10];
    decoder.LpcCode.ReflectionToLpc(k, c);
    EXPECT_DOUBLE_EQ(c[0], -0.375);
    EXPECT_DOUBLE_EQ(c[1], 0.25);
    for (int j = 2; j < 10; ++j)
        EXPECT_EQ(c[j], 0.0);
}

class TalvoricVectors : public ::testing::Test {
protected:
    // history[m] = m + 1, so X[-1] = 147 and X[-147] = 1.
    void SetUp() override
    {
        for (int m = 0; m < svDecAcBk::kHistory; ++m)
            history[m] = m + 1.0;
    }
    double X(int index) const { return history[svDecAcBk::kHistory + index]; }

    svDecode decoder;
    double history[svDecAcBk::kHistory];
    double a[svDecode::kSubframe];
};

TEST_F(TalvoricVectors, AdaptiveVectorAtItsEdgeLags)
{
    decoder.DecAcBk.AdaptiveVector(0, history, a);
    for (double v : a)
        EXPECT_EQ(v, 0.0);

    // Index 1: lag 19.5, the mean of the 19- and 20-periodic repeats.
    decoder.DecAcBk.AdaptiveVector(1, history, a);
    EXPECT_EQ(a[0], 0.5 * X(-19) + 0.5 * X(-20));
    EXPECT_EQ(a[19], 0.5 * X(-19) + 0.5 * X(-1));
    EXPECT_EQ(a[20], 0.5 * X(-18) + 0.5 * X(-20));
    EXPECT_EQ(a[51], 0.5 * X(51 - 57) + 0.5 * X(51 - 60));

    decoder.DecAcBk.AdaptiveVector(2, history, a); // lag 20
    EXPECT_EQ(a[0], X(-20));
    EXPECT_EQ(a[45], X(45 - 60));

    decoder.DecAcBk.AdaptiveVector(254, history, a); // lag 146
    EXPECT_EQ(a[0], X(-146));
    EXPECT_EQ(a[51], X(-95));

    decoder.DecAcBk.AdaptiveVector(255, history, a); // lag 146.5 reaches X[-147]
    EXPECT_EQ(a[0], 0.5 * X(-146) + 0.5 * X(-147));
    EXPECT_EQ(a[0], 1.5);
}

TEST_F(TalvoricVectors, CodebookVectorWindows)
{
    struct Case {
        int codebook;
        int16_t index;
        std::vector<std::pair<int, double>> pulses;
    };
    const Case cases[] = {
        {1, 254, {{16, 1}, {18, -1}, {19, 1}, {23, 1}}},
        {1, 0, {{20, 1}, {26, 1}, {39, -1}}},
        {2, 230, {{2, -1}, {15, -1}, {39, 1}, {40, -1}, {44, 1}, {49, 1}}},
        {3, 17, {{0, 1}, {9, 1}, {15, -1}, {41, 1}}},
        {3, 255, {}},
        {2, 255, {}},
    };
    for (const Case& c : cases) {
        decoder.DecScbk.CodebookVector(c.codebook, c.index, a);
        double expected[svDecode::kSubframe] = {};
        for (const auto& [pos, sign] : c.pulses)
            expected[pos] = sign;
        for (int i = 0; i < svDecode::kSubframe; ++i)
            EXPECT_EQ(a[i], expected[i]) << "codebook " << c.codebook << " index " << c.index << " at " << i;
    }
}

TEST(TalvoricDecoder, StorePcm16ClampsAndTruncates)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::pair<double, int16_t> cases[] = {
        {40000.0 / 32768, 32767},
        {-40000.0 / 32768, -32768},
        {1.5 / 32768, 1},
        {-1.5 / 32768, -1},
        {32767.9 / 32768, 32767},
        {-1.0, -32768},
        {1.0, 32767},
        {1e308, 32767},
        {nan, 0},
        {inf, 0},
        {-inf, 0},
        {0.0, 0},
    };
    double values[svDecode::kSubframe] = {};
    for (size_t i = 0; i < std::size(cases); ++i)
        values[i] = cases[i].first;
    int16_t pcm[svDecode::kSubframe];
    svDecode::StorePcm16(values, pcm);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(pcm[i], cases[i].second) << cases[i].first;
}

TEST(TalvoricDecoder, FirstFrameAfterResetHasNoShapingAndTheLowestLevel)
{
    // Subframe 1 of the first frame: previous LARs zero, so k = 0 and the
    // output is the excitation itself, at energy entry 0; one codebook
    // window of gain row 127 (8 for codebook 1).
    FramePacker packer;
    packer.Energy(20);
    for (int j = 1; j <= 10; ++j)
        packer.Lar(j, 3);
    packer.Subframe(0, 0, 0, 0, 255, 255, 0, 127);
    for (int s = 1; s < 4; ++s)
        packer.Subframe(s, 0, 0, 255, 255, 255, 0, 0);
    svDecode decoder;
    const Pcm pcm = DecodeFresh(decoder, packer.frame.data(), 1, 0);
    const auto pulse = static_cast<int16_t>(32768 * 8 * std::sqrt(6.309573445e-8));
    ASSERT_EQ(pulse, 65);
    for (int i = 0; i < svDecode::kSubframe; ++i) {
        const int16_t expected = i == 20 || i == 26 ? pulse : (i == 39 ? -pulse : 0);
        EXPECT_EQ(pcm[i], expected) << i;
    }
    EXPECT_EQ(decoder.EnergyIndex, 40);
    // Nothing reaches the later, silent subframes: subframe 1 left its own
    // zeros in the synthesis memory.
    for (int i = svDecode::kSubframe; i < svDecode::kFrameSamples; ++i)
        ASSERT_EQ(pcm[i], 0) << i;
}

TEST(TalvoricDecoder, EnergyCodesAbove31DecodeAsCode31)
{
    std::mt19937 rng(3);
    svDecode decoder;
    for (int n = 0; n < 20; ++n) {
        Frame frame;
        for (auto& b : frame)
            b = static_cast<uint8_t>(rng());
        frame[1] = static_cast<uint8_t>((frame[1] & 0xC0) | 31);
        const Pcm valid = DecodeFresh(decoder, frame.data(), 1, 0);
        frame[1] = static_cast<uint8_t>(frame[1] | 0x20); // code 63
        const Pcm high = DecodeFresh(decoder, frame.data(), 1, 0);
        EXPECT_EQ(high, valid);
    }
}

struct GoldenStream {
    const char* frames;
    const char* pcm;
    int16_t postfilter;
};

class TalvoricGolden : public ::testing::TestWithParam<GoldenStream> {};

TEST_P(TalvoricGolden, MatchesTheReferenceModel)
{
    const GoldenStream& g = GetParam();
    const std::vector<uint8_t> frames = ReadData(g.frames);
    const std::vector<uint8_t> golden = ReadData(g.pcm);
    const size_t count = frames.size() / svDecode::kFrameBytes;
    ASSERT_GT(count, 0u);
    ASSERT_EQ(golden.size(), count * svDecode::kFrameSamples * 2);
    svDecode decoder;
    const Pcm pcm = DecodeFresh(decoder, frames.data(), count, g.postfilter);
    size_t mismatches = 0;
    for (size_t i = 0; i < pcm.size(); ++i) {
        const auto expected = static_cast<int16_t>(golden[2 * i] | (golden[2 * i + 1] << 8));
        if (pcm[i] != expected && mismatches++ < 5)
            ADD_FAILURE() << "sample " << i << ": " << pcm[i] << " expected " << expected;
    }
    EXPECT_EQ(mismatches, 0u);
}

INSTANTIATE_TEST_SUITE_P(Streams, TalvoricGolden,
                         ::testing::Values(GoldenStream{"talvoric_random.frames", "talvoric_random.pcm", 0},
                                           GoldenStream{"talvoric_random.frames", "talvoric_random_pf.pcm",
                                                        1},
                                           GoldenStream{"talvoric_edge.frames", "talvoric_edge.pcm", 0},
                                           GoldenStream{"talvoric_edge.frames", "talvoric_edge_pf.pcm", 1}));

TEST(TalvoricDecoder, ChunkDecodingEqualsFrameByFrame)
{
    const std::vector<uint8_t> frames = ReadData("talvoric_edge.frames");
    const size_t count = frames.size() / svDecode::kFrameBytes;
    svDecode decoder;
    const Pcm chunked = DecodeFresh(decoder, frames.data(), count, 1);
    svDecode::ClearFilterMemory();
    decoder.ResetState();
    Pcm single(chunked.size());
    for (size_t f = 0; f < count; ++f)
        decoder.DecodeFrame(frames.data() + f * svDecode::kFrameBytes,
                            single.data() + f * svDecode::kFrameSamples, 1);
    EXPECT_EQ(single, chunked);
}

TEST(TalvoricDecoder, FilterMemoriesCarryOverToTheNextStreamAndFadeOut)
{
    const std::vector<uint8_t> frames = ReadData("talvoric_random.frames");
    const size_t count = frames.size() / svDecode::kFrameBytes;
    const std::vector<uint8_t> edge = ReadData("talvoric_edge.frames");
    svDecode first;
    svDecode second;
    // Subframe 1 after a reset has no predictor, so the carry-over shows
    // through the postfilter's memories.
    const Pcm alone = DecodeFresh(second, frames.data(), count, 1);

    DecodeFresh(first, edge.data(), edge.size() / svDecode::kFrameBytes, 1);
    second.ResetState(); // a new stream: the process-wide memories stay
    Pcm after(alone.size());
    second.DecodeChunk(frames.data(), count, after.data(), 1);

    EXPECT_NE(Pcm(after.begin(), after.begin() + 52), Pcm(alone.begin(), alone.begin() + 52));
    const size_t tail = alone.size() - 20 * svDecode::kFrameSamples;
    for (size_t i = tail; i < alone.size(); ++i)
        ASSERT_LE(std::abs(after[i] - alone[i]), 1) << i;
}

TEST(TalvoricDecoder, RunawaySynthesisIsResetInsteadOfPoisoningLaterStreams)
{
    // Largest pitch gain at the shortest lag: the excitation grows by about
    // 2.3 per subframe until it is no longer finite.
    FramePacker packer;
    packer.Energy(31);
    for (int j = 1; j <= 10; ++j)
        packer.Lar(j, 1);
    for (int s = 0; s < 4; ++s)
        packer.Subframe(s, 1, 7, s, 255, 255, 0, 127);
    svDecode decoder;
    svDecode::ClearFilterMemory();
    decoder.ResetState();
    bool reset = false;
    double peak = 0.0;
    Pcm pcm(svDecode::kFrameSamples);
    for (int n = 0; n < 5000 && !reset; ++n) {
        decoder.DecodeFrame(packer.frame.data(), pcm.data(), n % 2);
        ASSERT_TRUE(FilterMemoryFinite()) << "frame " << n;
        double now = 0.0;
        for (double v : decoder.Excitation)
            now = std::max(now, std::abs(v));
        reset = peak > 1e100 && now < 1e3;
        peak = now;
    }
    ASSERT_TRUE(reset);

    // A valid stream decodes to finite, audible samples afterwards.
    const std::vector<uint8_t> frames = ReadData("talvoric_random.frames");
    const size_t count = frames.size() / svDecode::kFrameBytes;
    decoder.ResetState();
    Pcm after(count * svDecode::kFrameSamples);
    decoder.DecodeChunk(frames.data(), count, after.data(), 0);
    EXPECT_TRUE(FilterMemoryFinite());
    const Pcm alone = DecodeFresh(decoder, frames.data(), count, 0);
    const size_t tail = alone.size() - 20 * svDecode::kFrameSamples;
    for (size_t i = tail; i < alone.size(); ++i)
        ASSERT_LE(std::abs(after[i] - alone[i]), 1) << i;
}

TEST(TalvoricDecoder, RandomBitPatternsKeepTheStateFinite)
{
    std::mt19937 rng(20261212);
    svDecode decoder;
    svDecode::ClearFilterMemory();
    decoder.ResetState();
    Pcm pcm(svDecode::kFrameSamples);
    for (int n = 0; n < 3000; ++n) {
        Frame frame;
        for (auto& b : frame)
            b = static_cast<uint8_t>(rng());
        decoder.DecodeFrame(frame.data(), pcm.data(), static_cast<int16_t>(n / 1000));
        ASSERT_TRUE(FilterMemoryFinite()) << n;
        for (double v : decoder.Excitation)
            ASSERT_TRUE(std::isfinite(v)) << n;
    }
}
