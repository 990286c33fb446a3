// MPEG audio frame headers and stream descriptions over any bytes: the stream as its own total
// size and as the start of a larger one.
#include "fuzz/FuzzDriver.h"
#include "mp3decdr/Mp3Frames.h"

namespace {

// MPEG-1 layer III, 128 kbit/s, 48 kHz, mono: 384 bytes each.
std::string Frames(std::size_t count)
{
    std::string bytes;
    for (std::size_t i = 0; i < count; ++i)
        bytes += std::string("\xFF\xFB\x94\xC4", 4) + std::string(380, '\x11');
    return bytes;
}

std::string Tagged(std::size_t offset, const std::string& tag, std::size_t count)
{
    std::string bytes = Frames(count);
    bytes.replace(offset, tag.size(), tag);
    return bytes;
}

} // namespace

std::vector<std::string> FuzzSeeds()
{
    using namespace std::string_literals;
    return {
        Frames(3),
        Tagged(21, "Xing\0\0\0\x01\0\0\x03\xE8"s, 4),
        Tagged(36, "VBRI\0\x01\0\0\0\x32\0\x01\0\0\0\0\x01\xF4"s, 4),
        "ID3\x04\0\0\0\0\0\x2D"s + std::string(45, 'i') + Frames(2),
        "\0\x12\xFF\xFB\x94\xC4\0\0"s + "\xFF\xF3\x70\xC0"s + std::string(178, '\x22') + "\xFF\xE3\x18\xC0"s +
            std::string(68, '\x33'),
    };
}

void Fuzz(const std::uint8_t* data, std::size_t size)
{
    Id3v2TagSize(data, size);
    if (const auto first = FindFirstFrame(data, size); first && *first >= size)
        FuzzFail("a first frame beyond the data");
    for (std::uint64_t total : {std::uint64_t(size), std::uint64_t(size) * 1000 + 7, std::uint64_t(-1)}) {
        if (const auto info = DescribeMp3Stream(data, size, total))
            info->TotalSampleFrames();
    }
    for (std::size_t at = 0; at + 4 <= size && at < 64; ++at)
        if (const auto header = ParseMp3FrameHeader(data + at, size - at))
            TaggedFrameCount(data + at, size - at, *header);
}
