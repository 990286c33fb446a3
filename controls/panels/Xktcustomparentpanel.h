#pragma once

// TXKTCustomParentPanel: a bevelled panel that keeps a background bitmap
// built from an item of its image list (tiled over the whole panel), paints
// from it and lends it to transparent children. Without an item, or when
// transparent, it keeps none and passes its parent's background on.

#include "graphics/Bitmap.h"
#include "panels/Xktcustombevelpanel.h"

#include <memory>

class TXKTCustomParentPanel : public TXKTCustomBevelPanel {
    CLASSLIB_CLASS(TXKTCustomParentPanel, TXKTCustomBevelPanel)
public:
    TXKTCustomParentPanel(TComponent* owner, TWinControl* parent, std::string name, int left = 0,
                          int top = 0);

    // The own background; null while none is needed.
    TBitmap* Background() const { return background_.get(); }
    // The image list holds the item ImageIndex of list ListIndex.
    bool ValidImage() const;

    bool CheckOptimized() override;
    void GetChange(TObject* sender) override;
    void GetIMLChange(TObject* sender) override;
    bool GetEmpty() const override;
    HPALETTE GetPalette() const;

    bool BackBitmapCheck() override;
    TBitmap* BackBitmap() override;
    TPoint BackMapPoint(TPoint point) override;
    bool BackDrawArea(TCanvas& canvas, const RECT& rect, TPoint offset, unsigned flags) override;
    // On: copies of the background leave the target's palette alone.
    bool QuickDraw() const { return quickDraw_; }
    void SetQuickDraw(bool value) { quickDraw_ = value; }

protected:
    // Builds the background when one is needed, else frees it. Not `full`:
    // kept while the client area lies within it.
    virtual void CreateBack(bool full);
    // Frees the background.
    void FreeBack() { background_.reset(); }
    // The background sized to the panel (made when absent), or null when
    // `full` is off and the present one still covers the client area.
    TBitmap* PrepareBack(bool full);

    // The background follows the new look of the window.
    void RecreateWnd() override;
    void Paint() override;
    void FillControl() override;
    void DoForwardBackFX() override { GetChange(&BackFX()); }
    void Loaded() override;
    void Notification(TComponent& component, TOperation operation) override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::unique_ptr<TBitmap> background_;
    bool quickDraw_ = false;
};
