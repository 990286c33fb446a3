// The screenshot's colour quantiser: any bytes as rows of 24-bit pixels, in rows of any width.
// At most 256 leaves after each row, and a palette of 256 entries.
#include "fuzz/FuzzDriver.h"
#include "delivery/ColorQuantizer.h"

#include <algorithm>

using namespace crashreport;

std::vector<std::string> FuzzSeeds()
{
    std::string ramp, two;
    for (int i = 0; i < 1024; ++i) {
        ramp.push_back(static_cast<char>(i));
        ramp.push_back(static_cast<char>(i * 7));
        ramp.push_back(static_cast<char>(i * 13 >> 4));
    }
    for (int i = 0; i < 64; ++i)
        two += i % 2 ? std::string("\xFF\x00\x00", 3) : std::string("\x00\x80\xFF", 3);
    return {ramp, two};
}

void Fuzz(const std::uint8_t* data, std::size_t size)
{
    const std::size_t pixels = size / 3;
    // The first byte chooses the row width.
    const std::size_t width = size ? 1 + data[0] % 64 : 1;
    TOctreeQuantizer quantizer;
    for (std::size_t at = 0; at < pixels; at += width) {
        quantizer.AddBgrRow(data + at * 3, std::min(width, pixels - at));
        if (quantizer.LeafCount() > TOctreeQuantizer::kMaxColors)
            FuzzFail("more leaves than palette entries");
    }
    quantizer.Palette();
}
