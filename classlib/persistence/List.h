#pragma once

// A list of borrowed pointers, indexed from 0. A bad index raises EListError
// "List index out of bounds (n)". Derived lists hear of every pointer that
// enters or leaves through Notify.

#include "support/ClassInfo.h"

#include <functional>
#include <vector>

enum class TListNotification { lnAdded, lnExtracted, lnDeleted };

class TList : public TObject {
    CLASSLIB_CLASS(TList, TObject)
public:
    TList() = default;
    ~TList() override;
    TList(const TList&) = delete;
    TList& operator=(const TList&) = delete;

    int Count() const { return static_cast<int>(items_.size()); }
    // Shrinks (notifying the removed pointers) or grows with nulls.
    void SetCount(int count);
    int Capacity() const { return static_cast<int>(items_.capacity()); }
    void SetCapacity(int capacity);

    void* Get(int index) const;
    void Put(int index, void* item);
    void* operator[](int index) const { return Get(index); }
    void* First() const { return Get(0); }
    void* Last() const { return Get(Count() - 1); }

    // The index of the new item.
    int Add(void* item);
    void Insert(int index, void* item);
    void Delete(int index);
    // Deletes the first occurrence; its former index, or -1.
    int Remove(void* item);
    // Removes the first occurrence without deleting it; the item, or null.
    void* Extract(void* item);
    int IndexOf(const void* item) const;
    void Exchange(int index1, int index2);
    void Move(int from, int to);
    // Removes the null entries.
    void Pack();
    void Clear();
    // compare < 0 when a comes before b.
    void Sort(const std::function<int(void* a, void* b)>& compare);

protected:
    virtual void Notify(void* /*item*/, TListNotification /*action*/) {}
    // Raises EListError with the class library's text for `index`.
    [[noreturn]] static void Error(const char* format, int index);

private:
    void CheckIndex(int index) const;

    std::vector<void*> items_; // not owned
};
