// The screenshot's colour quantiser and palette PNG writer.
#include "delivery/PalettePng.h"
#include "delivery/ColorQuantizer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <set>
#include <string>
#include <tuple>

using namespace crashreport;

namespace {

// Length and CRC are not kept, because Chunks checks them against the file while it reads.
struct Chunk {
    std::string Type;
    std::vector<std::uint8_t> Data;
};

// PNG numbers are big-endian. The first byte is made unsigned before the shift, as a promoted int
// would overflow its sign bit from 0x80 on; the other bytes fit in an int after their shifts.
std::uint32_t U32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

// Every chunk after the signature, each one's CRC checked.
std::vector<Chunk> Chunks(const std::vector<std::uint8_t>& png)
{
    const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    EXPECT_TRUE(png.size() >= 8 && std::equal(signature, signature + 8, png.begin()));
    std::vector<Chunk> chunks;
    std::size_t at = 8;
    // A chunk takes at least 12 bytes: four each for length, type and CRC. The loop ends when
    // fewer are left, and the check after it makes sure that none are.
    while (at + 12 <= png.size()) {
        std::uint32_t size = U32(&png[at]);
        EXPECT_LE(at + 12 + size, png.size());
        Chunk chunk{std::string(png.begin() + at + 4, png.begin() + at + 8),
                    {png.begin() + at + 8, png.begin() + at + 8 + size}};
        // The CRC covers the type and the data but not the length, so it starts four bytes into
        // the chunk and runs over 4 + size bytes.
        uLong crc = crc32(0, &png[at + 4], 4 + size);
        EXPECT_EQ(U32(&png[at + 8 + size]), crc) << chunk.Type;
        chunks.push_back(std::move(chunk));
        at += 12 + size;
    }
    EXPECT_EQ(at, png.size());
    return chunks;
}

// The IDAT chunks carry one zlib stream cut at arbitrary places, so their data is joined in file
// order before it is unpacked.
std::vector<std::uint8_t> ImageData(const std::vector<Chunk>& chunks)
{
    std::vector<std::uint8_t> packed;
    for (const auto& chunk : chunks)
        if (chunk.Type == "IDAT")
            packed.insert(packed.end(), chunk.Data.begin(), chunk.Data.end());
    // The buffer of 64 MiB is the upper bound for an unpacked image here; uncompress reports an
    // error for more. It takes the capacity in size and returns the real length there.
    std::vector<std::uint8_t> data(64 << 20);
    uLongf size = data.size();
    EXPECT_EQ(uncompress(data.data(), &size, packed.data(), packed.size()), Z_OK);
    data.resize(size);
    return data;
}

} // namespace

TEST(Qzpng, FileLayoutRowsAndEnd)
{
    struct Case {
        std::uint32_t width, height;
    } cases[] = {{1, 3}, {5, 2}, {640, 4}};
    for (const auto& c : cases) {
        std::vector<std::uint8_t> pixels(c.width * c.height);
        // The factor 7 is odd, so 256 pixels in a row get different values before the pattern
        // repeats, and a shifted or swapped row shows up. At a width of 640 neighbouring rows
        // differ by 128.
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<std::uint8_t>(i * 7 + 3);
        // Entry 1 alone is set, so its red and blue must turn up at bytes 3 and 5 of the palette
        // chunk.
        std::array<TRgbEntry, 256> palette{};
        palette[1] = {10, 20, 30};
        auto png = WritePalettePng(c.width, c.height, palette,
                                   [&](std::uint32_t y) { return pixels.data() + y * c.width; });
        auto chunks = Chunks(png);
        // IHDR, PLTE, at least one IDAT and IEND. It is an ASSERT because the chunks are indexed
        // right after.
        ASSERT_GE(chunks.size(), 4u);
        EXPECT_EQ(chunks[0].Type, "IHDR");
        // Width and height are four bytes each, high byte first: 640 becomes 0, 0, 2, 128. The
        // heights here are below 256, so their low byte is enough. Then come bit depth 8, colour
        // type 3 for palette indices, and zeros for compression, filter and interlace.
        const std::vector<std::uint8_t> header = {std::uint8_t(c.width >> 24),
                                                  std::uint8_t(c.width >> 16),
                                                  std::uint8_t(c.width >> 8),
                                                  std::uint8_t(c.width),
                                                  0,
                                                  0,
                                                  0,
                                                  std::uint8_t(c.height),
                                                  8,
                                                  3,
                                                  0,
                                                  0,
                                                  0};
        EXPECT_EQ(chunks[0].Data, header);
        EXPECT_EQ(chunks[1].Type, "PLTE");
        // The palette is written in full, 256 entries of three bytes, however few colours the
        // image uses.
        ASSERT_EQ(chunks[1].Data.size(), 768u);
        EXPECT_EQ(chunks[1].Data[3], 10);
        EXPECT_EQ(chunks[1].Data[5], 30);
        // Rows: filter byte 0, then the width's indices.
        auto data = ImageData(chunks);
        // A 5 x 2 image unpacks to 12 bytes: two rows of a filter byte and five indices.
        ASSERT_EQ(data.size(), (c.width + 1) * c.height);
        for (std::uint32_t y = 0; y < c.height; ++y) {
            EXPECT_EQ(data[y * (c.width + 1)], 0);
            EXPECT_TRUE(std::equal(pixels.begin() + y * c.width, pixels.begin() + (y + 1) * c.width,
                                   data.begin() + y * (c.width + 1) + 1));
        }
        // IEND has no data, so its twelve bytes are constant: length 0, the type and the CRC of
        // the type.
        const std::vector<std::uint8_t> end = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
        EXPECT_TRUE(std::equal(end.begin(), end.end(), png.end() - 12));
    }
}

