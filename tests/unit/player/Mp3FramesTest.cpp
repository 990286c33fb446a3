/*
 * Checks the reading of MP3 headers, ID3v2 tags and stream descriptions on small streams built in
 * memory. Frames strings together equal frames, TaggedFrames writes a Xing, Info or VBRI tag over
 * the first one, and the tests put garbage or an ID3v2 tag in front. DescribeMp3Stream receives
 * both the bytes at hand and the size of the whole stream, which may be far larger. The last test
 * cuts a stream at each length and then feeds random bytes.
 */
#include "mp3decdr/Mp3Frames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

struct HeaderCase {
    Bytes bytes;
    MpegVersion version;
    int layer, bitrateKbps, sampleRate, channels, frameLength, samplesPerFrame;
    // The header bit is inverted: 0xFA with its lowest bit clear announces a CRC, 0xFB does not.
    bool crc;
};

TEST(Mp3FramesTest, ParsesHeaders)
{
    const HeaderCase cases[] = {
        {{0xFF, 0xFB, 0x90, 0x64}, MpegVersion::Mpeg1, 3, 128, 44100, 2, 417, 1152, false},
        {{0xFF, 0xFB, 0x92, 0x64}, MpegVersion::Mpeg1, 3, 128, 44100, 2, 418, 1152, false}, // padded
        {{0xFF, 0xFA, 0x94, 0xC4}, MpegVersion::Mpeg1, 3, 128, 48000, 1, 384, 1152, true},
        {{0xFF, 0xF3, 0x70, 0xC0}, MpegVersion::Mpeg2, 3, 56, 22050, 1, 182, 576, false},
        {{0xFF, 0xE3, 0x18, 0xC0}, MpegVersion::Mpeg25, 3, 8, 8000, 1, 72, 576, false},
        {{0xFF, 0xFD, 0xC4, 0x44}, MpegVersion::Mpeg1, 2, 256, 48000, 2, 768, 1152, false},
        {{0xFF, 0xFF, 0x92, 0x00}, MpegVersion::Mpeg1, 1, 288, 44100, 2, 316, 384, false},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        const auto header = ParseMp3FrameHeader(c.bytes.data(), c.bytes.size());
        ASSERT_TRUE(header);
        EXPECT_EQ(header->version, c.version);
        EXPECT_EQ(header->layer, c.layer);
        EXPECT_EQ(header->bitrateKbps, c.bitrateKbps);
        EXPECT_EQ(header->sampleRate, c.sampleRate);
        EXPECT_EQ(header->channels, c.channels);
        EXPECT_EQ(header->frameLength, c.frameLength);
        EXPECT_EQ(header->samplesPerFrame, c.samplesPerFrame);
        EXPECT_EQ(header->crc, c.crc);
    }
}

TEST(Mp3FramesTest, RefusesBadHeaders)
{
    // Each entry spoils one thing in the valid header FF FB 90 64, so a refusal can be traced to a
    // single check.
    const Bytes cases[] = {
        {0xFF, 0x7B, 0x90, 0x64}, // sync broken
        {0xFF, 0xEB, 0x90, 0x64}, // reserved version
        {0xFF, 0xF9, 0x90, 0x64}, // reserved layer
        {0xFF, 0xFB, 0x00, 0x64}, // free format
        {0xFF, 0xFB, 0xF0, 0x64}, // forbidden bit rate
        {0xFF, 0xFB, 0x9C, 0x64}, // reserved sampling rate
        {0xFF, 0xFB, 0x90},       // short
    };
    for (const Bytes& bytes : cases)
        EXPECT_FALSE(ParseMp3FrameHeader(bytes.data(), bytes.size())) << testing::PrintToString(bytes);
}

TEST(Mp3FramesTest, MeasuresId3v2Tags)
{
    // The size bytes carry seven bits each: 1, 0x23 means 128 + 35. The ten header bytes are added
    // on top, and flag 0x10 adds ten more for a footer. A size byte with its top bit set, or fewer
    // than ten bytes of input, gives 0.
    const Bytes plain{'I', 'D', '3', 4, 0, 0x00, 0, 0, 1, 0x23};
    const Bytes footer{'I', 'D', '3', 4, 0, 0x10, 0, 0, 0, 0x23};
    const Bytes notSyncSafe{'I', 'D', '3', 4, 0, 0, 0, 0, 0x80, 0x23};
    EXPECT_EQ(Id3v2TagSize(plain.data(), plain.size()), 10u + 128 + 0x23);
    EXPECT_EQ(Id3v2TagSize(footer.data(), footer.size()), 10u + 0x23 + 10);
    EXPECT_EQ(Id3v2TagSize(notSyncSafe.data(), notSyncSafe.size()), 0u);
    EXPECT_EQ(Id3v2TagSize(plain.data(), 9), 0u);
}

// Frames of MPEG-1 layer III, 128 kbit/s, 48 kHz, mono: 384 bytes each.
const Bytes kHeader{0xFF, 0xFB, 0x94, 0xC4};
// Must agree with kHeader: 144 * 128000 / 48000 = 384.
constexpr std::size_t kFrameLength = 384;

Bytes Frames(std::size_t count)
{
    Bytes bytes;
    for (std::size_t i = 0; i < count; ++i) {
        bytes.insert(bytes.end(), kHeader.begin(), kHeader.end());
        // The filler 0x11 holds no 0xFF, so no false sync can arise inside a frame.
        bytes.resize(bytes.size() + kFrameLength - kHeader.size(), 0x11);
    }
    return bytes;
}

