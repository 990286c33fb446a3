/*
 * These functions turn file sizes, played PCM byte counts and seek requests into the block, frame
 * and second positions of the two file kinds, and build the G.723.1 wave header. They keep no
 * state. Sizes are cut at the end of the file, and positions pass through one clamp before they
 * leave as signed 32-bit values. Seeks go the other way, rounding down to a boundary where a block
 * or frame starts.
 */
#include "decoders/FileLayout.h"

#include <algorithm>
#include <limits>

std::int32_t ClampToLong(std::uint64_t value)
{
    return static_cast<std::int32_t>(
        std::min<std::uint64_t>(value, std::numeric_limits<std::int32_t>::max()));
}

bool IsG7231Format(std::uint16_t formatTag, std::uint32_t averageBytesPerSecond)
{
    return (formatTag == 0x0111 || formatTag == 0x0042) && averageBytesPerSecond == kG7231BytesPerSecond;
}

std::uint64_t G7231FrameBytes(std::uint64_t fileSize)
{
    return fileSize > kG7231FileHeader ? fileSize - kG7231FileHeader : 0;
}

std::uint32_t WaveDataBytesPresent(std::uint32_t declaredSize, std::uint64_t dataStart,
                                   std::uint64_t fileSize)
{
    // The comparison comes first because an unsigned subtraction would wrap to a huge count if the
    // data began past the end of the file.
    const std::uint64_t present = fileSize > dataStart ? fileSize - dataStart : 0;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(declaredSize, present));
}

std::int32_t TalvoricPlayedPosition(std::uint64_t pcmBytesPlayed, std::uint32_t base)
{
    // Multiplying before dividing keeps the share of a partly played frame: 208 PCM bytes give 14
    // compressed bytes, not 0.
    return ClampToLong(pcmBytesPlayed * 28 / 416 + base);
}

std::int32_t G7231PlayedSeconds(std::uint64_t pcmBytesPlayed, std::uint32_t base)
{
    return ClampToLong(pcmBytesPlayed / kPcmBytesPerSecond + base);
}

std::uint32_t TalvoricSeekBase(std::int32_t offset)
{
    if (offset < 0)
        return 0;
    // Integer division drops the part of a block: offset 2000 becomes 1 block, so 1064.
    return static_cast<std::uint32_t>(offset) / kTalvoricFileBlock * kTalvoricFileBlock;
}

G7231SeekTarget G7231SeekTo(std::int32_t seconds)
{
    G7231SeekTarget target;
    // The product is taken in 64 bits since large second counts times 800 exceed 32 bits. Second 1
    // gives 800, rounded down to 33 frames, 792 bytes.
    if (seconds > 0)
        target.offset = std::uint64_t(seconds) * kG7231BytesPerSecond / kG7231FrameBytes * kG7231FrameBytes;
    // The second is taken from the rounded offset, not from the request: 792 bytes give second 0,
    // while 2400 bytes are exactly 100 frames and give second 3.
    target.second = static_cast<std::uint32_t>(target.offset / kG7231BytesPerSecond);
    return target;
}

namespace {

void PutLittleEndian(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace

std::string G7231WaveHeader(std::uint32_t frameBytes)
{
    constexpr std::uint32_t kFormatBytes = 28;
    std::string header = "RIFF";
    // A RIFF size leaves out its own 8 leading bytes, so an empty file declares 48.
    PutLittleEndian(header, static_cast<std::uint32_t>(kG7231FileHeader - 8 + std::uint64_t(frameBytes)), 4);
    header += "WAVEfmt ";
    PutLittleEndian(header, kFormatBytes, 4);
    PutLittleEndian(header, 0x0042, 2);               // format tag
    PutLittleEndian(header, 1, 2);                    // channels
    PutLittleEndian(header, 8000, 4);                 // samples per second
    PutLittleEndian(header, kG7231BytesPerSecond, 4); // average bytes per second
    PutLittleEndian(header, kG7231FrameBytes, 2);     // block align
    PutLittleEndian(header, 0, 2);                    // bits per sample
    PutLittleEndian(header, 10, 2);                   // extra bytes
    // These zeros complete the 28 format bytes; 12 + 8 + 28 + 8 then add up to the 56 that
    // kG7231FileHeader promises.
    header.append(10, '\0');
    header += "data";
    PutLittleEndian(header, frameBytes, 4);
    return header;
}
