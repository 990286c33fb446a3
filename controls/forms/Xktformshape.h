#pragma once

// TXKTFormShape: gives its owner form a shaped window (any region outline,
// optionally with a drop shadow), keeps or cuts the caption strip, paints
// the form's background from a fill object, an image list or the region
// mask's border bitmap, lets the user drag the form by any empty spot and
// offers that background to the transparent controls on the form. It sees
// every message of the form before the form does. One per form.

#include "graphics/Bitmap.h"
#include "roots/BackgroundSource.h"
#include "roots/ImageBinding.h"
#include "app/Xktwndproccomponent.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>

class TXKTBorderRegion;
class TXKTCustomImageList;
class TXKTFillObject;

class TXKTFormShape : public TXKTWndProcComponent, public IXKTBackSource {
    CLASSLIB_CLASS_PUBLISHED(TXKTFormShape, TXKTWndProcComponent)
public:
    // In the designer a second form shape on a form, or an owner that is
    // not a form, raises XKTEOneInstError.
    explicit TXKTFormShape(TComponent* owner, std::string name = {});
    ~TXKTFormShape() override;

    TXKTBorderRegion* Region() const { return region_.get(); }
    void SetRegion(const TXKTBorderRegion& value);
    bool ShowFormCaption() const { return showFormCaption_; }
    void SetShowFormCaption(bool value);
    bool FormDragable() const { return formDragable_; }
    void SetFormDragable(bool value) { formDragable_ = value; }
    bool UseRgnBitmap() const { return useRgnBitmap_; }
    void SetUseRgnBitmap(bool value);
    TXKTFillObject* FillObject() const { return fill_.get(); }
    void SetFillObject(const TXKTFillObject& value);
    TXKTCustomImageList* ImageList() const { return images_.List(); }
    void SetImageList(TXKTCustomImageList* list) { images_.SetList(list); }
    std::int32_t ListIndex() const { return images_.ListIndex(); }
    std::int32_t ImageIndex() const { return images_.ImageIndex(); }
    // Only stored: the next painting of the background takes them.
    void SetListIndex(std::int32_t value) { images_.SetListIndex(value); }
    void SetImageIndex(std::int32_t value) { images_.SetImageIndex(value); }

    // The polygon, or a copy of `region`, becomes the user outline (rsUserRegion).
    void SetPolygonShape(std::span<const TPoint> points);
    void SetRegionShape(HRGN region);
    // Shapes the form by the outline, the border style and the caption metrics.
    void ReRegion();
    // A change of the region, the fill, the image list or a switch: OnChange
    // (outside an update bracket), then the form is shaped again.
    void GetChange(TObject* sender) override;
    // The window region given to the form last (the form's window owns it).
    HRGN WindowRegion() const { return windowRegion_; }

    bool BackBitmapCheck() override;
    TBitmap* BackBitmap() override;
    TPoint BackMapPoint(TPoint point) override { return point; }
    bool BackDrawArea(TCanvas& canvas, const RECT& rect, TPoint point, unsigned flags) override;
    bool BackServesForm() const override { return true; }

    // "Internal": the identifier of a global image list.
    void DefineProperties(TFiler& filer) override;

protected:
    void WndProc(TXKTMessage& message) override;
    void Loaded() override;
    void Notification(TComponent& component, TOperation operation) override;
    // The shadow and border, and the background unless it is none.
    void PaintBorder(HDC dc);

private:
    HWND FormWindow() const;

    std::unique_ptr<TXKTBorderRegion> region_;
    std::unique_ptr<TXKTFillObject> fill_;
    TXKTImageBinding images_;
    TBitmap backBitmap_;
    bool showFormCaption_ = true;
    bool formDragable_ = true;
    bool useRgnBitmap_ = true;
    bool rightButtonDown_ = false; // a right press on the non-client area is in progress
    bool reshaping_ = false;       // ReRegion resizing the form
    bool painting_ = false;        // changes made while painting reshape nothing
    HRGN windowRegion_ = nullptr;  // owned by the form's window
    RECT lastRect_{};
    int captionHeight_ = 0;
};
