// Decoding speed of the speech decoders: frames per second and the factor
// above real time. Not a test; run by hand.
//   decoders_bench                     random frames of every decoder
//   decoders_bench --speed STREAM      frames/s over a raw G.723.1 stream
//   decoders_bench --decode STREAM OUT decodes the stream once into 16-bit
//                                      little-endian PCM (for timing whole
//                                      processes, see tools/g7231_bench.sh)
#include "decoders/G7231Decoder.h"
#include "decoders/G7231Frame.h"
#include "decoders/svDecode.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

namespace {

template <typename Decode>
void Report(const char* name, size_t frames, double secondsPerFrame, Decode decode)
{
    decode(); // warm up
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

// A raw stream (each frame as long as its type) cut into the player's
// 24-byte slots; an empty result when the file cannot be read.
std::vector<uint8_t> ReadSlots(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> stream{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<uint8_t> slots;
    for (size_t pos = 0; pos < stream.size();) {
        const size_t length = G7231FrameBytes(static_cast<G7231FrameType>(stream[pos] & 3));
        const size_t at = slots.size();
        slots.resize(at + kG7231SlotBytes);
        std::copy_n(stream.begin() + static_cast<std::ptrdiff_t>(pos), std::min(length, stream.size() - pos),
                    slots.begin() + static_cast<std::ptrdiff_t>(at));
        pos += length;
    }
    return slots;
}

int DecodeStream(const char* streamPath, const char* outPath)
{
    const std::vector<uint8_t> slots = ReadSlots(streamPath);
    const size_t frames = slots.size() / kG7231SlotBytes;
    if (frames == 0) {
        std::fprintf(stderr, "no frames in %s\n", streamPath);
        return 1;
    }
    // Chunk by chunk, as the player decodes.
    constexpr size_t kChunkFrames = 33;
    std::ofstream out(outPath, std::ios::binary);
    int16_t pcm[kChunkFrames * kG7231FrameSamples];
    char bytes[sizeof pcm];
    InitG7231Decoder();
    for (size_t first = 0; first < frames && out; first += kChunkFrames) {
        const size_t count = std::min(kChunkFrames, frames - first);
        G7231DecodeChunk(&slots[first * kG7231SlotBytes], count, pcm);
        for (size_t i = 0; i < count * kG7231FrameSamples; ++i) {
            bytes[2 * i] = static_cast<char>(pcm[i] & 0xff);
            bytes[2 * i + 1] = static_cast<char>((pcm[i] >> 8) & 0xff);
        }
        out.write(bytes, static_cast<std::streamsize>(count * kG7231FrameSamples * 2));
    }
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", outPath);
        return 1;
    }
    return 0;
}

int StreamSpeed(const char* streamPath)
{
    const std::vector<uint8_t> slots = ReadSlots(streamPath);
    const size_t frames = slots.size() / kG7231SlotBytes;
    if (frames == 0) {
        std::fprintf(stderr, "no frames in %s\n", streamPath);
        return 1;
    }
    std::vector<int16_t> pcm(frames * kG7231FrameSamples);
    Report("G.723.1", frames, 0.030, [&] {
        InitG7231Decoder();
        G7231DecodeChunk(slots.data(), frames, pcm.data());
    });
    return 0;
}

void RandomFrames()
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
    Report("Talvoric+pf", kFrames, 0.026,
           [&] { decoder.DecodeChunk(talvoric.data(), kFrames, pcm.data(), 1); });

    // G.723.1: 6.3 and 5.3 kbit/s frames of random fields (forbidden lag and
    // gain codes avoided), 24-byte slots as the player feeds them.
    for (const bool rate63 : {true, false}) {
        std::vector<uint8_t> g7231(kFrames * kG7231SlotBytes);
        for (auto& b : g7231)
            b = static_cast<uint8_t>(rng());
        for (size_t f = 0; f < kFrames; ++f) {
            uint8_t* slot = &g7231[f * kG7231SlotBytes];
            const auto clearBit = [slot](int bit) {
                slot[bit / 8] &= static_cast<uint8_t>(~(1 << (bit % 8)));
            };
            slot[0] = static_cast<uint8_t>((slot[0] & ~3) | (rate63 ? 0 : 1));
            clearBit(32); // top bits of the two 7-bit lag codes
            clearBit(41);
            for (int g = 0; g < 4; ++g) { // top two bits of the four 12-bit gain codes
                clearBit(44 + 12 * g + 10);
                clearBit(44 + 12 * g + 11);
            }
        }
        std::vector<int16_t> g7231Pcm(kFrames * kG7231FrameSamples);
        InitG7231Decoder();
        Report(rate63 ? "G.723.1 6.3" : "G.723.1 5.3", kFrames, 0.030,
               [&] { G7231DecodeChunk(g7231.data(), kFrames, g7231Pcm.data()); });
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--decode") == 0)
        return DecodeStream(argv[2], argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "--speed") == 0)
        return StreamSpeed(argv[2]);
    if (argc != 1) {
        std::fprintf(stderr, "usage: decoders_bench [--speed STREAM | --decode STREAM OUT]\n");
        return 2;
    }
    RandomFrames();
    return 0;
}
