#pragma once

// TXKTImageListItem: images of one size side by side in one bitmap (the
// strip), with a one-bit mask strip while Masked (black opaque, white
// transparent; the image is black where the mask is white). The strip's
// width is its capacity and grows by AllocBy cells; image k's cell starts
// at k * Width.

#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "lists/Xktcont_items.h"
#include "common/Xktgraph.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

class TXKTImageListItem : public TXKTListItem {
    CLASSLIB_CLASS_PUBLISHED(TXKTImageListItem, TXKTListItem)
public:
    explicit TXKTImageListItem(TComponent* owner = nullptr, std::string name = {});
    // Without owner, of that image size: EInvalidGraphicOperation "Invalid
    // image size" when either is below 1.
    TXKTImageListItem(int width, int height);

    int GetCount() const { return static_cast<int>(cells_.size()); }
    bool GetEmpty() const override { return cells_.empty(); }
    void FreeData() override { Clear(); }
    std::uint8_t WriteFlag() const override;
    // The record: the header, Height, Width, AllocBy, Masked, then the
    // strips (ReadStream's part). Writing trims the image strip to the
    // images it holds. Sizes the data cannot hold raise EReadError.
    void ReadData(TStream& stream) override;
    void WriteData(TStream& stream) override;
    // The strips part alone: the count, the image strip and, when Masked,
    // the mask strip.
    void ReadStream(TStream& stream);
    // "Internal", and the legacy "Bitmap" (ReadStream's part), only read.
    void DefineProperties(TFiler& filer) override;
    // The strip file: a one-entry image-list file.
    void LoadFromFile(const std::string& fileName);
    void SaveToFile(const std::string& fileName);

    int AllocBy() const { return allocBy_; }
    void SetAllocBy(int value) { allocBy_ = value; }
    // A new size drops every image; values below 1 are ignored.
    int Width() const { return width_; }
    void SetWidth(int value);
    int Height() const { return height_; }
    void SetHeight(int value);
    bool Masked() const { return masked_; }
    // Keeps the images; a new mask strip shows them opaque.
    void SetMasked(bool value);
    TXKTSavePixelFormat PixelFormat() const { return pixelFormat_; }
    void SetPixelFormat(TXKTSavePixelFormat value) { pixelFormat_ = value; }
    // Pixels of the strip in use.
    int UsedWidth() const { return used_; }

    // False for none; true for one Height high and a whole number of cells
    // wide; otherwise "Invalid image size".
    bool CheckImage(const TBitmap* bitmap) const;
    // The index of the new image; with neither bitmap a blank cell; -1
    // without an image.
    int Add(TBitmap* image, TBitmap* mask);
    // The image and a mask of the pixels of `transparent`.
    int AddMasked(TBitmap* image, TColor transparent);
    // At or beyond the count: Add.
    void Insert(int index, TBitmap* image, TBitmap* mask);
    void InsertMasked(int index, TBitmap* image, TColor transparent);
    // Without a mask a masked strip shows the image opaque.
    void Replace(int index, TBitmap* image, TBitmap* mask);
    void ReplaceMasked(int index, TBitmap* image, TColor transparent);
    // At or beyond the count: nothing.
    void Delete(int index);
    void Move(int from, int to);
    // Drops every image without a change.
    void Clear();
    // Appends (inserts) the images of a strip of the same size.
    void AddImages(TXKTImageListItem& source);
    void InsertImages(int index, TXKTImageListItem& source);

    void GetBitmap(int index, TBitmap* bitmap);
    void GetMaskBitmap(int index, TBitmap* bitmap);
    RECT GetImageRect(int index) const;
    TBitmap& GetImageBitmap() { return image_; }
    TBitmap& GetImageMaskBitmap() { return mask_; }
    TColor TransparentColor(int index);
    TColor GetColorAtPoint(POINT point, int index);

    void Draw(TCanvas& canvas, int x, int y, int index);
    RECT DrawExt(TCanvas& canvas, const RECT& rect, std::uint16_t flags, int index);
    void ClipDraw(TCanvas& canvas, const RECT& rect, std::uint16_t flags, int offset, TColor color,
                  int index);

    // Turns a bitmap of `count` images side by side into the strip.
    void ConvertBmpToIML(TBitmap& bitmap, int count, bool masked);
    // The same from a bitmap file; Description becomes its name. Raises
    // naming the file when it holds no bitmap of `count` whole images.
    bool LoadFromBitmap(const std::string& fileName, int count, bool masked);

    // From another strip: its fields, images and masks.
    void Assign(const TPersistent* source) override;

private:
    void CheckIndex(int index) const;
    // Reserves a cell behind the used ones; its index.
    int PrepareSpace();
    void SetStripWidth(int width);
    // Moves the cells from `from` on by `cells` cells (either way).
    void ShiftCells(int from, int cells);
    // Masks the image by `transparent` where the strip is masked.
    void ReplaceByColor(int index, TBitmap& image, TColor transparent);

    int allocBy_ = 4;
    int height_ = 16;
    int used_ = 0;
    int width_ = 16;
    TXKTSavePixelFormat pixelFormat_ = TXKTSavePixelFormat::spfDefault;
    TBitmap image_;
    TBitmap mask_;
    std::vector<std::int16_t> cells_; // left edges
    bool masked_ = false;
};
