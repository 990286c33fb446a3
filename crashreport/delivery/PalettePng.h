// Palette PNG files (8-bit indices, 256 entries) written from rows of indices.
#pragma once

#include "delivery/ColorQuantizer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace crashreport {

// The largest IDAT chunk written.
constexpr std::size_t kPngIdatLimit = 0x3FFFF;

// `row(y)` gives the `width` indices of row y, top row first. The image data is one zlib
// stream at level 9 cut into IDAT chunks of at most kPngIdatLimit bytes.
std::vector<std::uint8_t> WritePalettePng(std::uint32_t width, std::uint32_t height,
                                          const std::array<TRgbEntry, 256>& palette,
                                          const std::function<const std::uint8_t*(std::uint32_t)>& row);

// Appends one chunk: length, type, data, CRC-32 of type and data.
void AppendPngChunk(std::vector<std::uint8_t>& out, const char type[4], const std::uint8_t* data,
                    std::size_t size);

} // namespace crashreport
