/*
 * Reads and writes the binary form of containers and entries. A list file is a signature, a count,
 * a table of record offsets and the records; the plain stream form has just the count and the
 * records. Whole-list reading skips the table and takes the records in sequence, while
 * single-entry reading uses it to jump to one record. Counts are checked against the bytes left
 * before they drive a loop or an allocation.
 */
#include "lists/Xktcont_stream.h"

#include "support/Exceptions.h"
#include "persistence/Filer.h"
#include "text/Format.h"
#include "streams/Stream.h"
#include "lists/Xktcont_items.h"
#include "storage/Xktstreamutils.h"

#include <algorithm>

namespace {

// One length byte and the eight characters of a signature.
constexpr std::size_t kSignatureBytes = 9;

[[noreturn]] void ReadError()
{
    throw EReadError(RtlText::ReadError);
}

std::uint8_t ReadByte(TStream& stream)
{
    std::uint8_t value = 0;
    stream.ReadBuffer(&value, 1);
    return value;
}

// The offsets of `count` records, read after the count has been checked.
void ReadOffsets(TStream& stream, std::int32_t count, TXKTListOffsets& offsets)
{
    // Comes before the reserve, so a count larger than the stream can hold raises instead of
    // asking for that much memory.
    XKTCheckStreamHolds(stream, count, 4);
    offsets.clear();
    offsets.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i)
        offsets.push_back(XKTReadInt32(stream));
}

} // namespace

void XKTCheckStreamHolds(TStream& stream, std::int64_t count, std::int64_t unitBytes)
{
    const std::int64_t left = stream.Size() - stream.Position();
    // Divides rather than multiplies, so a huge count cannot overflow. With 10 bytes left and
    // units of 4, 10 / 4 = 2, so a count of 3 raises.
    if (count < 0 || left < 0 || (unitBytes > 0 && count > left / unitBytes))
        ReadError();
}

std::int32_t XKTReadInt32(TStream& stream)
{
    std::uint8_t bytes[4]{};
    stream.ReadBuffer(bytes, sizeof bytes);
    // Lowest byte first, whatever the machine's own order: 01 02 00 00 gives 1 + 512 = 513. Each
    // byte is widened to unsigned before the shift, so a high top byte does not shift into a sign
    // bit.
    return static_cast<std::int32_t>(std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
                                     std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24);
}

std::uint8_t XKTPixelFormatFlag(TXKTSavePixelFormat format)
{
    // These bits lie above the four record header flags, 0x01 to 0x08, so both sets fit in one
    // byte.
    switch (format) {
    case TXKTSavePixelFormat::spfMono:
        return 0x10;
    case TXKTSavePixelFormat::spf4bit:
        return 0x20;
    case TXKTSavePixelFormat::spf8bit:
        return 0x40;
    default:
        return 0;
    }
}

TXKTSavePixelFormat XKTPixelFormatOfFlags(std::uint8_t flags)
{
    // The lowest format bit wins when several are set: 0x30 gives spfMono.
    if ((flags & 0x10) != 0)
        return TXKTSavePixelFormat::spfMono;
    if ((flags & 0x20) != 0)
        return TXKTSavePixelFormat::spf4bit;
    if ((flags & 0x40) != 0)
        return TXKTSavePixelFormat::spf8bit;
    return TXKTSavePixelFormat::spfDefault;
}

std::string XKTICSignatureBytes(TXKTListItemClassType kind)
{
    const std::string_view signature = XKTICSignature(kind);
    if (signature.empty())
        return {};
    // The length goes in front as one byte, here 8, which makes the nine bytes that readers
    // compare whole.
    return std::string(1, static_cast<char>(signature.size())) + std::string(signature);
}

std::string XKTCannotOpenFileText(const std::string& who)
{
    return Format("%s: %s", {std::string_view(who), "Cannot open file %s"});
}

TXKTListItemClassType XKTListGetStreamType(TStream& stream, std::int32_t& count, TXKTListOffsets* offsets)
{
    // Stays -1 if reading the signature raises.
    count = -1;
    std::string head(kSignatureBytes, '\0');
    stream.ReadBuffer(head.data(), head.size());
    auto kind = TXKTListItemClassType::icInvalid;
    for (auto candidate : {TXKTListItemClassType::icImageList, TXKTListItemClassType::icBitmap,
                           TXKTListItemClassType::icWave, TXKTListItemClassType::icStringList,
                           TXKTListItemClassType::icGeneric, TXKTListItemClassType::icRTF})
        if (head == XKTICSignatureBytes(candidate))
            kind = candidate;
    // Read for an unknown kind too, where it is merely the next four bytes; callers should test
    // the kind before using it.
    count = XKTReadInt32(stream);
    // For an unknown kind the caller's offsets stay untouched. Otherwise the stream is left just
    // behind the table, at the first record.
    if (kind != TXKTListItemClassType::icInvalid && offsets != nullptr)
        ReadOffsets(stream, count, *offsets);
    return kind;
}

bool XKTListGetItemFromStream(TStream& stream, const TXKTListOffsets* offsets, int index, TXKTListItem& item)
{
    if (offsets == nullptr)
        return false;
    if (index < 0 || static_cast<std::size_t>(index) >= offsets->size())
        throw EListError(Format(RtlText::ListIndexError, {index}));
    const std::int32_t offset = (*offsets)[static_cast<std::size_t>(index)];
    // The index check covers the table only; the offset itself comes from the file, so it must
    // also fall inside the stream.
    if (offset < 0 || offset >= stream.Size())
        ReadError();
    // Offsets count from the start of the stream, as WriteData took them from Position, not from
    // the start of the list.
    stream.SetPosition(offset);
    item.LoadFromStream(stream);
    return true;
}

