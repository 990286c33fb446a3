#include "graphics/BmpFormat.h"
#include "graphics/Colors.h"
#include "graphics/PictureData.h"
#include "support/Exceptions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

TEST(Colors, NamesAndNumbersReadAndWrite)
{
    struct Case {
        const char* text;
        std::optional<TColor> color;
        const char* written; // what ColorToString gives back
    };
    const Case cases[] = {
        {"clRed", clRed, "clRed"},
        {"CLBTNFACE", 0x8000000F, "clBtnFace"},
        {"clLtGray", clSilver, "clSilver"},
        {"clNone", 0x1FFFFFFF, "clNone"},
        {"clDefault", 0x20000000, "clDefault"},
        {"$00123456", 0x123456, "$00123456"},
        {"$ff", clRed, "clRed"},
        {"1193046", 0x123456, "$00123456"},
        {"-2147483633", clBtnFace, "clBtnFace"},
        {"$02FF0000", 0x02FF0000, "$02FF0000"},
        {"clRedd", std::nullopt, nullptr},
        {"", std::nullopt, nullptr},
        {"$", std::nullopt, nullptr},
        {"$1G", std::nullopt, nullptr},
        {"12x", std::nullopt, nullptr},
        {"4294967296", std::nullopt, nullptr},
        {"-2147483649", std::nullopt, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StringToColor(c.text), c.color);
        if (c.color) {
            EXPECT_EQ(ColorToString(*c.color), c.written);
        }
    }
    EXPECT_EQ(clBtnFace, SystemColor(15));
    EXPECT_TRUE(IsSystemColor(clWindowText));
    EXPECT_FALSE(IsSystemColor(clWhite));
    EXPECT_EQ(ColorToIdent(0x123456), "");
}

// A 3 x 2 image of `bits` per pixel with the given table, rows of
// increasing bytes, written as the writer lays it out.
std::vector<std::uint8_t> SmallBmp(std::uint16_t bits, std::vector<std::uint32_t> table, bool topDown)
{
    BmpImage image;
    image.width = 3;
    image.height = 2;
    image.topDown = topDown;
    image.bitsPerPixel = bits;
    image.xPixelsPerMetre = 3780;
    image.yPixelsPerMetre = 2835;
    image.colorTable = std::move(table);
    image.pixels.resize(BmpStride(3, bits) * 2);
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = static_cast<std::uint8_t>(i * 7 + 1);
    return WriteBmp(image);
}

TEST(BmpFormat, EveryDepthReadsAndWritesBackByteForByte)
{
    struct Case {
        std::uint16_t bits;
        std::vector<std::uint32_t> table;
        bool topDown;
        std::size_t stride;
    };
    const Case cases[] = {
        {1, {0x000000, 0xFFFFFF}, false, 4},
        {4, std::vector<std::uint32_t>(16, 0x102030), true, 4},
        {8, std::vector<std::uint32_t>(5, 0xABCDEF), false, 4},
        {16, {}, false, 8},
        {24, {}, true, 12},
        {32, {}, false, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        const std::vector<std::uint8_t> file = SmallBmp(c.bits, c.table, c.topDown);
        EXPECT_EQ(file.size(), 14 + 40 + 4 * c.table.size() + 2 * c.stride);
        EXPECT_EQ(BmpFileSize(file), file.size());
        const BmpImage image = ParseBmp(file);
        EXPECT_EQ(image.width, 3);
        EXPECT_EQ(image.height, 2);
        EXPECT_EQ(image.topDown, c.topDown);
        EXPECT_EQ(image.bitsPerPixel, c.bits);
        EXPECT_EQ(image.colorTable, c.table);
        EXPECT_EQ(image.pixels.size(), 2 * c.stride);
        EXPECT_EQ(WriteBmp(image), file);
    }
}

TEST(BmpFormat, HeaderFieldsAreWhereTheFormatPutsThem)
{
    const std::vector<std::uint8_t> file = SmallBmp(8, {0x112233, 0x445566}, true);
    const std::vector<std::uint8_t> start = {
        'B',  'M',  70,   0,    0, 0, // file size
        0,    0,    0,    0,          // reserved
        62,   0,    0,    0,          // pixel offset
        40,   0,    0,    0,          // info header size
        3,    0,    0,    0,          // width
        0xFE, 0xFF, 0xFF, 0xFF,       // height -2: top-down
        1,    0,    8,    0,          // planes, bits per pixel
    };
    ASSERT_GE(file.size(), start.size());
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin(), file.begin() + start.size()), start);
    // The table: blue, green, red, 0.
    EXPECT_EQ(file[54], 0x33);
    EXPECT_EQ(file[55], 0x22);
    EXPECT_EQ(file[56], 0x11);
    EXPECT_EQ(file[57], 0);
}

