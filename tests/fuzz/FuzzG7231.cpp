// The G.723.1 decoder: any bytes decoded as the player's 24-byte slots, and as a raw stream of
// frames as long as their types, every fourth one marked lost. Seeds: the start of the unit
// tests' recordings.
#include "fuzz/FuzzDriver.h"
#include "decoders/G7231Decoder.h"
#include "decoders/G7231Frame.h"

#include <algorithm>
#include <fstream>
#include <iterator>

std::vector<std::string> FuzzSeeds()
{
    std::vector<std::string> seeds;
    for (const char* name : {"g7231_mixed.tco", "g7231_rate53.tco", "g7231_speech63.tco"}) {
        std::ifstream in(std::string(SONVELO_TEST_DATA) + "/" + name, std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (bytes.empty())
            FuzzFail("a seed recording is missing");
        seeds.push_back(bytes.substr(0, 240));
    }
    return seeds;
}

void Fuzz(const std::uint8_t* data, std::size_t size)
{
    InitG7231Decoder();
    const std::size_t frames = size / kG7231SlotBytes;
    std::vector<int16_t> pcm(frames * kG7231FrameSamples);
    G7231DecodeChunk(data, frames, pcm.data());

    InitG7231Decoder();
    int16_t out[kG7231FrameSamples];
    int count = 0;
    for (std::size_t pos = 0; pos < size; ++count) {
        const std::size_t length = G7231FrameBytes(static_cast<G7231FrameType>(data[pos] & 3));
        std::uint8_t frame[kG7231SlotBytes] = {};
        std::copy_n(data + pos, std::min({length, size - pos, kG7231SlotBytes}), frame);
        G7231Decoder(out, frame, count % 4 == 3);
        pos += std::max<std::size_t>(length, 1);
    }
}
