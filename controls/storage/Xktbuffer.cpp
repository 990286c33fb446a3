/*
 * Writes a buffer's items to a stream behind a signature and reads them back, leaving storage to
 * the derived class through FirstNode, NextNode, GetItem, Put and Clear. Item sizes come from
 * OnGetItemSize when saving, so without that handler every item is written as size 0 and reads
 * back as null.
 */
#include "storage/Xktbuffer.h"

#include "support/Exceptions.h"
#include "storage/Xktstreamutils.h"

#include <cstdlib>
#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

namespace {

struct FreeItem {
    void operator()(void* item) const { std::free(item); }
};

} // namespace

std::int32_t TXKTBuffer::GetItemSize(TXKTBufferNode node)
{
    std::int32_t size = 0;
    if (OnGetItemSize)
        OnGetItemSize(*this, GetItem(node), size);
    return size;
}

void TXKTBuffer::SaveToStream(TStream& stream)
{
    stWriteInteger(stream, sizeof kSignature);
    stream.Write(kSignature, sizeof kSignature);
    for (TXKTBufferNode node = FirstNode(); !EOFBuffer(node); node = NextNode(node)) {
        const std::int32_t size = GetItemSize(node);
        if (size < 0)
            throw EWriteError(RtlText::WriteError);
        stWriteInteger(stream, size);
        if (size > 0)
            stream.Write(GetItem(node), static_cast<std::size_t>(size));
    }
}

void TXKTBuffer::LoadFromStream(TStream& stream)
{
    std::vector<char> signature(static_cast<std::size_t>(stReadCheckedSize(stream)));
    stream.ReadBuffer(signature.data(), signature.size());
    // The stored length includes the zero byte, so the text is cut at the first zero before
    // comparing.
    const std::string_view text(
        signature.data(),
        static_cast<std::size_t>(std::find(signature.begin(), signature.end(), '\0') - signature.begin()));
    if (text != kSignature)
        return;
    Clear();
    // The items carry no count and run to the stream's end, so nothing else may follow them.
    while (stream.Position() < stream.Size()) {
        const auto size = static_cast<std::size_t>(stReadCheckedSize(stream));
        std::unique_ptr<void, FreeItem> item(size != 0 ? std::malloc(size) : nullptr);
        if (size != 0 && !item)
            throw std::bad_alloc();
        stream.ReadBuffer(item.get(), size);
        // When Put returns false, the unique_ptr still owns the item and frees it.
        if (Put(item.get()))
            item.release();
    }
}

void TXKTBuffer::clearItem(void* item)
{
    // A handler replaces std::free entirely, so it must also release the malloc blocks that
    // LoadFromStream made.
    if (OnDestroyItem)
        OnDestroyItem(*this, item);
    else
        std::free(item);
}
