// The stored forms of the control set's list containers over memory
// streams: entry records, the stream form, the list file with its offsets,
// the probe of a file's kind and the random-access read of one entry, and
// how they refuse counts, sizes and offsets the data cannot hold.

#include "support/Exceptions.h"
#include "streams/Stream.h"
#include "lists/Xktcont_stream.h"
#include "lists/Xktgenericlist.h"
#include "storage/Xktstreamutils.h"
#include "lists/Xktstringlist.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using K = TXKTListItemClassType;
using Bytes = std::vector<std::uint8_t>;

// Copies the whole stream whatever its position, so a check does not disturb a read that follows.
Bytes Content(const TMemoryStream& stream)
{
    return Bytes(stream.Memory(), stream.Memory() + stream.Size());
}

// Replaces the content, rewinds and hands back the same stream, so that a call can sit directly in
// the argument of a read.
TMemoryStream& Fill(TMemoryStream& stream, const Bytes& bytes)
{
    stream.Clear();
    stream.WriteBuffer(bytes.data(), bytes.size());
    stream.SetPosition(0);
    return stream;
}

// Builds the bytes by shifting, lowest first, so the expectation does not depend on the machine's
// byte order: 0x01020304 becomes 04 03 02 01.
Bytes Le32(std::uint32_t value)
{
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// A generic entry of `dataBytes` bytes, no name: a record of dataBytes + 6.
TXKTGenericListItem& AddData(TXKTGenericList& list, int dataBytes, const std::string& description = {})
{
    auto& item = list.GetArrayItem(list.Add());
    const std::string data(static_cast<std::size_t>(dataBytes), 'x');
    // The 6 extra bytes are one for the flags, four for the data length and one zero for the empty
    // file name. A description adds its length byte and its text. With dataBytes of 0 the entry
    // has no data, so the length field is absent too.
    item.Data().WriteBuffer(data);
    item.SetDescription(description);
    return item;
}

std::vector<std::string> Descriptions(const TXKTCustomContainer& container)
{
    std::vector<std::string> names;
    for (int i = 0; i < container.GetCount(); ++i)
        names.push_back(container.GetItem(i).Description());
    return names;
}

std::string DataOf(const TXKTGenericListItem& item)
{
    // The size is passed explicitly, so data with zero bytes in it is compared in full.
    return std::string(reinterpret_cast<const char*>(item.Data().Memory()),
                       static_cast<std::size_t>(item.Data().Size()));
}

TEST(ListFile, EmptyListIsSignatureAndZeroCount)
{
    TXKTGenericList list;
    TMemoryStream file;
    list.WriteListFile(file);
    // The signature is stored with a length byte in front, which gives 1 + 8 + 4 = 13 bytes. With
    // no entries there is no offset table either.
    EXPECT_EQ(Content(file), Concat({{8}, Text("XKTGLL50"), Le32(0)}));
    EXPECT_EQ(file.Size(), 13);
}

TEST(ListFile, OffsetsPointAtTheRecordsAndReadBack)
{
    TXKTGenericList list;
    AddData(list, 4, "");  // 10-byte record
    AddData(list, 14, ""); // 20-byte record
    TMemoryStream file;
    list.WriteListFile(file);
    ASSERT_EQ(file.Size(), 51);
    const Bytes bytes = Content(file);
    // Offsets count from the start of the file. The table ends at 9 + 4 + 2 * 4 = 21, where the
    // first record begins; its 10 bytes put the second at 31, and the second's 20 bytes end the
    // file at 51.
    EXPECT_EQ(Bytes(bytes.begin() + 9, bytes.begin() + 21), Concat({Le32(2), Le32(21), Le32(31)}));
    EXPECT_EQ(bytes[21], 8); // flags: data, nothing else
    EXPECT_EQ(bytes[31], 8);

    std::int32_t count = 0;
    // Starts with a value that is not in the file, which shows that the probe replaces the
    // vector's content and does not append to it.
    TXKTListOffsets offsets{99};
    file.SetPosition(0);
    EXPECT_EQ(XKTListGetStreamType(file, count, &offsets), K::icGeneric);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(offsets, (TXKTListOffsets{21, 31}));

    TXKTGenericListItem second;
    // Reads the second entry without reading the first: the offset alone leads to it. A missing
    // table gives false, while an index past the table's end raises the list error, so callers
    // must handle both outcomes.
    EXPECT_TRUE(XKTListGetItemFromStream(file, &offsets, 1, second));
    EXPECT_EQ(DataOf(second), std::string(14, 'x'));
    EXPECT_FALSE(XKTListGetItemFromStream(file, nullptr, 1, second));
    EXPECT_THROW(XKTListGetItemFromStream(file, &offsets, 2, second), EListError);

    TXKTGenericList copy;
    file.SetPosition(0);
    copy.ReadListFile(file);
    ASSERT_EQ(copy.GetCount(), 2);
    EXPECT_EQ(copy.GetArrayItem(0).Data().Size(), 4);
    EXPECT_EQ(copy.GetArrayItem(1).Data().Size(), 14);
}

TEST(ListFile, ProbeOfAnotherFormatStillReportsTheCount)
{
    TMemoryStream file;
    // The nine characters take the place of the nine signature bytes, so the next four are read as
    // the count although they belong to an unknown format. A count reported with icInvalid
    // therefore says nothing about entries.
    Fill(file, Concat({Text("GIF89a..."), Le32(0x01020304), Le32(7)}));
    std::int32_t count = 0;
    TXKTListOffsets offsets{5};
    EXPECT_EQ(XKTListGetStreamType(file, count, &offsets), K::icInvalid);
    EXPECT_EQ(count, 0x01020304);
    EXPECT_EQ(offsets, TXKTListOffsets{5}); // untouched for another format

    for (K kind : {K::icImageList, K::icBitmap, K::icWave, K::icStringList, K::icGeneric, K::icRTF}) {
        // XKTICSignatureBytes includes the length byte, unlike the bare signature text. With a
        // count of 0 the probe also accepts a null pointer for the offsets.
        Fill(file, Concat({Text(XKTICSignatureBytes(kind)), Le32(0)}));
        EXPECT_EQ(XKTListGetStreamType(file, count, nullptr), kind);
        EXPECT_EQ(count, 0);
    }
}

TEST(ListFile, AnotherSignatureLeavesTheListAsItWas)
{
    TXKTGenericList list;
    AddData(list, 2, "kept");
    TMemoryStream file;
    // The bitmap list's signature in front of a generic list's content.
    Fill(file, Concat({Text(XKTICSignatureBytes(K::icBitmap)), Le32(0)}));
    try {
        list.ReadListFile(file);
        FAIL() << "read a file of another kind";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), "TXKTGenericList: Cannot open file %s");
    }
    // The signature has to be checked before the old entries are cleared, or a wrong file would
    // empty the list.
    EXPECT_EQ(Descriptions(list), std::vector<std::string>{"kept"});
    Fill(file, Text("XKT")); // too short for a signature
    EXPECT_THROW(list.ReadListFile(file), Exception);
    EXPECT_EQ(list.GetCount(), 1);
}

