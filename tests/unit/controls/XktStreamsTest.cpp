/*
 * Checks the bytes that the stream helpers, the compressed container and the WAVE header reader
 * write or accept, using streams held in memory. The stream tests compare raw bytes, then rewind
 * and read the same data back, so writer and reader are held to one layout. The failure tests
 * check the error and also where the stream stands afterwards. The WAVE tests build headers byte
 * by byte and expect the reader to put the position back.
 */
#include "support/Exceptions.h"
#include "persistence/StringList.h"
#include "storage/Lzrw1.h"
#include "storage/Xktstreamutils.h"
#include "lists/Xktwave_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Takes the whole buffer, whatever the stream's position is.
Bytes Contents(const TMemoryStream& stream)
{
    return Bytes(stream.Memory(), stream.Memory() + stream.Size());
}

// Rewinds after writing, since WriteBuffer leaves the position behind the last byte and a read
// from there would find nothing.
TMemoryStream& Fill(TMemoryStream& stream, const Bytes& bytes)
{
    stream.Clear();
    stream.WriteBuffer(bytes.data(), bytes.size());
    stream.SetPosition(0);
    return stream;
}

// Reads four bytes, lowest first, as a signed number: FE FF FF FF gives -2. The indexing is
// unchecked, so at + 3 must lie inside the vector.
std::int32_t IntegerAt(const Bytes& bytes, std::size_t at)
{
    return static_cast<std::int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                     static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

TEST(XktStreams, TypedValuesAndTheirBytes)
{
    TMemoryStream stream;
    stWriteInteger(stream, -2);
    stWriteByte(stream, 0xAB);
    stWriteWord(stream, 0x1234);
    stWriteString(stream, "abc");
    stWriteString(stream, "");
    // Integers and words go lowest byte first. A string is a length byte and its characters, so
    // the empty string is a single 0.
    EXPECT_EQ(Contents(stream), (Bytes{0xFE, 0xFF, 0xFF, 0xFF, 0xAB, 0x34, 0x12, 3, 'a', 'b', 'c', 0}));

    stream.SetPosition(0);
    EXPECT_EQ(stReadInteger(stream), -2);
    EXPECT_EQ(stReadByte(stream), 0xAB);
    EXPECT_EQ(stReadWord(stream), 0x1234);
    EXPECT_EQ(stReadString(stream), "abc");
    EXPECT_EQ(stReadString(stream), "");
    // Plain reads past the end give zeros, no error.
    EXPECT_EQ(stReadInteger(stream), 0);
    EXPECT_EQ(stReadString(stream), "");
}

// The length has one byte, so 300 is stored as 300 - 256 = 44 and just the first 44 characters
// follow it. Writing all 300 would leave the next read in the middle of the text.
TEST(XktStreams, StringsKeepTheirLengthModulo256)
{
    std::string text(300, ' ');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char>('a' + i % 26);
    TMemoryStream stream;
    stWriteString(stream, text);
    const Bytes bytes = Contents(stream);
    ASSERT_EQ(bytes.size(), 45u);
    EXPECT_EQ(bytes[0], 44);
    stream.SetPosition(0);
    EXPECT_EQ(stReadString(stream), text.substr(0, 44));
}

TEST(XktStreams, StringListsPlainAndCompressed)
{
    TStringList list;
    list.Add("one");
    list.Add("two");
    TMemoryStream stream;
    stWriteStringList(stream, list, false);
    // The leading length counts a line end after each item, the last one too: 3 + 2 + 3 + 2 = 10.
    EXPECT_EQ(Contents(stream), (Bytes{10, 0, 0, 0, 'o', 'n', 'e', '\r', '\n', 't', 'w', 'o', '\r', '\n'}));

    for (const bool compressed : {false, true}) {
        SCOPED_TRACE(compressed ? "compressed" : "plain");
        TMemoryStream saved;
        stWriteStringList(saved, list, compressed);
        saved.SetPosition(0);
        TStringList loaded;
        // Reading must replace this item, not add to it.
        loaded.Add("replaced");
        stReadStringList(saved, loaded, compressed);
        EXPECT_EQ(loaded.Text(), "one\r\ntwo\r\n");
        EXPECT_EQ(saved.Position(), saved.Size());
    }

    // A length beyond the data is refused before anything is read.
    TMemoryStream bad;
    // The length reads as 0x7FFFFFFF with one byte behind it. The position stays just after the
    // length and the list keeps its items.
    Fill(bad, {0xFF, 0xFF, 0xFF, 0x7F, 'a'});
    EXPECT_THROW(stReadStringList(bad, list, false), EReadError);
    EXPECT_EQ(bad.Position(), 4);
    EXPECT_EQ(list.Text(), "one\r\ntwo\r\n");
}

// A container is the number of bytes that follow, then blocks, each a length and that many
// compressed bytes. Without input it is just a total of 0.
TEST(XktStreams, CompressedContainerLayout)
{
    TMemoryStream empty, out;
    SaveCompressedStream(empty, out, 0);
    EXPECT_EQ(Contents(out), (Bytes{0, 0, 0, 0}));
    out.SetPosition(0);
    TMemoryStream expanded;
    LoadCompressedStream(out, expanded);
    EXPECT_EQ(expanded.Size(), 0);
    EXPECT_EQ(out.Position(), 4);

    // One block up to 32781 bytes, two beyond.
    for (const std::size_t size : {kXKTLzrwMaxBlock, kXKTLzrwMaxBlock + 1}) {
        SCOPED_TRACE(size);
        Bytes input(size);
        for (std::size_t i = 0; i < size; ++i)
            input[i] = static_cast<std::uint8_t>(i % 251);
        TMemoryStream source, packed;
        Fill(source, input);
        SaveCompressedStream(source, packed, source.Size());
        const Bytes bytes = Contents(packed);
        // The total fills bytes 0 to 3, so the first block's length is at 4 and its data starts at
        // 8. Bytes left behind that block must be one more length and block that end exactly with
        // the data.
        const std::int32_t first = IntegerAt(bytes, 4);
        std::size_t blocks = 1;
        std::size_t end = 8 + static_cast<std::size_t>(first);
        if (end < bytes.size()) {
            ++blocks;
            end += 4 + static_cast<std::size_t>(IntegerAt(bytes, end));
        }
        EXPECT_EQ(blocks, size == kXKTLzrwMaxBlock ? 1u : 2u);
        EXPECT_EQ(end, bytes.size());
        EXPECT_EQ(IntegerAt(bytes, 0), static_cast<std::int32_t>(bytes.size() - 4));
        EXPECT_EQ(packed.Position(), packed.Size());

        packed.SetPosition(0);
        TMemoryStream back;
        LoadCompressedStream(packed, back);
        EXPECT_EQ(Contents(back), input);
    }
}

TEST(XktStreams, ContainersSitAmongOtherData)
{
    std::mt19937 gen(11);
    Bytes input(100000);
    // Each 3000 bytes hold 1500 random ones, which hardly compress, and 1500 that change once
    // every 64 bytes, which compress well. The fixed seed keeps the input the same in each run.
    for (std::size_t i = 0; i < input.size(); ++i)
        input[i] = i % 3000 < 1500 ? static_cast<std::uint8_t>(gen()) : static_cast<std::uint8_t>(i / 64);
    TMemoryStream source, packed;
    Fill(source, input);
    // Saving starts at the source's position, so the count leaves out these 10 bytes.
    source.SetPosition(10);
    stWriteString(packed, "before");
    SaveCompressedStream(source, packed, source.Size() - 10);
    stWriteString(packed, "after");

    packed.SetPosition(0);
    EXPECT_EQ(stReadString(packed), "before");
    TMemoryStream back;
    // Loading writes at the target's position, here 2, so these bytes stay in front of the 99990
    // loaded ones.
    back.WriteBuffer("xy", 2);
    LoadCompressedStream(packed, back);
    EXPECT_EQ(stReadString(packed), "after");
    const Bytes out = Contents(back);
    ASSERT_EQ(out.size(), input.size() - 10 + 2);
    EXPECT_TRUE(std::equal(out.begin() + 2, out.end(), input.begin() + 10));
}

// Ten bytes are there and 40000 are asked for. A loop waiting for the full count must notice the
// empty read, or it would never end.
TEST(XktStreams, ShortSourceIsAnErrorNotAHang)
{
    TMemoryStream source, packed;
    Fill(source, Bytes(10, 1));
    EXPECT_THROW(SaveCompressedStream(source, packed, 40000), EReadError);
}

TEST(XktStreams, ContainersWithSizesBeyondTheirDataAreRefused)
{
    // A good container of one block to spoil.
    TMemoryStream source, packed;
    Fill(source, Bytes(100, 7));
    SaveCompressedStream(source, packed, 100);
    const Bytes good = Contents(packed);
    // Four bytes of total (11), four of block length (7) and seven of compressed data. The offsets
    // and bad values below rest on these sizes.
    ASSERT_EQ(good.size(), 15u);

    // Gives a copy of the good container with one integer replaced: offset 0 is the total, 4 the
    // block length.
    const auto withInteger = [&](std::size_t at, std::int32_t value) {
        Bytes b = good;
        for (int i = 0; i < 4; ++i)
            b[at + static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
        return b;
    };
    // Each is refused where its fault shows, before reading on.
    const struct {
        const char* what;
        Bytes bytes;
        // 4 means that the total was read, 8 the block length too, and 15 that the block was read
        // and then failed to expand.
        std::int64_t stopsAt;
    } cases[] = {
        {"total short of 4 bytes", {1, 0}, 2},
        {"negative total", withInteger(0, -1), 4},
        {"total beyond the data", withInteger(0, 1000), 4},
        {"total shorter than a block", withInteger(0, 5), 8},
        {"block of 0 bytes", withInteger(4, 0), 8},
        {"negative block", withInteger(4, -5), 8},
        {"block beyond the data", withInteger(4, 12), 8},
        {"damaged block",
         [&] {
             Bytes b = good;
             b[12] = 0x10; // the run turns into a copy from before the start
             return b;
         }(),
         15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TMemoryStream in, out;
        Fill(in, c.bytes);
        EXPECT_THROW(LoadCompressedStream(in, out), EStreamError);
        EXPECT_EQ(in.Position(), c.stopsAt);
    }

    // A block longer than any the compressor makes, though the data holds it.
    Bytes huge;
    // The total and the data agree with this length, which leaves the limit on a block as the
    // reason to refuse it.
    const std::int32_t length = static_cast<std::int32_t>(kXKTLzrwMaxCompressed + 1);
    for (const std::int32_t v : {4 + length, length})
        for (int i = 0; i < 4; ++i)
            huge.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
    huge.push_back(0x80);
    huge.resize(huge.size() + static_cast<std::size_t>(length) - 1, 0);
    TMemoryStream in, out;
    Fill(in, huge);
    EXPECT_THROW(LoadCompressedStream(in, out), EReadError);
    EXPECT_EQ(out.Size(), 0);
}

// A RIFF WAVE header: the chunk after "WAVE", then a format chunk.
Bytes WaveHeader(const char* firstChunk, std::uint16_t tag, std::uint16_t channels, std::uint32_t rate,
                 std::uint16_t blockAlign)
{
    // The last field divides by channels, which must not be 0: a block align of 4 with 2 channels
    // gives 4 / 2 * 8 = 16 bits.
    Bytes b;
    const auto text = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    const auto number = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    text("RIFF");
    number(36, 4);
    text("WAVE");
    if (std::string(firstChunk) != "fmt ") {
        text(firstChunk);
        number(4, 4);
        text("INFO");
    }
    text("fmt ");
    number(16, 4);
    number(tag, 2);
    number(channels, 2);
    number(rate, 4);
    number(rate * blockAlign, 4);
    number(blockAlign, 2);
    number(blockAlign / channels * 8, 2);
    return b;
}

// A refused header keeps what was read before the fault: RiffLength is 36 when "WAVE" or "fmt " is
// missing from its place. Six channels with tag 6 are valid, though ChannelMode and PcmFlag are
// both 0.
TEST(XktWaveFormat, HeaderChecks)
{
    const struct {
        const char* what;
        Bytes bytes;
        bool valid;
        TXKTWaveInfo info;
    } cases[] = {
        {"16-bit stereo PCM", WaveHeader("fmt ", 1, 2, 44100, 4), true, {36, 44100, 2, 1, 4}},
        {"8-bit mono", WaveHeader("fmt ", 1, 1, 8000, 1), true, {36, 8000, 1, 1, 1}},
        {"six channels of A-law", WaveHeader("fmt ", 6, 6, 8000, 6), true, {36, 8000, 0, 0, 6}},
        {"LIST before fmt", WaveHeader("LIST", 1, 2, 44100, 4), false, {36, 0, 0, 0, 0}},
        {"not RIFF",
         [] {
             Bytes b = WaveHeader("fmt ", 1, 1, 8000, 1);
             b[0] = 'X';
             return b;
         }(),
         false,
         {}},
        {"not WAVE",
         [] {
             Bytes b = WaveHeader("fmt ", 1, 1, 8000, 1);
             b[11] = 'X';
             return b;
         }(),
         false,
         {36, 0, 0, 0, 0}},
        {"empty", {}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TMemoryStream stream;
        Fill(stream, c.bytes);
        TXKTWaveInfo info;
        EXPECT_EQ(XKTGetWaveStreamInfo(&stream, info), c.valid);
        EXPECT_EQ(info.RiffLength, c.info.RiffLength);
        EXPECT_EQ(info.SampleRate, c.info.SampleRate);
        EXPECT_EQ(info.ChannelMode, c.info.ChannelMode);
        EXPECT_EQ(info.PcmFlag, c.info.PcmFlag);
        EXPECT_EQ(info.BlockAlign, c.info.BlockAlign);
        EXPECT_EQ(stream.Position(), 0);
    }
    TXKTWaveInfo info;
    EXPECT_FALSE(XKTGetWaveStreamInfo(nullptr, info));
}

TEST(XktWaveFormat, HeaderCutShortIsAnError)
{
    const Bytes whole = WaveHeader("fmt ", 1, 2, 44100, 4);
    TMemoryStream stream;
    // The format data runs from byte 20 to 35, so 30 bytes end inside it. That raises an error,
    // unlike an empty stream, which is just not valid.
    Fill(stream, {whole.begin(), whole.begin() + 30});
    TXKTWaveInfo info;
    try {
        XKTGetWaveStreamInfo(&stream, info);
        ADD_FAILURE() << "no error";
    } catch (const EErrorCheckingWave& e) {
        EXPECT_STREQ(e.what(), "GetWaveData: Cannot open file %s");
    }
    // The position is put back even when the call throws.
    EXPECT_EQ(stream.Position(), 0);

    // The header is read from the stream's position.
    Bytes shifted{1, 2, 3};
    shifted.insert(shifted.end(), whole.begin(), whole.end());
    Fill(stream, shifted);
    stream.SetPosition(3);
    EXPECT_TRUE(XKTGetWaveStreamInfo(&stream, info));
    EXPECT_EQ(info.BlockAlign, 4);
}

} // namespace
