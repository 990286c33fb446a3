#pragma once

// TXKTGraphicList: entries that are pictures of any graphic class of the
// class library; one image per entry (`item` is not used). A picture's
// change, and every change of the entries, is a change of the list.

#include "persistence/Collection.h"
#include "graphics/Picture.h"
#include "lists/Xktcont_imageList.h"

#include <memory>
#include <string>

class TXKTGraphicList;

class TXKTGraphicListItem : public TCollectionItem {
    CLASSLIB_CLASS_PUBLISHED(TXKTGraphicListItem, TCollectionItem)
public:
    TXKTGraphicListItem();

    TPicture& Picture() { return picture_; }
    const std::string& Name() const { return name_; }
    void SetName(const std::string& name);
    // Name, else the class name.
    std::string DisplayName() const override;
    // From another entry: its picture and Name.
    void Assign(const TPersistent* source) override;
    // The picture, stored as its graphic's class and file image.
    void DefineProperties(TFiler& filer) override;

private:
    TPicture picture_;
    std::string name_;
};

class TXKTGraphicListItems : public TOwnedCollection {
    CLASSLIB_CLASS(TXKTGraphicListItems, TOwnedCollection)
public:
    explicit TXKTGraphicListItems(TXKTGraphicList& list);
    TXKTGraphicListItem& Items(int index) const { return ItemAs<TXKTGraphicListItem>(index); }
    TXKTGraphicListItem& Add() { return static_cast<TXKTGraphicListItem&>(TCollection::Add()); }
    TXKTGraphicList& List() const { return list_; }

protected:
    void Update(TCollectionItem* item) override;

private:
    TXKTGraphicList& list_;
};

class TXKTGraphicList : public TXKTCustomImageList {
    CLASSLIB_CLASS_PUBLISHED(TXKTGraphicList, TXKTCustomImageList)
public:
    explicit TXKTGraphicList(TComponent* owner = nullptr, std::string name = {});

    TXKTGraphicListItems& Graphics() { return graphics_; }
    int GetCount() const override { return graphics_.Count(); }
    // One private item, named after entry `index`.
    TXKTListItem& GetItem(int index) const override;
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
    // The picture of a valid entry (one that holds a graphic); null otherwise.
    TGraphic* GraphicOf(int list) const;

    TXKTGraphicListItems graphics_;
    std::unique_ptr<TXKTListItem> named_;
};
