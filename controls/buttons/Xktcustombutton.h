#pragma once

// TXKTCustomButton: a system push button (default, cancel, modal result)
// that draws itself: a face in one of the set's button styles, a glyph from
// a bitmap, an image list or a built-in picture, and a caption with 3D and
// turned effects. It can open a drop-down menu when clicked (the modal
// result is then not applied) and repeat its click while held.

#include "windowing/Button.h"
#include "graphics/Canvas.h"
#include "roots/ImageBinding.h"
#include "draw/Xktbuttonlayout.h"
#include "draw/Xktfxcaption.h"
#include "buttons/Xktglyph.h"
#include "common/Xktgraph.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TPopupMenu;
class TXKTCustomImageList;

class TXKTCustomButton : public TButton {
    CLASSLIB_CLASS_PUBLISHED(TXKTCustomButton, TButton)
public:
    // 75 x 25 at (left, top).
    TXKTCustomButton(TComponent* owner, TWinControl* parent, std::string name,
                     const std::string& caption = {}, int left = 0, int top = 0);
    ~TXKTCustomButton() override;

    // Information text of the set; never stored.
    std::string About;

    TXKTButtonLayout& ButtonLayout() { return *layout_; }
    TXKTButtonLayout* ButtonLayoutObject() const { return layout_.get(); }
    TXKTFxCaption* FontFXObject() const { return fontFx_.get(); }
    void SetButtonLayout(const TXKTButtonLayout& value) { layout_->Assign(&value); }
    TXKTFxCaption& FontFX() { return *fontFx_; }
    void SetFontFx(const TXKTFxCaption& value) { fontFx_->Assign(&value); }

    TBitmap& Glyph() { return glyph_->Bitmap(); }
    // Outside loading the image list is dropped first.
    void SetGlyph(TBitmap* bitmap);
    int NumGlyphs() const { return glyph_->NumGlyphs(); }
    void SetNumGlyphs(int value);
    TXKTGlyphKind GlyphKind() const { return glyphKind_; }
    void SetGlyphKind(TXKTGlyphKind value);

    TXKTCustomImageList* ImageList() const { return images_.List(); }
    void SetImageList(TXKTCustomImageList* list) { images_.SetList(list); }
    std::int32_t ImageIndex() const { return images_.ImageIndex(); }
    std::int32_t ListIndex() const { return images_.ListIndex(); }
    // Index 0 ImageIndex, 1 ListIndex; equal or negative values are ignored.
    void SetIndex(int index, std::int32_t value) { images_.SetIndex(index, value); }
    void SetImageIndex(std::int32_t value) { SetIndex(0, value); }
    void SetListIndex(std::int32_t value) { SetIndex(1, value); }
    bool IMLEmpty() const { return images_.Empty(); }
    bool HasIML() const { return images_.List() == nullptr; }
    bool IsCustom() const { return HasIML() || glyphKind_ != TXKTGlyphKind::gkCustom; }
    // The image list is stored by name (it is not in the global container).
    bool HasControl() const { return images_.Stored(); }

    bool MultiLine() const { return multiLine_; }
    void SetMultiLine(bool value);
    bool UseCaption() const { return useCaption_; }
    void SetUseCaption(bool value);
    std::string GetCaption() const { return useCaption_ ? Caption() : std::string(); }
    bool HideHint() const { return hideHint_; }
    void SetHideHint(bool value) { hideHint_ = value; }

    TXKTUserButtonStyle ExtStyle() const { return extStyle_; }
    void SetExtStyle(TXKTUserButtonStyle value);
    void SetStyle(TXKTNormalButtonStyle value) { SetExtStyle(static_cast<TXKTUserButtonStyle>(value)); }
    TXKTButtonState GetState() const { return state_; }
    bool MouseOver() const { return mouseOver_; }

    bool RepeatedClick() const { return repeatedClick_; }
    void SetRepeatedClick(bool value) { repeatedClick_ = value; }
    std::uint16_t RepeatingInterval() const { return repeatingInterval_; }
    void SetRepeatingInterval(std::uint16_t value) { repeatingInterval_ = value; }
    std::uint16_t RepeatingDelay() const { return repeatingDelay_; }
    void SetRepeatingDelay(std::uint16_t value) { repeatingDelay_ = value; }
    // The pool's identifier of the repeat timer; 0 without one.
    std::uint16_t RepeatTimer() const { return repeatTimer_; }

    // Not owned; forgotten when it goes.
    TPopupMenu* DropDownMenu() const { return dropDownMenu_; }
    void SetDropDown(TPopupMenu* menu);
    void SetDropDownMenu(TPopupMenu* menu) { SetDropDown(menu); }
    std::int32_t DropDownIndent() const { return dropDownIndent_; }
    void SetDropDownIndent(std::int32_t value) { dropDownIndent_ = value; }
    bool DropDownRight() const { return dropDownRight_; }
    void SetDropDownRight(bool value) { dropDownRight_ = value; }
    bool DroppedDown() const { return dropDownOpen_; }
    // Shows the menu until it closes.
    void DropDown();

    // The default frame: drawn as the default button.
    void SetButtonStyle(bool activeDefault);
    bool ActiveDefault() const { return activeDefault_; }
    void SetDefault(bool value) { SetButtonStyle(value); }

    std::function<void(TObject* sender)> OnDropDown;
    std::function<void()> OnMouseExit;

    // Without a menu (or while it is open) the push button's click; with
    // one OnClick, then the menu.
    void Click() override;
    void SetVisible(bool visible) override;
    void DefineProperties(TFiler& filer) override;

protected:
    // With glyph kind gkCustom the action's picture becomes the glyph.
    void ActionChange(TAction& action, bool checkDefaults) override;
    bool DrawItem(DRAWITEMSTRUCT& item) override;
    virtual void DrawCaptionAndGlyph(TCanvas& canvas, const RECT& rect, int flags);
    virtual void DoRepeatedClick();
    void Loaded() override;
    void Notification(TComponent& component, TOperation operation) override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void MouseEnter() override;
    void MouseLeave() override;

private:
    void GetChange(TObject* sender);
    void GetIMLChange();
    void RequestDefaultGlyph();
    void ExecuteRepeatedClick();
    void FreeTimer();
    void Refresh();

    std::unique_ptr<TXKTGlyph> glyph_;
    std::unique_ptr<TXKTButtonLayout> layout_;
    std::unique_ptr<TXKTFxCaption> fontFx_;
    TXKTImageBinding images_;
    TCanvas canvas_;
    TPopupMenu* dropDownMenu_ = nullptr; // not owned
    std::int32_t dropDownIndent_ = 0;
    bool dropDownRight_ = false;
    bool dropDownOpen_ = false;
    bool activeDefault_ = false;
    bool hideHint_ = true;
    bool mouseOver_ = false;
    bool multiLine_ = false;
    bool useCaption_ = true;
    bool repeatedClick_ = false;
    std::uint16_t repeatingInterval_ = 100;
    std::uint16_t repeatingDelay_ = 500;
    std::uint16_t repeatTimer_ = 0;
    TXKTButtonState state_ = TXKTButtonState::bsUp;
    TXKTGlyphKind glyphKind_ = TXKTGlyphKind::gkCustom;
    TXKTUserButtonStyle extStyle_ = TXKTUserButtonStyle::ubsAutoDetect;
};
