#pragma once

// TXKTImageList: one image strip per entry; every drawing operation is the
// strip's, with `item` the image within it.

#include "lists/Xktcont_imageList.h"
#include "lists/Xktimagelist_strip.h"

class TXKTImageList : public TXKTCustomImageList {
    CLASSLIB_CLASS_PUBLISHED(TXKTImageList, TXKTCustomImageList)
public:
    explicit TXKTImageList(TComponent* owner = nullptr, std::string name = {});

    TXKTImageListItem& GetArrayItem(int index) const { return Strip(index); }
    TXKTImageListItem* GetArrayNameItem(const std::string& name) const
    {
        return static_cast<TXKTImageListItem*>(GetItemByName(name));
    }

    // The strip at Index.
    TXKTImageListItem& GetList() const { return Strip(Index()); }
    TXKTImageListItem& Strip(int list) const { return static_cast<TXKTImageListItem&>(GetItem(list)); }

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

    // From another image list: its strips and settings, Index 0.
    void Assign(const TPersistent* source) override;

protected:
    TXKTListItem& CreateItem() override;

private:
    bool InRange(int list) const { return list >= 0 && list < GetCount(); }
};

// Entry `index` of an image-list file into `strip`; the reader's result.
bool XKTIMLGetItem(const std::string& fileName, int index, TXKTImageListItem& strip);
