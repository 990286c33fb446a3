/*
 * Moves little-endian numbers, short strings and byte blocks to and from streams, and cuts longer
 * data into LZRW1 blocks for the compressed container. String lists go through stWriteBlock and
 * stReadBlock, which use either a length and raw bytes or the container. The stream holds no mark
 * of that choice, so a reader must pass the same compressed flag as the writer.
 */
#include "storage/Xktstreamutils.h"

#include "support/Exceptions.h"
#include "persistence/StringList.h"
#include "storage/Lzrw1.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

template <std::size_t N>
std::array<std::uint8_t, N> ReadPlain(TStream& stream)
{
    // Zeroed first, so a short Read leaves zeros: with just the bytes 01 02 left, stReadInteger
    // gives 513.
    std::array<std::uint8_t, N> bytes{};
    stream.Read(bytes.data(), N);
    return bytes;
}

std::int64_t Remaining(TStream& stream)
{
    return stream.Size() - stream.Position();
}

// Unlike stReadInteger, this fails on a short read, so a truncated size is not taken for a real
// one.
std::int32_t ReadExactInteger(TStream& stream)
{
    std::array<std::uint8_t, 4> bytes{};
    stream.ReadBuffer(bytes.data(), bytes.size());
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
        static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24);
}

} // namespace

void stWriteInteger(TStream& stream, std::int32_t value)
{
    // Shifting an unsigned value gives the same byte order on any machine: 513 becomes 01 02 00
    // 00.
    const auto v = static_cast<std::uint32_t>(value);
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                                   static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
    stream.Write(bytes, sizeof bytes);
}

std::int32_t stReadInteger(TStream& stream)
{
    const auto b = ReadPlain<4>(stream);
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
        static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24);
}

void stWriteByte(TStream& stream, std::uint8_t value)
{
    stream.Write(&value, 1);
}

std::uint8_t stReadByte(TStream& stream)
{
    return ReadPlain<1>(stream)[0];
}

void stWriteWord(TStream& stream, std::uint16_t value)
{
    const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
    stream.Write(bytes, sizeof bytes);
}

std::uint16_t stReadWord(TStream& stream)
{
    const auto b = ReadPlain<2>(stream);
    return static_cast<std::uint16_t>(b[0] | b[1] << 8);
}

void stWriteString(TStream& stream, std::string_view text)
{
    // Text of 300 characters keeps its first 44, and 256 characters are written as an empty
    // string.
    const auto length = static_cast<std::uint8_t>(text.size() % 256);
    stWriteByte(stream, length);
    stream.Write(text.data(), length);
}

std::string stReadString(TStream& stream)
{
    // After a short Read the string keeps the announced length, with zero characters at its end.
    std::string text(stReadByte(stream), '\0');
    stream.Read(text.data(), text.size());
    return text;
}

void stWriteStringList(TStream& stream, const TStringList& list, bool compressed)
{
    stWriteBlock(stream, list.Text(), compressed);
}

void stReadStringList(TStream& stream, TStringList& list, bool compressed)
{
    list.SetText(stReadBlock(stream, compressed));
}

void stWriteBlock(TStream& stream, std::string_view bytes, bool compressed)
{
    if (compressed) {
        TMemoryStream memory;
        memory.WriteBuffer(bytes);
        // SaveCompressedStream reads from the current position, which writing has left at the end.
        memory.SetPosition(0);
        SaveCompressedStream(memory, stream, memory.Size());
        return;
    }
    stWriteInteger(stream, static_cast<std::int32_t>(bytes.size()));
    stream.Write(bytes.data(), bytes.size());
}

std::string stReadBlock(TStream& stream, bool compressed)
{
    std::string bytes;
    if (compressed) {
        TMemoryStream memory;
        LoadCompressedStream(stream, memory);
        bytes.assign(reinterpret_cast<const char*>(memory.Memory()), static_cast<std::size_t>(memory.Size()));
    } else {
        bytes.resize(static_cast<std::size_t>(stReadCheckedSize(stream)));
        stream.ReadBuffer(bytes.data(), bytes.size());
    }
    return bytes;
}

std::int32_t stReadCheckedSize(TStream& stream)
{
    const std::int32_t size = ReadExactInteger(stream);
    // Checked before callers allocate or read, so a damaged size cannot ask for more memory than
    // the stream has data.
    if (size < 0 || size > Remaining(stream))
        throw EReadError(RtlText::ReadError);
    return size;
}

void SaveCompressedStream(TStream& source, TStream& destination, std::int64_t count)
{
    // The total is not known until all blocks are out, so a 0 holds its place and is overwritten
    // at the end; the destination must allow seeking back.
    const std::int64_t start = destination.Position();
    stWriteInteger(destination, 0);
    std::vector<std::uint8_t> block(kXKTLzrwMaxBlock);
    std::vector<std::uint8_t> packed(kXKTLzrwMaxBlock + kXKTLzrwCompressSlack);
    std::int64_t total = 0;
    while (count > 0) {
        // 40000 bytes become blocks of 32781 and 7219 source bytes; a shorter Read just makes a
        // shorter block.
        const auto want = static_cast<std::size_t>(std::min<std::int64_t>(count, kXKTLzrwMaxBlock));
        const std::size_t got = source.Read(block.data(), want);
        // A source shorter than promised would never end the loop.
        if (got == 0)
            throw EReadError(RtlText::ReadError);
        const std::size_t length = XKTLZRWCompress({block.data(), got}, packed);
        stWriteInteger(destination, static_cast<std::int32_t>(length));
        destination.WriteBuffer(packed.data(), length);
        total += 4 + static_cast<std::int64_t>(length);
        count -= static_cast<std::int64_t>(got);
    }
    const std::int64_t end = destination.Position();
    destination.SetPosition(start);
    stWriteInteger(destination, static_cast<std::int32_t>(total));
    destination.SetPosition(end);
}

void LoadCompressedStream(TStream& source, TStream& destination)
{
    // A container made from 0 bytes has total 0, and nothing is written for it.
    std::int64_t total = stReadCheckedSize(source);
    std::vector<std::uint8_t> packed(kXKTLzrwMaxCompressed);
    std::vector<std::uint8_t> block(kXKTLzrwMaxBlock);
    while (total > 0) {
        const std::int32_t length = stReadCheckedSize(source);
        // The last test catches a block that would run past the container into whatever follows
        // it, even where the stream holds enough bytes.
        if (length < 1 || static_cast<std::size_t>(length) > kXKTLzrwMaxCompressed || 4 + length > total)
            throw EReadError(RtlText::ReadError);
        source.ReadBuffer(packed.data(), static_cast<std::size_t>(length));
        // A block that expands beyond kXKTLzrwMaxBlock bytes raises EStreamError; the blocks
        // written before it stay in the destination.
        const std::size_t expanded =
            XKTLZRWDecompress({packed.data(), static_cast<std::size_t>(length)}, block);
        destination.WriteBuffer(block.data(), expanded);
        total -= 4 + length;
    }
}
