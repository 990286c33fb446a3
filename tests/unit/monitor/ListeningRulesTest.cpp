#include "network/ListeningRules.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>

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
        {"1AIQ", 3, 1008, 14976, 0, ""},    {"3S", 4, 1560, 1560, 3, "GSM"},
        {"4LT", 4, 792, 792, 3, "G723"},    {"5MU", 4, 1280, 1280, 3, "G723L"},
        {"6NV", 4, 7600, 7600, 3, "G711A"}, {"7OW", 4, 7600, 7600, 3, "G711U"},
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

TEST(LiveDownloadLimit, EachEncodingGrowsAtItsOwnRateAndAnUnknownOneAtTheFastest)
{
    const struct {
        const char* encodings;
        std::int32_t rate;
    } table[] = {{"1AIQ", 1077}, {"3S", 1625},     {"4LT", 800},
                 {"5MU", 667},   {"6NV7OW", 8000}, {"Z0\xE9", 8000}};
    for (const auto& row : table)
        for (const char* c = row.encodings; *c; ++c)
            EXPECT_EQ(RecordingRate(*c), row.rate) << *c;
    EXPECT_EQ(RecordingRate('\0'), 8000);
}

TEST(LiveDownloadLimit, ADownloadFasterThanTheRecordingOrPastTheFreeDiskEndsTheSession)
{
    using std::chrono::milliseconds;
    using std::chrono::seconds;
    constexpr std::int64_t MB = std::int64_t{1} << 20;
    constexpr std::int64_t kPlenty = std::int64_t{1} << 40;
    constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
    const struct {
        const char* what;
        char encoding;
        std::int64_t ageSeconds;
        std::int64_t freeDisk;
        std::int64_t bytes;
        std::int64_t elapsedMs;
        LiveDownloadVerdict verdict;
    } cases[] = {
        {"a flood of 200 MB in 7 s, own format", 'A', 0, kPlenty, 200 * MB, 7000,
         LiveDownloadVerdict::FasterThanRecorded},
        {"a flood of 200 MB in 7 s, G.711", '6', 0, kPlenty, 200 * MB, 7000,
         LiveDownloadVerdict::FasterThanRecorded},
        {"the flood's first 2 MB", '6', 0, kPlenty, 2 * MB, 300, LiveDownloadVerdict::FasterThanRecorded},
        {"the first blocks of a call", 'A', 0, kPlenty, 1 * MB, 0, LiveDownloadVerdict::Within},
        {"an hour of G.711 as recorded", '6', 0, kPlenty, 8000 * 3600, 3600000, LiveDownloadVerdict::Within},
        {"twice the rate for an hour", '6', 0, kPlenty, 2 * 8000 * 3600 + MB, 3600000,
         LiveDownloadVerdict::Within},
        {"a third more than that", '6', 0, kPlenty, 3 * 8000 * 3600, 3600000,
         LiveDownloadVerdict::FasterThanRecorded},
        // The Monitor command on a call 50 minutes old: its recording so far comes at once.
        {"the backlog of a call in progress", 'A', 3000, kPlenty, 1077 * 3000, 2000,
         LiveDownloadVerdict::Within},
        {"a backlog longer than the call", 'A', 3000, kPlenty, 4 * 1077 * 3000, 2000,
         LiveDownloadVerdict::FasterThanRecorded},
        {"the disk's last 64 MB", '6', 36000, 100 * MB, 37 * MB, 600000, LiveDownloadVerdict::DiskFull},
        {"up to the reserve", '6', 36000, 100 * MB, 36 * MB, 600000, LiveDownloadVerdict::Within},
        {"a disk already short", 'A', 0, 10 * MB, 1, 0, LiveDownloadVerdict::DiskFull},
        {"a disk already short, nothing taken", 'A', 0, 10 * MB, 0, 0, LiveDownloadVerdict::Within},
        {"ages and spans at their ends", 'A', kMost, kMost, std::int64_t{1} << 50, kMost,
         LiveDownloadVerdict::Within},
        {"negative ages and spans", 'A', -kMost, kPlenty, 2 * MB, -kMost,
         LiveDownloadVerdict::FasterThanRecorded},
    };
    for (const auto& c : cases) {
        LiveDownloadLimit limit;
        limit.bytesPerSecond = RecordingRate(c.encoding);
        limit.callAge = seconds(c.ageSeconds);
        limit.freeDiskBytes = c.freeDisk;
        EXPECT_EQ(CheckLiveDownload(limit, c.bytes, milliseconds(c.elapsedMs)), c.verdict) << c.what;
    }
}

TEST(LiveDownloadLimit, ThePaneLineSaysWhyTheSessionEnded)
{
    LiveDownloadLimit limit;
    limit.bytesPerSecond = 1077;
    limit.freeDiskBytes = std::int64_t{1} << 40;
    EXPECT_EQ(
        LiveDownloadStopText(LiveDownloadVerdict::FasterThanRecorded, limit, 209715200,
                             std::chrono::milliseconds(7250)),
        "Live listening ended: 209715200 bytes in 7.2 s, more than the recorder records (1077 bytes/s)");
    EXPECT_EQ(LiveDownloadStopText(LiveDownloadVerdict::DiskFull, limit, 5000, std::chrono::milliseconds(10)),
              "Live listening ended: 5000 bytes of the recording leave less than 64 MB free on the disk");
    EXPECT_EQ(LiveDownloadStopText(LiveDownloadVerdict::Within, limit, 5000, std::chrono::milliseconds(10)),
              "");
}

} // namespace
