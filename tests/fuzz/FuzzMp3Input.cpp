// The MP3 input store and the decoder library's seek and read arithmetic: the bytes are a
// script of appends, copies, seeks and reads, checked against a plain copy of what was appended.
#include "fuzz/FuzzDriver.h"
#include "mp3/Mp3InputStore.h"

#include <cstring>

namespace {

// Interprets the input as a small program run against Mp3InputStore and the seek, read-limit and
// duration functions. Script hands out an operation byte and three 32-bit words per step, and Op
// writes the same 13-byte form for the seeds. Fuzz keeps a plain vector in step with the store:
// appends and clears must be applied to both, since copies and the received count are judged
// against it.
struct Script {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    bool More() const { return at < size; }
    std::uint32_t Next32()
    {
        std::uint32_t value = 0;
        // The first byte is the highest, and bytes past the end count as zero, so a cut-off last
        // step still runs.
        for (int i = 0; i < 4; ++i)
            value = value << 8 | (at < size ? data[at++] : 0u);
        return value;
    }
};

std::string Op(char op, std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0)
{
    std::string bytes(1, op);
    for (std::uint32_t value : {a, b, c})
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += static_cast<char>(value >> shift);
    return bytes;
}

} // namespace

std::vector<std::string> FuzzSeeds()
{
    // In the first seed the copy starts at 10000 and takes 20000 of the 32000 bytes, crossing the
    // border between the two appends at 20000.
    return {
        Op(0, 20000) + Op(0, 12000) + Op(1, 10000, 20000) + Op(2, 5, 100, 1) + Op(3, 31990, 100),
        Op(0, 15000) + Op(0, 1) + Op(2, 0xFFFFFFF6u, 0, 2) + Op(4, 44100 * 60, 44100) + Op(5, 0),
        Op(0, 14999) + Op(1, 14000, 999) + Op(2, 0x7FFFFFFFu, 0x7FFFFFFFu, 1) +
            Op(3, 0x7FFFFFF0u, 0x7FFFFFFFu),
    };
}

void Fuzz(const std::uint8_t* data, std::size_t size)
{
    Mp3InputStore store;
    std::vector<std::uint8_t> plain;
    Script script{data, size};
    for (int step = 0; script.More() && step < 64; ++step) {
        const std::uint8_t op = script.data[script.at++] % 6;
        const std::uint32_t a = script.Next32(), b = script.Next32(), c = script.Next32();
        const auto sa = static_cast<std::int32_t>(a), sb = static_cast<std::int32_t>(b),
                   sc = static_cast<std::int32_t>(c);
        switch (op) {
        case 0: { // append a few thousand bytes of a counting pattern
            std::vector<std::uint8_t> bytes(a % 40000);
            // Adding the step number gives an offset another value when it is refilled after a
            // clear, so stale bytes would show.
            for (std::size_t i = 0; i < bytes.size(); ++i)
                bytes[i] = static_cast<std::uint8_t>(plain.size() + i + step);
            if (!store.Append(bytes.data(), bytes.size()))
                FuzzFail("a small append refused");
            plain.insert(plain.end(), bytes.begin(), bytes.end());
            break;
        }
        case 1: { // copy a part that was received
            const std::int32_t received = store.Received();
            if (received == 0)
                break;
            const std::int32_t position = static_cast<std::int32_t>(a % static_cast<std::uint32_t>(received));
            // The added 1 lets a copy reach exactly to the end; with 32000 received and position
            // 10000, count ranges from 0 to 22000.
            const std::int32_t count =
                static_cast<std::int32_t>(b % static_cast<std::uint32_t>(received - position + 1));
            std::vector<std::uint8_t> out(static_cast<std::size_t>(count));
            store.CopyOut(position, out.data(), count);
            if (count && std::memcmp(out.data(), plain.data() + position, out.size()) != 0)
                FuzzFail("copied bytes differ from those appended");
            break;
        }
        case 2: {
            const std::int32_t total = sc < 0 ? 0 : sc;
            // The 64-bit sum keeps total + 1 from overflowing at the largest 32-bit total, and is
            // never zero as a divisor.
            const auto current = static_cast<std::int32_t>((sa < 0 ? 0 : sa) % (std::int64_t{total} + 1));
            const std::int32_t position =
                Mp3SeekPosition(current, sb, static_cast<std::int32_t>(a >> 30), total);
            if (position < 0 || position > total)
                FuzzFail("a seek outside the stream");
            break;
        }
        case 3: {
            // A positive limit needs a non-negative position and that many bytes left. The
            // difference is taken in 64 bits because the operands may be of opposite sign and
            // extreme.
            const std::int32_t limit = Mp3ReadLimit(sa, sb, sc);
            if (limit < 0 || (sb >= 0 && limit > sb) ||
                (limit > 0 && (sa < 0 || std::int64_t{sc} - sa < limit)))
                FuzzFail("a read past the end of the stream");
            break;
        }
        case 4:
            if (Mp3DurationSeconds(sa, sb) < 0 && sa >= 0)
                FuzzFail("a negative duration");
            break;
        default:
            store.Clear();
            plain.clear();
        }
        // Checked after each operation, including those that should leave the store untouched.
        if (store.Received() != static_cast<std::int32_t>(plain.size()))
            FuzzFail("received bytes miscounted");
    }
}