TEST(EntryRecord, HeaderFieldsByFlags)
{
    // A description's length is stored in one byte, so 255 characters are the most a record can
    // hold. The last row has 259 and reads back without its final four.
    const std::string longest(255, 'd');
    // The first byte of a record tells which fields follow: 0x02 for a description, 0x04 for an
    // ident. The ident has 16 bits in memory but takes four bytes in the record, so 0xFFFF is
    // written as FF FF 00 00.
    struct Case {
        std::string description;
        std::uint16_t ident;
        Bytes header;
        std::string readBack;
    } cases[] = {
        {"", 0, {0x00}, ""},
        {"ab", 0, {0x02, 2, 'a', 'b'}, "ab"},
        {"", 7, Concat({{0x04}, Le32(7)}), ""},
        {"a", 0xFFFF, Concat({{0x06, 1, 'a'}, Le32(0xFFFF)}), "a"},
        {longest, 0, Concat({{0x02, 255}, Text(longest)}), longest},
        {longest + "tail", 0, Concat({{0x02, 255}, Text(longest)}), longest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description.size());
        TXKTGenericListItem item;
        item.SetDescription(c.description);
        item.SetIdent(c.ident);
        TMemoryStream record;
        item.WriteData(record);
        EXPECT_EQ(Content(record), Concat({c.header, {0}})); // no data, an empty file name

        TXKTGenericListItem copy;
        // The target starts with other values, because a field whose flag is missing must be reset
        // and not left as it was.
        copy.SetDescription("old");
        copy.SetIdent(3);
        record.SetPosition(0);
        copy.ReadData(record);
        EXPECT_EQ(copy.Description(), c.readBack);
        EXPECT_EQ(copy.Ident(), c.ident);
        // The read must stop exactly at the end of its record: in the stream form the next record
        // follows directly, and one byte too many or too few would shift everything after it.
        EXPECT_EQ(record.Position(), record.Size());
    }
}

