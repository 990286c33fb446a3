/*
 * Reads MPEG audio frame headers and works out from a stream's leading bytes where its audio
 * starts and how many frames it has. DescribeMp3Stream drives the rest: it skips an ID3v2 tag,
 * finds the first frame, and takes the frame count from a tag inside that frame or else estimates
 * it from the stream's total size. No state is kept between calls; each step gets a pointer and
 * the number of bytes left there.
 */
#include "mp3decdr/Mp3Frames.h"

#include <array>

namespace {

// Bit rates in kbit/s by bit-rate index (0 free format, 15 forbidden).
constexpr std::array<std::array<int, 16>, 3> kMpeg1Bitrates{{
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0}, // layer I
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},    // layer II
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},     // layer III
}};
constexpr std::array<std::array<int, 16>, 2> kMpeg2Bitrates{{
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0}, // layer I
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},      // layers II and III
}};
// Sampling rates in Hz by version and rate index (3 reserved).
constexpr std::array<std::array<int, 3>, 3> kSampleRates{{
    {44100, 48000, 32000}, // MPEG-1
    {22050, 24000, 16000}, // MPEG-2
    {11025, 12000, 8000},  // MPEG-2.5
}};

std::uint32_t BigEndian32(const std::uint8_t* p)
{
    // Each shifted byte is widened to unsigned first, because a top byte of 0x80 or more shifted
    // by 24 does not fit a signed int.
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// Bytes between the header (and its check word) and a Xing/Info tag: the
// layer III side information.
std::size_t SideInfoSize(const Mp3FrameHeader& header)
{
    const bool mono = header.channels == 1;
    if (header.version == MpegVersion::Mpeg1)
        return mono ? 17 : 32;
    return mono ? 9 : 17;
}

// Bit rate and padding are not compared, since they may change from frame to frame within one
// stream.
bool SameStream(const Mp3FrameHeader& a, const Mp3FrameHeader& b)
{
    return a.version == b.version && a.layer == b.layer && a.sampleRate == b.sampleRate;
}

} // namespace

std::optional<Mp3FrameHeader> ParseMp3FrameHeader(const std::uint8_t* data, std::size_t size)
{
    // A header starts with eleven set bits: the whole first byte and the top three bits of the
    // second.
    if (size < 4 || data[0] != 0xFF || (data[1] & 0xE0) != 0xE0)
        return std::nullopt;
    Mp3FrameHeader header;
    switch ((data[1] >> 3) & 3) {
    case 0:
        header.version = MpegVersion::Mpeg25;
        break;
    case 2:
        header.version = MpegVersion::Mpeg2;
        break;
    case 3:
        header.version = MpegVersion::Mpeg1;
        break;
    default:
        return std::nullopt;
    }
    const int layerBits = (data[1] >> 1) & 3;
    if (layerBits == 0)
        return std::nullopt;
    // The layer bits count downwards: 3 is layer I, 2 is layer II and 1 is layer III.
    header.layer = 4 - layerBits;
    // The bit is inverted: 0 means that a 16-bit check word follows the header.
    header.crc = (data[1] & 1) == 0;

    const int bitrateIndex = data[2] >> 4;
    const int rateIndex = (data[2] >> 2) & 3;
    if (rateIndex == 3)
        return std::nullopt;
    const bool mpeg1 = header.version == MpegVersion::Mpeg1;
    header.bitrateKbps = mpeg1 ? kMpeg1Bitrates[header.layer - 1][bitrateIndex]
                               : kMpeg2Bitrates[header.layer == 1 ? 0 : 1][bitrateIndex];
    // Free format and the forbidden index both read 0 from the tables; without a bit rate no frame
    // length can be computed, so both are refused.
    if (header.bitrateKbps == 0)
        return std::nullopt;
    // The version's numeric value picks the row, so the enumeration and the table must keep the
    // same order.
    header.sampleRate = kSampleRates[static_cast<int>(header.version)][rateIndex];
    header.padding = (data[2] & 2) != 0;
    header.channels = (data[3] >> 6) == 3 ? 1 : 2;

    const int bitrate = header.bitrateKbps * 1000;
    const int pad = header.padding ? 1 : 0;
    if (header.layer == 1) {
        header.samplesPerFrame = 384;
        header.frameLength = (12 * bitrate / header.sampleRate + pad) * 4;
    } else if (header.layer == 2 || mpeg1) {
        header.samplesPerFrame = 1152;
        // 128 kbit/s at 44100 Hz gives 144 * 128000 / 44100 = 417 bytes, or 418 with padding.
        header.frameLength = 144 * bitrate / header.sampleRate + pad;
    } else {
        header.samplesPerFrame = 576;
        header.frameLength = 72 * bitrate / header.sampleRate + pad;
    }
    return header;
}

