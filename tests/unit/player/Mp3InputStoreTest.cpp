/*
 * Checks the chunked store for MP3 input and the arithmetic for seeking, reading and duration. The
 * store test appends two runs of counted bytes and follows how they spread over the chunks; the
 * others call plain functions with literal numbers.
 */
#include "mp3/Mp3InputStore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

namespace {

std::vector<std::uint8_t> Counting(std::size_t size, std::uint8_t start)
{
    std::vector<std::uint8_t> bytes(size);
    // The values wrap after 255. A chunk of 15000 is no multiple of 256, so bytes taken from the
    // wrong chunk show up.
    std::iota(bytes.begin(), bytes.end(), start);
    return bytes;
}

TEST(Mp3InputStoreTest, FillsChunksOfFifteenThousandBytesInOrder)
{
    Mp3InputStore store;
    const auto first = Counting(20000, 0);
    const auto second = Counting(12000, 7);
    ASSERT_TRUE(store.Append(first.data(), first.size()));
    EXPECT_EQ(store.ChunkCount(), 2u);
    EXPECT_EQ(store.ChunkFill(1), 5000);
    // The second append first tops up chunk 1 with 10000 bytes, and only the remaining 2000 open a
    // third chunk.
    ASSERT_TRUE(store.Append(second.data(), second.size()));
    EXPECT_EQ(store.ChunkCount(), 3u);
    EXPECT_EQ(store.ChunkFill(1), 15000);
    EXPECT_EQ(store.ChunkFill(2), 2000);
    EXPECT_EQ(store.Received(), 32000);

    // A copy across both chunk borders gives the bytes as appended.
    std::vector<std::uint8_t> out(20000);
    store.CopyOut(10000, out.data(), 20000);
    std::vector<std::uint8_t> expected(first.begin() + 10000, first.end());
    expected.insert(expected.end(), second.begin(), second.begin() + 10000);
    EXPECT_EQ(out, expected);

    store.Clear();
    EXPECT_EQ(store.Received(), 0);
    EXPECT_EQ(store.ChunkCount(), 0u);
}

TEST(Mp3InputStoreTest, SeeksStayWithinTheStream)
{
    struct Case {
        std::int32_t current, offset, origin, total, expected;
    };
    // From the end the offset is subtracted: 5000 - 100 = 4900, while -10 would give 5010 and is
    // held at 5000.
    const Case cases[] = {
        {0, 100, 2, 5000, 4900},    // from the end
        {1000, 250, 1, 5000, 1250}, // from the current position
        {1000, 300, 0, 5000, 300},  // from the start
        {100, -500, 1, 5000, 0},    // before the start
        {0, 6000, 0, 5000, 5000},   // beyond the end
        {0, -10, 2, 5000, 5000},    {0, 0x7FFFFFFF, 1, 5000, 5000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Mp3SeekPosition(c.current, c.offset, c.origin, c.total), c.expected)
            << c.current << " " << c.offset << " " << c.origin;
}

TEST(Mp3InputStoreTest, ReadsStopAtTheEndOfTheStream)
{
    // Of the 500 bytes asked for, only 5000 - 4900 = 100 are left.
    EXPECT_EQ(Mp3ReadLimit(4900, 500, 5000), 100);
    EXPECT_EQ(Mp3ReadLimit(5000, 500, 5000), 0);
    EXPECT_EQ(Mp3ReadLimit(6000, 500, 5000), 0);
    EXPECT_EQ(Mp3ReadLimit(0, 500, 5000), 500);
    EXPECT_EQ(Mp3ReadLimit(0, -1, 5000), 0);
}

TEST(Mp3InputStoreTest, DurationRoundsHalfSecondsUp)
{
    EXPECT_EQ(Mp3DurationSeconds(10 * 44100 + 22050, 44100), 11); // 10.5 s
    EXPECT_EQ(Mp3DurationSeconds(10 * 44100 + 17640, 44100), 10); // 10.4 s
    // A sample rate of zero gives 0 instead of a division by zero.
    EXPECT_EQ(Mp3DurationSeconds(1000, 0), 0);
}

} // namespace
