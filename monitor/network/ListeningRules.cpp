#include "network/ListeningRules.h"

#include <algorithm>
#include <limits>
#include <string_view>

namespace {

struct CodecRow {
    std::string_view encodings;
    const char* codec;
    std::int32_t chunkSize;
    std::int32_t bytesPerSecond;
};

// Encodings the player takes through a codec template: one chunk is one buffer.
const CodecRow kCodecs[] = {
    {"3S", "GSM", 1560, 1625},    // 65 bytes per 40 ms
    {"4LT", "G723", 792, 800},    // 24 bytes per 30 ms
    {"5MU", "G723L", 1280, 667},  // 20 bytes per 30 ms
    {"6NV", "G711A", 7600, 8000}, // a byte per sample at 8 kHz
    {"7OW", "G711U", 7600, 8000},
};

// The recorders' own format: 36 frames of 28 bytes decode to 36 x 208 samples.
constexpr std::string_view kOwnFormat = "1AIQ";
constexpr std::int32_t kOwnChunkSize = 36 * 28;
constexpr std::int32_t kOwnBufferSize = 36 * 208 * 2;
constexpr std::int32_t kTemplateBufferCount = 3;
constexpr std::int32_t kOwnRate = 1077; // 28 bytes per 208 samples at 8 kHz, rounded up
constexpr std::int32_t kFastestRate = 8000;

} // namespace

std::optional<ListeningMode> ListeningModeFor(char encoding)
{
    if (encoding == 0)
        return std::nullopt;
    if (kOwnFormat.find(encoding) != std::string_view::npos)
        return ListeningMode{kPlayTalvoricBuffers, kOwnChunkSize, kOwnBufferSize, 0, {}};
    for (const CodecRow& row : kCodecs)
        if (row.encodings.find(encoding) != std::string_view::npos)
            return ListeningMode{kPlayWaveBuffers, row.chunkSize, row.chunkSize, kTemplateBufferCount,
                                 row.codec};
    return std::nullopt;
}

std::string TemplateFileName(const std::string& codec)
{
    return "dummy" + codec + ".wav";
}

bool WholeChunkOnDisk(std::int64_t size, std::int64_t position, std::int32_t chunkSize)
{
    return chunkSize > 0 && position >= 0 && size - position >= chunkSize;
}

std::int32_t RecordingRate(char encoding)
{
    if (encoding != 0 && kOwnFormat.find(encoding) != std::string_view::npos)
        return kOwnRate;
    for (const CodecRow& row : kCodecs)
        if (encoding != 0 && row.encodings.find(encoding) != std::string_view::npos)
            return row.bytesPerSecond;
    return kFastestRate;
}

std::int64_t LiveRateAllowance(const LiveDownloadLimit& limit, std::chrono::milliseconds elapsed)
{
    // In doubles: any age or time span stays finite, the result is clamped.
    const double seconds = std::max(0.0, static_cast<double>(limit.callAge.count())) +
                           std::max(0.0, static_cast<double>(elapsed.count()) / 1000);
    const double allowed = static_cast<double>(kLiveBurstBytes) +
                           kLiveRateSlack * static_cast<double>(std::max(0, limit.bytesPerSecond)) * seconds;
    const double most = static_cast<double>(std::numeric_limits<std::int64_t>::max() / 2);
    return static_cast<std::int64_t>(std::min(allowed, most));
}

std::int64_t LiveDiskAllowance(const LiveDownloadLimit& limit)
{
    return std::max<std::int64_t>(0, limit.freeDiskBytes - kLiveDiskReserve);
}

LiveDownloadVerdict CheckLiveDownload(const LiveDownloadLimit& limit, std::int64_t bytes,
                                      std::chrono::milliseconds elapsed)
{
    if (bytes > LiveDiskAllowance(limit))
        return LiveDownloadVerdict::DiskFull;
    if (bytes > LiveRateAllowance(limit, elapsed))
        return LiveDownloadVerdict::FasterThanRecorded;
    return LiveDownloadVerdict::Within;
}

std::string LiveDownloadStopText(LiveDownloadVerdict verdict, const LiveDownloadLimit& limit,
                                 std::int64_t bytes, std::chrono::milliseconds elapsed)
{
    const std::string taken = std::to_string(bytes) + " bytes";
    switch (verdict) {
    case LiveDownloadVerdict::DiskFull:
        return "Live listening ended: " + taken + " of the recording leave less than " +
               std::to_string(kLiveDiskReserve >> 20) + " MB free on the disk";
    case LiveDownloadVerdict::FasterThanRecorded:
        return "Live listening ended: " + taken + " in " + std::to_string(elapsed.count() / 1000) + "." +
               std::to_string(elapsed.count() % 1000 / 100) + " s, more than the recorder records (" +
               std::to_string(limit.bytesPerSecond) + " bytes/s)";
    case LiveDownloadVerdict::Within:
        break;
    }
    return {};
}
