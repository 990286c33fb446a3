#pragma once

// Collections: a list of items of one item class that the collection owns.
// Derived collections hear of changes through Update (the item that changed,
// or null when all may have) and of items entering and leaving through Notify.

#include "persistence/Persistent.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TCollection;

class TCollectionItem : public TPersistent {
    CLASSLIB_CLASS(TCollectionItem, TPersistent)
public:
    TCollectionItem() = default;
    TCollectionItem(const TCollectionItem&) = delete;
    TCollectionItem& operator=(const TCollectionItem&) = delete;

    TCollection* Collection() const { return collection_; } // not owned: the collection owns the item
    // -1 while the item is in no collection.
    int Index() const;
    // Moves the item within its collection.
    void SetIndex(int index);
    // Unique within the collection, in the order items were added.
    int ID() const { return id_; }
    // The class name unless a derived item names itself.
    virtual std::string DisplayName() const { return std::string(ClassName()); }

protected:
    // Tells the collection this item (or, with allItems, every item) changed.
    void Changed(bool allItems);

private:
    friend class TCollection;
    TCollection* collection_ = nullptr;
    int id_ = 0;
};

enum class TCollectionNotification { cnAdded, cnExtracting, cnDeleting };

class TCollection : public TPersistent {
    CLASSLIB_CLASS(TCollection, TPersistent)
public:
    using ItemFactory = std::function<std::unique_ptr<TCollectionItem>()>;

    // `makeItem` creates an item of the collection's item class.
    explicit TCollection(ItemFactory makeItem);
    template <class Item>
    static ItemFactory ItemsOf()
    {
        return [] { return std::make_unique<Item>(); };
    }
    ~TCollection() override;
    TCollection(const TCollection&) = delete;
    TCollection& operator=(const TCollection&) = delete;

    int Count() const { return static_cast<int>(items_.size()); }
    // EListError "List index out of bounds (n)" for a bad index.
    TCollectionItem& Items(int index) const;
    template <class Item>
    Item& ItemAs(int index) const
    {
        return static_cast<Item&>(Items(index));
    }
    TCollectionItem& Add();
    TCollectionItem& Insert(int index);
    void Delete(int index);
    void Clear();
    TCollectionItem* FindItemID(int id) const;

    // Update is held while an update is open and sent once, for all items,
    // when the outermost one ends.
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return updateCount_; }

    // The object that owns the collection (for display and streaming), or null.
    virtual TPersistent* GetOwner() const { return nullptr; }

    // Copies a collection: same number of items, each item assigned from its counterpart.
    void Assign(const TPersistent* source) override;

protected:
    virtual void Update(TCollectionItem* /*item*/) {}
    virtual void Notify(TCollectionItem& /*item*/, TCollectionNotification /*action*/) {}
    void Changed();

private:
    friend class TCollectionItem;
    void MoveItem(int from, int to);
    void CheckIndex(int index) const;

    ItemFactory makeItem_;
    std::vector<std::unique_ptr<TCollectionItem>> items_;
    int nextId_ = 0;
    int updateCount_ = 0;
};

// A collection that names its owner.
class TOwnedCollection : public TCollection {
    CLASSLIB_CLASS(TOwnedCollection, TCollection)
public:
    TOwnedCollection(TPersistent* owner, ItemFactory makeItem)
        : TCollection(std::move(makeItem)), owner_(owner)
    {
    }
    TPersistent* GetOwner() const override { return owner_; }

private:
    TPersistent* owner_; // not owned
};
