#pragma once

// The BMP file image, read and written without the system:
//
//   file header (14 bytes)  "BM", uint32 file size, 2 x uint16 reserved,
//                           uint32 offset of the pixels
//   info header (40 bytes)  uint32 header size (40; 52, 56, 108 and 124 are
//                           read as 40), int32 width, int32 height (negative:
//                           rows top-down), uint16 planes (1), uint16 bits
//                           per pixel, uint32 compression (0: none), uint32
//                           image size, int32 x/y pixels per metre, uint32
//                           colours used, uint32 colours important
//   colour table            4 bytes (blue, green, red, 0) per colour
//   pixels                  rows padded to 4 bytes, bottom row first
//
// All numbers little-endian. Uncompressed images of 1, 4, 8, 16 (5-5-5),
// 24 and 32 bits per pixel only.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

struct BmpImage {
    std::int32_t width = 0;
    std::int32_t height = 0; // rows, always positive
    bool topDown = false;
    std::uint16_t bitsPerPixel = 0;
    std::int32_t xPixelsPerMetre = 0;
    std::int32_t yPixelsPerMetre = 0;
    // 0x00RRGGBB per colour, in table order.
    std::vector<std::uint32_t> colorTable;
    // Rows in file order, each BmpStride bytes.
    std::vector<std::uint8_t> pixels;
};

inline constexpr std::size_t kBmpFileHeaderSize = 14;

// Bytes per row: width pixels of `bitsPerPixel` padded to 4 bytes.
std::size_t BmpStride(std::int32_t width, int bitsPerPixel);

// The whole file image's size from its file header (the first 14 bytes).
// Throws std::runtime_error on a bad signature or a size too small to hold
// the headers.
std::uint32_t BmpFileSize(std::span<const std::uint8_t> fileHeader);

// Throws std::runtime_error naming the fault when the bytes are no BMP
// image this reader takes (truncated, compressed, bad sizes).
BmpImage ParseBmp(std::span<const std::uint8_t> file);

// The file image: 40-byte info header, every colour of the table, colours
// used written out, no gap before the pixels.
std::vector<std::uint8_t> WriteBmp(const BmpImage& image);