TEST(EntryRecord, GenericDataAndFileName)
{
    TXKTGenericListItem item;
    item.Data().WriteBuffer(std::string("\x01\x02\x03", 3));
    item.SetDataFileName("a.bin");
    TMemoryStream record;
    item.WriteData(record);
    // Traced through: flags 08, length 03 00 00 00, the three data bytes, then 05 and the five
    // letters, 14 bytes in all. The data length takes four bytes, the name length only one.
    EXPECT_EQ(Content(record), Concat({{8}, Le32(3), {1, 2, 3}, {5}, Text("a.bin")}));

    TXKTGenericListItem copy;
    copy.Data().WriteBuffer(std::string("old"));
    record.SetPosition(0);
    copy.ReadData(record);
    EXPECT_EQ(DataOf(copy), std::string("\x01\x02\x03", 3));
    EXPECT_EQ(copy.DataFileName(), "a.bin");

    // Without data the name is still written, and read back with empty data.
    item.FreeData();
    // Releasing the data also drops the file name, so the name has to be set again for the case
    // without data.
    EXPECT_TRUE(item.DataFileName().empty());
    item.SetDataFileName("n");
    record.Clear();
    item.WriteData(record);
    EXPECT_EQ(Content(record), (Bytes{0, 1, 'n'}));
    record.SetPosition(0);
    copy.ReadData(record);
    // The target still held three bytes from the read before; a record without the data flag must
    // empty it.
    EXPECT_TRUE(copy.GetEmpty());
    EXPECT_EQ(copy.DataFileName(), "n");
}

TEST(EntryRecord, StringListLines)
{
    TXKTStringListItem item;
    TMemoryStream record;
    item.WriteData(record);
    // Unlike a generic entry, a string list writes no file name, so an empty one is a single byte.
    EXPECT_EQ(Content(record), Bytes{0}); // the header alone

    item.Items().Add("a");
    item.Items().Add("bc");
    record.Clear();
    item.WriteData(record);
    // Each line is stored with its line break, the last one included: 3 bytes for the first line
    // and 4 for the second make the length 7.
    EXPECT_EQ(Content(record), Concat({{8}, Le32(7), Text("a\r\nbc\r\n")}));
    TXKTStringListItem copy;
    copy.Items().Add("old");
    record.SetPosition(0);
    copy.ReadData(record);
    EXPECT_EQ(copy.Items().Text(), "a\r\nbc\r\n");

    // A record without data must clear the lines read before, not keep them.
    Fill(record, {0});
    copy.ReadData(record);
    EXPECT_EQ(copy.Items().Count(), 0);
}