TEST(BmpFormat, ForeignLayoutsAreRead)
{
    // A 108-byte info header, no colours-used count, a gap before the pixels.
    std::vector<std::uint8_t> file = SmallBmp(4, std::vector<std::uint32_t>(16, 0x0000FF), false);
    std::vector<std::uint8_t> foreign(file.begin(), file.begin() + 54);
    foreign[14] = 108;
    foreign[46] = 0; // colours used: all sixteen
    foreign.resize(14 + 108, 0);
    foreign.insert(foreign.end(), file.begin() + 54, file.begin() + 54 + 64);
    foreign.resize(foreign.size() + 10, 0xEE);
    const std::size_t pixelOffset = foreign.size();
    foreign.insert(foreign.end(), file.begin() + 54 + 64, file.end());
    foreign[10] = static_cast<std::uint8_t>(pixelOffset);
    foreign[2] = static_cast<std::uint8_t>(foreign.size());
    // Bytes after the image are not part of it.
    foreign.push_back(0x99);
    const BmpImage image = ParseBmp(foreign);
    EXPECT_EQ(image.colorTable.size(), 16u);
    EXPECT_EQ(WriteBmp(image), file);
}

TEST(BmpFormat, BadImagesAreRefusedWithTheirFault)
{
    const std::vector<std::uint8_t> good = SmallBmp(24, {}, false);
    auto with = [&](std::size_t at, std::vector<std::uint8_t> bytes) {
        std::vector<std::uint8_t> file = good;
        for (std::size_t i = 0; i < bytes.size(); ++i)
            file[at + i] = bytes[i];
        return file;
    };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
        const char* fault;
    };
    const Case cases[] = {
        {"empty", {}, "file header is cut short"},
        {"signature", with(0, {'M', 'B'}), "no \"BM\" signature"},
        {"cut", std::vector<std::uint8_t>(good.begin(), good.end() - 1), "cut short at"},
        {"file size", with(2, {20, 0, 0, 0}), "file size 20 is too small"},
        {"core header", with(14, {12, 0, 0, 0}), "info header of 12 bytes"},
        {"zero width", with(18, {0, 0, 0, 0}), "size 0 x 2"},
        {"negative width", with(18, {0xFF, 0xFF, 0xFF, 0xFF}), "size -1 x 2"},
        {"zero height", with(22, {0, 0, 0, 0}), "size 3 x 0"},
        {"planes", with(26, {2, 0}), "2 planes"},
        {"bits", with(28, {2, 0}), "2 bits per pixel"},
        {"compressed", with(30, {1, 0, 0, 0}), "compression 1"},
        {"colours", with(46, {1, 1, 0, 0}), "257 colours"},
        {"table over pixels", with(46, {8, 0, 0, 0}), "overlap the headers"},
        {"pixels past the end", with(10, {60, 0, 0, 0}), "pixels are cut short"},
        {"huge", with(18, {0, 0, 0, 0x40}), "too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ParseBmp(c.file);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.fault), std::string::npos) << error.what();
        }
    }
}

TEST(PictureData, ClassNameThenTheImage)
{
    const std::string image("BM\x00\xFF rest", 9);
    const std::string bytes = WritePictureData("TJPEGImage", image);
    EXPECT_EQ(bytes, "\x0ATJPEGImage" + image);
    const PictureData read = ParsePictureData(bytes);
    EXPECT_EQ(read.className, "TJPEGImage");
    EXPECT_EQ(read.image, image);
    EXPECT_EQ(ParsePictureData("\x07TBitmap").image, "");

    struct Case {
        const char* name;
        std::string bytes;
        const char* fault;
    };
    const Case cases[] = {
        {"no bytes", "", "no class name"},
        {"empty name", std::string(1, '\0') + "BM", "damaged"},
        {"name past the end", "\x08TBitmap", "cut short"},
        {"longest name past the end", "\xFF" + std::string(200, 'T'), "cut short"},
        {"digit first", std::string("\x07") + "1Bitmap", "damaged"},
        {"not a name", std::string("\x07TBit\0ap", 8), "damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ParsePictureData(c.bytes);
            ADD_FAILURE() << "accepted";
        } catch (const EReadError& error) {
            EXPECT_NE(std::string(error.what()).find(c.fault), std::string::npos) << error.what();
        }
    }
    for (const std::string& name : {std::string(), std::string("T Bitmap"), std::string(256, 'T')})
        EXPECT_THROW(WritePictureData(name, image), EWriteError) << name.size();
    EXPECT_EQ(ParsePictureData(WritePictureData(std::string(255, 'T'), "x")).className,
              std::string(255, 'T'));
}

} // namespace
