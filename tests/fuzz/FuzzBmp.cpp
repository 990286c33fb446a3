// The BMP reader: any file image parsed; what it takes is written again and must read back the
// same. std::runtime_error is the refusal.
#include "graphics/BmpFormat.h"
#include "fuzz/FuzzDriver.h"

#include <stdexcept>

namespace {

// Builds a small image of the given format and returns it as file bytes, so the seeds are files
// the parser can get deep into.
std::string Written(std::int32_t width, std::int32_t height, std::uint16_t bits, bool topDown)
{
    BmpImage image;
    image.width = width;
    image.height = height;
    image.topDown = topDown;
    image.bitsPerPixel = bits;
    image.xPixelsPerMetre = 2835;
    // Only depths up to 8 bits get a color table, of at most four entries: two at 1 bit, four at 4
    // or 8 bits, the last being 0x00306090.
    if (bits <= 8)
        for (std::uint32_t i = 0; i < (1u << bits) && i < 4; ++i)
            image.colorTable.push_back(0x00102030u * i);
    image.pixels.resize(BmpStride(width, bits) * static_cast<std::size_t>(height));
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = static_cast<std::uint8_t>(i * 37);
    const std::vector<std::uint8_t> bytes = WriteBmp(image);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

std::vector<std::string> FuzzSeeds()
{
    return {Written(3, 2, 1, false),  Written(5, 3, 4, true),  Written(2, 2, 8, false),
            Written(3, 1, 16, false), Written(2, 3, 24, true), Written(1, 1, 32, false)};
}

void Fuzz(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> file(data, size);
    // Taking the first header bytes of a shorter span would be undefined. The returned size is
    // ignored; only an exception other than the refusal matters.
    if (size >= kBmpFileHeaderSize) {
        try {
            BmpFileSize(file.first(kBmpFileHeaderSize));
        } catch (const std::runtime_error&) {
        }
    }
    BmpImage image;
    try {
        image = ParseBmp(file);
    } catch (const std::runtime_error&) {
        return;
    }
    // The row order is carried by topDown, so a negative height must not survive parsing.
    if (image.width < 0 || image.height < 0 ||
        image.pixels.size() !=
            BmpStride(image.width, image.bitsPerPixel) * static_cast<std::size_t>(image.height))
        FuzzFail("pixels other than the rows of the image");
    // Outside the try block on purpose: a refusal of the reader's own rewritten image reaches the
    // driver as an unexpected exception and counts as a finding.
    const BmpImage again = ParseBmp(WriteBmp(image));
    if (again.width != image.width || again.height != image.height || again.topDown != image.topDown ||
        again.bitsPerPixel != image.bitsPerPixel || again.colorTable != image.colorTable ||
        again.pixels != image.pixels)
        FuzzFail("a parsed image that does not read back the same");
}
