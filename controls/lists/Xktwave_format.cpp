/*
 * Walks the first 34 bytes of a wave image in order, turning a tag mismatch into false and a
 * stream that ends too soon into EErrorCheckingWave.
 */
#include "lists/Xktwave_format.h"

#include <array>
#include <cstring>

namespace {

// Goes from the highest byte down, so the bytes 44 AC give 0xAC44, which is 44100.
std::uint32_t Little(const std::uint8_t* b, int bytes)
{
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | b[i];
    return value;
}

bool CheckHeader(TStream& stream, TXKTWaveInfo& info)
{
    std::array<std::uint8_t, 4> word{};
    // Each call consumes four bytes whether or not the tag matches, so the calls must follow the
    // header's order.
    const auto next = [&](const char* tag) {
        stream.ReadBuffer(word.data(), word.size());
        return !tag || std::memcmp(word.data(), tag, 4) == 0;
    };
    if (!next("RIFF"))
        return false;
    next(nullptr);
    info.RiffLength = static_cast<std::int32_t>(Little(word.data(), 4));
    if (!next("WAVE") || !next("fmt "))
        return false;
    next(nullptr); // the chunk's length
    std::array<std::uint8_t, 14> format{};
    stream.ReadBuffer(format.data(), format.size());
    // Bytes 8 to 11 of the block, the bytes per second, are read but not kept.
    const std::uint32_t channels = Little(&format[2], 2);
    info.PcmFlag = Little(&format[0], 2) == 1 ? 1 : 0;
    info.ChannelMode = channels == 1 || channels == 2 ? static_cast<std::uint8_t>(channels) : 0;
    info.SampleRate = static_cast<std::int32_t>(Little(&format[4], 4));
    info.BlockAlign = static_cast<std::uint16_t>(Little(&format[12], 2));
    return true;
}

} // namespace

bool XKTGetWaveStreamInfo(TStream* stream, TXKTWaveInfo& info)
{
    if (!stream || stream->Size() == 0)
        return false;
    bool valid = false;
    try {
        valid = CheckHeader(*stream, info);
    } catch (const EStreamError&) {
        // Rewinds before throwing, so the stream is left at 0 on this way out too.
        stream->SetPosition(0);
        throw EErrorCheckingWave(std::string("GetWaveData: ") + kXKTWaveOpenError);
    }
    stream->SetPosition(0);
    return valid;
}
