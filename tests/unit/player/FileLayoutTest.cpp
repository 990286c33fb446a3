/*
 * Pins the arithmetic that links file offsets, PCM byte counts and playing positions for the two
 * file formats, and the header written for G.723.1 wave files. The position and seek cases use
 * opposite directions of the same ratios: 28 file bytes per 416 PCM bytes for Talvoric, 800 file
 * bytes per second for G.723.1. Extreme inputs are expected to clamp to a limit, not to wrap or
 * turn negative.
 */
#include "decoders/FileLayout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

constexpr std::int32_t kLongMax = std::numeric_limits<std::int32_t>::max();

TEST(FileLayout, BlocksDecodeIntoWholeBuffers)
{
    EXPECT_EQ(kTalvoricFileBlock / 28 * 416, static_cast<std::size_t>(kTalvoricFileBufferSize));
    EXPECT_EQ(kG7231FileBlock / 24 * 480, static_cast<std::size_t>(kG7231FileBufferSize));
}

TEST(FileLayout, G7231FormatsAreTheTwoTagsAt800BytesASecond)
{
    EXPECT_TRUE(IsG7231Format(0x0111, 800));
    EXPECT_TRUE(IsG7231Format(0x0042, 800));
    EXPECT_FALSE(IsG7231Format(0x0042, 666)) << "5.3 kbit/s";
    EXPECT_FALSE(IsG7231Format(0x0006, 800));
}

TEST(FileLayout, G7231FrameBytesAreTheFileLessItsHeader)
{
    EXPECT_EQ(G7231FrameBytes(56 + 800), 800u);
    EXPECT_EQ(G7231FrameBytes(56), 0u);
    EXPECT_EQ(G7231FrameBytes(20), 0u) << "shorter than the header: empty, not negative";
    EXPECT_EQ(G7231FrameBytes(0), 0u);
}

TEST(FileLayout, WaveDataIsWhatTheFileHoldsNotWhatItsHeaderClaims)
{
    // The result is the smaller of the declared size and what lies between start and the end of
    // the file: 2544 - 44 = 2500 when the header claims far more.
    struct Case {
        std::uint32_t declared;
        std::uint64_t start;
        std::uint64_t fileSize;
        std::uint32_t present;
    } cases[] = {
        {8000, 44, 44 + 8000, 8000},
        {8000, 44, 44 + 8000 + 30, 8000}, // chunks after the data
        {0xFFFFFFF0u, 44, 44 + 2500, 2500},
        {8000, 44, 44, 0},
        {8000, 44, 30, 0}, // the file ends before its data begins
        {0xFFFFFFFFu, 44, std::uint64_t(1) << 33, 0xFFFFFFFFu},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WaveDataBytesPresent(c.declared, c.start, c.fileSize), c.present)
            << c.declared << " at " << c.start << " in " << c.fileSize;
}

TEST(FileLayout, PositionsCountInTheirUnitsWithoutOverflow)
{
    // The base is in the unit of the result, file bytes for Talvoric and seconds for G.723.1. For
    // 15808 played bytes, 15808 * 28 / 416 = 1064 is added to the base, while 15808 / 16000 adds 0
    // seconds.
    struct Case {
        std::uint64_t played;
        std::uint32_t base;
        std::int32_t talvoric;
        std::int32_t seconds;
    } cases[] = {
        {0, 0, 0, 0},
        {416, 0, 28, 0},
        {15808, 1064, 1064 + 1064, 1064},
        {16000 * 3 + 15999, 10, 4307 + 10, 3 + 10},
        // Past 2^32 / 28 bytes of PCM a 32-bit product would wrap.
        {std::uint64_t(1) << 31, 0, static_cast<std::int32_t>((std::uint64_t(1) << 31) * 28 / 416), 134217},
        {std::uint64_t(1) << 40, 0, kLongMax, 68719476},
        {std::uint64_t(1) << 46, 0, kLongMax, kLongMax},
        {0, 0xFFFFFFFFu, kLongMax, kLongMax},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TalvoricPlayedPosition(c.played, c.base), c.talvoric) << c.played << " + " << c.base;
        EXPECT_EQ(G7231PlayedSeconds(c.played, c.base), c.seconds) << c.played << " + " << c.base;
    }
}

TEST(FileLayout, SeeksRoundDownToWholeBlocksAndFrames)
{
    // A Talvoric block is 1064 bytes, 38 frames of 28, so 5000 falls back to 4 * 1064 = 4256.
    struct {
        std::int32_t offset;
        std::uint32_t base;
    } talvoric[] = {
        {0, 0}, {1063, 0}, {1064, 1064}, {5000, 4256}, {-1, 0}, {-5000, 0}, {kLongMax, 2147482904u},
    };
    for (const auto& c : talvoric)
        EXPECT_EQ(TalvoricSeekBase(c.offset), c.base) << c.offset;

    // The second is worked out from the rounded offset, not from the request: 7 s is byte 5600,
    // rounded down to 233 frames or 5592 bytes, which still lies in second 6.
    struct {
        std::int32_t seconds;
        std::uint64_t offset;
        std::uint32_t second;
    } g7231[] = {
        {0, 0, 0},
        {1, 792, 0}, // 800 is no whole frame: 33 frames, still in second 0
        {3, 2400, 3},
        {7, 5592, 6},
        {-4, 0, 0},
        {kLongMax, std::uint64_t(kLongMax) * 800 / 24 * 24,
         static_cast<std::uint32_t>(std::uint64_t(kLongMax) * 800 / 24 * 24 / 800)},
    };
    for (const auto& c : g7231) {
        const G7231SeekTarget target = G7231SeekTo(c.seconds);
        EXPECT_EQ(target.offset, c.offset) << c.seconds;
        EXPECT_EQ(target.second, c.second) << c.seconds;
    }
}

TEST(FileLayout, G7231WaveHeaderHasTheFixedLayout)
{
    const std::string header = G7231WaveHeader(2400);
    ASSERT_EQ(header.size(), kG7231FileHeader);
    // Going through uint8_t keeps a byte of 0x80 or more from being sign-extended where char is
    // signed.
    auto word = [&](std::size_t at) {
        return unsigned(std::uint8_t(header[at])) | unsigned(std::uint8_t(header[at + 1])) << 8;
    };
    auto dword = [&](std::size_t at) { return word(at) | word(at + 2) << 16; };
    EXPECT_EQ(header.substr(0, 4), "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 56 + 2400 - 8.
    EXPECT_EQ(dword(4), 2400u + 48);
    EXPECT_EQ(header.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(dword(16), 28u);
    EXPECT_EQ(word(20), 0x0042u);
    EXPECT_EQ(word(22), 1u);
    EXPECT_EQ(dword(24), 8000u);
    EXPECT_EQ(dword(28), 800u);
    EXPECT_EQ(word(32), 24u);
    EXPECT_EQ(word(36), 10u);
    EXPECT_EQ(header.substr(48, 4), "data");
    EXPECT_EQ(dword(52), 2400u);
}

} // namespace
