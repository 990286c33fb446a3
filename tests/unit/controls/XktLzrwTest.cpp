/*
 * Checks a block compressor against known bytes, by round trips and with damaged input. A block
 * starts with a flag byte: 0x80 is followed by the input as it is, 0x40 by groups of a 16-bit
 * control word and up to 16 items, its highest bit standing for the first item. A clear bit is a
 * literal byte, a set one a copy or a run. Compress and Expand wrap the two calls and cut their
 * buffers to the returned size.
 */
#include "support/Exceptions.h"
#include "storage/Lzrw1.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The standard fixes the output of mt19937, so a seed gives the same bytes on any platform and a
// failure can be repeated.
Bytes Random(std::size_t size, unsigned seed)
{
    std::mt19937 gen(seed);
    Bytes bytes(size);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(gen());
    return bytes;
}

Bytes Compress(const Bytes& input)
{
    // The compressor needs room beyond the input size while it works, even though the finished
    // block is at most one byte longer than the input.
    Bytes block(input.size() + kXKTLzrwCompressSlack);
    block.resize(XKTLZRWCompress(input, block));
    return block;
}

// Expands into a buffer of exactly `capacity` bytes, so that the sanitizers
// see any access beyond it.
Bytes Expand(const Bytes& block, std::size_t capacity = kXKTLzrwMaxBlock)
{
    Bytes out(capacity);
    out.resize(XKTLZRWDecompress(block, out));
    return out;
}

TEST(XktLzrw, KnownBlocks)
{
    EXPECT_EQ(Compress({}), (Bytes{0x80}));
    // Control word 0x8000 makes the first item a coded one. Offset 0 marks a run, whose 12-bit
    // length is stored less 16: 0x054 = 84 stands for 100 bytes of the 0x41 that follows.
    EXPECT_EQ(Compress(Bytes(100, 0x41)), (Bytes{0x40, 0x80, 0x00, 0x00, 0x00, 0x54, 0x41}));

    // Noise does not shrink, so the block is the flag and the plain input.
    const Bytes noise = Random(500, 1);
    Bytes stored{0x80};
    stored.insert(stored.end(), noise.begin(), noise.end());
    EXPECT_EQ(Compress(noise), stored);

    // Three literals, a copy of 12 bytes from 3 back, a literal.
    const Bytes abc{'a', 'b', 'c', 'a', 'b', 'c', 'a', 'b', 'c', 'a', 'b', 'c', 'a', 'b', 'c', 'x'};
    // Control word 0x1000 marks the fourth item. In 0x0039 the upper 12 bits are the offset 3 and
    // the low 4 bits the length less 3: 9 + 3 = 12.
    EXPECT_EQ(Compress(abc), (Bytes{0x40, 0x10, 0x00, 'a', 'b', 'c', 0x00, 0x39, 'x'}));
}

TEST(XktLzrw, CopyOverlapsItsOwnOutput)
{
    // A literal, then offset 1 length 18: the byte nineteen times.
    EXPECT_EQ(Expand({0x40, 0x40, 0x00, 'A', 0x00, 0x1F}), Bytes(19, 'A'));
    // Offset 2 length 6 repeats a pair.
    EXPECT_EQ(Expand({0x40, 0x20, 0x00, 'A', 'B', 0x00, 0x23}),
              (Bytes{'A', 'B', 'A', 'B', 'A', 'B', 'A', 'B'}));
}

