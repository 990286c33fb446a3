// The Talvoric speech decoder: any bytes decoded as whole 28-byte frames, with and without the
// postfilter, and as the player's chunk. Seeds: the start of the unit tests' recordings.
#include "decoders/ChunkDecoding.h"
#include "fuzz/FuzzDriver.h"
#include "decoders/svDecode.h"

#include <fstream>
#include <iterator>

std::vector<std::string> FuzzSeeds()
{
    std::vector<std::string> seeds;
    for (const char* name : {"talvoric_edge.frames", "talvoric_random.frames"}) {
        std::ifstream in(std::string(SONVELO_TEST_DATA) + "/" + name, std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (bytes.empty())
            FuzzFail("a seed recording is missing");
        seeds.push_back(bytes.substr(0, 8 * svDecode::kFrameBytes));
    }
    return seeds;
}

void Fuzz(const std::uint8_t* data, std::size_t size)
{
    static svDecode decoder;
    const std::size_t frames = size / svDecode::kFrameBytes;
    std::vector<int16_t> pcm(frames * svDecode::kFrameSamples);
    for (int16_t postfilter : {0, 1}) {
        svDecode::ClearFilterMemory();
        decoder.ResetState();
        decoder.DecodeChunk(data, frames, pcm.data(), postfilter);
    }
    // One chunk of a small buffer, from the bytes padded to what it reads.
    const std::size_t bufferSize = 1000;
    std::vector<std::uint8_t> input(data, data + size);
    input.resize(TalvoricChunkLayout(bufferSize).inputBytes);
    decoder.ResetState();
    if (DecodeTalvoricChunk(decoder, input.data(), bufferSize).size() < bufferSize)
        FuzzFail("a chunk shorter than its buffer");
}
