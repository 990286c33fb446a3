#pragma once

// TXKTSpinEdit: a numeric entry box with a square spin button at its right
// edge, cut by the diagonal from its bottom-left to its top-right corner:
// the upper-left triangle steps up, the lower-right one down. The number
// lives only in the text (see XKTSpinNumber); Enter and Escape go to the
// form as dialog keys.

#include "widgets/Edit.h"
#include "widgets/Label.h"
#include "common/BorderStyle.h"
#include "edit/Xktstdca_spinNumber.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TCustomControl;
class XKTTimerService;

class TXKTCustomSpinEdit : public TEdit, public XKTSpinNumber {
    CLASSLIB_CLASS(TXKTCustomSpinEdit, TEdit)
public:
    TXKTCustomSpinEdit(TComponent* owner, TWinControl* parent, std::string name, int left, int top,
                       int width = 61, int height = 21, TAlignment alignment = TAlignment::taLeftJustify);
    ~TXKTCustomSpinEdit() override;

    void SetMaxValue(std::int32_t value) { SetInteger(0, value); }
    void SetMinValue(std::int32_t value) { SetInteger(1, value); }
    void SetLineSize(std::int32_t value) { SetInteger(2, value); }
    void SetPageSize(std::int32_t value) { SetInteger(3, value); }

    TAlignment Alignment() const { return alignment_; }
    // Makes the window again with the new alignment style.
    void SetAlignment(TAlignment alignment);
    // Typing, cutting and pasting change the text only while this is on.
    bool EditorEnabled() const { return editorEnabled_; }
    void SetEditorEnabled(bool enabled) { editorEnabled_ = enabled; }
    // The whole text is selected when the focus comes by keyboard.
    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool autoSelect) { autoSelect_ = autoSelect; }
    TBorderStyle BorderStyle() const;

    // Milliseconds between repeated steps of a held button half.
    std::uint16_t Interval() const;
    void SetInterval(std::uint16_t intervalMs);
    // The timers the button repeats with (not owned; must outlive the
    // control); null for window timers of its own.
    void SetTimerService(XKTTimerService* timers);

    // The class library's key events: a key after its step (the edit sees
    // it unless the handler clears it), a character that passed the check
    // before Enter and Escape go to the form (cleared: swallowed).
    std::function<void(TObject& sender, WORD& key, TShiftState shift)> OnKeyDown;
    std::function<void(TObject& sender, wchar_t& key)> OnKeyPress;
    // Wheel turns towards (down) or away from the user, before the step.
    std::function<void(TObject& sender, TShiftState shift, POINT at)> OnMouseWheelDown;
    std::function<void(TObject& sender, TShiftState shift, POINT at)> OnMouseWheelUp;

    // One step of LineSize; a read-only box beeps and keeps its value.
    virtual void UpClick();
    virtual void DownClick();

    // The least height that shows the font, with the border.
    int GetMinHeight();
    // The spin button's control (for tests and painting).
    TControl& SpinButton();
    // The edit's formatting rectangle: the client area left of the button.
    RECT EditRect() const;

protected:
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool CommandNotify(WORD code, WORD id) override;
    void Resized() override;
    virtual bool IsValidChar(wchar_t key) const;
    // The refusal sound; tests count it.
    virtual void Beep();
    // Keys and wheel after the steps.
    virtual void KeyDown(WORD& key, TShiftState shift);
    virtual void KeyPress(wchar_t& key);

    std::string NumberText() const override { return Text(); }
    void SetNumberText(const std::string& text) override { SetText(text); }
    bool LoadingLimits() const override { return Loading(); }

private:
    class Button;

    void AdjustSize();
    void SetEditRect();
    bool MouseWheel(TShiftState shift, int delta, POINT at) override;

    TAlignment alignment_;
    bool editorEnabled_ = true;
    bool autoSelect_ = true;
    TCustomControl* container_ = nullptr; // owned through the component list
    Button* button_ = nullptr;            // owned through the component list
};

class TXKTSpinEdit : public TXKTCustomSpinEdit {
    CLASSLIB_CLASS_PUBLISHED(TXKTSpinEdit, TXKTCustomSpinEdit)
public:
    using TXKTCustomSpinEdit::TXKTCustomSpinEdit;
};
