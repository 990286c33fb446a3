// Decoding speed of the speech decoders: frames per second and the factor
// above real time. Not a test; run by hand.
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
    return 0;
}
