#pragma once

// TXKTBuffer: a buffer of untyped items that writes itself to a stream and
// reads itself back:
//
//   int32 23, "@XKTBufferStream-V0.1@" and a zero byte
//   items, oldest first: int32 size S, then S bytes
//
// Items are blocks of memory the buffer owns once stored; an item it frees
// itself (without OnDestroyItem) and every item it reads from a stream comes
// from std::malloc (a size of 0 reads as a null item).

#include "streams/Stream.h"
#include "common/Xktobject.h"

#include <cstdint>
#include <functional>
#include <string>

using TXKTDestroyItemEvent = std::function<void(TObject& sender, void* item)>;
using TXKTGetItemSizeEvent = std::function<void(TObject& sender, const void* item, std::int32_t& size)>;

// A position in a buffer; null past the end.
using TXKTBufferNode = const void*;

class TXKTBuffer : public TXKTObject {
    CLASSLIB_CLASS(TXKTBuffer, TXKTObject)
public:
    static constexpr char kSignature[] = "@XKTBufferStream-V0.1@";

    TXKTBuffer() = default;

    TXKTDestroyItemEvent OnDestroyItem;
    TXKTGetItemSizeEvent OnGetItemSize;

    // An update count of the buffer's own; it does nothing else with it.
    void BeginUpdate() { ++updateCount_; }
    void EndUpdate()
    {
        if (updateCount_ > 0)
            --updateCount_;
    }
    bool Updating() const { return updateCount_ > 0; }

    // -1: unbounded.
    std::int32_t MaxEntries() const { return maxEntries_; }
    void SetMaxEntries(std::int32_t value) { maxEntries_ = value; }
    std::int32_t Count() const { return count_; }

    // Walks the items from the oldest.
    virtual TXKTBufferNode FirstNode() const = 0;
    virtual TXKTBufferNode NextNode(TXKTBufferNode node) const = 0;
    virtual void* GetItem(TXKTBufferNode node) const = 0;
    bool EOFBuffer(TXKTBufferNode node) const { return node == nullptr; }
    virtual bool isEmpty() const = 0;
    virtual bool isFull() const = 0;
    // Stores the item; false when it was not stored and stays the caller's.
    virtual bool Put(void* item) = 0;
    // The newest item, now the caller's; null when empty.
    virtual void* Get() = 0;
    virtual void Clear() = 0;

    // 0 unless OnGetItemSize says otherwise.
    std::int32_t GetItemSize(TXKTBufferNode node);

    virtual void SaveToStream(TStream& stream);
    // A stream with another signature leaves the buffer as it is; EReadError
    // for sizes beyond the stream's data (the items read so far are kept).
    virtual void LoadFromStream(TStream& stream);
#ifdef _WIN32
    // The class library's file-stream errors when the file cannot be opened.
    void SaveToFile(const std::string& fileName);
    void LoadFromFile(const std::string& fileName);
#endif

    // Disposes of an item: OnDestroyItem, else std::free.
    void clearItem(void* item);

protected:
    void SetCount(std::int32_t count)
    {
        count_ = count;
    }

private:
    std::int32_t updateCount_ = 0;
    std::int32_t maxEntries_ = -1;
    std::int32_t count_ = 0;
};
