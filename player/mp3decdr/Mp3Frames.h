// MPEG audio frame headers and the stream facts an MP3 decoder needs before
// decoding: where the first frame starts, its format and how many frames the
// stream holds (from a Xing/Info or VBRI frame, else estimated from the size).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

enum class MpegVersion : std::uint8_t { Mpeg1, Mpeg2, Mpeg25 };

struct Mp3FrameHeader {
    MpegVersion version = MpegVersion::Mpeg1;
    int layer = 3;    // 1..3
    bool crc = false; // a 16-bit check word follows the header
    int bitrateKbps = 0;
    int sampleRate = 0; // Hz
    int channels = 0;   // 1 or 2
    bool padding = false;
    int frameLength = 0;     // bytes, header included
    int samplesPerFrame = 0; // per channel
};

// Parses the four header bytes at data (size bytes available). Free-format
// and reserved values are refused.
std::optional<Mp3FrameHeader> ParseMp3FrameHeader(const std::uint8_t* data, std::size_t size);

// Size of an ID3v2 tag (header, body and footer) at data; 0 when there is
// none. Needs the tag's 10 header bytes.
std::size_t Id3v2TagSize(const std::uint8_t* data, std::size_t size);

// The frame count of a Xing/Info or VBRI frame whose header is at data, when
// the frame carries one (the count excludes that frame).
std::optional<std::uint32_t> TaggedFrameCount(const std::uint8_t* data, std::size_t size,
                                              const Mp3FrameHeader& header);

// Offset of the first frame in data: a header whose following frame, when it
// lies within data, has a matching header too. None when data holds none.
std::optional<std::size_t> FindFirstFrame(const std::uint8_t* data, std::size_t size);

struct Mp3StreamInfo {
    Mp3FrameHeader first;
    std::uint64_t firstFrameOffset = 0; // from the start of the stream
    std::uint64_t frameCount = 0;       // audio frames, a tag frame excluded
    bool countFromTag = false;
    std::uint64_t TotalSampleFrames() const { return frameCount * first.samplesPerFrame; }
};

// Describes a stream of totalSize bytes from its first bytes (data, size):
// skips an ID3v2 tag, finds the first frame and counts the frames. None when
// no frame is found in data.
std::optional<Mp3StreamInfo> DescribeMp3Stream(const std::uint8_t* data, std::size_t size,
                                               std::uint64_t totalSize);