// A record read with its payload compressed keeps it compressed when written.
TEST(EntryRecord, CompressedPayloadsRoundTrip)
{
    const std::string data(300, 'z');
    TMemoryStream source, block;
    source.WriteBuffer(data);
    source.SetPosition(0);
    SaveCompressedStream(source, block, source.Size());
    const Bytes packed = Content(block);
    // Makes sure the sample really shrinks, so that the test works on a packed payload.
    ASSERT_LT(packed.size(), data.size());

    TMemoryStream record;
    // 0x09 combines the data flag 0x08 with the compressed flag 0x01. The packed block then stands
    // where the plain length and data would be, and the file name follows as usual.
    Fill(record, Concat({{0x09}, packed, {1, 'f'}}));
    TXKTGenericListItem item;
    item.ReadData(record);
    EXPECT_TRUE(item.Compressed());
    EXPECT_EQ(DataOf(item), data);
    EXPECT_EQ(item.DataFileName(), "f");
    TMemoryStream again;
    item.WriteData(again);
    // Equality byte for byte means that the entry packs its data again in the same way when
    // written, rather than storing it plain once it has been expanded.
    EXPECT_EQ(Content(again), Content(record));

    TXKTGenericListItem copy;
    copy.Assign(&item);
    EXPECT_TRUE(copy.Compressed());

    source.Clear();
    source.WriteBuffer(std::string("line\r\n"));
    source.SetPosition(0);
    block.Clear();
    SaveCompressedStream(source, block, source.Size());
    // The same flags as for the generic entry, but without a name at the end, since a string list
    // record ends with its data.
    Fill(record, Concat({{0x09}, Content(block)}));
    TXKTStringListItem lines;
    lines.ReadData(record);
    EXPECT_EQ(lines.Items().Text(), "line\r\n");
    again.Clear();
    lines.WriteData(again);
    EXPECT_EQ(Content(again), Content(record));
}

TEST(StreamForm, CountThenRecordsRoundTrip)
{
    TXKTGenericList list;
    AddData(list, 3, "one").SetIdent(1);
    AddData(list, 0, "two").SetDataFileName("two.txt");
    TMemoryStream stream;
    list.SaveToStream(stream);
    const Bytes bytes = Content(stream);
    // The stream form has neither signature nor offsets: the count comes first and the records
    // follow. 0x0E is 0x02 + 0x04 + 0x08, for the description, ident and data of the first entry.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 5), Concat({Le32(2), {0x0E}}));

    TXKTGenericList copy;
    AddData(copy, 1, "replaced");
    int changes = 0;
    // Counts only calls whose sender is the list itself, so a report from a single entry would not
    // be mistaken for the list's change.
    copy.OnChange = [&](TObject& sender) { changes += &sender == &copy; };
    stream.SetPosition(0);
    copy.LoadFromStream(stream);
    // Dropping the old entry and reading two new ones is reported once, after the whole load.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Descriptions(copy), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(copy.GetArrayItem(0).Ident(), 1);
    EXPECT_EQ(DataOf(copy.GetArrayItem(0)), "xxx");
    EXPECT_EQ(copy.GetArrayItem(1).DataFileName(), "two.txt");
}

TEST(StreamForm, ShortDataKeepsTheEntriesReadBeforeAndStillChanges)
{
    TXKTGenericList list;
    AddData(list, 3, "first");
    AddData(list, 3, "second");
    TMemoryStream stream;
    list.SaveToStream(stream);
    // The cut takes the zero byte of the second entry's empty file name and the last byte of its
    // data, so that record promises three data bytes where two remain.
    stream.SetSize(stream.Size() - 2);

    TXKTGenericList copy;
    int changes = 0;
    copy.OnChange = [&](TObject& sender) { changes += &sender == &copy; };
    stream.SetPosition(0);
    EXPECT_THROW(copy.LoadFromStream(stream), EReadError);
    // The half-read second entry must not stay in the list. The change is still reported although
    // the load throws, because the old content is gone and listeners have to see the new one.
    EXPECT_EQ(Descriptions(copy), std::vector<std::string>{"first"});
    EXPECT_EQ(changes, 1);
}

