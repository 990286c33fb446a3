#pragma once

// TXKTBaseEdit: the set's owner-drawn edit engine. It keeps its text itself
// (XKTEditText) and drives it from keys, typed characters, the mouse (with
// drag-moving of selected text and an auto-scroll timer), a built-in
// context menu and the system's edit messages. Rows, drawing, caret
// placement and mouse-to-position mapping belong to a descendant.
// Insert and overwrite mode, and the modifier keys of the last key event,
// are one edit mode shared by every engine of the program.

#include "widgets/Label.h"
#include "app/ControlTimers.h"
#include "draw/Xkt3dcaption.h"
#include "parts/Xktcaret.h"
#include "app/Xktclass.h"
#include "panels/Xktcustombevelpanel.h"

#include <windows.h>

#include "edit/Xktbaseedit_text.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TBitmap;
class TPopupMenu;

// The shared edit mode: the application's while the control set runs.
TXKTEditModes XKTGetEditMode();
void XKTSetEditMode(TXKTEditModes mode);

class TXKTBaseEdit : public TXKTCustomBevelPanel, public XKTEditText {
    CLASSLIB_CLASS(TXKTBaseEdit, TXKTCustomBevelPanel)
public:
    // 21 pixels high, white, I-beam cursor, a tab stop; takes no child controls.
    TXKTBaseEdit(TComponent* owner, TWinControl* parent, std::string name, int left = 0, int top = 0);
    ~TXKTBaseEdit() override;

    std::function<void(TObject& sender, std::int32_t at)> OnTextChangedAt;
    TXKTNotifyEvent OnCursorPosChanged;
    TXKTNotifyEvent OnModified;
    TXKTNotifyEvent OnChange;
    // Before a typed character is taken; clearing the key drops it.
    std::function<void(TObject& sender, char& key)> OnKeyPress;
    // Before the engine's own handling; clearing the key drops it.
    std::function<void(TObject& sender, WORD& key, TShiftState shift)> OnKeyDown;
    std::function<void(TObject& sender, WORD& key, TShiftState shift)> OnKeyUp;

    std::string Text() { return GetText(); }

    bool TabOnEnter = false;
    bool AllowTextDrag = true;
    TColor HighlightText = clHighlightText;
    TColor HighlightBack = clHighlight;

    TXKT3DCaption& Font3D() { return *font3D_; }
    // Copies the settings, then reports a font change to itself.
    void SetFont3D(const TXKT3DCaption& value);
    TXKTCaret& Caret() { return *caret_; }
    void SetCaretVal(const TXKTCaret& value) { caret_->Assign(&value); }
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    void SetBoolean(int index, bool value) override;

    // The auto-scroll timer's service (null: the control set's pool).
    void SetTimerService(XKTTimerService* service) { timers_.SetService(service); }
    bool AutoScrollTimerRunning() const { return scrollTimer_ > 0; }
    void FreeTimer();

    // Layout: inner (client less border), paint (less what a descendant
    // reserves) and text (paint less 1 on each side and the descendant's margin).
    const RECT& InnerRect() const { return innerRect_; }
    const RECT& PaintRect() const { return paintRect_; }
    const RECT& TextRect() const { return textRect_; }
    std::int32_t HorzOffset() const { return horzOffset_; }
    void SetHorzOffset(std::int32_t value) { horzOffset_ = value; }
    // The selection shows highlighted (focused, or HideSelection off).
    bool SelectionShown() const { return !selectionHidden_ || !HideSelection(); }
    TBitmap* BackgroundBitmap() const { return back_.get(); }

    // Height of a row of `text`, with the 3D shadow's depth.
    virtual std::int32_t RowHeight(const std::string& text);
    // Width of `text` as drawn with Font3D in the text rectangle; 0 when empty.
    std::int32_t RowWidth(const std::string& text);