void TXKTListItem::WriteHeader(TStream& stream) const
{
    // WriteFlag is virtual, so a derived kind can add its own bits. With description "abc" and
    // ident 7 the base flags are 0x06, followed by the length 3, the three characters and the
    // ident.
    const std::uint8_t flags = WriteFlag();
    stream.WriteBuffer(&flags, 1);
    if ((flags & kXKTItemHasDescription) != 0) {
        // The length has to fit in one byte, so a description of 300 characters is stored as its
        // first 255; the one in memory stays whole.
        const std::size_t length = std::min(description_.size(), kXKTMaxDescription);
        const auto lengthByte = static_cast<std::uint8_t>(length);
        stream.WriteBuffer(&lengthByte, 1);
        stream.WriteBuffer(description_.data(), length);
    }
    if ((flags & kXKTItemHasIdent) != 0)
        stWriteInteger(stream, ident_);
}

std::uint8_t TXKTListItem::ReadHeader(TStream& stream)
{
    const std::uint8_t flags = ReadByte(stream);
    // The fields are read into locals and stored only at the end, so a read that raises leaves the
    // entry's old values. An absent field becomes empty or 0 rather than keeping what the entry
    // had.
    std::string description;
    if ((flags & kXKTItemHasDescription) != 0) {
        description.resize(ReadByte(stream));
        stream.ReadBuffer(description.data(), description.size());
    }
    std::uint16_t ident = 0;
    if ((flags & kXKTItemHasIdent) != 0)
        ident = static_cast<std::uint16_t>(XKTReadInt32(stream));
    compressed_ = (flags & kXKTItemCompressed) != 0;
    description_ = std::move(description);
    ident_ = ident;
    // Handed back so that a derived ReadData can tell what follows the header.
    return flags;
}

void TXKTListItem::DefineProperties(TFiler& filer)
{
    filer.DefineBinaryProperty(
        "Internal", [this](TStream& stream) { ReadData(stream); },
        [this](TStream& stream) { WriteData(stream); }, true);
}

void TXKTCustomContainer::WriteData(TStream& stream, bool withOffsets)
{
    const int count = GetCount();
    stWriteInteger(stream, count);
    // An empty list is its count alone, without a table, in both forms.
    if (count == 0)
        return;
    // The record offsets are unknown until the records are written, so a gap of four bytes per
    // entry is left here and filled afterwards. In a list file starting at 0 with two entries, the
    // table begins at 9 + 4 = 13 and the first record at 13 + 8 = 21.
    const std::int64_t table = stream.Position();
    TXKTListOffsets offsets;
    if (withOffsets) {
        offsets.reserve(static_cast<std::size_t>(count));
        stream.Seek(std::int64_t{4} * count, TSeekOrigin::soCurrent);
    }
    for (int i = 0; i < count; ++i) {
        // Taken before the record is written, so it marks the flags byte at its start.
        if (withOffsets)
            offsets.push_back(static_cast<std::int32_t>(stream.Position()));
        GetItem(i).WriteData(stream);
    }
    if (!withOffsets)
        return;
    const std::int64_t end = stream.Position();
    stream.SetPosition(table);
    for (std::int32_t offset : offsets)
        stWriteInteger(stream, offset);
    // Back behind the last record, so that whatever is written next does not overwrite the
    // records.
    stream.SetPosition(end);
}

void TXKTCustomContainer::ReadData(TStream& stream, bool withOffsets)
{
    BeginUpdate();
    try {
        // Precedes the count, so a bad count leaves the list empty, not with its old entries.
        Clear();
        const std::int32_t count = XKTReadInt32(stream);
        // Every record takes its flags byte at least, behind its offset.
        XKTCheckStreamHolds(stream, count, withOffsets ? 5 : 1);
        // The table is passed over unread, since the records follow one another in order.
        if (withOffsets)
            stream.Seek(std::int64_t{4} * count, TSeekOrigin::soCurrent);
        for (std::int32_t i = 0; i < count; ++i) {
            // Add without an entry makes one of the container's own class, so that class's
            // ReadData decides where the record ends and the next begins.
            const int index = Add();
            try {
                GetItem(index).ReadData(stream);
            } catch (...) {
                // Only the failing entry goes; those completed before it stay. The rethrow takes
                // the outer handler to EndUpdate.
                Delete(index); // half read
                throw;
            }
        }
    } catch (...) {
        EndUpdate(true);
        throw;
    }
    EndUpdate(true);
}

void TXKTCustomContainer::WriteListFile(TStream& stream)
{
    stream.WriteBuffer(XKTICSignatureBytes(Kind()));
    WriteData(stream, true);
}

void TXKTCustomContainer::ReadListFile(TStream& stream)
{
    std::string head(kSignatureBytes, '\0');
    // Read reports a short count, so a stream under nine bytes gets the same exception as a wrong
    // signature. The test comes before ReadData because that begins by clearing the entries.
    if (stream.Read(head.data(), head.size()) != head.size() || head != XKTICSignatureBytes(Kind()))
        throw Exception(XKTCannotOpenFileText(std::string(ClassName())));
    ReadData(stream, true);
}
