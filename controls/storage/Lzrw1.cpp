/*
 * Packs a block into literals, back copies and byte runs, and expands it again. The compressor
 * parses greedily in one pass, finding copies through a hash table of earlier positions and
 * writing each control word once its group is complete; if the output grows past the input's size,
 * it stores the input instead. The decompressor follows the same control bits and checks each item
 * against both spans before moving its bytes.
 */
#include "storage/Lzrw1.h"

#include "support/Exceptions.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

namespace {

constexpr std::uint8_t kFlagCompressed = 0x40;
constexpr std::uint8_t kFlagStored = 0x80;
constexpr std::size_t kHashSize = 4096;
constexpr std::size_t kMaxOffset = 4095;
// The longest length that four bits can hold: 15 + 3.
constexpr std::size_t kMaxCopy = 18;
constexpr std::size_t kMinRun = 16;
// Keeps length - 16 at 4079 (0x0FEF) or less, so the upper four bits of its high byte are 0 and
// the decompressor reads offset 0, the mark of a run.
constexpr std::size_t kMaxRun = 4095;

[[noreturn]] void Damaged()
{
    throw EStreamError("Damaged compressed block");
}

void PutWord(std::span<std::uint8_t> dest, std::size_t at, std::uint32_t value)
{
    dest[at] = static_cast<std::uint8_t>(value >> 8);
    dest[at + 1] = static_cast<std::uint8_t>(value);
}

} // namespace

std::size_t XKTLZRWCompress(std::span<const std::uint8_t> source, std::span<std::uint8_t> dest)
{
    const std::size_t size = source.size();
    if (size > kXKTLzrwMaxBlock || dest.size() < size + kXKTLzrwCompressSlack)
        throw std::length_error("LZRW block size");
    // Bytes past the end read as 0: they only feed hashes of tails too short to match.
    auto at = [&](std::size_t i) -> std::uint32_t { return i < size ? source[i] : 0; };

    std::array<std::int16_t, kHashSize> table;
    table.fill(-1);
    dest[0] = kFlagCompressed;
    // x reads the source, y writes dest, and z is where the current group's control word goes; y
    // starts past the flag and the first word.
    std::size_t x = 0, y = 3, z = 1;
    int bit = 0;
    std::uint32_t command = 0;
    // Stopping once y > size bounds the writes: from y == size, a new control word and a run take
    // 6 more bytes, which is the slack dest must have.
    while (x < size && y <= size) {
        if (bit > 15) {
            PutWord(dest, z, command);
            z = y;
            bit = 0;
            y += 2;
        }
        std::size_t run = 1;
        while (x + run < size && run < kMaxRun && source[x] == source[x + run])
            ++run;
        if (run >= kMinRun) {
            dest[y] = 0;
            PutWord(dest, y + 1, static_cast<std::uint32_t>(run - kMinRun));
            dest[y + 3] = source[x];
            y += 4;
            x += run;
            command = (command << 1) | 1;
        } else {
            // Hashes the next three bytes, the shortest copy. A slot keeps just the latest
            // position, so a collision may lose a match, but the comparison below keeps the output
            // right.
            const std::uint32_t key = ((at(x) << 4) ^ at(x + 1)) << 4 ^ at(x + 2);
            const std::size_t h = ((40543u * key) >> 4) & 0x0FFF;
            const std::int32_t p = table[h];
            // Positions of 32768 and more wrap to negative numbers, as they always did.
            table[h] = static_cast<std::int16_t>(static_cast<std::uint16_t>(x));
            std::size_t length = 0;
            if (p >= 0 && x - static_cast<std::size_t>(p) <= kMaxOffset) {
                const auto from = static_cast<std::size_t>(p);
                while (length < kMaxCopy && x + length < size && source[from + length] == source[x + length])
                    ++length;
            }
            if (length >= 3) {
                // Offset 5 and length 7 give 5 * 16 + 4 = 84 (0x0054). The offset is at least 1,
                // because p is the start of an earlier item.
                PutWord(dest, y,
                        static_cast<std::uint32_t>((x - static_cast<std::size_t>(p)) * 16 + (length - 3)));
                y += 2;
                x += length;
                command = (command << 1) | 1;
            } else {
                dest[y] = source[x];
                y += 1;
                x += 1;
                command <<= 1;
            }
        }
        ++bit;
    }
    // Moves the bits of a partial group to the top, where reading starts: a single copy gives 1 <<
    // 15 = 0x8000.
    PutWord(dest, z, (command << (16 - bit)) & 0xFFFF);
    // An empty source ends up here too, with y still 3, and gives just the flag byte.
    if (y > size) {
        if (size != 0)
            std::memcpy(dest.data() + 1, source.data(), size);
        dest[0] = kFlagStored;
        y = size + 1;
    }
    return y;
}

std::size_t XKTLZRWDecompress(std::span<const std::uint8_t> source, std::span<std::uint8_t> dest)
{
    const std::size_t size = source.size();
    if (size == 0)
        Damaged();
    if (source[0] == kFlagStored) {
        if (size - 1 > dest.size())
            Damaged();
        std::copy(source.begin() + 1, source.end(), dest.begin());
        return size - 1;
    }
    if (size < 3)
        Damaged();
    std::size_t x = 3, y = 0;
    std::uint32_t command = static_cast<std::uint32_t>(source[1]) << 8 | source[2];
    int bit = 16;
    // The end of the input ends the loop, so unused low bits of the last control word are not
    // looked at.
    while (x < size) {
        if (bit == 0) {
            if (x + 2 > size)
                Damaged();
            command = static_cast<std::uint32_t>(source[x]) << 8 | source[x + 1];
            x += 2;
            bit = 16;
            // A control word with nothing after it ends the block.
            if (x == size)
                break;
        }
        if (command & 0x8000) {
            if (x + 2 > size)
                Damaged();
            const std::size_t pos = static_cast<std::size_t>(source[x]) << 4 | source[x + 1] >> 4;
            if (pos != 0) {
                const std::size_t length = (source[x + 1] & 15u) + 3;
                // y never exceeds dest.size(), so the subtraction cannot wrap.
                if (pos > y || length > dest.size() - y)
                    Damaged();
                // One by one: an overlapping copy repeats its pattern.
                for (std::size_t i = 0; i < length; ++i, ++y)
                    dest[y] = dest[y - pos];
                x += 2;
            } else {
                if (x + 4 > size)
                    Damaged();
                const std::size_t length =
                    (static_cast<std::size_t>(source[x + 1]) << 8 | source[x + 2]) + kMinRun;
                if (length > dest.size() - y)
                    Damaged();
                std::fill_n(dest.begin() + static_cast<std::ptrdiff_t>(y), length, source[x + 3]);
                y += length;
                x += 4;
            }
        } else {
            if (y >= dest.size())
                Damaged();
            dest[y++] = source[x++];
        }
        command = (command << 1) & 0xFFFF;
        --bit;
    }
    return y;
}
