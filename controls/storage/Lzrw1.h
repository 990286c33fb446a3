#pragma once

// LZRW1 block compression (the /KH block format). A block starts with a
// flag byte: 0x80 stored (the input follows unchanged), 0x40 compressed.
// A compressed block holds groups of a 16-bit control word (big-endian,
// read from its top bit, one bit per item) and up to 16 items:
//
//   0 bit  literal  1 byte
//   1 bit  copy     2 bytes: offset 1..4095 (12 bits), length - 3 (4 bits)
//   1 bit  run      4 bytes: 0x00, length - 16 (12 bits, big-endian), byte
//
// Positions are kept as 16-bit signed numbers, so input at 32768 or more is
// never the source of a copy; blocks of up to kXKTLzrwMaxBlock bytes depend
// on that.

#include <cstddef>
#include <cstdint>
#include <span>

enum class TXKTCompressionType : std::uint8_t { ctLZRW };

// The largest input block and the largest block made from it.
inline constexpr std::size_t kXKTLzrwMaxBlock = 32781;
inline constexpr std::size_t kXKTLzrwMaxCompressed = kXKTLzrwMaxBlock + 1;
// Room the compressor's output needs beyond the input's size.
inline constexpr std::size_t kXKTLzrwCompressSlack = 6;

// Compresses `source` (at most kXKTLzrwMaxBlock bytes) into `dest`, which
// holds at least source.size() + kXKTLzrwCompressSlack bytes; the length of
// the block, 1 .. source.size() + 1. std::length_error when either size
// does not fit.
std::size_t XKTLZRWCompress(std::span<const std::uint8_t> source, std::span<std::uint8_t> dest);

// Expands the block `source` into `dest`; the count of bytes written.
// EStreamError for a block that is empty, truncated, copies from before the
// start of the output or expands beyond `dest`; nothing outside the two
// spans is touched.
std::size_t XKTLZRWDecompress(std::span<const std::uint8_t> source, std::span<std::uint8_t> dest);