TEST(XktLzrw, RoundTripsOverSizesAndContents)
{
    // The contents sit on both sides of the format's limits: a run item covers at least 16 bytes,
    // and a 12-bit offset reaches back at most 4095.
    const std::vector<std::pair<std::string, std::function<Bytes(std::size_t)>>> contents = {
        {"runs of 15",
         [](std::size_t n) {
             Bytes b(n);
             for (std::size_t i = 0; i < n; ++i)
                 b[i] = static_cast<std::uint8_t>(i / 15);
             return b;
         }},
        {"runs of 16",
         [](std::size_t n) {
             Bytes b(n);
             for (std::size_t i = 0; i < n; ++i)
                 b[i] = static_cast<std::uint8_t>(i / 16);
             return b;
         }},
        {"one long run", [](std::size_t n) { return Bytes(n, 0x5A); }},
        {"repeat at 4095",
         [](std::size_t n) {
             Bytes b = Random(n, 2);
             // Going forwards, this reads bytes it has already replaced, so the first 4095 repeat
             // through the whole buffer.
             for (std::size_t i = 4095; i < n; ++i)
                 b[i] = b[i - 4095];
             return b;
         }},
        {"repeat at 4096",
         [](std::size_t n) {
             Bytes b = Random(n, 3);
             for (std::size_t i = 4096; i < n; ++i)
                 b[i] = b[i - 4096];
             return b;
         }},
        {"text",
         [](std::size_t n) {
             // The index i * 7 / 5 skips two of seven letters, which leaves a text that still
             // repeats.
             const std::string words = "the quick brown fox jumps over the lazy dog; ";
             Bytes b(n);
             for (std::size_t i = 0; i < n; ++i)
                 b[i] = static_cast<std::uint8_t>(words[(i * 7 / 5) % words.size()]);
             return b;
         }},
        {"random", [](std::size_t n) { return Random(n, 4); }},
    };
    // 16 and 17 lie around the end of a control word's items; 32781 is the largest block.
    for (const std::size_t size : {0, 1, 2, 3, 16, 17, 4095, 4096, 32767, 32768, 32781}) {
        for (const auto& [name, make] : contents) {
            SCOPED_TRACE(name + ", " + std::to_string(size) + " bytes");
            const Bytes input = make(size);
            const Bytes block = Compress(input);
            ASSERT_GE(block.size(), 1u);
            // Input that would grow is stored instead, which costs the flag byte and no more.
            EXPECT_LE(block.size(), size + 1);
            // The buffer has exactly the input's size, so an expansion one byte too long is
            // refused.
            EXPECT_EQ(Expand(block, size), input);
        }
    }
}

TEST(XktLzrw, CopiesReachBack4095BytesAndNoFurther)
{
    // 18 bytes, zeros (one run item, which leaves the table alone), the 18 bytes again.
    const Bytes pattern{9, 8, 7, 6, 5, 4, 3, 2, 1, 19, 18, 17, 16, 15, 14, 13, 12, 11};
    const auto repeated = [&](std::size_t distance) {
        Bytes b(distance + pattern.size(), 0);
        std::copy(pattern.begin(), pattern.end(), b.begin());
        std::copy(pattern.begin(), pattern.end(), b.begin() + static_cast<std::ptrdiff_t>(distance));
        return b;
    };
    const Bytes near = Compress(repeated(4095));
    // Offset 0xFFF = 4095 and length 15 + 3 = 18.
    EXPECT_EQ((Bytes{near.end() - 2, near.end()}), (Bytes{0xFF, 0xFF}));
    EXPECT_EQ(Expand(near), repeated(4095));

    // One further back: 18 literals and a third control word instead of the copy.
    const Bytes far = Compress(repeated(4096));
    // The near block has 18 literals, a run and a copy, 20 items under two control words. The far
    // one has 18 + 1 + 18 = 37 items and needs a third.
    EXPECT_EQ(far.size(), near.size() - 2 + 18 + 2);
    EXPECT_EQ(Expand(far), repeated(4096));
}

// Zeros, eight distinct bytes, "PQRS" at `at`, five more bytes and "PQRS"
// again at the end.
Bytes RepeatBehindRuns(std::size_t at)
{
    // The tail of 21 bytes starts at at - 8 and ends the buffer at at + 13, so at must be 8 or
    // more. The second "PQRS" lies 9 behind the first.
    Bytes b(at + 13, 0);
    const std::uint8_t tail[] = {1,   2, 3,  4,  5,  6,  7,   8,   'P', 'Q', 'R',
                                 'S', 9, 10, 11, 12, 13, 'P', 'Q', 'R', 'S'};
    std::copy(std::begin(tail), std::end(tail), b.begin() + static_cast<std::ptrdiff_t>(at - 8));
    return b;
}

