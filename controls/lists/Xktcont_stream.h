#pragma once

// The stored forms of a list container: an entry's record (a header of
// flags, description and ident, then the kind's payload), the stream form
// (the count, then the records) and the list file (signature, count, the
// records' offsets, the records), here over any stream. Counts and offsets
// read from data are checked against what the stream holds before anything
// is allocated or positioned by them: EReadError "Stream read error". A
// compressed payload whose block cannot expand raises EStreamError.

#include "lists/Xktcont_kinds.h"
#include "common/Xktgraph.h"

#include <cstdint>
#include <string>
#include <vector>

class TStream;
class TXKTListItem;

// Offsets of a list file's records, in entry order.
using TXKTListOffsets = std::vector<std::int32_t>;

// EReadError unless 0 <= count and count * unitBytes fit in what the stream
// holds from its position on.
void XKTCheckStreamHolds(TStream& stream, std::int64_t count, std::int64_t unitBytes);

// Exactly 4 bytes, little-endian, or EReadError.
std::int32_t XKTReadInt32(TStream& stream);

// A pixel format in a record header's bits 4 to 6 (spfDefault: none), and
// the format those bits name.
std::uint8_t XKTPixelFormatFlag(TXKTSavePixelFormat format);
TXKTSavePixelFormat XKTPixelFormatOfFlags(std::uint8_t flags);

// The 9 bytes that open a list file of that kind: the length byte 8 and
// the eight characters of its signature.
std::string XKTICSignatureBytes(TXKTListItemClassType kind);

// The message of a file that is not what its reader expects:
// "<who>: Cannot open file %s".
std::string XKTCannotOpenFileText(const std::string& who);

// The kind whose signature opens the stream, or icInvalid; `count` the
// 32-bit value behind the signature (-1 before anything is read). For a
// valid kind with `offsets` given, they become the `count` offsets that
// follow.
TXKTListItemClassType XKTListGetStreamType(TStream& stream, std::int32_t& count, TXKTListOffsets* offsets);

// False without offsets; else the entry reads its record from the offset
// stored at `index` (EListError for an index outside them, EReadError for
// an offset outside the stream) and true.
bool XKTListGetItemFromStream(TStream& stream, const TXKTListOffsets* offsets, int index, TXKTListItem& item);
