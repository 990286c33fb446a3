/*
 * Checks the G.723.1 frame unpacker against frames whose content is known beforehand. RandomFields
 * draws legal codes, Pack writes them through FieldWriter in bitstream order, and the tests
 * compare what UnpackG7231Frame returns with the fields that went in. Further tests probe the
 * limits at which a code marks the frame erased, a stream from an outside encoder, and random
 * bytes. Pack holds its own copy of the frame layout, so a layout change in the decoder has to be
 * repeated here.
 */
#include "decoders/G7231Frame.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

using Slot = std::array<uint8_t, 24>;

// Writes fields least significant bit first, byte after byte.
class FieldWriter {
public:
    // Bits are only ever set, never cleared, so a field cannot be written twice. Bits of value
    // above width are dropped. position runs on across calls: Put(1, 2) sets bit 0 of byte 0 and
    // the next field starts at bit 2. The caller must stay within the 192 bits of the slot.
    void Put(uint32_t value, int width)
    {
        for (int b = 0; b < width; ++b, ++position)
            if (value & (1u << b))
                slot[position / 8] |= static_cast<uint8_t>(1 << (position % 8));
    }
    Slot slot{};
    int position = 0;
};

struct ActiveFields {
    bool rate63;
    uint32_t lsp;
    uint32_t lag[4];  // 7-bit codes for 0 and 2, 2-bit deltas for 1 and 3
    uint32_t gain[4]; // 12-bit combined gain codes
    uint32_t grid[4];
    uint32_t high[4]; // 6.3 kbit/s: the position digits sharing 13 bits
    uint32_t position[4];
    uint32_t signs[4];
};

// Both rates share the first 96 bits: 2 for the type, 24 LSP, 18 lag, 48 gain and 4 grid. The
// higher rate adds 1 + 13 + 60 + 22 to reach 192, the lower one 48 + 16 to reach 160. The checks
// on position catch a wrong width.
Slot Pack(const ActiveFields& f)
{
    FieldWriter w;
    w.Put(f.rate63 ? 0 : 1, 2);
    w.Put(f.lsp, 24);
    for (int s = 0; s < 4; ++s)
        w.Put(f.lag[s], s % 2 ? 2 : 7);
    for (uint32_t g : f.gain)
        w.Put(g, 12);
    for (uint32_t g : f.grid)
        w.Put(g, 1);
    if (f.rate63) {
        w.Put(0, 1);
        // A pair high * 9 + high stays below 90, so both pairs make one number of at most 89 * 90
        // + 89 = 8099, which fits 13 bits.
        w.Put((f.high[0] * 9 + f.high[1]) * 90 + f.high[2] * 9 + f.high[3], 13);
        const int positionBits[4] = {16, 14, 16, 14};
        const int signBits[4] = {6, 5, 6, 5};
        for (int s = 0; s < 4; ++s)
            w.Put(f.position[s], positionBits[s]);
        for (int s = 0; s < 4; ++s)
            w.Put(f.signs[s], signBits[s]);
        EXPECT_EQ(w.position, 192);
    } else {
        for (uint32_t p : f.position)
            w.Put(p, 12);
        for (uint32_t s : f.signs)
            w.Put(s, 4);
        EXPECT_EQ(w.position, 160);
    }
    return w.slot;
}

// Keeps each code inside its legal range, since the round trip test demands that no frame comes
// out erased.
ActiveFields RandomFields(std::mt19937& rng, bool rate63)
{
    ActiveFields f{};
    f.rate63 = rate63;
    f.lsp = rng() & 0xffffff;
    for (int s = 0; s < 4; ++s) {
        f.lag[s] = s % 2 ? rng() % 4 : rng() % 124;
        // s & 2 picks the 7-bit lag of the subframe's half: 0 for subframes 0 and 1, 2 for 2 and
        // 3. Even subframes come first, so that lag is already drawn.
        const bool shortLag = rate63 && f.lag[s & 2] + 18 < 58;
        // With a short lag the gain code stays below 85 * 24 = 2040, which leaves bit 11 free for
        // the train flag. Otherwise the code uses the full 12 bits, up to 170 * 24 - 1 = 4079.
        f.gain[s] = shortLag ? (rng() % 2) << 11 | rng() % (85 * 24) : rng() % (170 * 24);
        f.grid[s] = rng() % 2;
        f.high[s] = rng() % (s % 2 ? 9 : 10);
        f.position[s] = rate63 ? rng() % (1u << (s % 2 ? 14 : 16)) : rng() % 4096;
        f.signs[s] = rate63 ? rng() % (1u << (s % 2 ? 5 : 6)) : rng() % 16;
    }
    return f;
}

} // namespace

