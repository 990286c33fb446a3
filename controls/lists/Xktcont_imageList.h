#pragma once

// TXKTCustomImageList: the interface through which the control set's
// controls draw images: `list` selects an entry of the container, `item` an
// image within it. A kind that does not draw raises EAbstractError.

#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/Colors.h"
#include "lists/Xktcont_items.h"
#include "common/Xktgraph.h"

#include <windows.h>

#include <cstdint>

class TXKTCustomImageList : public TXKTCustomContainer {
    CLASSLIB_CLASS(TXKTCustomImageList, TXKTCustomContainer)
public:
    TXKTCustomImageList(TComponent* owner, std::string name, TXKTListItemClassType kind);

    // The current entry.
    int Index() const { return index_; }
    // EInvalidGraphicOperation "List index out of bounds (n)" at or beyond
    // the count; any other value (negative ones too) is stored.
    void SetIndex(int value);
    TXKTSavePixelFormat DefaultPixelFormat() const { return defaultPixelFormat_; }
    void SetDefaultPixelFormat(TXKTSavePixelFormat value) { defaultPixelFormat_ = value; }

    virtual TCanvas* BmpCanvas(int list);
    virtual RECT ItemRect(int list, int item);
    // Width (which 0) or height (which 1) of one image; 0 for other values.
    virtual int Dimensions(int list, int which);
    virtual int ItemCount(int list);
    virtual bool IsValidItem(int list, int item);
    // Copies the image into `bitmap`; nothing for none.
    virtual void GetBitmapItem(int list, int item, TBitmap* bitmap);
    virtual bool Masked(int list);
    virtual HPALETTE Palette(int list);
    virtual TColor TransparentColor(int list, int item);
    virtual TColor GetColorAtPoint(POINT point, int list, int item);
    virtual void Draw(TCanvas& canvas, int x, int y, int list, int item);
    // Draws by the bitmap-drawing flags; the rectangle drawn.
    virtual RECT DrawExt(TCanvas& canvas, const RECT& rect, std::uint16_t flags, int list, int item);
    virtual void ClipDraw(TCanvas& canvas, const RECT& rect, std::uint16_t flags, int offset, TColor color,
                          int list, int item);

protected:
    // The image lists' own published settings: DefaultCompressed and DefaultPixelFormat.
    static void PublishDefaults(TPropertyTable& table);
    // Stores the index unchecked.
    void ResetIndex(int value) { index_ = value; }
    void AssignSettings(const TXKTCustomContainer& source) override;

private:
    int index_ = 0;
    TXKTSavePixelFormat defaultPixelFormat_ = TXKTSavePixelFormat::spfDefault;
};
