/*
 * Splits the packed bytes of a frame into the separate codes the decoder works with, and gives the
 * byte count of each frame type. One bit cursor walks through the frame, so each field is found
 * only if the fields before it were read in stream order and at their full width. Lags come before
 * gains, because at the higher rate the lag decides how a gain code is laid out. A forbidden code
 * sets Erased and stops the unpacking, which leaves the later fields at zero.
 */
#include "decoders/G7231Frame.h"

namespace {

using g7231::Word16;
using g7231::Word32;

constexpr Word16 kPitchMin = 18;
constexpr Word16 kSubframeLength = 60;
constexpr Word16 kGainLevels = 24;
constexpr Word16 kLargestLagCode = 123;

class BitReader {
public:
    explicit BitReader(const uint8_t* bytes) : bytes(bytes) {}
    Word32 Read(int width)
    {
        Word32 value = 0;
        for (int b = 0; b < width; ++b, ++position)
            value |= static_cast<Word32>((bytes[position / 8] >> (position % 8)) & 1) << b;
        return value;
    }

private:
    const uint8_t* bytes;
    int position = 0;
};

} // namespace

size_t G7231FrameBytes(G7231FrameType type)
{
    switch (type) {
    case G7231FrameType::Rate63:
        return 24;
    case G7231FrameType::Rate53:
        return 20;
    case G7231FrameType::Sid:
        return 4;
    case G7231FrameType::Untransmitted:
        break;
    }
    return 1;
}

G7231FrameCodes UnpackG7231Frame(const uint8_t* frame)
{
    G7231FrameCodes codes{};
    BitReader bits(frame);
    codes.Type = static_cast<G7231FrameType>(bits.Read(2));
    if (codes.Type == G7231FrameType::Untransmitted)
        return codes;
    codes.LspIndex = bits.Read(24);
    if (codes.Type == G7231FrameType::Sid) {
        codes.SidGain = static_cast<Word16>(bits.Read(6));
        return codes;
    }
    const bool rate63 = codes.Type == G7231FrameType::Rate63;

    // Lags: a 7-bit open-loop code for subframes 0 and 2, a 2-bit delta for
    // subframes 1 and 3; codes above 123 are forbidden.
    for (int half = 0; half < 2; ++half) {
        const auto code = static_cast<Word16>(bits.Read(7));
        if (code > kLargestLagCode) {
            codes.Erased = true;
            return codes;
        }
        codes.Subframe[2 * half].LagCode = code;
        codes.OpenLoopLag[half] = static_cast<Word16>(code + kPitchMin);
        codes.Subframe[2 * half + 1].LagCode = static_cast<Word16>(bits.Read(2));
    }

    // Combined 12-bit gains: adaptive-codebook gain x 24 + fixed gain level;
    // at 6.3 kbit/s a short lag takes the top bit as the pulse-train flag and
    // uses the 85-entry gain table.
    for (int s = 0; s < 4; ++s) {
        auto gain = static_cast<Word16>(bits.Read(12));
        Word16 bound = 170;
        G7231SubframeCodes& sub = codes.Subframe[s];
        // Both subframes of a half depend on that half's open-loop lag. With a lag below 58, code
        // 2500 splits into flag 1 and 452, which gives gain index 18 and level 20; without the
        // flag it gives index 104 and level 4.
        if (rate63 && codes.OpenLoopLag[s / 2] < kSubframeLength - 2) {
            sub.Train = static_cast<Word16>(gain >> 11);
            gain &= 0x7ff;
            bound = 85;
        }
        sub.AcbkGain = static_cast<Word16>(gain / kGainLevels);
        // Twelve bits reach 4095 / 24 = 170, one past the last index, so codes 4080 to 4095 are
        // refused. With the flag removed, the same holds for 2040 to 2047.
        if (sub.AcbkGain >= bound) {
            codes.Erased = true;
            return codes;
        }
        sub.FixedGain = static_cast<Word16>(gain % kGainLevels);
    }
    for (auto& sub : codes.Subframe)
        sub.Grid = static_cast<Word16>(bits.Read(1));

    if (rate63) {
        // Has to be consumed although its value is ignored, or the following fields would start
        // one bit early.
        bits.Read(1); // reserved
        // The four most significant position digits share 13 bits.
        const Word32 high = bits.Read(13);
        // The weights of the digits are 810, 90, 9 and 1: 1000 gives 1, 2, 1, 1. The first digit
        // can reach 10, so a position can be out of range; MultipulseVector checks for that.
        const Word32 highs[4] = {(high / 90) / 9, (high / 90) % 9, (high % 90) / 9, (high % 90) % 9};
        static constexpr int kPositionBits[4] = {16, 14, 16, 14};
        static constexpr int kSignBits[4] = {6, 5, 6, 5};
        for (int s = 0; s < 4; ++s)
            codes.Subframe[s].PulsePositions = (highs[s] << kPositionBits[s]) + bits.Read(kPositionBits[s]);
        for (int s = 0; s < 4; ++s)
            codes.Subframe[s].PulseSigns = static_cast<Word16>(bits.Read(kSignBits[s]));
    } else {
        for (auto& sub : codes.Subframe)
            sub.PulsePositions = bits.Read(12);
        for (auto& sub : codes.Subframe)
            sub.PulseSigns = static_cast<Word16>(bits.Read(4));
    }
    return codes;
}
