#pragma once

// TXKTBaseGraphicButton: the windowless button of the control set. Its state
// follows the mouse, the accelerator, Enabled, the option group and the
// drop-down menu through the state engine; it repaints only for a visible
// change, repeats a held click and watches hovering on the application's
// timer pool, and draws its glyph and caption with a text effect.

#include "buttons/Xktbasegraphicbutton_states.h"
#include "app/ControlTimers.h"
#include "roots/Xktbasecontrol.h"
#include "draw/Xktbuttonlayout.h"
#include "draw/Xktfxcaption.h"
#include "buttons/Xktglyph.h"

#include <functional>
#include <memory>
#include <string>

class TPopupMenu;

class TXKTBaseGraphicButton : public TXKTBaseControl, private IXKTButtonHost {
    CLASSLIB_CLASS(TXKTBaseGraphicButton, TXKTBaseControl)
public:
    TXKTBaseGraphicButton(TComponent* owner, TWinControl* parent, std::string name);
    ~TXKTBaseGraphicButton() override;

    TXKTButtonState ButtonState() const { return engine_.State(); }
    TXKTButtonState PreviousState() const { return engine_.PreviousState(); }
    // The one entry for state changes (see TXKTButtonEngine).
    void StateChange(TXKTButtonState state) { engine_.StateChange(state); }
    bool MouseOver() const { return engine_.State() == TXKTButtonState::bsMouseOver; }
    bool DroppedState() const { return engine_.State() == TXKTButtonState::bsDropDownOpen; }
    bool LeftButtonHeld() const { return engine_.LeftButtonHeld(); }

    bool Pressed() const { return engine_.Pressed(); }
    void SetPressed(bool value) { engine_.SetPressed(value); }
    std::int32_t GroupIndex() const { return engine_.GroupIndex(); }
    void SetGroupIndex(std::int32_t value) { engine_.SetGroupIndex(value); }
    bool AllowAllUp() const { return engine_.AllowAllUp(); }
    void SetAllowAllUp(bool value) { engine_.SetAllowAllUp(value); }

    bool RepeatedClick() const { return engine_.RepeatedClick; }
    void SetRepeatedClick(bool value) { engine_.RepeatedClick = value; }
    std::uint16_t RepeatingDelay() const { return engine_.RepeatingDelay; }
    void SetRepeatingDelay(std::uint16_t value) { engine_.RepeatingDelay = value; }
    std::uint16_t RepeatingInterval() const { return engine_.RepeatingInterval; }
    void SetRepeatingInterval(std::uint16_t value) { engine_.RepeatingInterval = value; }
    bool HotTracking() const { return engine_.HotTracking; }
    bool ShapedHitTest() const { return engine_.ShapedHitTest; }
    int HoverTimer() const { return engine_.HoverTimer(); }
    int RepeatTimer() const { return engine_.RepeatTimer(); }

    TXKTButtonLayout& ButtonLayout() { return *layout_; }
    void SetButtonLayout(const TXKTButtonLayout& value) { layout_->Assign(&value); }
    TXKTFxCaption& FontFX() { return *fontFx_; }
    void SetFontFX(const TXKTFxCaption& value) { fontFx_->Assign(&value); }

    TPopupMenu* DropDownMenu() const { return dropDownMenu_; }
    void SetDropDownMenu(TPopupMenu* menu);
    bool DropDownCombo() const { return dropDownCombo_; }
    // Outside loading the width grows or shrinks by the combo part.
    void SetDropDownCombo(bool value);
    std::int32_t DropDownComboWidth() const { return engine_.DropDownComboWidth; }
    void SetDropDownComboWidth(std::int32_t value);
    bool ComboPartActive() const { return engine_.ComboPartActive; }
    std::int32_t DropDownIndent() const { return dropDownIndent_; }
    void SetDropDownIndent(std::int32_t value);
    bool DropDownRight() const { return dropDownRight_; }
    void SetDropDownRight(bool value);
    // Shows the menu below (or right of) the button until it closes.
    void DropDown() { engine_.DropDown(); }

