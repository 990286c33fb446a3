#pragma once

// XKTEditText: the text, selection and editing rules of the owner-drawn edit
// engine. The text is one 8-bit string whose line breaks are CR LF pairs;
// positions count from 1 and Length + 1 is the end. Every change goes
// through SetSelText, which keeps a line break whole and records what it
// replaced for Undo and Redo. The owner supplies drawing, caret placement,
// the shared edit mode, clipboard, prompts and code-page conversion.

#include "storage/Xktdynlifobuffer.h"

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

// winuser.h maps DrawText to DrawTextA/W; the engine's own DrawText is meant here.
#ifdef DrawText
#undef DrawText
#endif

enum class TEditCharCase : std::uint8_t { ecNormal, ecUpperCase, ecLowerCase };
enum TXKTSearchStart : std::uint8_t { stTop, stBottom, stCursor };
enum TXKTSearchDirection : std::uint8_t { sdUp, sdDown };
// Answers of the replace confirmation.
enum class XKTReplaceAnswer : std::uint8_t { Yes, No, Cancel, All };

// One text replacement: enough to put back what was there.
struct XKTUndoRecord {
    std::int32_t cursorPos = 1; // before the change
    std::int32_t selStart = 1;  // where the replacement happened
    std::int32_t selLength = 0; // length of the replaced text
    std::int32_t insertedLength = 0;
    std::string replaced;
    std::string inserted;
};

// The characters that separate words.
using XKTDelimiters = std::bitset<256>;
XKTDelimiters XKTMakeDelimiters(std::string_view chars);

class XKTEditText {
public:
    XKTEditText();
    virtual ~XKTEditText();
    XKTEditText(const XKTEditText&) = delete;
    XKTEditText& operator=(const XKTEditText&) = delete;

    // Text. GetText runs the GetNewText hook after taking the text.
    std::string GetText();
    const std::string& TextRef() const { return text_; }
    // Cuts to MaxLength; cursor to 1, no selection; the undo history and
    // Modified stay.
    void SetText(const std::string& text);
    void Add(const std::string& text) { SetText(text_ + text); }
    std::int32_t GetLength() const { return static_cast<std::int32_t>(text_.size()); }

    std::int32_t CursorPos() const { return cursorPos_; }
    std::int32_t PrevCursorPos() const { return prevCursorPos_; }
    // Clamped into 1..Length + 1, then the selection follows (SetSelection).
    void SetCursorPos(std::int32_t position) { SetInteger(5, position); }
    std::int32_t SelStart() const { return selStart_; }
    void SetSelStart(std::int32_t value) { SetInteger(1, value); }
    std::int32_t SelLength() const { return selLength_; }
    void SetSelLength(std::int32_t value) { SetInteger(2, value); }
    std::int32_t MaxLength() const { return maxLength_; }
    void SetMaxLength(std::int32_t value) { SetInteger(0, value); }
    // 0 MaxLength, 1 SelStart (unchecked), 2 SelLength (redraws on a
    // change), 5 cursor position.
    virtual void SetInteger(int index, std::int32_t value);

    bool HideSelection() const { return hideSelection_; }
    bool ReadOnly() const { return readOnly_; }
    bool Modified() const { return modified_; }
    bool AutoSelect() const { return autoSelect_; }
    bool OEMConvert() const { return oemConvert_; }
    bool FocusOnMouseAbove() const { return focusOnMouseAbove_; }
    // 0 HideSelection, 1 ReadOnly, 2 Modified (OnModified on a change),
    // 4 AutoSelect, 5 OEMConvert, 6 FocusOnMouseAbove.
    virtual void SetBoolean(int index, bool value);
    void SetReadOnly(bool value) { SetBoolean(1, value); }
    void SetModified(bool value) { SetBoolean(2, value); }

