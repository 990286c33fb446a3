// Whole recording files as the player control reads them: own-format files
// (headerless Talvoric frames) and G.723.1 wave files (24-byte frames after a
// fixed 56-byte header), their blocks, and positions in the units the control
// reports.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Own-format file: blocks of 38 frames of 28 bytes, 15808 PCM bytes each.
constexpr std::size_t kTalvoricFileBlock = 1064;
constexpr int kTalvoricFileBufferSize = 15808;
constexpr int kTalvoricFileBufferCount = 3;
constexpr int kTalvoricFileTrigger = 2;

// G.723.1 wave file: frames from byte 56 on, blocks of 32 frames of 24 bytes,
// 15360 PCM bytes each; 800 bytes of frames make one second.
constexpr std::size_t kG7231FileHeader = 56;
constexpr std::size_t kG7231FileBlock = 768;
constexpr int kG7231FileBufferSize = 15360;
constexpr int kG7231FileBufferCount = 8;
constexpr int kG7231FileTrigger = 6;
constexpr std::uint32_t kG7231BytesPerSecond = 800;
constexpr std::uint32_t kG7231FrameBytes = 24;
// 16-bit PCM at 8000 samples per second.
constexpr std::uint32_t kPcmBytesPerSecond = 16000;

// A length or position as the control hands it out: never above the largest
// 32-bit signed value.
std::int32_t ClampToLong(std::uint64_t value);

// A wave format the control plays as a G.723.1 wave file: format tag 0x0111
// or 0x0042 at 800 bytes a second.
bool IsG7231Format(std::uint16_t formatTag, std::uint32_t averageBytesPerSecond);

// The frame bytes of a G.723.1 wave file of the given size; a file shorter
// than its header holds none.
std::uint64_t G7231FrameBytes(std::uint64_t fileSize);

// The bytes of a wave file's data chunk that the file holds: the size its
// header declares, cut at the end of the file.
std::uint32_t WaveDataBytesPresent(std::uint32_t declaredSize, std::uint64_t dataStart,
                                   std::uint64_t fileSize);

// Position of own-format input: compressed bytes played (28 for every 416
// bytes of PCM) plus the base.
std::int32_t TalvoricPlayedPosition(std::uint64_t pcmBytesPlayed, std::uint32_t base);
// Position of a G.723.1 wave file: whole seconds played plus the base second.
std::int32_t G7231PlayedSeconds(std::uint64_t pcmBytesPlayed, std::uint32_t base);

// The base of an own-format seek: the byte offset rounded down to a whole
// block (a negative offset is the start).
std::uint32_t TalvoricSeekBase(std::int32_t offset);

// A G.723.1 seek to a second: the frame offset (seconds x 800 rounded down to
// a whole frame, the start for a negative second) and its second.
struct G7231SeekTarget {
    std::uint64_t offset = 0;
    std::uint32_t second = 0;
};
G7231SeekTarget G7231SeekTo(std::int32_t seconds);

// The 56-byte header of a G.723.1 wave file with frameBytes of frames: RIFF,
// a 28-byte format chunk (format tag 0x0042, 1 channel, 8000 Hz, 800 bytes a
// second, 24-byte blocks, 10 extra bytes of zeros) and the data chunk header.
std::string G7231WaveHeader(std::uint32_t frameBytes);