TEST(G7231Frame, TypeComesFromTheFirstTwoBits)
{
    // The upper six bits differ between the cases and must not matter: 0xFC ends in 00 and is
    // still Rate63.
    const std::pair<uint8_t, G7231FrameType> cases[] = {
        {0xFC, G7231FrameType::Rate63},
        {0x01, G7231FrameType::Rate53},
        {0x02, G7231FrameType::Sid},
        {0xFF, G7231FrameType::Untransmitted},
    };
    for (const auto& [first, type] : cases) {
        Slot slot{};
        slot[0] = first;
        EXPECT_EQ(UnpackG7231Frame(slot.data()).Type, type) << int(first);
    }
    EXPECT_EQ(G7231FrameBytes(G7231FrameType::Rate63), 24u);
    EXPECT_EQ(G7231FrameBytes(G7231FrameType::Rate53), 20u);
    EXPECT_EQ(G7231FrameBytes(G7231FrameType::Sid), 4u);
    EXPECT_EQ(G7231FrameBytes(G7231FrameType::Untransmitted), 1u);
}

TEST(G7231Frame, ActiveFramesOfBothRatesRoundTrip)
{
    std::mt19937 rng(5);
    for (int n = 0; n < 400; ++n) {
        const ActiveFields f = RandomFields(rng, n % 2 == 0);
        const Slot slot = Pack(f);
        const G7231FrameCodes c = UnpackG7231Frame(slot.data());
        ASSERT_FALSE(c.Erased) << n;
        ASSERT_EQ(c.LspIndex, static_cast<int32_t>(f.lsp));
        ASSERT_EQ(c.OpenLoopLag[0], static_cast<int16_t>(f.lag[0] + 18));
        ASSERT_EQ(c.OpenLoopLag[1], static_cast<int16_t>(f.lag[2] + 18));
        for (int s = 0; s < 4; ++s) {
            const G7231SubframeCodes& sub = c.Subframe[s];
            const bool shortLag = f.rate63 && f.lag[s & 2] + 18 < 58;
            // The train bit has to go before the split. Code 0x800 | 2039 gives train 1, adaptive
            // gain 2039 / 24 = 84 and fixed gain 2039 % 24 = 23.
            const uint32_t gain = shortLag ? f.gain[s] & 0x7ff : f.gain[s];
            ASSERT_EQ(sub.LagCode, static_cast<int16_t>(f.lag[s]));
            ASSERT_EQ(sub.AcbkGain, static_cast<int16_t>(gain / 24));
            ASSERT_EQ(sub.FixedGain, static_cast<int16_t>(gain % 24));
            ASSERT_EQ(sub.Train, shortLag ? static_cast<int16_t>(f.gain[s] >> 11) : 0);
            ASSERT_EQ(sub.Grid, static_cast<int16_t>(f.grid[s]));
            ASSERT_EQ(sub.PulseSigns, static_cast<int16_t>(f.signs[s]));
            const int positionBits = s % 2 ? 14 : 16;
            // At the higher rate the digit from the shared 13-bit number sits above the 16 or 14
            // bits sent separately; at the lower rate the 12-bit code stands alone.
            const uint32_t positions = f.rate63 ? f.high[s] << positionBits | f.position[s] : f.position[s];
            ASSERT_EQ(sub.PulsePositions, static_cast<int32_t>(positions)) << n << " subframe " << s;
        }
    }
}

TEST(G7231Frame, SidFrameCarriesLspAndGain)
{
    FieldWriter w;
    w.Put(2, 2);
    w.Put(0xABCDEF, 24);
    w.Put(45, 6);
    const G7231FrameCodes c = UnpackG7231Frame(w.slot.data());
    EXPECT_EQ(c.Type, G7231FrameType::Sid);
    EXPECT_EQ(c.LspIndex, 0xABCDEF);
    EXPECT_EQ(c.SidGain, 45);
    EXPECT_FALSE(c.Erased);
}

