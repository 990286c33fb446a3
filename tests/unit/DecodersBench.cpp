// Decoding speed of the speech decoders: frames per second and the factor
// above real time. Not a test; run by hand.
#include "G7231Decoder.h"
#include "svDecode.h"

#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

namespace {

template <typename Decode>
void Report(const char* name, size_t frames, double secondsPerFrame, Decode decode)
{
    decode();   // warm up
    int rounds = 0;
    const auto start = std::chrono::steady_clock::now();
    double elapsed = 0.0;
    do {
        decode();
        ++rounds;
        elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    } while (elapsed < 1.0);
    const double perSecond = rounds * static_cast<double>(frames) / elapsed;
    std::printf("%-10s %10.0f frames/s  %8.0f x real time  %7.2f us per 36-frame chunk\n", name, perSecond,
                perSecond * secondsPerFrame, 36e6 / perSecond);
}

} // namespace

int main()
{
    // Random frames of valid energy codes and bounded pitch gains.
    std::mt19937 rng(1);
    constexpr size_t kFrames = 360;
    std::vector<uint8_t> talvoric(kFrames * svDecode::kFrameBytes);
    for (auto& b : talvoric)
        b = static_cast<uint8_t>(rng());
    for (size_t f = 0; f < kFrames; ++f)
        talvoric[f * svDecode::kFrameBytes + 1] &= 0x1F;
    std::vector<int16_t> pcm(kFrames * svDecode::kFrameSamples);
    svDecode decoder;
    decoder.ResetState();
    Report("Talvoric", kFrames, 0.026, [&] { decoder.DecodeChunk(talvoric.data(), kFrames, pcm.data(), 0); });
    Report("Talvoric+pf", kFrames, 0.026, [&] { decoder.DecodeChunk(talvoric.data(), kFrames, pcm.data(), 1); });

    // G.723.1: 6.3 and 5.3 kbit/s frames of random fields (forbidden lag and
    // gain codes avoided), 24-byte slots as the player feeds them.
    for (const bool rate63 : {true, false}) {
        std::vector<uint8_t> g7231(kFrames * kG7231SlotBytes);
        for (auto& b : g7231)
            b = static_cast<uint8_t>(rng());
        for (size_t f = 0; f < kFrames; ++f) {
            uint8_t* slot = &g7231[f * kG7231SlotBytes];
            const auto clearBit = [slot](int bit) { slot[bit / 8] &= static_cast<uint8_t>(~(1 << (bit % 8))); };
            slot[0] = static_cast<uint8_t>((slot[0] & ~3) | (rate63 ? 0 : 1));
            clearBit(32);   // top bits of the two 7-bit lag codes
            clearBit(41);
            for (int g = 0; g < 4; ++g) {   // top two bits of the four 12-bit gain codes
                clearBit(44 + 12 * g + 10);
                clearBit(44 + 12 * g + 11);
            }
        }
        std::vector<int16_t> g7231Pcm(kFrames * kG7231FrameSamples);
        InitG7231Decoder();
        Report(rate63 ? "G.723.1 6.3" : "G.723.1 5.3", kFrames, 0.030,
               [&] { G7231DecodeChunk(g7231.data(), kFrames, g7231Pcm.data()); });
    }
    return 0;
}