    // The context menu's commands.
    void DoUndo() { Undo(); }
    void DoCut() { CutToClipboard(); }
    void DoCopy() { CopyToClipboard(); }
    void DoPaste() { PasteFromClipboard(); }
    void DoClear() { ClearSelection(); }
    void DoSelectAll() { SelectAll(); }

    bool ControlSupportsXP() const override { return true; }
    bool IsXPPartiallyTransparent() const override { return false; }
    bool GetReadOnly() const override { return ReadOnly(); }
    void GetChange(TObject* sender) override;

protected:
    // What a descendant supplies.
    virtual std::int32_t CalcMouseCol(int x) = 0;
    virtual std::int32_t CalcMouseRow(int y) = 0;
    // The text position under a client point.
    virtual std::int32_t CalcMousePos(POINT point) = 0;

    virtual void SetupRects();
    virtual void CreateBack();
    virtual void DoAlignmentChange() {}
    virtual bool BackOneMore() { return false; }
    virtual void RepaintBack(const RECT& rect);
    virtual bool RedrawOnExit() { return UseXP() && Flat(); }
    virtual bool RedrawOnEnter() { return false; }
    virtual void ModifyTextRect(RECT& rect) { (void)rect; }
    virtual void ModifyPaintRect(RECT& rect) { (void)rect; }
    virtual void ModifyInnerRect(RECT& rect);
    // The command keys; a key that is handled may be cleared.
    virtual void GetCommandKey(WORD& key, TShiftState shift);
    virtual void KeyDown(WORD& key, TShiftState shift);
    virtual void KeyUp(WORD& key, TShiftState shift);
    // Places the system caret; csUnder and csUnderBlock sit lower.
    void SetXKTCaretPos(int x, int y);
    // The context menu at a client point.
    void ShowEditMenu(POINT at);

    void Paint() override;
    void DoThemeChanged() override;
    void RestoreBorderBack() override;
    void RestoreBorderFront() override;
    void MouseEnter() override;
    void MouseExit() override;
    void Loaded() override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // XKTEditText's owner side.
    bool InsertMode() const override;
    bool ShiftDown() const override;
    void ReleaseShift() override;
    bool LoadingProperties() const override { return Loading(); }
    void OemRoundTrip(std::string& text) override;
    void ChangeCase(std::string& text, bool upper) const override;
    bool ClipboardText(std::string& text) override;
    void SetClipboardText(const std::string& text) override;
    bool AskYesNo(const std::string& title, const std::string& text) override;
    XKTReplaceAnswer AskReplace(bool withAll) override;
    void DoTextChangedAt(std::int32_t at) override;
    void DoCursorPosChanged() override;
    void DoModified() override;
    void DoChange() override;

    POINT LastMousePoint() const { return lastMouse_; }

private:
    void SetModeKeys(TShiftState shift);
    void ApplyPressPosition();
    void AutoScrollTick();
    void ComputeRects();
    void RedrawStyledBorder();
    std::string MenuText(int id) const;
    void MouseDownLeft(POINT at);
    void MouseMoveTo(POINT at, WPARAM keys);
    void MouseUpLeft();
    void FocusEntered();
    void FocusLeft();
    bool HasFocus() const;
    LRESULT EditMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);

    std::unique_ptr<TXKT3DCaption> font3D_;
    std::unique_ptr<TXKTCaret> caret_;
    std::unique_ptr<TBitmap> back_;
    XKTControlTimers timers_;
    int scrollTimer_ = -1;            // auto-scroll timer of timers_, -1 when none
    TCursor savedCursor_ = crDefault; // the screen's cursor before a text drag
    RECT innerRect_{};
    RECT paintRect_{};
    RECT textRect_{};
    POINT lastMouse_{};
    std::int32_t horzOffset_ = 0;
    TAlignment alignment_ = TAlignment::taLeftJustify;
    bool freeBackOnExit_ = true;
    bool useBackBitmap_ = true;
    bool leftButtonHeld_ = false;
    bool selectionHidden_ = true;
};
