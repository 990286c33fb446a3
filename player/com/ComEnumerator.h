// TComEnumerator: the standard enumerator over a snapshot of items (each
// item holding its own reference), for connection points, connections and
// data formats.
#pragma once

#include "runtime/ComPtr.h"

#include <ocidl.h>

#include <algorithm>
#include <vector>

// The enumerator balances references through these overloads, chosen by item type. A further item
// type needs both an AddRefItem and a ReleaseItem, or the template does not compile for it.
inline void AddRefItem(IConnectionPoint* point)
{
    point->AddRef();
}
inline void ReleaseItem(IConnectionPoint* point)
{
    point->Release();
}
inline void AddRefItem(const CONNECTDATA& data)
{
    data.pUnk->AddRef();
}
inline void ReleaseItem(const CONNECTDATA& data)
{
    data.pUnk->Release();
}
// Formats of no particular device (ptd null): nothing to copy or free.
inline void AddRefItem(const FORMATETC&) {}
inline void ReleaseItem(const FORMATETC&) {}

template <class Interface, class Item, const IID& Iid>
class TComEnumerator final : public Interface {
public:
    // Takes a reference of its own on every item.
    explicit TComEnumerator(std::vector<Item> items, std::size_t next = 0)
        : items_(std::move(items)), next_(next)
    {
        for (const Item& item : items_)
            AddRefItem(item);
    }

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == Iid) {
            *object = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&references_); }
    STDMETHODIMP_(ULONG) Release() override
    {
        // Kept in a local because references_ is gone once the object deletes itself.
        const ULONG count = InterlockedDecrement(&references_);
        if (count == 0)
            delete this;
        return count;
    }

    // Copies up to count items from the current position and moves past them. With three items and
    // next_ at 2, asking for 2 copies one, sets fetched to 1 and returns S_FALSE. fetched may be
    // null only when count is 1, where the result alone tells whether an item came.
    STDMETHODIMP Next(ULONG count, Item* items, ULONG* fetched) override
    {
        if (!items || (count != 1 && !fetched))
            return E_POINTER;
        ULONG done = 0;
        for (; done < count && next_ < items_.size(); ++done, ++next_) {
            items[done] = items_[next_];
            // This reference belongs to the caller, who releases it; the snapshot keeps its own.
            AddRefItem(items[done]);
        }
        if (fetched)
            *fetched = done;
        return done == count ? S_OK : S_FALSE;
    }
    STDMETHODIMP Skip(ULONG count) override
    {
        // Clamped so that next_ stays within the size: with five items and next_ at 3, Skip(4)
        // moves to 5 and returns S_FALSE.
        const std::size_t left = items_.size() - next_;
        next_ += std::min<std::size_t>(count, left);
        return count <= left ? S_OK : S_FALSE;
    }
    STDMETHODIMP Reset() override
    {
        next_ = 0;
        return S_OK;
    }
    // The copy starts at the same position, takes its own item references and then moves
    // independently.
    STDMETHODIMP Clone(Interface** copy) override
    {
        if (!copy)
            return E_POINTER;
        *copy = new (std::nothrow) TComEnumerator(items_, next_);
        return *copy ? S_OK : E_OUTOFMEMORY;
    }

private:
    // Private, so outside code ends the object through Release and not through delete.
    ~TComEnumerator()
    {
        for (const Item& item : items_)
            ReleaseItem(item);
    }

    // Starts at one: the creator owns that reference and needs no AddRef.
    LONG references_ = 1;
    std::vector<Item> items_;
    std::size_t next_;
};

using TEnumConnections = TComEnumerator<IEnumConnections, CONNECTDATA, IID_IEnumConnections>;
using TEnumConnectionPoints =
    TComEnumerator<IEnumConnectionPoints, IConnectionPoint*, IID_IEnumConnectionPoints>;
