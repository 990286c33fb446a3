#pragma once

// The header of a RIFF WAVE image as the wave object reads it: "RIFF",
// int32 length, "WAVE", and the "fmt " chunk directly after it (its
// length, then format tag, channels, sample rate, bytes per second and
// block alignment, little-endian).

#include "support/Exceptions.h"
#include "streams/Stream.h"

#include <cstdint>

struct TXKTWaveInfo {
    std::int32_t RiffLength = 0;
    std::int32_t SampleRate = 0;
    // 1 or 2 channels; 0 for any other count.
    std::uint8_t ChannelMode = 0;
    // 1 when the format tag is 1 (PCM).
    std::uint8_t PcmFlag = 0;
    // The block alignment: bytes per sample of all channels.
    std::uint16_t BlockAlign = 0;
};

class EInvalidWave : public Exception {
    CLASSLIB_CLASS(EInvalidWave, Exception)
public:
    using Exception::Exception;
};

class EErrorCheckingWave : public Exception {
    CLASSLIB_CLASS(EErrorCheckingWave, Exception)
public:
    using Exception::Exception;
};

// The text of both wave errors (its placeholder stays as it is).
inline constexpr char kXKTWaveOpenError[] = "Cannot open file %s";

// Reads the header from the stream's position into `info` (the RIFF length
// even when a later check fails); false for a null or empty stream or one
// that is no RIFF WAVE image with "fmt " first. The stream is left at 0.
// EErrorCheckingWave when the stream ends within the header.
bool XKTGetWaveStreamInfo(TStream* stream, TXKTWaveInfo& info);
