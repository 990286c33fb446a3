#pragma once

// Typed values in streams, and the compressed container. "Plain" routines
// use the stream's Read and Write and do not notice a short transfer; the
// others move exactly their bytes or raise EReadError / EWriteError.
// Numbers are little-endian. The routines for waves are in Xktwave.h.
//
// Compressed container, at the stream's position:
//
//   int32 T    bytes of all the blocks that follow (the sum of 4 + L)
//   blocks     each int32 L (1 .. kXKTLzrwMaxCompressed), then L bytes of
//              an LZRW1 block of up to kXKTLzrwMaxBlock source bytes

#include "streams/Stream.h"

#include <cstdint>
#include <string>
#include <string_view>

class TStringList;

void stWriteInteger(TStream& stream, std::int32_t value);
std::int32_t stReadInteger(TStream& stream);
void stWriteByte(TStream& stream, std::uint8_t value);
std::uint8_t stReadByte(TStream& stream);
void stWriteWord(TStream& stream, std::uint16_t value);
std::uint16_t stReadWord(TStream& stream);
// One length byte (the length mod 256), then that many characters.
void stWriteString(TStream& stream, std::string_view text);
std::string stReadString(TStream& stream);

// The list's text (lines ending in CR LF): int32 length and the bytes, or
// in a compressed container. Reading replaces the lines.
void stWriteStringList(TStream& stream, const TStringList& list, bool compressed);
void stReadStringList(TStream& stream, TStringList& list, bool compressed);

// A block of bytes: int32 length and the bytes, or in a compressed container.
void stWriteBlock(TStream& stream, std::string_view bytes, bool compressed);
// EReadError for a length beyond the stream's data.
std::string stReadBlock(TStream& stream, bool compressed);

// Reads an int32 byte count exactly and checks it against what the stream
// holds from there: EReadError when it is negative or larger.
std::int32_t stReadCheckedSize(TStream& stream);

// Compresses `count` bytes from the source's position into a container at
// the destination's position, which is left after it. EReadError when the
// source holds fewer bytes.
void SaveCompressedStream(TStream& source, TStream& destination, std::int64_t count);
// Expands the container at the source's position, appending the bytes at
// the destination's position. EReadError or EStreamError for a container
// whose sizes do not fit the source or whose blocks are damaged.
void LoadCompressedStream(TStream& source, TStream& destination);