    TColor EnterColor() const { return enterColor_; }
    void SetEnterColor(TColor value);
    bool EnterColorChange() const { return enterColorChange_; }
    void SetEnterColorChange(bool value);
    bool MultiLine() const { return multiLine_; }
    void SetMultiLine(bool value);
    bool UseCaption() const { return useCaption_; }
    void SetUseCaption(bool value);
    // The caption when UseCaption, else empty.
    std::string GetCaption() const { return useCaption_ ? Caption() : std::string(); }
    bool HideHint = true;

    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value);

    TBitmap& Glyph() { return glyph_->Bitmap(); }
    // Outside loading an image list is unbound first.
    void SetGlyph(TBitmap* bitmap);
    // "Glyph": the glyph bitmap, stored while IsCustom.
    void DefineProperties(TFiler& filer) override;
    int NumGlyphs() const { return glyph_->NumGlyphs(); }
    void SetNumGlyphs(int value);
    TXKTGlyph& GlyphHolder() { return *glyph_; }
    const TXKTGlyph& GlyphHolder() const { return *glyph_; }

    std::function<void(TObject* sender)> OnDropDown;

    // Hit test of shaped descendants: the whole rectangle here.
    virtual bool VerifyTransparency(int x, int y) const;
    // The hover watchdog's check.
    void VerifyMouseOver() { engine_.VerifyMouseOver(); }
    bool CheckOptimized() override;
    // Where glyph and caption go in the client area, measured, not drawn.
    virtual RECT GetNeededSizeRect();

protected:
    // The base's published properties, from About to Action, for the
    // tables of the placed buttons.
    static void PublishButtonBase(TPropertyTable& table);
    void Loaded() override;
    void Notification(TComponent& component, TOperation operation) override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseEnter() override;
    void MouseExit() override;
    bool DialogChar(wchar_t key) override;
    // Only a pressed button double-clicks.
    void DblClick() override
    {
        if (Pressed())
            TXKTBaseControl::DblClick();
    }
    void GetIMLChange(TObject* sender) override;

    virtual bool IsCustom() { return HasIML(); }
    virtual bool IsHotState() { return glyph_->Style() == TXKTGlyphStyle::gsExplorer; }
    virtual bool RepaintOnMouse() { return false; }
    virtual bool ShapeButtonColorChange() { return false; }
    virtual bool ActionChangeable() { return true; }
    // Whether the whole face is a picture of an image list (the multimedia button).
    virtual bool IsMultimedia() const { return false; }
    // An empty glyph (or one the action gave) becomes the action's image on
    // fuchsia; without an image the glyph is cleared (not while the action loads).
    void ActionChange(TAction& action, bool checkDefaults) override;
    // Glyph and caption into `rect`, in the hover colour when asked for.
    virtual void DrawGlyphAndText(TCanvas& canvas, const RECT& rect);
    // A change of Font (else of FontFX); a turned caption needs a TrueType font.
    void FontChange(bool fontChanged);
    bool HasIML() const { return ImageList() != nullptr; }

    // Set by descendants in their constructor.
    void SetHotTracking(bool value) { engine_.HotTracking = value; }
    void SetShapedHitTest(bool value) { engine_.ShapedHitTest = value; }

private:
    void UpdateComboPartActive();

    // The engine's host.
    bool HostEnabled() const override { return Enabled(); }
    bool HostVisible() const override { return Visible(); }
    int HostClientWidth() const override { return ClientWidth(); }
    int HostClientHeight() const override { return ClientHeight(); }
    TPoint HostCursorPos() const override;
    bool HostVerifyTransparency(int x, int y) const override { return VerifyTransparency(x, y); }
    TXKTButtonLook HostLook() const override;
    bool HostIsHotState() const override;
    bool HostRefusesStateChange() const override { return false; }
    void HostShowState() override;
    void HostInvalidate() override { Invalidate(); }
    void HostClick() override { Click(); }
    bool HostHasDropDownMenu() const override { return dropDownMenu_ != nullptr; }
    void HostPopupMenu() override;
    void HostInformOptionSet() override;
    void HostMouseEnterEvent() override;
    XKTTimerService& HostTimers() override;
    std::string HostNoTimersText() const override;

    std::unique_ptr<TXKTButtonLayout> layout_;
    std::unique_ptr<TXKTFxCaption> fontFx_;
    std::unique_ptr<TXKTGlyph> glyph_;
    bool glyphFromAction_ = false;
    TPopupMenu* dropDownMenu_ = nullptr; // not owned
    bool dropDownCombo_ = false;
    std::int32_t dropDownIndent_ = 0;
    bool dropDownRight_ = false;
    TColor enterColor_ = static_cast<TColor>(0x80000009);
    bool enterColorChange_ = false;
    bool multiLine_ = false;
    bool useCaption_ = true;
    bool transparent_ = false;
    bool inMouseEnter_ = false;
    XKTControlTimers timers_;
    // Last: it removes its timers through the members above.
    TXKTButtonEngine engine_{*this};
};