TEST(XktLzrw, PositionsFrom32768AreNeverCopied)
{
    // Below 32768 the second "PQRS" is a copy.
    const Bytes near = RepeatBehindRuns(32760);
    const Bytes nearBlock = Compress(near);
    // Offset 9 and length 1 + 3 = 4.
    EXPECT_EQ((Bytes{nearBlock.end() - 2, nearBlock.end()}), (Bytes{0x00, 0x91}));
    EXPECT_EQ(Expand(nearBlock), near);

    // From 32768 on the same repeat stays literal (a block of 32781 bytes).
    const Bytes across = RepeatBehindRuns(32768);
    ASSERT_EQ(across.size(), kXKTLzrwMaxBlock);
    const Bytes acrossBlock = Compress(across);
    EXPECT_EQ(acrossBlock[0], 0x40);
    EXPECT_EQ((Bytes{acrossBlock.end() - 4, acrossBlock.end()}), (Bytes{'P', 'Q', 'R', 'S'}));
    // Four literals take the place of a two-byte copy; both blocks need the same number of control
    // words.
    EXPECT_EQ(acrossBlock.size(), nearBlock.size() + 2);
    EXPECT_EQ(Expand(acrossBlock), across);
}

TEST(XktLzrw, DamagedBlocksAreRefused)
{
    // A capacity of 100 is ample where the block itself is cut short, so those cases are not
    // refused for lack of room. In the others the output is too small: the run asks for 0xFFF + 16
    // = 4111 bytes.
    const struct {
        const char* what;
        Bytes block;
        std::size_t capacity;
    } cases[] = {
        {"empty", {}, 100},
        {"flag only", {0x40}, 100},
        {"copy without its bytes", {0x40, 0x80, 0x00, 0x00}, 100},
        {"copy before the start", {0x40, 0x80, 0x00, 0x00, 0x13}, 100},
        {"copy beyond the output", {0x40, 0x40, 0x00, 'A', 0x00, 0x1F}, 10},
        {"run without its byte", {0x40, 0x80, 0x00, 0x00, 0x00, 0x04}, 100},
        {"run beyond the output", {0x40, 0x80, 0x00, 0x00, 0x0F, 0xFF, 0x41}, 100},
        {"literal beyond the output", {0x40, 0x00, 0x00, 1, 2, 3}, 2},
        {"stored beyond the output", {0x80, 1, 2, 3}, 2},
        {"half a control word",
         {0x40, 0x00, 0x00, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 0x00},
         100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(Expand(c.block, c.capacity), EStreamError);
    }
}

TEST(XktLzrw, DamagedBlocksStayInsideTheirBuffers)
{
    // Words in random order, with a run: literals, copies and runs.
    const std::string words[] = {"alpha ", "bravo ", "charlie ", "delta ", "echo ", "foxtrot ", "golf "};
    std::mt19937 pick(6);
    // Forty equal bytes make sure that the block holds a run.
    Bytes input(40, '-');
    while (input.size() < 3000)
        for (const char c : words[pick() % 7])
            input.push_back(static_cast<std::uint8_t>(c));
    const Bytes good = Compress(input);
    // A stored block would leave the expansion of items untested.
    ASSERT_EQ(good[0], 0x40);

    // Every cut of a good block, and many changed bytes: each expands or is
    // refused, and the sanitizers see every access.
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        // Success and EStreamError are both accepted; any other exception fails the test.
        try {
            Expand({good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut)}, input.size());
        } catch (const EStreamError&) {
        }
    }
    std::mt19937 gen(7);
    for (int round = 0; round < 2000; ++round) {
        Bytes bad = good;
        for (int n = 0; n < 4; ++n)
            bad[1 + gen() % (bad.size() - 1)] = static_cast<std::uint8_t>(gen());
        try {
            const Bytes out = Expand(bad, input.size());
            EXPECT_LE(out.size(), input.size());
        } catch (const EStreamError&) {
        }
    }
}

} // namespace
