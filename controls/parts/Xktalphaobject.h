#pragma once

// TXKTAlphaObject: blends a picture with a fill. In this system its image
// list, indexes, transparency and strength settings store their neutral
// values whatever they are given and Enabled is false; the blend acts only
// through a fill style that is set, with the strength of creation (0.6).

#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "parts/Xktfillobject.h"
#include "common/Xktobject.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

class TFiler;
class TXKTCustomImageList;

class TXKTAlphaObject : public TXKTObject {
    CLASSLIB_CLASS_PUBLISHED(TXKTAlphaObject, TXKTObject)
public:
    TXKTAlphaObject();
    ~TXKTAlphaObject() override;

    // Always null: a list given is not kept.
    TXKTCustomImageList* ImageList() const { return imageList_; }
    void SetImageList(TXKTCustomImageList* value);
    float Strength() const { return strength_; }
    // Stores 0.
    void SetSingle(float value);
    void SetStrength(float value) { SetSingle(value); }
    std::int32_t ImageIndex() const { return imageIndex_; }
    std::int32_t ListIndex() const { return listIndex_; }
    // Stores 0 into ImageIndex (index 0) or ListIndex (1).
    void SetInteger(int index, std::int32_t value);
    void SetImageIndex(std::int32_t value) { SetInteger(0, value); }
    void SetListIndex(std::int32_t value) { SetInteger(1, value); }
    bool Transparent() const { return transparent_; }
    // Index 0 Transparent; stores false.
    void SetBoolean(int index, bool value);
    TXKTFillObject* FillObject() const { return fillObject_.get(); }
    void SetFillObject(const TXKTFillObject& value);

    // The fill's list bitmap from the image list (cleared without one), then a change of the fill.
    void GetIMLChange();
    bool IMLEmpty() const;
    // An image list of the owner's own (not one of the global container).
    bool HasControl() const;
    // Whether the image list is one of the global container's lists.
    bool CheckCont() const;
    bool HasNonDefaultStrength() const;
    bool Enabled() const { return false; }
    HPALETTE GetPalette() const;

    // Blends the fill (painted in white where it leaves gaps) into `bitmap`,
    // made 24-bit, except its last row and column; only with a fill style set.
    void AlphaBlend(TBitmap& bitmap);
    // `area` of `bitmap` blended in a copy, whose `tempArea` goes to `canvasArea` of `canvas`.
    void ControlBlend(TBitmap& bitmap, const RECT& area, const RECT& canvasArea, TCanvas& canvas,
                      const RECT& tempArea);

    // Copies the fill, then the other settings without a change.
    void Assign(const TPersistent* source) override;
    // "{Disabled}" without a fill style, else "{Enabled (brush|bmp|grad), strength: 0.600}".
    std::string GetSetStr() const override;
    // "Internal": the global identity of the image list, stored when it is a global one.
    void DefineProperties(TFiler& filer) override;

private:
    TXKTCustomImageList* imageList_ = nullptr; // not owned
    float strength_ = 0.6f;
    std::int32_t imageIndex_ = 0;
    std::int32_t listIndex_ = 0;
    bool transparent_ = false;
    std::unique_ptr<TXKTFillObject> fillObject_;
};
