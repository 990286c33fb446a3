#include "ListeningRules.h"

#include <gtest/gtest.h>

namespace {

TEST(ListeningMode, EachEncodingCharacterChoosesItsPlayerSettings)
{
    const struct {
        const char* encodings;
        int playType;
        std::int32_t chunk;
        std::int32_t bufferSize;
        std::int32_t bufferCount;
        const char* codec;
    } table[] = {
        {"1AIQ", 3, 1008, 14976, 0, ""},      {"3S", 4, 1560, 1560, 3, "GSM"},
        {"4LT", 4, 792, 792, 3, "G723"},      {"5MU", 4, 1280, 1280, 3, "G723L"},
        {"6NV", 4, 7600, 7600, 3, "G711A"},   {"7OW", 4, 7600, 7600, 3, "G711U"},
    };
    for (const auto& row : table)
        for (const char* c = row.encodings; *c; ++c) {
            const auto mode = ListeningModeFor(*c);
            ASSERT_TRUE(mode) << *c;
            EXPECT_EQ(mode->playType, row.playType) << *c;
            EXPECT_EQ(mode->chunkSize, row.chunk) << *c;
            EXPECT_EQ(mode->bufferSize, row.bufferSize) << *c;
            EXPECT_EQ(mode->bufferCount, row.bufferCount) << *c;
            EXPECT_EQ(mode->codec, row.codec) << *c;
            // Chunks are packed into strings of two-byte characters.
            EXPECT_EQ(mode->chunkSize % 2, 0) << *c;
        }
    for (char c : {'Z', '0', '2', '8', 'a', 's', ' ', '\0', '\xE9'})
        EXPECT_FALSE(ListeningModeFor(c)) << int(c);
    EXPECT_EQ(TemplateFileName("G711A"), "dummyG711A.wav");
}

TEST(ListeningChunks, OnlyWholeChunksAreRead)
{
    // 2500 bytes of the own format: chunks at 0 and 1008, never the 484-byte tail.
    EXPECT_TRUE(WholeChunkOnDisk(2500, 0, 1008));
    EXPECT_TRUE(WholeChunkOnDisk(2500, 1008, 1008));
    EXPECT_FALSE(WholeChunkOnDisk(2500, 2016, 1008));
    EXPECT_TRUE(WholeChunkOnDisk(2016, 1008, 1008));
    EXPECT_FALSE(WholeChunkOnDisk(2015, 1008, 1008));
    // No chunk size yet, or a file that shrank below the position.
    EXPECT_FALSE(WholeChunkOnDisk(5000, 0, 0));
    EXPECT_FALSE(WholeChunkOnDisk(100, 2016, 1008));
}

} // namespace
