#include "decoders/G7231Decoder.h"
#include "decoders/G7231Frame.h"
#include "decoders/G7231Lsp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

using Pcm = std::vector<int16_t>;

std::vector<uint8_t> ReadData(const std::string& name)
{
    std::ifstream in(std::string(SONVELO_TEST_DATA) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Pcm ReadPcm(const std::string& name)
{
    const std::vector<uint8_t> bytes = ReadData(name);
    Pcm pcm(bytes.size() / 2);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return pcm;
}

// A raw stream (each frame as long as its type) cut into the player's
// 24-byte slots; the bytes a frame does not use hold the filler.
std::vector<uint8_t> ToSlots(const std::vector<uint8_t>& stream, uint8_t filler)
{
    std::vector<uint8_t> slots;
    for (size_t pos = 0; pos < stream.size();) {
        const size_t length = G7231FrameBytes(static_cast<G7231FrameType>(stream[pos] & 3));
        std::vector<uint8_t> slot(kG7231SlotBytes, filler);
        std::copy_n(stream.begin() + static_cast<std::ptrdiff_t>(pos), std::min(length, stream.size() - pos),
                    slot.begin());
        slots.insert(slots.end(), slot.begin(), slot.end());
        pos += length;
    }
    return slots;
}

Pcm DecodeSlots(const std::vector<uint8_t>& slots)
{
    const size_t frames = slots.size() / kG7231SlotBytes;
    Pcm pcm(frames * kG7231FrameSamples);
    G7231DecodeChunk(slots.data(), frames, pcm.data());
    return pcm;
}

Pcm DecodeOne(const uint8_t* frame, int16_t erasure = 0)
{
    Pcm pcm(kG7231FrameSamples);
    EXPECT_TRUE(G7231Decoder(pcm.data(), frame, erasure));
    return pcm;
}

// The first frames of the encoder's 6.3 kbit/s stream (voiced pulse trains).
std::vector<uint8_t> SpeechSlots(size_t frames)
{
    std::vector<uint8_t> slots = ToSlots(ReadData("g7231_pitch63.tco"), 0);
    slots.resize(frames * kG7231SlotBytes);
    return slots;
}

void StartWithSpeech(size_t frames = 20)
{
    InitG7231Decoder();
    DecodeSlots(SpeechSlots(frames));
}

// Writes fields least significant bit first, byte after byte.
struct FieldWriter {
    void Put(uint32_t value, int width)
    {
        for (int b = 0; b < width; ++b, ++position) {
            if (value & (1u << b))
                slot[position / 8] |= static_cast<uint8_t>(1 << (position % 8));
        }
    }
    std::vector<uint8_t> slot = std::vector<uint8_t>(kG7231SlotBytes);
    int position = 0;
};

// An active frame whose only non-zero fields are the lag and gain codes.
std::vector<uint8_t> ActiveFrame(bool rate63, uint32_t lag0, uint32_t lag2, uint32_t gain)
{
    FieldWriter w;
    w.Put(rate63 ? 0 : 1, 2);
    w.Put(0x123456, 24);
    w.Put(lag0, 7);
    w.Put(1, 2);
    w.Put(lag2, 7);
    w.Put(2, 2);
    for (int s = 0; s < 4; ++s)
        w.Put(gain, 12);
    return w.slot;
}

std::vector<uint8_t> SidFrame(uint32_t lsp, uint32_t gain)
{
    FieldWriter w;
    w.Put(2, 2);
    w.Put(lsp, 24);
    w.Put(gain, 6);
    return w.slot;
}

const std::vector<uint8_t> kUntransmitted(kG7231SlotBytes, 3);

int Peak(const Pcm& pcm)
{
    int peak = 0;
    for (const int16_t v : pcm)
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    return peak;
}

bool AllZero(const int16_t* values, size_t count)
{
    return std::all_of(values, values + count, [](int16_t v) { return v == 0; });
}

// Must run in a fresh process (ctest runs every test alone): the comfort-
// noise state is zero at program start and nothing but frames change it.
TEST(G7231ProgramStart, SilenceBeforeSpeechDecodesFromTheZeroNoiseState)
{
    const G7231ComfortNoiseState start = G7231ComfortNoiseSnapshot();
    if (start.PreviousFrameType != 0 || start.SidGain != 0 || start.CurrentGain != 0 ||
        start.RandomSeed != 0 || !AllZero(start.SidLsp, 10))
        GTEST_SKIP() << "another test decoded in this process";
    EXPECT_TRUE(G7231LastRateIs63());

    // No gain yet: an untransmitted frame is silent, and its all-zero SID
    // LSP vector becomes the previous vector.
    InitG7231Decoder();
    EXPECT_TRUE(AllZero(DecodeOne(kUntransmitted.data()).data(), kG7231FrameSamples));
    EXPECT_EQ(G7231ComfortNoiseSnapshot().CurrentGain, 0);
    EXPECT_TRUE(AllZero(G7231DecoderSnapshot().PreviousLsp, 10));

    // A SID frame after silence moves the current gain an eighth of the way
    // from 0 to the SID gain (code 20: (20 - 16) * 4 + 32, times 32).
    const Pcm noise = DecodeOne(SidFrame(0x102030, 20).data());
    const G7231ComfortNoiseState after = G7231ComfortNoiseSnapshot();
    EXPECT_EQ(after.SidGain, 48 * 32);
    EXPECT_EQ(after.CurrentGain, 48 * 32 / 8);
    EXPECT_EQ(after.PreviousFrameType, 2);
    EXPECT_GT(Peak(noise), 0);
}

struct GoldenCase {
    const char* stream;
    uint8_t filler; // value of the slot bytes a frame does not use
};

class G7231Golden : public testing::TestWithParam<GoldenCase> {};

// Reference PCM from ffmpeg's decoder (tests/unit/player/tools/make_g7231_golden.sh).
TEST_P(G7231Golden, DecodesLikeTheReferenceDecoder)
{
    const GoldenCase& c = GetParam();
    InitG7231Decoder();
    const Pcm decoded = DecodeSlots(ToSlots(ReadData(std::string(c.stream) + ".tco"), c.filler));
    const Pcm expected = ReadPcm(std::string(c.stream) + ".pcm");
    ASSERT_EQ(decoded.size(), expected.size());
    const auto mismatch = std::mismatch(decoded.begin(), decoded.end(), expected.begin());
    EXPECT_TRUE(mismatch.first == decoded.end())
        << "first difference in frame " << (mismatch.first - decoded.begin()) / kG7231FrameSamples;
    EXPECT_GT(Peak(decoded), 1000);
}

INSTANTIATE_TEST_SUITE_P(Streams, G7231Golden,
                         testing::Values(GoldenCase{"g7231_pitch63", 0}, GoldenCase{"g7231_speech63", 0},
                                         GoldenCase{"g7231_rate53", 0}, GoldenCase{"g7231_rate53", 0xa5},
                                         GoldenCase{"g7231_mixed", 0}, GoldenCase{"g7231_mixed", 0xff}));

TEST(G7231Decoder, InitResetsEverythingAnActiveFrameUses)
{
    const std::vector<uint8_t> speech = SpeechSlots(40);
    InitG7231Decoder();
    const G7231DecoderState fresh = G7231DecoderSnapshot();
    const int16_t lspMean[10] = {0x0c3b, 0x1271, 0x1e0a, 0x2a36, 0x3630,
                                 0x406f, 0x4d28, 0x56f4, 0x638c, 0x6c46};
    EXPECT_TRUE(std::equal(lspMean, lspMean + 10, fresh.PreviousLsp));
    EXPECT_TRUE(AllZero(fresh.PreviousExcitation, g7231::kPitchMax));
    EXPECT_EQ(fresh.Output.Gain, 0x1000);

    const Pcm first = DecodeOne(&speech[30 * kG7231SlotBytes]);
    DecodeSlots(speech);
    DecodeOne(SidFrame(0x445566, 40).data());
    InitG7231Decoder();
    EXPECT_EQ(DecodeOne(&speech[30 * kG7231SlotBytes]), first);
}

TEST(G7231Decoder, InitKeepsTheComfortNoiseStateAndTheRate)
{
    InitG7231Decoder();
    DecodeSlots(ToSlots(ReadData("g7231_rate53.tco"), 0));
    DecodeOne(SidFrame(0x010203, 33).data());
    const G7231ComfortNoiseState before = G7231ComfortNoiseSnapshot();
    InitG7231Decoder();
    const G7231ComfortNoiseState after = G7231ComfortNoiseSnapshot();
    EXPECT_EQ(after.PreviousFrameType, 2);
    EXPECT_EQ(after.SidGain, before.SidGain);
    EXPECT_EQ(after.CurrentGain, before.CurrentGain);
    EXPECT_EQ(after.RandomSeed, before.RandomSeed);
    EXPECT_TRUE(std::equal(before.SidLsp, before.SidLsp + 10, after.SidLsp));
    EXPECT_FALSE(G7231LastRateIs63());
}

struct ForbiddenCase {
    const char* name;
    bool rate63;
    uint32_t lag0, lag2, gain;
};

class G7231ForbiddenCode : public testing::TestWithParam<ForbiddenCase> {};

// A forbidden code erases the frame: it decodes as a lost frame would.
TEST_P(G7231ForbiddenCode, ConcealsTheFrameAsLost)
{
    const ForbiddenCase& c = GetParam();
    const std::vector<uint8_t> frame = ActiveFrame(c.rate63, c.lag0, c.lag2, c.gain);
    ASSERT_TRUE(UnpackG7231Frame(frame.data()).Erased);
    const std::vector<uint8_t> speech = c.rate63 ? SpeechSlots(20) : ToSlots(ReadData("g7231_rate53.tco"), 0);

    InitG7231Decoder();
    DecodeSlots(speech);
    const Pcm lost = DecodeOne(frame.data(), 1);
    InitG7231Decoder();
    DecodeSlots(speech);
    const Pcm forbidden = DecodeOne(frame.data());
    EXPECT_EQ(forbidden, lost);
    EXPECT_EQ(G7231DecoderSnapshot().ErasureCount, 1);
    EXPECT_GT(Peak(forbidden), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, G7231ForbiddenCode,
    testing::Values(ForbiddenCase{"FirstLag124", true, 124, 50, 24},
                    ForbiddenCase{"SecondLag127", true, 50, 127, 24},
                    ForbiddenCase{"Gain170LongLag", true, 50, 60, 170 * 24},
                    ForbiddenCase{"Gain85ShortLag", true, 10, 60, 85 * 24 + 0x800},
                    ForbiddenCase{"RateLowLag125", false, 125, 50, 24},
                    ForbiddenCase{"RateLowGain170ShortLag", false, 10, 10, 170 * 24 + 5}),
    [](const testing::TestParamInfo<ForbiddenCase>& info) { return std::string(info.param.name); });

TEST(G7231Decoder, ThreeErasedFramesSilenceTheExcitation)
{
    StartWithSpeech();
    const std::vector<uint8_t> lost = ActiveFrame(true, 124, 0, 0);
    int firstPeak = 0;
    for (int16_t count = 1; count <= 3; ++count) {
        const Pcm pcm = DecodeOne(lost.data());
        const G7231DecoderState state = G7231DecoderSnapshot();
        EXPECT_EQ(state.ErasureCount, count);
        if (count == 1)
            firstPeak = Peak(pcm);
        if (count < 3) {
            EXPECT_FALSE(AllZero(state.PreviousExcitation, g7231::kPitchMax));
        } else {
            // Only the synthesis filter rings out.
            EXPECT_TRUE(AllZero(state.PreviousExcitation, g7231::kPitchMax));
            EXPECT_LT(Peak(pcm) * 50, firstPeak);
        }
    }
    bool silent = false;
    for (int more = 0; more < 10 && !silent; ++more)
        silent = AllZero(DecodeOne(lost.data()).data(), kG7231FrameSamples);
    EXPECT_TRUE(silent);
    EXPECT_EQ(G7231DecoderSnapshot().ErasureCount, 3);

    // The next good frame starts a new count.
    DecodeSlots(SpeechSlots(1));
    EXPECT_EQ(G7231DecoderSnapshot().ErasureCount, 0);
}

TEST(G7231Decoder, ErasedFrameAfterSilenceDecodesAsUntransmitted)
{
    const std::vector<uint8_t> sid = SidFrame(0x203040, 30);
    StartWithSpeech();
    DecodeOne(sid.data());
    const Pcm untransmitted = DecodeOne(kUntransmitted.data());

    StartWithSpeech();
    DecodeOne(sid.data());
    const Pcm erased = DecodeOne(ActiveFrame(true, 124, 0, 0).data());
    EXPECT_EQ(erased, untransmitted);
    EXPECT_EQ(G7231ComfortNoiseSnapshot().PreviousFrameType, 0);
    EXPECT_GT(Peak(erased), 0);
}

TEST(G7231Decoder, SpeechRefreshesTheComfortNoiseState)
{
    StartWithSpeech();
    const G7231ComfortNoiseState noise = G7231ComfortNoiseSnapshot();
    EXPECT_EQ(noise.PreviousFrameType, 1);
    EXPECT_EQ(noise.RandomSeed, 12345);
    EXPECT_TRUE(std::equal(noise.SidLsp, noise.SidLsp + 10, G7231DecoderSnapshot().PreviousLsp));

    // An erased frame resets the seed but keeps the SID LSP vector.
    DecodeOne(SidFrame(0x000102, 10).data());
    DecodeSlots(SpeechSlots(1));
    const G7231ComfortNoiseState before = G7231ComfortNoiseSnapshot();
    DecodeOne(ActiveFrame(true, 124, 0, 0).data());
    const G7231ComfortNoiseState after = G7231ComfortNoiseSnapshot();
    EXPECT_TRUE(std::equal(before.SidLsp, before.SidLsp + 10, after.SidLsp));
    EXPECT_EQ(after.RandomSeed, 12345);
}

// After silence from the zero noise state the previous LSP vector is all
// zero, and the spacing correction can push the first frequency below zero;
// the cosine look-up then wraps within its one period (cos is even, so the
// coefficients match those of the mirrored frequency to within rounding).
TEST(G7231Lsp, AFrequencyBelowZeroReadsTheCosineTableAsOnePeriod)
{
    const g7231::Word16 silence[10] = {};
    g7231::Word16 lsp[10];
    g7231::DecodeLsp(lsp, silence, 67 << 16, false);
    ASSERT_EQ(lsp[0], -69);

    g7231::Word16 mirrored[10];
    std::copy_n(lsp, 10, mirrored);
    mirrored[0] = 69;
    g7231::LspToLpc(lsp);
    g7231::LspToLpc(mirrored);
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(lsp[i], mirrored[i], 2) << i;
}

// Random slots of every type, forbidden codes included: the same sequence
// from the same state decodes to the same samples, and the sanitizers of the
// native build watch every step.
TEST(G7231Fuzz, RandomSlotsDecodeTheSameTwice)
{
    std::mt19937 rng(6231);
    std::vector<uint8_t> slots(3000 * kG7231SlotBytes);
    for (auto& b : slots)
        b = static_cast<uint8_t>(rng());
    Pcm runs[2];
    for (Pcm& run : runs) {
        StartWithSpeech(5);
        run = DecodeSlots(slots);
    }
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_GT(Peak(runs[0]), 0);
}

} // namespace
