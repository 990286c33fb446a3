#pragma once

// The rules of live listening that need no windows: the player's mode for an
// entry's encoding character, the codec template's file name, and when a
// whole chunk of the growing recording is on disk.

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
