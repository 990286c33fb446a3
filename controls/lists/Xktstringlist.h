#pragma once

// TXKTStringList: entries that are lists of text lines. Record payload
// (header bit 3 when there are lines): the lines' text, a compressed block
// when Compressed, else a 32-bit length and the text.

#include "persistence/StringList.h"
#include "lists/Xktcont_items.h"

#include <string>

class TXKTStringListItem : public TXKTListItem {
    CLASSLIB_CLASS_PUBLISHED(TXKTStringListItem, TXKTListItem)
public:
    explicit TXKTStringListItem(TComponent* owner = nullptr, std::string name = {});

    TStringList& Items() { return items_; }
    const TStringList& Items() const { return items_; }
    void SetItems(const TStringList& items) { items_.Assign(&items); }

    bool GetEmpty() const override { return items_.Count() == 0; }
    void FreeData() override { items_.Clear(); }
    std::uint8_t WriteFlag() const override;
    void ReadData(TStream& stream) override;
    void WriteData(TStream& stream) override;

    // From another string entry: AssignStd and the lines; from a string
    // list: the lines.
    void Assign(const TPersistent* source) override;

private:
    TStringList items_;
};

class TXKTStringList : public TXKTCustomContainer {
    CLASSLIB_CLASS_PUBLISHED(TXKTStringList, TXKTCustomContainer)
public:
    explicit TXKTStringList(TComponent* owner = nullptr, std::string name = {});

    TXKTStringListItem& GetArrayItem(int index) const
    {
        return static_cast<TXKTStringListItem&>(GetItem(index));
    }
    TXKTStringListItem* GetArrayNameItem(const std::string& name) const
    {
        return static_cast<TXKTStringListItem*>(GetItemByName(name));
    }

protected:
    TXKTListItem& CreateItem() override;
};
