#pragma once

// TXKTShapeFill: what fills a shape: a style (none, brush bitmap, brush,
// bitmap, bitmap from an image list, gradient), the bitmap, the bitmap an
// owner takes from an image list, the gradient and the tile mode.

#include "graphics/Bitmap.h"
#include "parts/Xktgradient.h"
#include "common/Xktgraph.h"
#include "common/Xktobject.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

class TXKTShapeFill : public TXKTObject {
    CLASSLIB_CLASS_PUBLISHED(TXKTShapeFill, TXKTObject)
public:
    TXKTShapeFill();
    ~TXKTShapeFill() override;

    // Its changes reach the owner.
    TBitmap& Bitmap() const { return *bitmap_; }
    // Copies the picture.
    void SetBitmap(const TBitmap& value);
    // Filled by the owner from an image list; no change event.
    TBitmap& ListBitmap() const { return *listBitmap_; }
    void SetListBitmap(const TBitmap& value);
    TXKTGradient* Gradient() const { return gradient_.get(); }
    void SetGradient(const TXKTGradient& value);
    TXKTFillStyle Style() const { return style_; }
    void SetFillStyle(TXKTFillStyle value);
    TXKTTileMode TileMode() const { return tileMode_; }
    void SetTileMode(TXKTTileMode value);

    // Bitmap for sfBitmap, ListBitmap for sfBitmapList, else null.
    TBitmap* GetBitmap() const;
    // sfNone, or a bitmap style whose bitmap is empty.
    bool GetEmpty() const;
    // Whether the fill depends on the painted area's size.
    bool GetMustRedraw() const;
    // The palette of the style's bitmap or of the gradient; null otherwise.
    HPALETTE GetPalette() const;

    void Assign(const TPersistent* source) override;
    // "{Disabled}", "{Brush}", "{Bitmap}", "{BitmapList}", "{Gradient}"; "{}" for sfBrushBitmap.
    std::string GetSetStr() const override;

private:
    std::unique_ptr<TBitmap> bitmap_;
    std::unique_ptr<TXKTGradient> gradient_;
    TXKTFillStyle style_ = TXKTFillStyle::sfBrush;
    TXKTTileMode tileMode_ = TXKTTileMode::tmTile;
    std::unique_ptr<TBitmap> listBitmap_;
};

// Names of the fill styles and tile modes, for the published properties.
const std::vector<std::string>& XKTFillStyleNames();
