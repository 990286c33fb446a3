// The recording files' layout: sizes, declared data lengths, positions and seeks as read from a
// file's header and the control's calls, checked to stay within the file and the 32-bit range.
#include "decoders/FileLayout.h"
#include "fuzz/FuzzDriver.h"

#include <algorithm>
#include <cstring>

namespace {

// Treats an input as the raw memory of one Numbers struct and hands its fields to the layout
// functions. Results are held against bounds worked out here in 64 bits, or against block and
// frame sizes. The field order is thus the input format: moving a field changes what kept inputs
// mean.
struct Numbers {
    std::uint64_t fileSize, dataStart, played;
    std::uint32_t declared, base;
    std::int32_t offset, seconds;
    std::uint16_t formatTag;
    std::uint32_t bytesPerSecond;
};

std::string Bytes(const Numbers& n)
{
    return std::string(reinterpret_cast<const char*>(&n), sizeof n);
}

} // namespace

std::vector<std::string> FuzzSeeds()
{
    return {
        Bytes({44 + 8000, 44, 16000, 8000, 0, 1064, 3, 0x0111, 800}),
        Bytes({44 + 2500, 44, ~std::uint64_t{0}, 0xFFFFFFF0u, 0xFFFFFFFFu, -1, -5, 0x0042, 800}),
        Bytes({30, 56, std::uint64_t(1) << 40, 0xFFFFFFFFu, 7, 0x7FFFFFFF, 0x7FFFFFFF, 1, 16000}),
    };
}

void Fuzz(const std::uint8_t* data, std::size_t size)
{
    // Zeroed first, so a short input leaves the remaining fields 0; bytes beyond the struct are
    // ignored.
    Numbers n{};
    std::memcpy(&n, data, std::min(size, sizeof n));
    const std::uint32_t present = WaveDataBytesPresent(n.declared, n.dataStart, n.fileSize);
    // Tested before subtracting, as an unsigned difference would wrap: the third seed has size 30
    // and data start 56, so room is 0.
    const std::uint64_t room = n.fileSize > n.dataStart ? n.fileSize - n.dataStart : 0;
    // Together these demand the smaller of declared and room: the second seed declares 0xFFFFFFF0
    // with 2500 bytes there, so 2500.
    if (present > n.declared || present > room || (present != n.declared && present != room))
        FuzzFail("wave data other than what the file holds");
    const std::uint64_t frames = G7231FrameBytes(n.fileSize);
    if (frames > n.fileSize || (n.fileSize >= kG7231FileHeader && frames != n.fileSize - kG7231FileHeader))
        FuzzFail("frame bytes other than the file less its header");
    IsG7231Format(n.formatTag, n.bytesPerSecond);
    if (TalvoricPlayedPosition(n.played, n.base) < 0 || G7231PlayedSeconds(n.played, n.base) < 0 ||
        ClampToLong(n.played) < 0)
        FuzzFail("a negative position");
    if (TalvoricSeekBase(n.offset) % kTalvoricFileBlock != 0)
        FuzzFail("a seek base within a block");
    const G7231SeekTarget target = G7231SeekTo(n.seconds);
    // A negative time has to land on offset 0 and second 0.
    if (target.offset % kG7231FrameBytes != 0 || (n.seconds < 0 && (target.offset || target.second)))
        FuzzFail("a seek target within a frame or before the start");
    if (G7231WaveHeader(static_cast<std::uint32_t>(frames)).size() != kG7231FileHeader)
        FuzzFail("a wave header of another size");
}
