/*
 * Keeps the items in a chain of nodes where each owns the next older one and top_ owns the newest.
 * Put and Get work at the top, while FirstNode and NextNode walk up from the oldest, so a saved
 * buffer loads back in the same order.
 */
#include "storage/Xktdynlifobuffer.h"

TXKTDynLIFOBuffer::~TXKTDynLIFOBuffer()
{
    // Nodes hold bare pointers, so their items must be disposed of here, while the base's
    // OnDestroyItem still exists.
    Clear();
}

TXKTBufferNode TXKTDynLIFOBuffer::FirstNode() const
{
    const Node* node = top_.get();
    while (node && node->older)
        node = node->older.get();
    return node;
}

TXKTBufferNode TXKTDynLIFOBuffer::NextNode(TXKTBufferNode node) const
{
    for (const Node* newer = top_.get(); newer; newer = newer->older.get())
        if (newer->older.get() == node)
            return newer;
    return nullptr;
}

void* TXKTDynLIFOBuffer::GetItem(TXKTBufferNode node) const
{
    return node ? static_cast<const Node*>(node)->item : nullptr;
}

bool TXKTDynLIFOBuffer::Put(void* item)
{
    // With MaxEntries 3 and A, B, C stored, Put(D) in circle mode drops A and leaves D, C, B.
    if (isFull()) {
        // MaxEntries 0 leaves nothing to drop: store nothing then either.
        if (!circleMode_ || isEmpty())
            return false;
        if (MaxEntries() == 1)
            Clear();
        else
            DropOldest();
    }
    auto node = std::make_unique<Node>();
    node->item = item;
    node->older = std::move(top_);
    top_ = std::move(node);
    SetCount(Count() + 1);
    return true;
}

void* TXKTDynLIFOBuffer::Get()
{
    if (!top_)
        return nullptr;
    void* item = top_->item;
    // The move empties older before the old top is deleted, so the rest of the chain survives.
    top_ = std::move(top_->older);
    SetCount(Count() - 1);
    return item;
}

void TXKTDynLIFOBuffer::Clear()
{
    // One node at a time: a long list must not unwind recursively.
    while (top_) {
        std::unique_ptr<Node> node = std::move(top_);
        top_ = std::move(node->older);
        clearItem(node->item);
    }
    SetCount(0);
}

void TXKTDynLIFOBuffer::DropOldest()
{
    // link ends at the pointer that owns the oldest node, be it top_ or an older link, so one
    // reset unlinks it. The stack must not be empty.
    std::unique_ptr<Node>* link = &top_;
    while ((*link)->older)
        link = &(*link)->older;
    void* item = (*link)->item;
    link->reset();
    SetCount(Count() - 1);
    clearItem(item);
}