TEST(G7231Frame, ForbiddenCodesMarkTheFrameErased)
{
    struct Case {
        const char* what;
        bool rate63;
        uint32_t lag0;
        uint32_t lag2;
        // Gain code of subframe 1, whose limit depends on lag0 and not on lag2.
        uint32_t gain1;
        bool erased;
    };
    // Lag code 39 means lag 57 and still counts as short, 40 means 58 and does not. The train bit
    // case carries 4087, which would exceed the long limit of 4080 but is legal once bit 11 is
    // masked off.
    const Case cases[] = {
        {"first lag code 124", true, 124, 50, 0, true},
        {"second lag code 127", false, 50, 127, 0, true},
        {"lag code 123", true, 123, 123, 0, false},
        {"short lag, gain at 85", true, 39, 50, 85 * 24, true},
        {"short lag, gain below 85", true, 39, 50, 85 * 24 - 1, false},
        {"short lag, train bit set", true, 39, 50, 0x800 | (85 * 24 - 1), false},
        {"lag 58, gain at 170", true, 40, 50, 170 * 24, true},
        {"lag 58, gain below 170", true, 40, 50, 170 * 24 - 1, false},
        {"5.3 short lag, gain below 170", false, 10, 50, 170 * 24 - 1, false},
        {"5.3 gain at 170", false, 10, 50, 170 * 24, true},
    };
    for (const Case& c : cases) {
        ActiveFields f{};
        f.rate63 = c.rate63;
        f.lag[0] = c.lag0;
        f.lag[2] = c.lag2;
        f.gain[1] = c.gain1;
        const Slot slot = Pack(f);
        EXPECT_EQ(UnpackG7231Frame(slot.data()).Erased, c.erased) << c.what;
    }
}

TEST(G7231Frame, FramesOfAnOutsideEncoderUnpackToTheirPitch)
{
    // 6.3 kbit/s frames written by ffmpeg's encoder (tools/make_g7231_stream.sh):
    // one second each of pulse trains with periods 80, 33 and 140 samples,
    // then white noise. No valid frame may come out erased, and the open-loop
    // lags must follow the period.
    std::ifstream in(std::string(SONVELO_TEST_DATA) + "/g7231_pitch63.tco", std::ios::binary);
    const std::vector<uint8_t> stream{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_EQ(stream.size(), 134u * 24);
    struct Section {
        size_t first;
        size_t last;
        int16_t low;
        int16_t high;
    };
    // Frame bounds are inclusive. A second holds about 33 frames of 30 ms, so the ranges leave out
    // the frames around each change of period. The noise at the end has no lag to check.
    const Section sections[] = {{3, 31, 78, 82}, {37, 64, 32, 34}, {70, 98, 138, 142}};
    for (size_t f = 0; f * 24 < stream.size(); ++f) {
        const G7231FrameCodes c = UnpackG7231Frame(stream.data() + 24 * f);
        ASSERT_EQ(c.Type, G7231FrameType::Rate63) << f;
        ASSERT_FALSE(c.Erased) << f;
        for (const Section& s : sections)
            if (f >= s.first && f <= s.last)
                for (int16_t lag : c.OpenLoopLag) {
                    EXPECT_GE(lag, s.low) << "frame " << f;
                    EXPECT_LE(lag, s.high) << "frame " << f;
                }
    }
}

TEST(G7231Frame, RandomSlotsOfEveryTypeUnpackWithinTheirRanges)
{
    std::mt19937 rng(99);
    int erased = 0;
    for (int n = 0; n < 20000; ++n) {
        Slot slot;
        for (auto& b : slot)
            b = static_cast<uint8_t>(rng());
        const G7231FrameCodes c = UnpackG7231Frame(slot.data());
        ASSERT_EQ(static_cast<int>(c.Type), slot[0] & 3);
        if (c.Type == G7231FrameType::Sid) {
            ASSERT_LT(c.SidGain, 64);
        }
        if (c.Type != G7231FrameType::Rate63 && c.Type != G7231FrameType::Rate53) {
            ASSERT_FALSE(c.Erased);
            continue;
        }
        if (c.Erased) {
            ++erased;
            continue;
        }
        for (int s = 0; s < 4; ++s) {
            const G7231SubframeCodes& sub = c.Subframe[s];
            ASSERT_LE(sub.LagCode, s % 2 ? 3 : 123);
            // The limit follows the lag of the subframe's half, as s / 2 selects it: 85 gains for
            // short lags at the higher rate, 170 otherwise.
            ASSERT_LT(sub.AcbkGain, c.Type == G7231FrameType::Rate63 && c.OpenLoopLag[s / 2] < 58 ? 85 : 170);
            ASSERT_LT(sub.FixedGain, 24);
        }
    }
    // Makes sure the erased branch was really taken, as random lag and gain codes hit forbidden
    // values now and then.
    EXPECT_GT(erased, 0);
}
