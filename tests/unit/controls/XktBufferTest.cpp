/*
 * Tests a bounded stack of untyped heap items: what it keeps when full, who frees an item, and how
 * it is saved and loaded. NewItem makes items holding one number, Walk reads them from oldest to
 * newest, and Stack records each disposal. Put passes an item to the buffer if it returns true,
 * and Get passes it back to the caller, who then frees it. The stream tests compare exact bytes
 * and stop positions, so a change of the stored format shows up here.
 */
#include "support/Exceptions.h"
#include "storage/Xktdynlifobuffer.h"
#include "storage/Xktstreamutils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void* NewItem(std::int32_t value)
{
    // Allocated with malloc because the tests and the disposal handler release items with free.
    void* item = std::malloc(sizeof value);
    std::memcpy(item, &value, sizeof value);
    return item;
}

// -1 for a null item.
std::int32_t ValueOf(const void* item)
{
    // The value -1 marks null, so the tests use positive numbers for real items.
    std::int32_t value = -1;
    if (item)
        std::memcpy(&value, item, sizeof value);
    return value;
}

// Items from the oldest, as the buffer walks them.
std::vector<std::int32_t> Walk(const TXKTBuffer& buffer)
{
    std::vector<std::int32_t> values;
    // The end test comes before GetItem, so an empty buffer gives an empty list.
    for (TXKTBufferNode node = buffer.FirstNode(); !buffer.EOFBuffer(node); node = buffer.NextNode(node))
        values.push_back(ValueOf(buffer.GetItem(node)));
    return values;
}

// A stack whose disposals are recorded.
struct Stack {
    std::vector<std::int32_t> disposed; // outlives the buffer, which disposes on destruction
    TXKTDynLIFOBuffer buffer;
    Stack()
    {
        // The handler takes over the freeing, and has to read the value before it does so. It
        // captures this, so a Stack must stay where it was built.
        buffer.OnDestroyItem = [this](TObject& sender, void* item) {
            EXPECT_EQ(&sender, &buffer);
            disposed.push_back(ValueOf(item));
            std::free(item);
        };
        // 4 is the size of the number in an item; a null item has size 0.
        buffer.OnGetItemSize = [](TObject&, const void* item, std::int32_t& size) { size = item ? 4 : 0; };
    }
};

TEST(XktBuffer, BoundedStackDropsTheOldestOrRefuses)
{
    // Four items are put in each case. With limit 1 in circle mode, 2 pushes out 1, 3 pushes out 2
    // and 4 pushes out 3; without circle mode the fourth is refused. The limit -1 means no limit.
    const struct {
        std::int32_t maxEntries;
        bool circle;
        std::vector<std::int32_t> held, disposed;
        bool lastStored;
    } cases[] = {
        {3, true, {2, 3, 4}, {1}, true},
        {3, false, {1, 2, 3}, {}, false},
        {1, true, {4}, {1, 2, 3}, true},
        {-1, false, {1, 2, 3, 4}, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.maxEntries << (c.circle ? " circle" : ""));
        Stack stack;
        stack.buffer.SetMaxEntries(c.maxEntries);
        stack.buffer.SetCircleMode(c.circle);
        for (std::int32_t i = 1; i <= 3; ++i)
            ASSERT_TRUE(stack.buffer.Put(NewItem(i)));
        void* last = NewItem(4);
        const bool stored = stack.buffer.Put(last);
        EXPECT_EQ(stored, c.lastStored);
        // A refused item still belongs to the caller.
        if (!stored)
            std::free(last);
        EXPECT_EQ(Walk(stack.buffer), c.held);
        EXPECT_EQ(stack.buffer.Count(), static_cast<std::int32_t>(c.held.size()));
        // Checked while the stack is alive, because its destruction adds the held items to the
        // list.
        EXPECT_EQ(stack.disposed, c.disposed);
    }
}

TEST(XktBuffer, GetHandsOverTheNewestAndClearDisposesTheRest)
{
    Stack stack;
    EXPECT_EQ(stack.buffer.Get(), nullptr);
    EXPECT_TRUE(stack.buffer.isEmpty());
    for (std::int32_t i = 1; i <= 3; ++i)
        stack.buffer.Put(NewItem(i));
    void* item = stack.buffer.Get();
    EXPECT_EQ(ValueOf(item), 3);
    std::free(item);
    // Get is not a disposal, so the handler has not run.
    EXPECT_TRUE(stack.disposed.empty());
    stack.buffer.Clear();
    // Clear disposes from the newest to the oldest.
    EXPECT_EQ(stack.disposed, (std::vector<std::int32_t>{2, 1}));
    EXPECT_TRUE(stack.buffer.isEmpty());
    EXPECT_EQ(stack.buffer.Count(), 0);

    // Without OnDestroyItem the buffer frees the items itself (the leak
    // checker sees any it forgets), also on destruction.
    TXKTDynLIFOBuffer plain;
    // Circle mode is not set here, yet 4 and 5 remain, so a new buffer drops its oldest items when
    // full.
    plain.SetMaxEntries(2);
    for (std::int32_t i = 1; i <= 5; ++i)
        plain.Put(NewItem(i));
    EXPECT_EQ(Walk(plain), (std::vector<std::int32_t>{4, 5}));
}