std::size_t Id3v2TagSize(const std::uint8_t* data, std::size_t size)
{
    if (size < 10 || data[0] != 'I' || data[1] != 'D' || data[2] != '3')
        return 0;
    // The body size is "sync-safe": seven bits per byte.
    std::size_t body = 0;
    for (int i = 6; i < 10; ++i) {
        if (data[i] & 0x80)
            return 0;
        // Size bytes 0, 0, 2, 1 give 2 * 128 + 1 = 257, and a tag of 267 bytes without a footer.
        body = body << 7 | data[i];
    }
    const bool footer = (data[5] & 0x10) != 0;
    // The stored size excludes the ten-byte header and footer. The result may exceed the bytes at
    // hand, so the caller has to compare it with its size.
    return 10 + body + (footer ? 10 : 0);
}

std::optional<std::uint32_t> TaggedFrameCount(const std::uint8_t* data, std::size_t size,
                                              const Mp3FrameHeader& header)
{
    if (header.layer != 3)
        return std::nullopt;
    // Xing/Info: "Xing" or "Info", 32-bit flags, then the frame count when
    // flag bit 0 is set, all big-endian.
    const std::size_t xing = 4 + (header.crc ? 2 : 0) + SideInfoSize(header);
    if (xing + 12 <= size) {
        const std::uint8_t* tag = data + xing;
        const bool named = (tag[0] == 'X' && tag[1] == 'i' && tag[2] == 'n' && tag[3] == 'g') ||
                           (tag[0] == 'I' && tag[1] == 'n' && tag[2] == 'f' && tag[3] == 'o');
        // A tag without a count ends the search here; the caller then falls back to its estimate.
        if (named)
            return (BigEndian32(tag + 4) & 1) ? std::optional(BigEndian32(tag + 8)) : std::nullopt;
    }
    // VBRI, 32 bytes after the header: version, delay, quality (16 bits
    // each), byte count, frame count.
    constexpr std::size_t vbri = 36;
    if (vbri + 18 <= size) {
        const std::uint8_t* tag = data + vbri;
        // The frame count lies behind the name (4 bytes), three 16-bit fields (6) and the byte
        // count (4), hence offset 14.
        if (tag[0] == 'V' && tag[1] == 'B' && tag[2] == 'R' && tag[3] == 'I')
            return BigEndian32(tag + 14);
    }
    return std::nullopt;
}

// The sync bits also turn up by chance in other data, so a candidate counts only when a header of
// the same stream follows exactly one frame length later. If the data ends before that point, the
// candidate is taken unconfirmed. After a rejected one the search moves on by a single byte, as
// the real frame may start inside the supposed one.
std::optional<std::size_t> FindFirstFrame(const std::uint8_t* data, std::size_t size)
{
    for (std::size_t i = 0; i + 4 <= size; ++i) {
        const auto header = ParseMp3FrameHeader(data + i, size - i);
        if (!header)
            continue;
        const std::size_t next = i + header->frameLength;
        if (next + 4 > size)
            return i;
        const auto following = ParseMp3FrameHeader(data + next, size - next);
        if (following && SameStream(*header, *following))
            return i;
    }
    return std::nullopt;
}

std::optional<Mp3StreamInfo> DescribeMp3Stream(const std::uint8_t* data, std::size_t size,
                                               std::uint64_t totalSize)
{
    const std::size_t tag = Id3v2TagSize(data, size);
    // A tag that fills or passes the given bytes leaves no frame to look at; empty input ends here
    // too.
    if (tag >= size)
        return std::nullopt;
    const auto offset = FindFirstFrame(data + tag, size - tag);
    if (!offset)
        return std::nullopt;
    Mp3StreamInfo info;
    info.firstFrameOffset = tag + *offset;
    const std::uint8_t* frame = data + info.firstFrameOffset;
    // The result can be dereferenced unchecked because FindFirstFrame returns only offsets where
    // this same parse succeeded.
    info.first = *ParseMp3FrameHeader(frame, size - info.firstFrameOffset);

    if (const auto count = TaggedFrameCount(frame, size - info.firstFrameOffset, info.first)) {
        info.frameCount = *count;
        info.countFromTag = true;
        return info;
    }
    // Constant bit rate assumed: the bytes after the first frame's start over
    // the mean frame length (bitrate x samples / 8 / rate, padding spread).
    if (totalSize > info.firstFrameOffset) {
        const std::uint64_t bytes = totalSize - info.firstFrameOffset;
        const std::uint64_t bitsPerFrame =
            std::uint64_t(info.first.bitrateKbps) * 1000 * info.first.samplesPerFrame;
        // Half the divisor is added to round to the nearest frame. At 128 kbit/s, 44100 Hz and
        // 1152 samples, 1000000 bytes come to 2392.6 and give 2393. The divisor cannot be 0, as
        // the parser refuses a bit rate of 0.
        info.frameCount = (bytes * 8 * info.first.sampleRate + bitsPerFrame / 2) / bitsPerFrame;
    }
    return info;
}