// A first frame carrying a tag name at the given offset.
Bytes TaggedFrames(std::size_t tagOffset, const Bytes& tag, std::size_t count)
{
    // The tag replaces filler bytes and the frame keeps its length. The offset counts from the
    // first header byte, and the tag must fit into the bytes built.
    Bytes bytes = Frames(count);
    std::copy(tag.begin(), tag.end(), bytes.begin() + tagOffset);
    return bytes;
}

TEST(Mp3FramesTest, FindsTheFirstFrameBehindGarbageAndFalseSyncs)
{
    Bytes bytes{0x00, 0x12, 0xFF, 0xFB, 0x94, 0xC4, 0x00, 0x00}; // a header whose next frame is missing
    bytes.resize(500, 0x22);
    const Bytes frames = Frames(3);
    bytes.insert(bytes.end(), frames.begin(), frames.end());
    // The false header at offset 2 promises another one at 2 + 384 = 386, where only 0x22 stands.
    // The 400 bytes of the second call still include that place, so nothing is found there.
    EXPECT_EQ(FindFirstFrame(bytes.data(), bytes.size()), 500u);
    EXPECT_FALSE(FindFirstFrame(bytes.data(), 400));
}

TEST(Mp3FramesTest, CountsFramesFromTagsOrSize)
{
    // Xing after mono MPEG-1 side information (4 + 17 bytes), flags with the
    // frame count, which is 1000.
    const Bytes xing{'X', 'i', 'n', 'g', 0, 0, 0, 1, 0, 0, 0x03, 0xE8};
    // Flags 6 leave the frame count bit clear, so the 0x03E8 behind them must not be taken for a
    // count.
    const Bytes infoWithoutCount{'I', 'n', 'f', 'o', 0, 0, 0, 6, 0, 0, 0x03, 0xE8};
    const Bytes vbri{'V', 'B', 'R', 'I', 0, 1, 0, 0, 0, 50, 0, 1, 0, 0, 0, 0, 0x01, 0xF4};

    const Bytes withXing = TaggedFrames(21, xing, 4);
    const auto tagged = DescribeMp3Stream(withXing.data(), withXing.size(), 1'000'000);
    ASSERT_TRUE(tagged);
    EXPECT_TRUE(tagged->countFromTag);
    EXPECT_EQ(tagged->frameCount, 1000u);
    EXPECT_EQ(tagged->TotalSampleFrames(), 1000u * 1152);

    // VBRI sits at a fixed 36 bytes from the frame start, whatever the channel mode. Its count is
    // in bytes 14 to 17 of the tag: 0x01F4 = 500.
    const Bytes withVbri = TaggedFrames(36, vbri, 4);
    const auto fraunhofer = DescribeMp3Stream(withVbri.data(), withVbri.size(), 1'000'000);
    ASSERT_TRUE(fraunhofer);
    EXPECT_EQ(fraunhofer->frameCount, 500u);

    // Without a count the size tells: an ID3v2 tag of 45 bytes, then 100
    // frames of 384 bytes.
    Bytes withId3{'I', 'D', '3', 3, 0, 0, 0, 0, 0, 35};
    withId3.resize(45, 0);
    const Bytes frames = TaggedFrames(21, infoWithoutCount, 4);
    withId3.insert(withId3.end(), frames.begin(), frames.end());
    // Only four frames are in the buffer; the count comes from the stated size, (38445 - 45) / 384
    // = 100.
    const auto estimated = DescribeMp3Stream(withId3.data(), withId3.size(), 45 + 100 * kFrameLength);
    ASSERT_TRUE(estimated);
    EXPECT_FALSE(estimated->countFromTag);
    EXPECT_EQ(estimated->firstFrameOffset, 45u);
    EXPECT_EQ(estimated->frameCount, 100u);
    EXPECT_EQ(estimated->first.sampleRate, 48000);
}

TEST(Mp3FramesTest, TruncatedAndRandomInputIsRefusedOrDescribedSafely)
{
    Bytes stream{'I', 'D', '3', 3, 0, 0, 0, 0, 0, 35};
    stream.resize(45, 0);
    const Bytes frames = Frames(3);
    stream.insert(stream.end(), frames.begin(), frames.end());
    for (std::size_t size = 0; size <= stream.size(); ++size) {
        const auto info = DescribeMp3Stream(stream.data(), size, stream.size());
        // From 49 bytes on the header behind the tag is complete and is accepted, although the
        // place of the next frame still lies beyond the data.
        if (size < 45 + 4) {
            EXPECT_FALSE(info) << size;
        } else {
            ASSERT_TRUE(info) << size;
            EXPECT_EQ(info->firstFrameOffset, 45u);
        }
    }

    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        Bytes bytes(random() % 3000);
        // About a quarter of the bytes are forced to 0xFF, so that sync patterns turn up often
        // enough to get past the first check.
        for (auto& byte : bytes)
            byte = static_cast<std::uint8_t>(random() % 4 == 0 ? 0xFF : random());
        const auto info = DescribeMp3Stream(bytes.data(), bytes.size(), random());
        if (info) {
            EXPECT_LT(info->firstFrameOffset, bytes.size());
            EXPECT_GT(info->first.sampleRate, 0);
            EXPECT_GT(info->first.frameLength, 0);
        }
    }
}

} // namespace
