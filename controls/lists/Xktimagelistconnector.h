#pragma once

// TXKTImageListConnector: entries that are image lists of the class
// library, bound by reference through change links: a change of a bound
// list, and the end of one (which unbinds it), is a change of the
// connector. `list` selects the entry, `item` the image in its list.

#include "persistence/Collection.h"
#include "graphics/ImageList.h"
#include "lists/Xktcont_imageList.h"

#include <memory>
#include <string>

class TXKTImageListConnector;

class TXKTBorImageListItem : public TCollectionItem {
    CLASSLIB_CLASS_PUBLISHED(TXKTBorImageListItem, TCollectionItem)
public:
    TXKTBorImageListItem();

    TCustomImageList* ImageList() const { return list_; }
    // Moves the link to the new list (null: none); the connector's change.
    void SetImageList(TCustomImageList* list);
    const std::string& Name() const { return name_; }
    void SetName(const std::string& name);
    // Name, else the class name.
    std::string DisplayName() const override;

private:
    void ConnectorChange();

    TCustomImageList* list_ = nullptr; // not owned
    std::string name_;
    TChangeLink link_;
};

class TXKTBorImageListItems : public TOwnedCollection {
    CLASSLIB_CLASS(TXKTBorImageListItems, TOwnedCollection)
public:
    explicit TXKTBorImageListItems(TXKTImageListConnector& connector);
    TXKTBorImageListItem& Items(int index) const { return ItemAs<TXKTBorImageListItem>(index); }
    TXKTBorImageListItem& Add() { return static_cast<TXKTBorImageListItem&>(TCollection::Add()); }
    TXKTImageListConnector& Connector() const { return connector_; }

protected:
    void Update(TCollectionItem* item) override;

private:
    TXKTImageListConnector& connector_;
};

class TXKTImageListConnector : public TXKTCustomImageList {
    CLASSLIB_CLASS_PUBLISHED(TXKTImageListConnector, TXKTCustomImageList)
public:
    explicit TXKTImageListConnector(TComponent* owner = nullptr, std::string name = {});

    TXKTBorImageListItems& ImageLists() { return lists_; }
    // The entries of ImageLists; the own item list stays empty.
    int GetCount() const override { return lists_.Count(); }
    // One private item, named after entry `index`.
    TXKTListItem& GetItem(int index) const override;
    // Reports a change of an entry.
    void EntryChanged() { Change(); }

    TCanvas* BmpCanvas(int list) override;
    RECT ItemRect(int list, int item) override;
    int Dimensions(int list, int which) override;
    int ItemCount(int list) override;
    bool IsValidItem(int list, int item) override;
    void GetBitmapItem(int list, int item, TBitmap* bitmap) override;
    bool Masked(int list) override;
    HPALETTE Palette(int list) override;
    TColor TransparentColor(int list, int item) override;
    TColor GetColorAtPoint(POINT point, int list, int item) override;
    void Draw(TCanvas& canvas, int x, int y, int list, int item) override;
    RECT DrawExt(TCanvas& canvas, const RECT& rect, std::uint16_t flags, int list, int item) override;
    void ClipDraw(TCanvas& canvas, const RECT& rect, std::uint16_t flags, int offset, TColor color, int list,
                  int item) override;

private:
    // The entry's list; EListError for a bad entry, null for an unbound one.
    TCustomImageList* ListOf(int list) const { return lists_.Items(list).ImageList(); }
    bool InRange(int list) const { return list >= 0 && list < lists_.Count(); }

    TXKTBorImageListItems lists_;
    std::unique_ptr<TXKTListItem> named_;
};
