#pragma once

// TXKTBitmapEffectObject: a chain of effects on a control's background
// picture (mirrorings, grey, inversion, monochrome, brightness, an alpha
// blend), optionally buffered. In this system every switch and the
// brightness store their neutral values whatever they are given and Enabled
// is false; only an alpha object with a fill style set still acts.

#include "graphics/Bitmap.h"
#include "support/Geometry.h"
#include "parts/Xktalphaobject.h"
#include "draw/Xktbmp.h"
#include "common/Xktobject.h"

#include <windows.h>

#include <memory>
#include <string>

class TXKTBitmapEffectObject : public TXKTObject {
    CLASSLIB_CLASS_PUBLISHED(TXKTBitmapEffectObject, TXKTObject)
public:
    TXKTBitmapEffectObject();
    ~TXKTBitmapEffectObject() override;

    TXKTAlphaObject* AlphaBlend() const { return alphaBlend_.get(); }
    void SetAlphaObject(const TXKTAlphaObject& value);
    bool FlipVertical() const { return flipVertical_; }
    bool FlipHorizontal() const { return flipHorizontal_; }
    bool GrayScale() const { return grayScale_; }
    bool Invert() const { return invert_; }
    bool Buffered() const { return buffered_; }
    bool Monochrome() const { return monochrome_; }
    // Index 0 FlipVertical, 1 FlipHorizontal, 2 GrayScale, 3 Invert,
    // 4 Buffered, 5 Monochrome; each stores false.
    void SetBoolean(int index, bool value);
    void SetFlipVertical(bool value) { SetBoolean(0, value); }
    void SetFlipHorizontal(bool value) { SetBoolean(1, value); }
    void SetGrayScale(bool value) { SetBoolean(2, value); }
    void SetInvert(bool value) { SetBoolean(3, value); }
    void SetBuffered(bool value) { SetBoolean(4, value); }
    TXKTBrightness Brightness() const { return brightness_; }
    // Stores 0.
    void SetBrightness(TXKTBrightness value);
    bool Enabled() const { return false; }

    // Applies the effects to the whole bitmap but its last row and column.
    void Draw(TBitmap& bitmap);
    // The picture of `src` (but its last row and column) into `dst`, then Draw.
    void DrawCopy(TBitmap& src, TBitmap& dst);
    // `r` of `src` to the top-left of `dst`, then Draw.
    void DrawCopyFromRect(TBitmap& src, const TRect& r, TBitmap& dst);
    // `r` of `src` to `p` of `dst`, the effects read from `src` (brightness
    // from `dst`); no alpha blend.
    void DrawCopyRect(TBitmap& src, const TRect& r, TBitmap& dst, TPoint p);
    // `srcR` of `src` drawn in a copy; `src`'s area over `dst`, then `dstR` of the copy.
    void DrawCutRect(TBitmap& src, const TRect& srcR, TBitmap& dst, const TRect& dstR);
    // `srcR` of `src` to the top-left of `dst`, the effects applied to `dstR` of `dst`.
    void DrawCutRect2(TBitmap& src, const TRect& srcR, TBitmap& dst, const TRect& dstR);
    // Marks the buffer invalid.
    void DestroyBuffer() { bufferValid_ = false; }

    // A change of the alpha object also invalidates the buffer.
    void GetChange(TObject* sender) override;
    void Assign(const TPersistent* source) override;
    // The active settings' tags ("alpha", "FV", "FH", "GS", "INV", "B") joined
    // by ",", or "Disabled", in braces.
    std::string GetSetStr() const override;

private:
    // The switches that are set, from `src`'s `r` into `dst` at `p`.
    void ApplySwitches(TBitmap& src, const TRect& r, TBitmap& dst, TPoint p);
    // True when the valid buffer was drawn onto `bitmap`.
    bool DrawBuffer(TBitmap& bitmap);
    void FillBuffer(TBitmap& bitmap);

    std::unique_ptr<TXKTAlphaObject> alphaBlend_;
    bool bufferValid_ = false;
    bool invert_ = false;
    bool buffered_ = false;
    bool grayScale_ = false;
    bool flipVertical_ = false;
    bool monochrome_ = false;
    bool flipHorizontal_ = false;
    std::unique_ptr<TBitmap> buffer_; // null while not buffered
    TXKTBrightness brightness_ = 0;
};