// Counts, sizes and offsets from the data that the stream cannot hold are
// refused with the stream error before anything is allocated or indexed.
TEST(StreamForm, SizesTheDataCannotHoldAreRefused)
{
    TMemoryStream stream;
    TXKTGenericList list;
    // The largest signed value, two that turn negative when read as signed, and a small one that
    // is merely too big for the few bytes behind it. The last shows that a test against a fixed
    // limit would not be enough.
    for (std::uint32_t count : {0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 3u}) {
        SCOPED_TRACE(count);
        Fill(stream, Concat({Le32(count), {0, 0}}));
        EXPECT_THROW(list.LoadFromStream(stream), EReadError);
        EXPECT_EQ(list.GetCount(), 0);
        // For a count of 3 the offset table would need 12 bytes, but only five follow, so the file
        // is refused while its table is read.
        Fill(stream, Concat({Text(XKTICSignatureBytes(K::icGeneric)), Le32(count), Le32(13), {0}}));
        EXPECT_THROW(list.ReadListFile(stream), EReadError);
        EXPECT_EQ(list.GetCount(), 0);

        std::int32_t read = 0;
        TXKTListOffsets offsets{1, 2};
        stream.SetPosition(0);
        EXPECT_THROW(XKTListGetStreamType(stream, read, &offsets), EReadError);
        // The count is handed out before the table is checked, so it is set even when the probe
        // throws, while the offsets keep their old content. Callers must not use the count after
        // an exception.
        EXPECT_EQ(read, static_cast<std::int32_t>(count));
        EXPECT_EQ(offsets, (TXKTListOffsets{1, 2}));
    }

    // A generic entry's data length beyond the record.
    TXKTGenericListItem item;
    // Four bytes follow the length, so 5 is the smallest size that must fail. The other two are
    // near the upper end of the signed range and negative when read as signed.
    for (std::uint32_t size : {0x7FFFFFF0u, 0xFFFFFFFFu, 5u}) {
        SCOPED_TRACE(size);
        Fill(stream, Concat({{8}, Le32(size), {1, 2, 3, 0}}));
        EXPECT_THROW(item.ReadData(stream), EReadError);
    }

    // Offsets outside the file.
    TXKTGenericList one;
    AddData(one, 1);
    stream.Clear();
    one.WriteListFile(stream);
    // One before the start, the first position behind the last byte, and the largest value. The
    // stream's size itself is not a valid offset, since no record can begin there.
    for (std::int32_t offset : {-1, static_cast<std::int32_t>(stream.Size()), 0x7FFFFFFF}) {
        SCOPED_TRACE(offset);
        const TXKTListOffsets offsets{offset};
        EXPECT_THROW(XKTListGetItemFromStream(stream, &offsets, 0, item), EReadError);
    }
}

// A compressed string list whose one block of one byte cannot expand (found by fuzzing): the
// list file, the stream form and the read of the entry by its offset refuse it with the stream
// error of a damaged block.
TEST(ListFile, ADamagedCompressedBlockIsRefusedWithTheStreamError)
{
    // The 5 equals the number of bytes behind it: four for the block's length of 1 and the one
    // byte of the block. All sizes fit the stream, so only expanding the block can fail.
    const Bytes record = Concat({{kXKTItemHasData | kXKTItemCompressed}, Le32(5), Le32(1), {0x00}});
    // The record starts at 17: nine signature bytes, four for the count and four for the single
    // offset.
    const Bytes file = Concat({Text(XKTICSignatureBytes(K::icStringList)), Le32(1), Le32(17), record});
    TMemoryStream stream;
    TXKTStringList list;
    EXPECT_THROW(list.ReadListFile(Fill(stream, file)), EStreamError);
    EXPECT_THROW(list.LoadFromStream(Fill(stream, Concat({Le32(1), record}))), EStreamError);
    const TXKTListOffsets offsets{17};
    TXKTStringListItem item;
    EXPECT_THROW(XKTListGetItemFromStream(Fill(stream, file), &offsets, 0, item), EStreamError);
}

TEST(GenericList, AssignCopiesTheDataAndTheName)
{
    TXKTGenericList list;
    auto& item = AddData(list, 2, "blob");
    item.SetIdent(9);
    item.SetDataFileName("b.dat");
    TXKTGenericList copy;
    copy.Assign(&list);
    ASSERT_EQ(copy.GetCount(), 1);
    auto& copied = copy.GetArrayItem(0);
    EXPECT_EQ(copied.Description(), "blob");
    EXPECT_EQ(copied.Ident(), 9);
    EXPECT_EQ(copied.DataFileName(), "b.dat");
    EXPECT_EQ(DataOf(copied), "xx");
    // The source is extended after the copy was made; had both entries used one buffer, the copy
    // would have grown as well.
    item.Data().WriteBuffer(std::string("more"));
    EXPECT_EQ(DataOf(copied), "xx"); // a copy, not shared
    // The lookup by name returns the list's own entry and not a copy, so a caller who changes the
    // result changes the list.
    EXPECT_EQ(copy.GetArrayNameItem("blob"), &copied);
}

} // namespace
