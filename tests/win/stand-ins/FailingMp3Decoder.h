// The decoder stand-in that fails: a stream of 8000 Hz mono PCM whose first
// second decodes and whose next decode fails without producing anything.
#pragma once

#include <cstdint>
#include <string>

constexpr std::int32_t kFailingDecoderRate = 8000;

// The one second the stand-in decodes, as 16-bit little-endian PCM.
inline std::string FailingDecoderSecond()
{
    std::string pcm;
    for (std::int32_t i = 0; i < kFailingDecoderRate; ++i) {
        const auto sample = static_cast<std::uint16_t>(300 + (i * 37) % 4000);
        pcm += static_cast<char>(sample & 0xFF);
        pcm += static_cast<char>(sample >> 8);
    }
    return pcm;
}
