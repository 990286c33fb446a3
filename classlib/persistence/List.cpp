#include "persistence/List.h"

#include "support/Exceptions.h"
#include "text/Format.h"

#include <algorithm>

TList::~TList()
{
    // Derived lists are gone by now: Clear in their destructor if they must hear of it.
    items_.clear();
}

void TList::Error(const char* format, int index)
{
    throw EListError(Format(format, {index}));
}

void TList::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        Error(RtlText::ListIndexError, index);
}

void TList::SetCount(int count)
{
    if (count < 0)
        Error(RtlText::ListCountError, count);
    while (Count() > count)
        Delete(Count() - 1);
    items_.resize(count, nullptr);
}

void TList::SetCapacity(int capacity)
{
    if (capacity < Count())
        Error(RtlText::ListCapacityError, capacity);
    if (capacity > Capacity())
        items_.reserve(capacity);
    else
        items_.shrink_to_fit();
}

void* TList::Get(int index) const
{
    CheckIndex(index);
    return items_[index];
}

void TList::Put(int index, void* item)
{
    CheckIndex(index);
    void* old = items_[index];
    if (old == item)
        return;
    items_[index] = item;
    if (old)
        Notify(old, TListNotification::lnDeleted);
    if (item)
        Notify(item, TListNotification::lnAdded);
}

int TList::Add(void* item)
{
    items_.push_back(item);
    if (item)
        Notify(item, TListNotification::lnAdded);
    return Count() - 1;
}

void TList::Insert(int index, void* item)
{
    if (index < 0 || index > Count())
        Error(RtlText::ListIndexError, index);
    items_.insert(items_.begin() + index, item);
    if (item)
        Notify(item, TListNotification::lnAdded);
}

void TList::Delete(int index)
{
    CheckIndex(index);
    void* item = items_[index];
    items_.erase(items_.begin() + index);
    if (item)
        Notify(item, TListNotification::lnDeleted);
}

int TList::Remove(void* item)
{
    const int index = IndexOf(item);
    if (index >= 0)
        Delete(index);
    return index;
}

void* TList::Extract(void* item)
{
    const int index = IndexOf(item);
    if (index < 0)
        return nullptr;
    items_.erase(items_.begin() + index);
    if (item)
        Notify(item, TListNotification::lnExtracted);
    return item;
}

int TList::IndexOf(const void* item) const
{
    const auto found = std::find(items_.begin(), items_.end(), item);
    return found == items_.end() ? -1 : static_cast<int>(found - items_.begin());
}

void TList::Exchange(int index1, int index2)
{
    CheckIndex(index1);
    CheckIndex(index2);
    std::swap(items_[index1], items_[index2]);
}

void TList::Move(int from, int to)
{
    if (from == to)
        return;
    CheckIndex(from);
    CheckIndex(to);
    void* item = items_[from];
    items_.erase(items_.begin() + from);
    items_.insert(items_.begin() + to, item);
}

void TList::Pack()
{
    items_.erase(std::remove(items_.begin(), items_.end(), nullptr), items_.end());
}

void TList::Clear()
{
    while (!items_.empty())
        Delete(Count() - 1);
    items_.shrink_to_fit();
}

void TList::Sort(const std::function<int(void* a, void* b)>& compare)
{
    std::stable_sort(items_.begin(), items_.end(), [&](void* a, void* b) { return compare(a, b) < 0; });
}
