#pragma once

// TXKTBaseControl: a windowless control bound to an image list of the set
// (ImageList, ImageIndex, ListIndex) with a background effect (BackFX),
// and the mapping of points into its parent's background.

#include "roots/BackgroundSource.h"
#include "roots/ImageBinding.h"
#include "parts/Xktbitmapeffectobject.h"
#include "roots/Xktcontrol.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class TXKTCustomImageList;

class TXKTBaseControl : public TXKTControl {
    CLASSLIB_CLASS(TXKTBaseControl, TXKTControl)
public:
    TXKTBaseControl(TComponent* owner, TWinControl* parent, std::string name);
    ~TXKTBaseControl() override;

    // Published by descendants; stored, no behaviour.
    std::string About;

    // Not owned; the control hears of its changes and of its destruction.
    TXKTCustomImageList* ImageList() const { return images_.List(); }
    void SetImageList(TXKTCustomImageList* list) { images_.SetList(list); }
    std::int32_t ImageIndex() const { return images_.ImageIndex(); }
    std::int32_t ListIndex() const { return images_.ListIndex(); }
    // Index 0 ImageIndex, 1 ListIndex; negative or unchanged values are ignored.
    void SetIndex(int index, std::int32_t value) { images_.SetIndex(index, value); }
    void SetListIndex(std::int32_t value) { SetIndex(1, value); }
    // Stores ImageIndex unchecked and tells no one.
    void SetImageIndex(std::int32_t value) { images_.SetImageIndex(value); }

    TXKTBitmapEffectObject& BackFX() { return *backFX_; }
    void SetBackFX(const TXKTBitmapEffectObject& effect) { backFX_->Assign(&effect); }

    // No list bound, or the bound one lacks the item.
    bool IMLEmpty() const { return images_.Empty(); }
    // ImageList is stored: a list is bound that the global container does not own.
    bool HasControl() const { return images_.Stored(); }
    // The bound list is one of the global container's.
    bool CheckCont() const { return images_.Global(); }
    // The stored "Internal" identifier of a global list, and its binding back.
    std::string InternalIdent() const { return images_.Ident(); }
    void ReadInternalIdent(std::string_view text) { images_.ReadIdent(text); }
    void DefineProperties(TFiler& filer) override;

    // The parent renders a background this control copies.
    virtual bool CheckOptimized() { return false; }
    virtual void GetIMLChange(TObject* sender) { GetChange(sender); }

    // A point of the parent's client area in the parent's own background.
    TPoint BackMapPoint(int x, int y) const;
    // A client rectangle in screen coordinates.
    RECT GetScreenRect(const RECT& rect) const;
    // Asks the parent's background source to paint under `rect`.
    bool BackDrawArea(TCanvas& canvas, const RECT& rect, TPoint offset, unsigned flags);

protected:
    void Loaded() override;
    void Notification(TComponent& component, TOperation operation) override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    TXKTImageBinding images_;
    std::unique_ptr<TXKTBitmapEffectObject> backFX_;
};
