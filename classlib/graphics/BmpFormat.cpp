/*
 * Turns the bytes of an uncompressed BMP file into a BmpImage and back, without calling Windows. A
 * reader first passes the file header to BmpFileSize to learn how much to fetch, then gives the
 * whole file to ParseBmp, which checks sizes and offsets before it copies the colours and pixels.
 * WriteBmp refuses an inconsistent description and then appends the fields in file order.
 * BmpStride gives the padded row length that WriteBmp and the bitmap code share.
 */
#include "graphics/BmpFormat.h"

#include <stdexcept>
#include <string>

namespace {

constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::uint32_t kCompressionNone = 0;
// Larger than any picture the programs draw; keeps a forged header from
// asking for gigabytes.
constexpr std::int64_t kMaxPixelBytes = 256 * 1024 * 1024;

[[noreturn]] void Bad(const std::string& what)
{
    throw std::runtime_error("Bitmap image is not valid: " + what);
}

// Puts the value together byte by byte, low byte first, so neither alignment nor the machine's
// byte order matters. The caller must have made sure that four bytes exist at `at`.
std::uint32_t U32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::uint16_t U16(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void Put16(std::vector<std::uint8_t>& out, std::uint16_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

bool SupportedBits(int bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

} // namespace

// Rounds a row up to whole 32-bit units: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
// units, so 12 bytes with 3 of padding. The width must not be negative, as it is converted to an
// unsigned type.
std::size_t BmpStride(std::int32_t width, int bitsPerPixel)
{
    return ((static_cast<std::size_t>(width) * static_cast<std::size_t>(bitsPerPixel) + 31) / 32) * 4;
}

std::uint32_t BmpFileSize(std::span<const std::uint8_t> fileHeader)
{
    if (fileHeader.size() < kBmpFileHeaderSize)
        Bad("the file header is cut short");
    if (fileHeader[0] != 'B' || fileHeader[1] != 'M')
        Bad("no \"BM\" signature");
    const std::uint32_t size = U32(fileHeader, 2);
    // Guarantees ParseBmp the 14 + 40 bytes that its fixed field reads need.
    if (size < kBmpFileHeaderSize + kInfoHeaderSize)
        Bad("file size " + std::to_string(size) + " is too small");
    return size;
}

BmpImage ParseBmp(std::span<const std::uint8_t> file)
{
    const std::uint32_t fileSize = BmpFileSize(file);
    if (file.size() < fileSize)
        Bad("cut short at " + std::to_string(file.size()) + " of " + std::to_string(fileSize) + " bytes");
    // From here on file.size() is the announced size, and bytes behind it are ignored.
    file = file.first(fileSize);
    const std::uint32_t pixelOffset = U32(file, 10);
    const std::uint32_t headerSize = U32(file, 14);
    // The longer headers begin with the same 40 bytes, so the reads below fit all of them; only
    // the start of the colour table moves.
    if (headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 && headerSize != 124)
        Bad("unsupported info header of " + std::to_string(headerSize) + " bytes");
    if (kBmpFileHeaderSize + headerSize > file.size())
        Bad("the info header is cut short");

    BmpImage image;
    image.width = static_cast<std::int32_t>(U32(file, 18));
    const auto height = static_cast<std::int32_t>(U32(file, 22));
    const std::uint16_t planes = U16(file, 26);
    image.bitsPerPixel = U16(file, 28);
    const std::uint32_t compression = U32(file, 30);
    image.xPixelsPerMetre = static_cast<std::int32_t>(U32(file, 38));
    image.yPixelsPerMetre = static_cast<std::int32_t>(U32(file, 42));
    const std::uint32_t colorsUsed = U32(file, 46);

    // INT32_MIN is refused because its negation below would overflow.
    if (image.width <= 0 || height == 0 || height == INT32_MIN)
        Bad("size " + std::to_string(image.width) + " x " + std::to_string(height));
    // A negative height marks rows stored from the top down; the image keeps the positive height
    // and a flag.
    image.topDown = height < 0;
    image.height = height < 0 ? -height : height;
    if (planes != 1)
        Bad(std::to_string(planes) + " planes");
    if (!SupportedBits(image.bitsPerPixel))
        Bad(std::to_string(image.bitsPerPixel) + " bits per pixel");
    if (compression != kCompressionNone)
        Bad("compression " + std::to_string(compression));

    // Up to 8 bits the pixels are indices, so 4 bits allow 16 colours. Deeper images may still
    // carry a table, of 256 colours at most.
    const std::uint32_t tableMax = image.bitsPerPixel <= 8 ? 1u << image.bitsPerPixel : 256u;
    // A count of 0 means a full table up to 8 bits and no table above. A 4-bit file with count 0
    // has 16 entries, 64 bytes, so its pixels start at 14 + 40 + 64 = 118 or later.
    const std::uint32_t tableSize = colorsUsed != 0 ? colorsUsed : image.bitsPerPixel <= 8 ? tableMax : 0;
    if (tableSize > tableMax)
        Bad(std::to_string(colorsUsed) + " colours for " + std::to_string(image.bitsPerPixel) +
            " bits per pixel");
    const std::size_t tableOffset = kBmpFileHeaderSize + headerSize;
    // A gap between table and pixels is allowed; an overlap is not.
    if (tableOffset + std::size_t{tableSize} * 4 > pixelOffset)
        Bad("the pixels at " + std::to_string(pixelOffset) + " overlap the headers");

    // In 64 bits: a forged width overflows 32.
    const std::int64_t stride = (static_cast<std::int64_t>(image.width) * image.bitsPerPixel + 31) / 32 * 4;
    const std::int64_t pixelBytes = stride * image.height;
    if (pixelBytes > kMaxPixelBytes)
        Bad("size " + std::to_string(image.width) + " x " + std::to_string(image.height) + " is too large");
    if (pixelOffset + pixelBytes > static_cast<std::int64_t>(file.size()))
        Bad("the pixels are cut short");

    // The fourth byte of an entry is reserved; clearing it leaves 0x00RRGGBB.
    for (std::uint32_t i = 0; i < tableSize; ++i)
        image.colorTable.push_back(U32(file, tableOffset + 4 * std::size_t{i}) & 0xFFFFFF);
    const auto pixels = file.subspan(pixelOffset, static_cast<std::size_t>(pixelBytes));
    image.pixels.assign(pixels.begin(), pixels.end());
    return image;
}

std::vector<std::uint8_t> WriteBmp(const BmpImage& image)
{
    const std::size_t stride = BmpStride(image.width, image.bitsPerPixel);
    const std::size_t pixelBytes = stride * static_cast<std::size_t>(image.height);
    // Pixels must fill the padded rows exactly, and a table must not exceed what the depth can
    // index: at most 2 colours for 1 bit, 16 for 4.
    if (image.width <= 0 || image.height <= 0 || !SupportedBits(image.bitsPerPixel) ||
        image.pixels.size() != pixelBytes || image.colorTable.size() > 256 ||
        (image.bitsPerPixel <= 8 && image.colorTable.size() > (1u << image.bitsPerPixel)))
        throw std::invalid_argument("Bitmap image cannot be written: inconsistent description");
    // The pixels follow the table directly: with 2 colours they start at 14 + 40 + 8 = 62.
    const auto pixelOffset =
        static_cast<std::uint32_t>(kBmpFileHeaderSize + kInfoHeaderSize + 4 * image.colorTable.size());

    std::vector<std::uint8_t> out;
    out.reserve(pixelOffset + pixelBytes);
    // The order of these calls is the file layout, as no offsets are given: moving or dropping one
    // shifts all that follows.
    out.push_back('B');
    out.push_back('M');
    Put32(out, static_cast<std::uint32_t>(pixelOffset + pixelBytes));
    Put32(out, 0);
    Put32(out, pixelOffset);
    // Written with the 40-byte header whatever header a loaded file had.
    Put32(out, kInfoHeaderSize);
    Put32(out, static_cast<std::uint32_t>(image.width));
    // The sign carries the row order, which ParseBmp turns back into topDown.
    Put32(out, static_cast<std::uint32_t>(image.topDown ? -image.height : image.height));
    Put16(out, 1);
    Put16(out, image.bitsPerPixel);
    Put32(out, kCompressionNone);
    Put32(out, static_cast<std::uint32_t>(pixelBytes));
    Put32(out, static_cast<std::uint32_t>(image.xPixelsPerMetre));
    Put32(out, static_cast<std::uint32_t>(image.yPixelsPerMetre));
    Put32(out, static_cast<std::uint32_t>(image.colorTable.size()));
    Put32(out, 0);
    for (std::uint32_t color : image.colorTable)
        Put32(out, color & 0xFFFFFF);
    out.insert(out.end(), image.pixels.begin(), image.pixels.end());
    return out;
}
