#pragma once

// TXKTBitmapList: one bitmap per entry. An entry of a list whose Source is
// not sdComponent stays empty until its bitmap is first asked for (outside
// design and loading) and is then loaded from the list's file, the
// program's resources or a bitmap file named after the entry's Ident.

#include "graphics/Bitmap.h"
#include "lists/Xktcont_imageList.h"

#include <string>

class TXKTBitmapListItem : public TXKTListItem {
    CLASSLIB_CLASS_PUBLISHED(TXKTBitmapListItem, TXKTListItem)
public:
    explicit TXKTBitmapListItem(TComponent* owner = nullptr, std::string name = {});

    // Loads on demand first (see above).
    TBitmap& Bitmap();
    // The bitmap as it is, without loading.
    TBitmap& StoredBitmap() { return bitmap_; }
    void SetBitmap(const TBitmap& bitmap) { bitmap_.Assign(bitmap); }
    TXKTSavePixelFormat PixelFormat() const { return pixelFormat_; }
    void SetPixelFormat(TXKTSavePixelFormat value) { pixelFormat_ = value; }

    bool GetEmpty() const override { return bitmap_.Empty(); }
    void FreeData() override;
    std::uint8_t WriteFlag() const override;
    void ReadData(TStream& stream) override;
    void WriteData(TStream& stream) override;

    // From another bitmap entry: AssignStd, its bitmap (loaded on demand)
    // and pixel format.
    void Assign(const TPersistent* source) override;

private:
    void LoadOnDemand();

    TBitmap bitmap_;
    TXKTSavePixelFormat pixelFormat_ = TXKTSavePixelFormat::spfDefault;
};

// The bitmap file an entry of `ident` loads with sdPath: the folder (that
// of `fileName` for ppFixed, else the prefix's), the first three characters
// of `fileName`'s name, the ident in decimal, ".bmp".
std::string XKTBMLPathItemName(TXKTPathPrefix prefix, const std::string& fileName, std::uint16_t ident);

// The library an entry of `ident` loads with sdLibResource: `fileName`
// itself for ppWindows and ppSystem, else named as for sdPath.
std::string XKTBMLLibItemName(TXKTPathPrefix prefix, const std::string& fileName, std::uint16_t ident);
// Opens `fileName` as a library of data only and takes the bitmap `ident`
// from it through XKTBmpLoad; false when it cannot be opened.
bool XKTBmpLoadFromFile(const std::string& fileName, std::uint16_t ident, TBitmap& bitmap);
// Takes no bitmap from the library and answers true: such entries stay empty.
bool XKTBmpLoad(HMODULE module, std::uint16_t ident, TBitmap& bitmap);

// Entry `index` of a bitmap-list file into `bitmap`; the reader's result.
bool XKTBMLGetItem(const std::string& fileName, int index, TBitmap& bitmap);

class TXKTBitmapList : public TXKTCustomImageList {
    CLASSLIB_CLASS_PUBLISHED(TXKTBitmapList, TXKTCustomImageList)
public:
    explicit TXKTBitmapList(TComponent* owner = nullptr, std::string name = {});

    // The bitmap of the entry at Index.
    TBitmap& GetBitmap() const { return GetArrayItem(Index()).Bitmap(); }
    TXKTBitmapListItem& GetArrayItem(int index) const
    {
        return static_cast<TXKTBitmapListItem&>(GetItem(index));
    }
    TXKTBitmapListItem* GetArrayNameItem(const std::string& name) const
    {
        return static_cast<TXKTBitmapListItem*>(GetItemByName(name));
    }

    // `list` selects the entry; `item` is not used.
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

protected:
    TXKTListItem& CreateItem() override;

private:
    bool InRange(int list) const { return list >= 0 && list < GetCount(); }
};