    TEditCharCase CharCase() const { return charCase_; }
    void SetCharCase(TEditCharCase value) { charCase_ = value; }
    bool SelectionEnabled() const { return selectionEnabled_; }
    void SetSelectionEnabled(bool value) { selectionEnabled_ = value; }
    bool SearchPrompt() const { return searchPrompt_; }
    void SetSearchPrompt(bool value) { searchPrompt_ = value; }
    bool AllowKeyEditing() const { return allowKeyEditing_; }
    void SetAllowKeyEditing(bool value) { allowKeyEditing_ = value; }
    const XKTDelimiters& Delimiters() const { return delimiters_; }
    void SetDelimiters(const XKTDelimiters& value) { delimiters_ = value; }
    bool IsDelimiter(char c) const { return delimiters_[static_cast<unsigned char>(c)]; }

    // Selection and editing.
    void SetSelText(std::string text);
    std::string GetSelText() const;
    // Replaces the selection by the zero-terminated characters (null: nothing).
    void SetSelTextBuf(const char* chars);
    // The selected text cut to `size` characters, zero-terminated when room
    // is left; answers the number of characters copied.
    virtual std::int32_t GetSelTextBuf(char* buffer, std::int32_t size) const;
    std::string Copy(std::int32_t from, std::int32_t count) const;
    void Insert(std::int32_t position, const std::string& text);
    std::string Cut(std::int32_t from, std::int32_t count);
    void Replace(std::int32_t from, std::int32_t count, const std::string& text);
    void Upper(std::int32_t from, std::int32_t count);
    void Lower(std::int32_t from, std::int32_t count);
    virtual void Clear();
    void ClearSelection() { SetSelText(std::string()); }
    void SelectAll();
    void SetSelection();

    // Clipboard, only when AllowCopyPaste.
    void CopyToClipboard();
    virtual void CutToClipboard();
    virtual void PasteFromClipboard();

    // Undo and redo.
    bool CanUndo() const { return canUndo_; }
    bool CanRedo() const { return canRedo_; }
    void Undo();
    void Redo();
    // Empties both buffers; CanUndo and CanRedo stay.
    void ClearUndo();
    // Empties the undo buffer only; CanUndo false.
    void EmptyUndoBuffer();
    const TXKTDynLIFOBuffer& UndoBuffer() const { return undoBuffer_; }
    const TXKTDynLIFOBuffer& RedoBuffer() const { return redoBuffer_; }

    // Words and paragraphs.
    virtual void SelectCurrentWord();
    void SelectLeftWord();
    void SelectRightWord();
    void GotoNextWord();
    void GotoPrevWord();
    void GotoParaStart();
    void GotoParaEnd();
    std::string GetCurrentWord() const;
    std::int32_t CountWords() const;

    bool Search(const std::string& text, TXKTSearchStart start, bool matchCase, bool wholeWord,
                TXKTSearchDirection direction);
    bool SearchAndReplace(const std::string& text, const std::string& newText, TXKTSearchStart start,
                          bool matchCase, bool wholeWord, TXKTSearchDirection direction, bool confirm,
                          bool replaceAll);

    // Update bracket: EndUpdate without a BeginUpdate redraws the text.
    void BeginUpdate() { ++updateLock_; }
    void EndUpdate();
    std::int32_t UpdateLock() const { return updateLock_; }

    // Editing steps of the command keys (the caller checks the key rules).
    // Backspace: the character before the cursor, or the selection.
    void DeleteBack();
    // Delete: the character at the cursor, or the selection.
    void DeleteForward();
    // Left and Right step over a whole line break.
    void StepLeft();
    void StepRight();
    // A typed character (32 and above) in the CharCase, replacing the selection.
    void TypeChar(char c);

