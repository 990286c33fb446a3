#pragma once

// List files on disk: which kind a file holds, and one entry read from it
// by its stored offset without reading the others.

#include "lists/Xktcont_items.h"
#include "lists/Xktcont_stream.h"

#include <string>

// The kind of the list file (icInvalid for any other file), its count and,
// for a valid kind with `offsets` given, the offsets of its records.
TXKTListItemClassType XKTListGetFileType(const std::string& fileName, std::int32_t& count,
                                         TXKTListOffsets* offsets);

// Entry `index` of a list file of `kind` read into `item`. Without offsets
// the file is probed first: a file of another kind raises before it is read.
bool XKTListGetItemFromFile(const std::string& fileName, TXKTListItemClassType kind,
                            const TXKTListOffsets* offsets, int index, TXKTListItem& item);