TEST(XktBuffer, StreamsBackInTheSameOrder)
{
    Stack saved;
    for (std::int32_t i = 1; i <= 3; ++i)
        saved.buffer.Put(NewItem(i));
    TMemoryStream stream;
    saved.buffer.SaveToStream(stream);
    // The length 23 in little-endian order, the signature with its closing zero byte, then the
    // first item: its size 4 and its value 1. No item count is stored.
    const std::uint8_t head[] = {23,  0,   0,   0,   '@', 'X', 'K', 'T', 'B', 'u', 'f', 'f',
                                 'e', 'r', 'S', 't', 'r', 'e', 'a', 'm', '-', 'V', '0', '.',
                                 '1', '@', 0,   4,   0,   0,   0,   1,   0,   0,   0};
    // 4 + 23 bytes of header, then 4 bytes of size and 4 of value for each item.
    ASSERT_EQ(stream.Size(), 27 + 3 * 8);
    EXPECT_EQ(std::memcmp(stream.Memory(), head, sizeof head), 0);

    Stack loaded;
    // Shows that loading replaces the content: 99 is disposed and does not come back.
    loaded.buffer.Put(NewItem(99));
    // Saving leaves the position at the end, so the stream has to be rewound before loading.
    stream.SetPosition(0);
    loaded.buffer.LoadFromStream(stream);
    EXPECT_EQ(loaded.disposed, (std::vector<std::int32_t>{99}));
    for (const std::int32_t expected : {3, 2, 1}) {
        void* item = loaded.buffer.Get();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(ValueOf(item), expected);
        std::free(item);
    }
    EXPECT_TRUE(loaded.buffer.isEmpty());

    // Without sizes every item is written empty and read back as null.
    TXKTDynLIFOBuffer sizeless;
    sizeless.Put(NewItem(1));
    sizeless.Put(NewItem(2));
    TMemoryStream empty;
    sizeless.SaveToStream(empty);
    EXPECT_EQ(empty.Size(), 27 + 2 * 4);
    empty.SetPosition(0);
    Stack nulls;
    nulls.buffer.LoadFromStream(empty);
    // The count comes first because Get returns null for an empty buffer as well as for a null
    // item.
    EXPECT_EQ(nulls.buffer.Count(), 2);
    EXPECT_EQ(nulls.buffer.Get(), nullptr);
}

// The buffer's header, then `tail`.
std::vector<std::uint8_t> Signed(std::vector<std::uint8_t> tail)
{
    std::vector<std::uint8_t> bytes{23, 0, 0, 0};
    // 23 takes in the zero byte that ends the signature.
    bytes.insert(bytes.end(), TXKTBuffer::kSignature, TXKTBuffer::kSignature + 23);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

TEST(XktBuffer, ForeignOrDamagedStreams)
{
    // A foreign signature is no error: loading returns after 4 + 3 = 7 bytes. Bad lengths throw
    // once the length itself is read, at 4 for the signature or 27 + 4 = 31 for an item. Half an
    // item size ends at 27 + 2 = 29.
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool refused;
        std::int64_t stopsAt; // refused before reading on
    } cases[] = {
        {"another signature", {3, 0, 0, 0, 'a', 'b', 0, 4, 0, 0, 0, 1, 0, 0, 0}, false, 7},
        {"signature length beyond the data", {0xFF, 0xFF, 0, 0, 'a'}, true, 4},
        {"negative signature length", {0xFF, 0xFF, 0xFF, 0xFF}, true, 4},
        {"item size beyond the data", Signed({0, 0, 0, 0x40, 1, 2}), true, 31},
        {"negative item size", Signed({0xFE, 0xFF, 0xFF, 0xFF, 1, 2}), true, 31},
        {"half an item size", Signed({1, 0}), true, 29},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TMemoryStream stream;
        stream.WriteBuffer(c.bytes.data(), c.bytes.size());
        stream.SetPosition(0);
        Stack stack;
        // This item shows that a foreign stream leaves the existing content alone.
        stack.buffer.Put(NewItem(7));
        if (c.refused) {
            EXPECT_THROW(stack.buffer.LoadFromStream(stream), EReadError);
        } else {
            stack.buffer.LoadFromStream(stream);
            EXPECT_EQ(Walk(stack.buffer), (std::vector<std::int32_t>{7}));
        }
        // The position proves that a bad length is refused before any of its data is read.
        EXPECT_EQ(stream.Position(), c.stopsAt);
    }
}

} // namespace
