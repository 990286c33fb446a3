/*
 * Binds list containers to files on disk: each call opens its own stream, passes it to the stream
 * routines and closes it on return, also when they raise. Reading one entry may take two passes,
 * first a probe for the kind and the offsets table, then a fresh stream placed on the record.
 */
#include "lists/Xktcont_file.h"

#include "support/Exceptions.h"
#include "streams/FileStream.h"

void TXKTCustomContainer::LoadFromFile(const std::string& name)
{
    TFileStream file(name, FileMode::OpenRead);
    ReadListFile(file);
}

void TXKTCustomContainer::SaveToFile(const std::string& name)
{
    TFileStream file(name, FileMode::Create);
    WriteListFile(file);
}

TXKTListItemClassType XKTListGetFileType(const std::string& fileName, std::int32_t& count,
                                         TXKTListOffsets* offsets)
{
    // Set before the open, so a file that cannot be opened leaves -1 in `count`.
    count = -1;
    TFileStream file(fileName, FileMode::OpenRead);
    return XKTListGetStreamType(file, count, offsets);
}

bool XKTListGetItemFromFile(const std::string& fileName, TXKTListItemClassType kind,
                            const TXKTListOffsets* offsets, int index, TXKTListItem& item)
{
    // Declared outside the branch because `offsets` may point at it until the final read.
    TXKTListOffsets probed;
    if (offsets == nullptr) {
        std::int32_t count = -1;
        if (XKTListGetFileType(fileName, count, &probed) != kind)
            throw Exception(XKTCannotOpenFileText(fileName));
        offsets = &probed;
    }
    TFileStream file(fileName, FileMode::OpenRead);
    return XKTListGetItemFromStream(file, offsets, index, item);
}