    // Text drag: while under way the selection stays as it is.
    bool TextDragging() const { return textDrag_; }
    void StartTextDrag() { textDrag_ = true; }
    // Ends the drag with the cursor as the drop position: inside the
    // selection only clears it, else the selected text moves there.
    void DropText();
    // Selection follows the cursor as with Shift (mouse selection).
    bool MouseExtend() const { return mouseExtend_; }
    void SetMouseExtend(bool value) { mouseExtend_ = value; }

protected:
    // Owner hooks the engine cannot answer itself.
    virtual void DrawText(std::int32_t position) = 0;
    virtual void SetCaret() = 0;
    virtual void SetNewText() = 0;
    virtual void GetNewText() = 0;
    // The shared edit mode: insert (else overwrite) and Shift held.
    virtual bool InsertMode() const = 0;
    virtual bool ShiftDown() const = 0;
    virtual void ReleaseShift() = 0;
    // While the owner applies its stored properties.
    virtual bool LoadingProperties() const { return false; }
    // The text converted to the OEM code page and back.
    virtual void OemRoundTrip(std::string& text) { (void)text; }
    // Upper or lower case in the text's code page (here: A-Z only).
    virtual void ChangeCase(std::string& text, bool upper) const;
    virtual bool ClipboardText(std::string& text)
    {
        (void)text;
        return false;
    }
    virtual void SetClipboardText(const std::string& text) { (void)text; }
    // A Yes/No question; true for Yes.
    virtual bool AskYesNo(const std::string& title, const std::string& text) = 0;
    // "Replace?" with Yes, No, Cancel, and All when `withAll`.
    virtual XKTReplaceAnswer AskReplace(bool withAll) = 0;

    virtual void CursorPosChanged();
    virtual void ChangedText(std::int32_t at);
    virtual void BeforeChangeText() {}
    virtual void FinishedSetSelText() {}
    virtual void HandleInsertText(std::int32_t position, const std::string& text)
    {
        (void)position;
        (void)text;
    }
    virtual void HandleReplaceText(std::int32_t position, const std::string& text)
    {
        (void)position;
        (void)text;
    }
    virtual bool AllowedOperation(const std::string& text) const
    {
        (void)text;
        return !readOnly_;
    }
    virtual bool AllowCopyPaste() const { return true; }

    // Events, raised by the owner.
    virtual void DoTextChangedAt(std::int32_t at) { (void)at; }
    virtual void DoCursorPosChanged() {}
    virtual void DoModified() {}
    virtual void DoChange() {}

    bool Typing() const { return typing_; }
    // Redraw suppression of EndUpdate without a bracket.
    bool suppressRedraw_ = false;

private:
    void PushUndo(XKTUndoRecord* record);
    void ApplyRecord(TXKTDynLIFOBuffer& from, bool undo);
    char At(std::int32_t position) const;
    bool DelimiterAt(std::int32_t position) const;
    bool MatchAt(std::int32_t position, std::string_view pattern, bool matchCase, bool wholeWord) const;
    std::int32_t ScanFrom(std::int32_t from, std::string_view pattern, bool matchCase, bool wholeWord,
                          TXKTSearchDirection direction) const;

    std::string text_;
    std::int32_t cursorPos_ = 1;
    std::int32_t prevCursorPos_ = 1;
    std::int32_t selStart_ = 1;
    std::int32_t selLength_ = 0;
    std::int32_t maxLength_ = 0;
    std::int32_t updateLock_ = 0;
    TXKTDynLIFOBuffer undoBuffer_;
    TXKTDynLIFOBuffer redoBuffer_;
    XKTDelimiters delimiters_;
    TEditCharCase charCase_ = TEditCharCase::ecNormal;
    bool searchPrompt_ = true;
    bool allowKeyEditing_ = true;
    bool undoing_ = false;
    bool redoing_ = false;
    bool canUndo_ = true;
    bool canRedo_ = false;
    bool hideSelection_ = true;
    bool readOnly_ = false;
    bool modified_ = false;
    bool autoSelect_ = false;
    bool oemConvert_ = false;
    bool focusOnMouseAbove_ = false;
    bool selectionEnabled_ = true;
    bool typing_ = false;
    bool textDrag_ = false;
    bool mouseExtend_ = false;
    bool insertOnly_ = false; // text put back or moved never overwrites
};
