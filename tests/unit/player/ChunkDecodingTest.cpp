/*
 * Checks how a PCM buffer size turns into a count of codec frames, and that decoding a whole chunk
 * gives the same bytes as decoding its frames one at a time. Both comparisons decode the same
 * seeded random input twice, first through the chunk function and then in a loop over frames, with
 * a reset before each run.
 */
#include "decoders/ChunkDecoding.h"
#include "decoders/G7231Decoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

std::vector<std::uint8_t> RandomBytes(std::size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<std::uint8_t> bytes(size);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(random());
    return bytes;
}

TEST(ChunkDecoding, LayoutReadsWholeFramesCoveringTheBuffer)
{
    // Sizes are in bytes and the frame count rounds up: 1000 / 416 gives 3 frames, hence 3 * 28 =
    // 84 input bytes and 3 * 416 = 1248 work bytes.
    struct Case {
        std::size_t bufferSize;
        bool g7231;
        std::size_t frames, inputBytes, workBytes;
    } cases[] = {
        {14976, false, 36, 1008, 14976},                             // the monitor's Talvoric chunk
        {15808, false, 38, 1064, 15808}, {1000, false, 3, 84, 1248}, // the third frame's tail is not played
        {416, false, 1, 28, 416},        {15808, true, 33, 792, 15840}, // the G.723.1 template path
        {15840, true, 33, 792, 15840},   {481, true, 2, 48, 960},
    };
    for (const Case& c : cases) {
        const ChunkLayout layout =
            c.g7231 ? G7231ChunkLayout(c.bufferSize) : TalvoricChunkLayout(c.bufferSize);
        EXPECT_EQ(layout.frames, c.frames) << c.bufferSize;
        EXPECT_EQ(layout.inputBytes, c.inputBytes) << c.bufferSize;
        EXPECT_EQ(layout.workBytes, c.workBytes) << c.bufferSize;
    }
}

TEST(ChunkDecoding, TalvoricChunkIsItsFramesDecodedOneByOneWithoutPostfilter)
{
    const auto frames = RandomBytes(3 * svDecode::kFrameBytes, 7);
    svDecode::ClearFilterMemory();
    svDecode chunkDecoder;
    const auto chunk = DecodeTalvoricChunk(chunkDecoder, frames.data(), 1000);
    // The memcmp below takes its length from chunk.size(), so a wrong size has to stop the test
    // here, before it reads past expected.
    ASSERT_EQ(chunk.size(), 1248u);

    // The filter memory is static, so a new svDecode alone would start from what the chunk run
    // left behind.
    svDecode::ClearFilterMemory();
    svDecode frameDecoder;
    std::vector<int16_t> expected(3 * svDecode::kFrameSamples);
    for (int k = 0; k < 3; ++k)
        frameDecoder.DecodeFrame(frames.data() + k * svDecode::kFrameBytes,
                                 expected.data() + k * svDecode::kFrameSamples, 0);
    EXPECT_EQ(std::memcmp(chunk.data(), expected.data(), chunk.size()), 0);
}

TEST(ChunkDecoding, G7231ChunkIsItsSlotsDecodedOneByOne)
{
    const auto frames = RandomBytes(33 * kG7231SlotBytes, 11);
    InitG7231Decoder();
    const auto chunk = DecodeG7231Chunk(frames.data(), 15808);
    ASSERT_EQ(chunk.size(), 15840u);

    InitG7231Decoder();
    std::vector<int16_t> expected(33 * kG7231FrameSamples);
    for (int k = 0; k < 33; ++k)
        G7231Decoder(expected.data() + k * kG7231FrameSamples, frames.data() + k * kG7231SlotBytes, 0);
    EXPECT_EQ(std::memcmp(chunk.data(), expected.data(), chunk.size()), 0);
}

} // namespace
