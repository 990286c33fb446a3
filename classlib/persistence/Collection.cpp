/*
 * Manages an owned list of items, each with a link back to its collection that is set on insertion
 * and cleared before the item is destroyed. Adding and deleting call Notify for the item and then
 * Changed for the list. While an update is open, changes send nothing; closing the outermost one
 * sends a single Update for the whole list.
 */
#include "persistence/Collection.h"

#include "support/Exceptions.h"
#include "text/Format.h"

#include <algorithm>

// Searched by address on each call, so insertions and moves need no renumbering.
int TCollectionItem::Index() const
{
    if (!collection_)
        return -1;
    const auto& items = collection_->items_;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].get() == this)
            return static_cast<int>(i);
    return -1;
}

void TCollectionItem::SetIndex(int index)
{
    const int current = Index();
    if (current >= 0 && index != current) {
        collection_->MoveItem(current, index);
        Changed(true);
    }
}

void TCollectionItem::Changed(bool allItems)
{
    if (collection_ && collection_->updateCount_ == 0)
        collection_->Update(allItems ? nullptr : this);
}

TCollection::TCollection(ItemFactory makeItem) : makeItem_(std::move(makeItem)) {}

// The items are freed after this body ends; with the links cleared, their destructors cannot call
// back into the collection.
TCollection::~TCollection()
{
    // A derived collection is gone by now: no notifications.
    for (auto& item : items_)
        item->collection_ = nullptr;
}

void TCollection::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(Format(RtlText::ListIndexError, {index}));
}

TCollectionItem& TCollection::Items(int index) const
{
    CheckIndex(index);
    return *items_[index];
}

TCollectionItem& TCollection::Add()
{
    return Insert(Count());
}

TCollectionItem& TCollection::Insert(int index)
{
    // Count() itself is allowed here, unlike in CheckIndex: it means append.
    if (index < 0 || index > Count())
        throw EListError(Format(RtlText::ListIndexError, {index}));
    std::unique_ptr<TCollectionItem> item = makeItem_();
    TCollectionItem& added = *item;
    added.collection_ = this;
    // Numbers are not reused: after items 0, 1 and 2, deleting 2 still gives the next item 3.
    added.id_ = nextId_++;
    items_.insert(items_.begin() + index, std::move(item));
    Notify(added, TCollectionNotification::cnAdded);
    Changed();
    return added;
}

void TCollection::Delete(int index)
{
    CheckIndex(index);
    // Sent while the item is still in the list, so a handler can read its index and neighbours.
    Notify(*items_[index], TCollectionNotification::cnDeleting);
    // Taken out before it is destroyed, so its destructor finds no collection.
    std::unique_ptr<TCollectionItem> item = std::move(items_[index]);
    items_.erase(items_.begin() + index);
    item->collection_ = nullptr;
    item.reset();
    Changed();
}

void TCollection::Clear()
{
    if (items_.empty())
        return;
    // Groups the deletions into one Update. The catch block closes the update as well, since a
    // count left raised would silence the collection from then on.
    BeginUpdate();
    try {
        while (!items_.empty())
            Delete(Count() - 1);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

TCollectionItem* TCollection::FindItemID(int id) const
{
    for (const auto& item : items_)
        if (item->id_ == id)
            return item.get();
    return nullptr;
}

void TCollection::BeginUpdate()
{
    ++updateCount_;
}

void TCollection::EndUpdate()
{
    // A call without a matching BeginUpdate is ignored, so the count cannot go negative.
    if (updateCount_ > 0 && --updateCount_ == 0)
        Changed();
}

void TCollection::Changed()
{
    if (updateCount_ == 0)
        Update(nullptr);
}

void TCollection::MoveItem(int from, int to)
{
    // A target out of range goes to the nearest end. The target is the item's final index: moving
    // 0 to 2 in A B C D leaves B C D after the erase, then B C A D.
    to = std::clamp(to, 0, Count() - 1);
    std::unique_ptr<TCollectionItem> item = std::move(items_[from]);
    items_.erase(items_.begin() + from);
    items_.insert(items_.begin() + to, std::move(item));
}

void TCollection::Assign(const TPersistent* source)
{
    if (!source || !source->Is<TCollection>()) {
        TPersistent::Assign(source);
        return;
    }
    const auto& other = static_cast<const TCollection&>(*source);
    if (&other == this)
        return;
    BeginUpdate();
    try {
        // The copies come from this collection's own factory and get fresh IDs, since Clear does
        // not reset the counter.
        Clear();
        for (const auto& item : other.items_)
            Add().Assign(item.get());
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}
