#pragma once

// TXKTCustomPanelFill: a parent panel whose background comes from a fill
// object (brush, bitmap, image-list bitmap or gradient) and which draws its
// caption with a text effect. A gradient background is rebuilt at every
// resize, the others only when the panel outgrows the bitmap.

#include "panels/Xktcustomparentpanel.h"
#include "parts/Xktfillobject.h"
#include "draw/Xktfxcaption.h"

#include <memory>

class TXKTCustomPanelFill : public TXKTCustomParentPanel {
    CLASSLIB_CLASS_PUBLISHED(TXKTCustomPanelFill, TXKTCustomParentPanel)
public:
    TXKTCustomPanelFill(TComponent* owner, TWinControl* parent, std::string name, int left = 0, int top = 0);
    ~TXKTCustomPanelFill() override;

    TXKTFillObject& FillObject() { return *fill_; }
    // Copies into the owned fill object.
    void SetFillObject(const TXKTFillObject& fill) { fill_->Assign(&fill); }
    TXKTFxCaption& FontFX() { return *fontFx_; }
    void SetCaptionFx(const TXKTFxCaption& caption) { fontFx_->Assign(&caption); }
    // Where the caption stands.
    TXKTAlignment Alignment() const { return alignment_; }
    void SetAlignment(TXKTAlignment value);
    bool TransparentBorder() const { return transparentBorder_; }
    void SetTransparentBorder(bool value);

    void GetChange(TObject* sender) override;
    void GetIMLChange(TObject* sender) override;
    bool GetEmpty() const override;
    HPALETTE GetPalette() const { return fill_->GetPalette(); }

protected:
    void CreateBack(bool full) override;
    virtual void DrawCaption(const RECT& rect, TXKTAlignment alignment);
    void Paint() override;
    void Loaded() override;
    void Resized() override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::unique_ptr<TXKTFillObject> fill_;
    TXKTAlignment alignment_ = TXKTAlignment::agCenter;
    std::unique_ptr<TXKTFxCaption> fontFx_;
    bool transparentBorder_ = false;
};
