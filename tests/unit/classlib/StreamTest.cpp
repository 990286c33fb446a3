/*
 * Checks on memory streams that a plain Read or Write answers how many bytes it moved, while the
 * exact ReadBuffer and WriteBuffer raise when the count falls short. Content turns a stream's
 * memory into a string to compare, and LimitedStream cuts Write so that short writes can be
 * provoked. The position is shared by reads, writes and copies, so a test sets it again before a
 * step that depends on it.
 */
#include "support/Exceptions.h"
#include "streams/Stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

std::string Content(const TMemoryStream& stream)
{
    return std::string(reinterpret_cast<const char*>(stream.Memory()),
                       static_cast<std::size_t>(stream.Size()));
}

// A memory stream that takes at most `room` bytes in all, as a full disk does.
class LimitedStream : public TMemoryStream {
public:
    explicit LimitedStream(std::size_t room) : room_(room) {}
    std::size_t Write(const void* buffer, std::size_t count) override
    {
        // The base class is asked for no more than the room left: with 6 in all, two writes of 4
        // take 4 and then 2, and a later one takes 0.
        const std::size_t taken = TMemoryStream::Write(buffer, std::min(count, room_));
        room_ -= taken;
        return taken;
    }

private:
    std::size_t room_;
};

TEST(Streams, PlainReadMayFallShortWhereExactReadRaises)
{
    const struct {
        std::int64_t position;
        std::size_t request;
        std::size_t plain; // what Read answers; ReadBuffer raises unless it equals the request
    } cases[] = {
        {0, 5, 5}, {0, 10, 5}, {3, 2, 2}, {3, 3, 2}, {5, 1, 0}, {9, 4, 0}, {2, 0, 0},
    };
    for (const auto& c : cases) {
        TMemoryStream stream;
        stream.WriteBuffer("hello");
        char buffer[16] = {};
        stream.SetPosition(c.position);
        EXPECT_EQ(stream.Read(buffer, c.request), c.plain) << c.position << "+" << c.request;
        // Position 9 lies past the five letters, and substr throws beyond the end, so its start is
        // capped at 5.
        EXPECT_EQ(std::string(buffer, c.plain),
                  std::string("hello").substr(std::min<std::size_t>(c.position, 5), c.plain));
        // The plain read has moved the position, so it is set back before the exact read.
        stream.SetPosition(c.position);
        if (c.plain == c.request) {
            EXPECT_NO_THROW(stream.ReadBuffer(buffer, c.request));
        } else {
            try {
                stream.ReadBuffer(buffer, c.request);
                ADD_FAILURE() << "no read error at " << c.position << "+" << c.request;
            } catch (const EReadError& e) {
                EXPECT_EQ(e.Message(), "Stream read error");
            }
        }
    }
}

TEST(Streams, PlainWriteMayFallShortWhereExactWriteRaises)
{
    LimitedStream stream(6);
    EXPECT_EQ(stream.Write("abcd", 4), 4u);
    EXPECT_EQ(stream.Write("efgh", 4), 2u);
    EXPECT_EQ(Content(stream), "abcdef");
    LimitedStream exact(6);
    exact.WriteBuffer("abcd");
    try {
        exact.WriteBuffer("efgh");
        FAIL() << "no write error";
    } catch (const EWriteError& e) {
        EXPECT_EQ(e.Message(), "Stream write error");
        EXPECT_TRUE(e.InheritsFrom(EStreamError::Class));
    }
}

TEST(Streams, SeekPositionAndSizeOfAMemoryStream)
{
    TMemoryStream stream;
    stream.WriteBuffer("0123456789");
    // The rows run in order on one stream, and a soCurrent offset starts from the row before: 3 -
    // 1 = 2, 2 + 4 = 6, and 8 - 50 stops at 0.
    const struct {
        std::int64_t offset;
        TSeekOrigin origin;
        std::int64_t position;
    } cases[] = {
        {3, TSeekOrigin::soBeginning, 3}, {-1, TSeekOrigin::soCurrent, 2},
        {4, TSeekOrigin::soCurrent, 6},   {-2, TSeekOrigin::soEnd, 8},
        {-50, TSeekOrigin::soCurrent, 0}, {12, TSeekOrigin::soBeginning, 12},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stream.Seek(c.offset, c.origin), c.position);
        EXPECT_EQ(stream.Position(), c.position);
    }
    EXPECT_EQ(stream.Size(), 10) << "seeking past the end does not grow the stream";
    stream.WriteBuffer("x");
    EXPECT_EQ(Content(stream), std::string("0123456789\0\0x", 13)) << "the gap is filled with zeros";

    // Shrinking pulls the position from 13 back to the new end at 4; growing later leaves position
    // 1 alone.
    stream.SetSize(4);
    EXPECT_EQ(stream.Position(), 4);
    EXPECT_EQ(Content(stream), "0123");
    stream.SetPosition(1);
    stream.SetSize(8);
    EXPECT_EQ(stream.Position(), 1);
    EXPECT_EQ(Content(stream), std::string("0123\0\0\0\0", 8));
}

TEST(Streams, CopyFromTakesTheWholeSourceForZeroOrExactlyTheCount)
{
    TMemoryStream source;
    source.WriteBuffer("abcdefgh");
    source.SetPosition(6);
    TMemoryStream whole;
    // A count of 0 copies from the source's start, although its position is 6.
    EXPECT_EQ(whole.CopyFrom(source, 0), 8);
    EXPECT_EQ(Content(whole), "abcdefgh");

    source.SetPosition(2);
    TMemoryStream part;
    part.WriteBuffer(">");
    EXPECT_EQ(part.CopyFrom(source, 3), 3);
    EXPECT_EQ(Content(part), ">cde");
    EXPECT_EQ(source.Position(), 5);

    // The source stands at 5 with three bytes left, so exactly 4 cannot be had.
    EXPECT_THROW(part.CopyFrom(source, 4), EReadError);
    source.SetPosition(0);
    LimitedStream small(4);
    EXPECT_THROW(small.CopyFrom(source, 8), EWriteError);

    TMemoryStream loaded;
    loaded.LoadFromStream(source);
    EXPECT_EQ(Content(loaded), "abcdefgh");
    EXPECT_EQ(loaded.Position(), 0);
}

} // namespace