TEST(Qzpng, LargeImageDataSplitIntoFullChunks)
{
    const std::uint32_t width = 1024, height = 700; // random indices barely compress
    std::vector<std::uint8_t> pixels(width * height);
    // The fixed seed gives the same image on each run.
    std::mt19937 random(7);
    for (auto& p : pixels)
        p = static_cast<std::uint8_t>(random());
    auto chunks =
        Chunks(WritePalettePng(width, height, {}, [&](std::uint32_t y) { return &pixels[y * width]; }));
    std::vector<std::size_t> idat;
    for (const auto& chunk : chunks)
        if (chunk.Type == "IDAT")
            idat.push_back(chunk.Data.size());
    ASSERT_GE(idat.size(), 3u);
    // Each chunk but the last must be filled to the limit. Writing i + 1 < size() avoids
    // subtracting from an unsigned size.
    for (std::size_t i = 0; i + 1 < idat.size(); ++i)
        EXPECT_EQ(idat[i], kPngIdatLimit);
    EXPECT_GT(idat.back(), 0u);
    EXPECT_LE(idat.back(), kPngIdatLimit);
    EXPECT_EQ(ImageData(chunks).size(), std::size_t(width + 1) * height);
}

TEST(Qzquantize, FewColoursKeptExactlyAndManyReduced)
{
    // Blue is 255 - i, so the 256 colours all differ and fill the palette exactly; merging even
    // two of them would change the leaf count. Adding each colour three times checks that repeated
    // pixels make no new leaf and do not shift the colour.
    TOctreeQuantizer few;
    std::set<std::tuple<int, int, int>> colours;
    for (int i = 0; i < 256; ++i) {
        std::uint8_t r = static_cast<std::uint8_t>(i * 37), g = static_cast<std::uint8_t>(i * 11 + 5),
                     b = static_cast<std::uint8_t>(255 - i);
        colours.insert({r, g, b});
        for (int k = 0; k < 3; ++k)
            few.AddPixel(r, g, b);
    }
    EXPECT_EQ(few.LeafCount(), colours.size());
    // Comparing sets leaves the order of the palette entries out of this check.
    std::set<std::tuple<int, int, int>> palette;
    for (const auto& entry : few.Palette())
        palette.insert({entry.Red, entry.Green, entry.Blue});
    EXPECT_EQ(palette, colours);

    // A full gradient leaves at most 256 leaves, and the palette ends in black after them.
    TOctreeQuantizer many;
    // In blue, green, red order the three pixels are red, then green, then blue.
    const std::uint8_t row[] = {0, 0, 255, 0, 255, 0, 255, 0, 0}; // blue, green, red of three pixels
    many.AddBgrRow(row, 3);
    for (int r = 0; r < 256; r += 3)
        for (int g = 0; g < 256; g += 5)
            for (int b = 0; b < 256; b += 7) {
                many.AddPixel(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                              static_cast<std::uint8_t>(b));
                // Checked after each of the 165464 pixels, so the tree has to be reduced while
                // pixels are added and not just when the palette is taken.
                ASSERT_LE(many.LeafCount(), 256u);
            }
    // A lower bound as well, so that a reduction which merges far too many colours does not pass.
    EXPECT_GT(many.LeafCount(), 64u);

    TOctreeQuantizer two;
    two.AddPixel(200, 100, 50);
    two.AddPixel(200, 100, 50);
    two.AddPixel(1, 2, 3);
    // The colour added first and twice still comes second, so the entries here follow neither the
    // order of adding nor the pixel counts. Entries past the used ones keep their default value.
    auto entries = two.Palette();
    EXPECT_EQ(entries[0], (TRgbEntry{1, 2, 3}));
    EXPECT_EQ(entries[1], (TRgbEntry{200, 100, 50}));
    EXPECT_EQ(entries[2], TRgbEntry{});
}
