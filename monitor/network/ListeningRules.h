#pragma once

// The rules of live listening that need no windows: the player's mode for an
// entry's encoding character, the codec template's file name, when a whole
// chunk of the growing recording is on disk, and how much a live download may
// take.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

// Play types of the player control used for listening.
inline constexpr int kPlayTalvoricBuffers = 3;
inline constexpr int kPlayWaveBuffers = 4;

struct ListeningMode {
    int playType = 0;
    // Bytes of the recording per chunk handed to the player.
    std::int32_t chunkSize = 0;
    // The player's BufferSize.
    std::int32_t bufferSize = 0;
    // The player's BufferCount; 0 leaves the player's own.
    std::int32_t bufferCount = 0;
    // Codec of the template file ("GSM", "G723", ...); empty for the recorders' own format.
    std::string codec;
};

// The mode for an encoding character; none for an unsupported one.
std::optional<ListeningMode> ListeningModeFor(char encoding);

// File name of a codec's template in the program folder: "dummy" + codec + ".wav".
std::string TemplateFileName(const std::string& codec);

// Whether the chunk at `position` is wholly in a file of `size` bytes.
bool WholeChunkOnDisk(std::int64_t size, std::int64_t position, std::int32_t chunkSize);

// Bytes per second a recorder records in an encoding; for an unknown one the
// fastest of them (G.711, 8000).
std::int32_t RecordingRate(char encoding);

// What a live download may take. The recording grows at its encoding's rate:
// the call so far when the session starts, then as the call goes on. A
// download faster than twice that (plus a burst of 1 MiB) is not a recording;
// nor may it fill the disk (64 MiB stay free). Faster or fuller, the session ends.
struct LiveDownloadLimit {
    std::int32_t bytesPerSecond = 0;
    std::chrono::seconds callAge{0}; // how long the call ran before the session started
    std::int64_t freeDiskBytes = 0;  // free space of the recording's disk at the start
};
inline constexpr std::int64_t kLiveBurstBytes = std::int64_t{1} << 20;
inline constexpr std::int64_t kLiveDiskReserve = std::int64_t{64} << 20;
inline constexpr int kLiveRateSlack = 2;

enum class LiveDownloadVerdict : std::uint8_t { Within, FasterThanRecorded, DiskFull };

// Bytes a session may have after `elapsed` of it.
std::int64_t LiveRateAllowance(const LiveDownloadLimit& limit, std::chrono::milliseconds elapsed);
std::int64_t LiveDiskAllowance(const LiveDownloadLimit& limit);
LiveDownloadVerdict CheckLiveDownload(const LiveDownloadLimit& limit, std::int64_t bytes,
                                      std::chrono::milliseconds elapsed);
// The pane's line for a session ended by the verdict.
std::string LiveDownloadStopText(LiveDownloadVerdict verdict, const LiveDownloadLimit& limit,
                                 std::int64_t bytes, std::chrono::milliseconds elapsed);
