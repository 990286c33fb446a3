/*
 * Edits one string along a single path: a caller sets the selection, then SetSelText erases it,
 * inserts the new text, records both for undo and runs the owner's hooks. SetText is the
 * exception; it swaps the text without a record. Cursor moves go through SetInteger, where
 * SetSelection rebuilds or drops the selection from the old and new cursor, so code that wants a
 * given selection must set it after the cursor. Flags such as undoing_, typing_ and insertOnly_
 * are raised for the length of a call and alter how SetSelText, SetSelection and PushUndo act.
 * Word moves and searches read through At and Copy, which accept positions outside the text.
 */
#include "edit/Xktbaseedit_text.h"

#include "support/AsciiCase.h"
#include "support/FlagScope.h"

#include <algorithm>
#include <memory>

namespace {

constexpr char kCR = '\r';
constexpr char kLF = '\n';

// The buffers hold untyped pointers, so the cast back is what lets the record's strings be
// destroyed with it.
void DestroyRecord(TObject&, void* item)
{
    delete static_cast<XKTUndoRecord*>(item);
}

} // namespace

XKTDelimiters XKTMakeDelimiters(std::string_view chars)
{
    XKTDelimiters set;
    // Without the cast, a byte above 127 would be negative where char is signed and give an index
    // outside the 256 bits.
    for (char c : chars)
        set.set(static_cast<unsigned char>(c));
    return set;
}

XKTEditText::XKTEditText() : delimiters_(XKTMakeDelimiters(" "))
{
    undoBuffer_.OnDestroyItem = DestroyRecord;
    redoBuffer_.OnDestroyItem = DestroyRecord;
}

XKTEditText::~XKTEditText() = default;

char XKTEditText::At(std::int32_t position) const
{
    // Out-of-range positions answer a zero character, so callers can look one place before or
    // after the text without a check of their own.
    if (position < 1 || position > GetLength())
        return '\0';
    return text_[static_cast<std::size_t>(position - 1)];
}

bool XKTEditText::DelimiterAt(std::int32_t position) const
{
    // The range is tested separately because At answers a zero character outside the text, which
    // would count as a delimiter if the set contained it.
    return position >= 1 && position <= GetLength() && IsDelimiter(At(position));
}

void XKTEditText::ChangeCase(std::string& text, bool upper) const
{
    text = upper ? AsciiUpperCase(text) : AsciiLowerCase(text);
}

std::string XKTEditText::GetText()
{
    // The copy is taken first, so whatever the hook does to the text does not show in this result.
    std::string text = text_;
    GetNewText();
    return text;
}

void XKTEditText::SetText(const std::string& text)
{
    // Setting the same text again changes nothing at all: cursor and selection stay and SetNewText
    // does not run.
    if (text == text_)
        return;
    text_ = text;
    // A maxLength_ of 0 means no limit.
    if (maxLength_ > 0 && GetLength() > maxLength_)
        text_.resize(static_cast<std::size_t>(maxLength_));
    cursorPos_ = 1;
    selStart_ = 1;
    selLength_ = 0;
    SetNewText();
}

void XKTEditText::SetInteger(int index, std::int32_t value)
{
    switch (index) {
    case 0:
        maxLength_ = value;
        break;
    case 1:
        selStart_ = value;
        break;
    case 2:
        if (selLength_ != value) {
            selLength_ = value;
            DrawText(-1);
        }
        break;
    case 5:
        // SetSelection needs the old position to tell which end of the selection is moving, so it
        // is saved before the new one is stored. With 5 characters, a value of 9 becomes 6, the
        // place after the last character.
        prevCursorPos_ = cursorPos_;
        cursorPos_ = std::clamp(value, 1, GetLength() + 1);
        SetSelection();
        CursorPosChanged();
        break;
    default:
        break;
    }
}

void XKTEditText::SetBoolean(int index, bool value)
{
    switch (index) {
    case 0:
        hideSelection_ = value;
        break;
    case 1:
        readOnly_ = value;
        break;
    case 2:
        if (modified_ != value) {
            modified_ = value;
            DoModified();
        }
        break;
    case 4:
        autoSelect_ = value;
        break;
    case 5:
        oemConvert_ = value;
        break;
    case 6:
        focusOnMouseAbove_ = value;
        break;
    default:
        break;
    }
}

// Extends the selection from its fixed end to the cursor, or collapses it at the cursor when
// neither Shift nor the mouse extends it. No anchor is stored: the end where the previous cursor
// stood is taken as the moving one. With positions 3 to 5 selected (start 3, end 6), moving from 6
// to 8 gives start 3, length 5, while moving from 3 to 8 gives start 6, length 2.
void XKTEditText::SetSelection()
{
    if (typing_ || textDrag_)
        return;
    if (!selectionEnabled_)
        ReleaseShift();
    if (!ShiftDown() && !mouseExtend_) {
        selLength_ = 0;
        selStart_ = cursorPos_;
        return;
    }
    const std::int32_t pos = cursorPos_;
    const std::int32_t prev = prevCursorPos_;
    const std::int32_t start = selStart_;
    const std::int32_t end = selStart_ + selLength_;
    // With nothing selected yet, the previous cursor position becomes the fixed end: from 4 to 7
    // selects start 4, length 3.
    if (selLength_ == 0) {
        selStart_ = std::min(prev, pos);
        selLength_ = std::max(prev, pos) - selStart_;
    } else if (pos > start && pos >= end) {
        selStart_ = prev > start ? start : end;
        selLength_ = pos - selStart_;
    } else if (pos > start) {
        // The cursor landed inside the selection. Coming from the right it becomes the new end;
        // coming from the left it becomes the new start.
        if (prev >= pos) {
            selLength_ = pos - start;
        } else {
            selStart_ = pos;
            selLength_ = end - pos;
        }
    } else {
        selStart_ = pos;
        // If the cursor left from the start, the old end stays fixed; otherwise the selection
        // flips over to the left of the old start.
        selLength_ = (prev == start ? end : start) - pos;
    }
}

std::string XKTEditText::GetSelText() const
{
    return Copy(selStart_, selLength_);
}

std::string XKTEditText::Copy(std::int32_t from, std::int32_t count) const
{
    const std::int32_t length = GetLength();
    if (count <= 0 || from > length)
        return {};
    // The part before position 1 is taken off the count: from -1 with count 5 becomes from 1 with
    // count 3.
    if (from < 1) {
        count += from - 1;
        from = 1;
    }
    count = std::min(count, length - from + 1);
    if (count <= 0)
        return {};
    return text_.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(count));
}

// Replaces the selection and leaves an empty one behind the inserted text. The text is taken by
// value because it may be converted, emptied and finally moved into the undo record.
void XKTEditText::SetSelText(std::string text)
{
    // Tested before anything is touched, so a refused edit leaves text, selection and history as
    // they were.
    if (!AllowedOperation(text))
        return;
    if (oemConvert_)
        OemRoundTrip(text);
    BeforeChangeText();

    const std::int32_t cursorBefore = cursorPos_;
    // Keeps the start as the caller set it, before clamping and widening to a line break;
    // ChangedText passes this value on.
    const std::int32_t at = selStart_;
    const std::int32_t length = GetLength();
    selStart_ = std::clamp(selStart_, 1, length + 1);
    selLength_ = std::max(selLength_, 0);

    // A line break goes or stays as a pair.
    if (selLength_ > 0 && selStart_ + selLength_ - 1 <= length) {
        // In "a", CR, LF, "b", selecting only the CR at 2 grows to length 2, and selecting only
        // the LF at 3 moves the start back to 2 with length 2.
        if (At(selStart_ + selLength_ - 1) == kCR && selStart_ + selLength_ <= length)
            ++selLength_;
        if (At(selStart_) == kLF && selStart_ > 1) {
            --selStart_;
            ++selLength_;
        }
    } else {
        if (At(selStart_) == kLF && selStart_ > 1)
            --selStart_;
        // Undo, redo and a dropped text put text back; they never overwrite.
        if (!InsertMode() && !undoing_ && !redoing_ && !insertOnly_ && selStart_ <= length)
            selLength_ = At(selStart_) == kCR && At(selStart_ + 1) == kLF ? 2 : 1;
        // Cuts a selection that runs past the end. At Length + 1 this gives 0, so text is simply
        // appended.
        selLength_ = std::min(selLength_, length - selStart_ + 1);
    }

    auto record = std::make_unique<XKTUndoRecord>();
    record->cursorPos = cursorBefore;
    record->selStart = selStart_;
    // Read after the widening above, so the record holds exactly what is erased, including the
    // other half of a line break.
    record->replaced = GetSelText();
    record->selLength = static_cast<std::int32_t>(record->replaced.size());

    HandleReplaceText(selStart_, record->replaced);
    text_.erase(static_cast<std::size_t>(selStart_ - 1), record->replaced.size());
    selLength_ = 0;

    // Checked after the erase, so the replaced text makes room. An insertion that does not fit is
    // dropped whole, not shortened: with a limit of 10 and 8 characters left, 3 new ones are
    // refused while the erase stands. The 64-bit sum cannot overflow.
    const bool fits = maxLength_ == 0 || GetLength() + static_cast<std::int64_t>(text.size()) <= maxLength_;
    if (!fits)
        text.clear();
    HandleInsertText(selStart_, text);
    text_.insert(static_cast<std::size_t>(selStart_ - 1), text);
    // The new position and the inserted length must be taken before the text is moved into the
    // record.
    const std::int32_t newPos = selStart_ + static_cast<std::int32_t>(text.size());
    record->insertedLength = static_cast<std::int32_t>(text.size());
    record->inserted = std::move(text);
    PushUndo(record.release());

    SetModified(true);
    ChangedText(at);

    SetCursorPos(newPos);
    // With Shift held, the cursor move above may have selected the inserted text; this drops that
    // selection again. The bracket keeps EndUpdate from adding a redraw of its own.
    BeginUpdate();
    SetSelLength(0);
    EndUpdate();
    selStart_ = cursorPos_;
    FinishedSetSelText();
}

// Takes ownership of the record and deletes it when the buffer does not accept it. A change made
// by Undo goes to the redo buffer; a change made by Redo or by an ordinary edit goes to the undo
// buffer.
void XKTEditText::PushUndo(XKTUndoRecord* record)
{
    if (undoing_) {
        if (!redoBuffer_.Put(record))
            delete record;
        canRedo_ = true;
        return;
    }
    if (!undoBuffer_.Put(record))
        delete record;
    canUndo_ = true;
    // An ordinary edit makes the positions in the redo records stale, so they are discarded. Redo
    // itself must keep the remaining ones for its next steps.
    if (!redoing_) {
        redoBuffer_.Clear();
        canRedo_ = false;
    }
}

void XKTEditText::SetSelTextBuf(const char* chars)
{
    SetSelText(chars ? std::string(chars) : std::string());
}

std::int32_t XKTEditText::GetSelTextBuf(char* buffer, std::int32_t size) const
{
    if (!buffer || size <= 0)
        return 0;
    const std::string selected = GetSelText();
    const std::int32_t count = std::min(size, static_cast<std::int32_t>(selected.size()));
    std::copy_n(selected.data(), count, buffer);
    // When the text fills the buffer there is no terminator, so the caller has to rely on the
    // returned count.
    if (count < size)
        buffer[count] = '\0';
    return count;
}

void XKTEditText::Insert(std::int32_t position, const std::string& text)
{
    SetSelLength(0);
    SetSelStart(position);
    SetSelText(text);
}

std::string XKTEditText::Cut(std::int32_t from, std::int32_t count)
{
    SetSelStart(from);
    SetSelLength(count);
    // Must be read before SetSelText, which leaves nothing selected.
    std::string text = GetSelText();
    SetSelText(std::string());
    return text;
}

void XKTEditText::Replace(std::int32_t from, std::int32_t count, const std::string& text)
{
    const std::int32_t oldStart = selStart_;
    const std::int32_t oldLength = selLength_;
    SetSelStart(from);
    SetSelLength(count);
    SetSelText(text);
    SetSelStart(oldStart);
    SetSelLength(oldLength);
}

void XKTEditText::Upper(std::int32_t from, std::int32_t count)
{
    std::string text = Copy(from, count);
    ChangeCase(text, true);
    // Going through Replace turns the case change into a single record that Undo can take back.
    Replace(from, count, text);
}

void XKTEditText::Lower(std::int32_t from, std::int32_t count)
{
    std::string text = Copy(from, count);
    ChangeCase(text, false);
    Replace(from, count, text);
}

void XKTEditText::Clear()
{
    SelectAll();
    SetSelText(std::string());
}

void XKTEditText::SelectAll()
{
    // Written directly instead of through the setters, so the cursor stays where it is and the
    // text is redrawn just once.
    selStart_ = 1;
    selLength_ = GetLength();
    DrawText(-1);
}

void XKTEditText::CopyToClipboard()
{
    if (AllowCopyPaste() && selLength_ > 0)
        SetClipboardText(GetSelText());
}

void XKTEditText::CutToClipboard()
{
    if (!AllowCopyPaste() || selLength_ <= 0)
        return;
    SetClipboardText(GetSelText());
    ClearSelection();
}

void XKTEditText::PasteFromClipboard()
{
    std::string text;
    if (AllowCopyPaste() && ClipboardText(text))
        SetSelText(text);
}

// Plays a record backwards: selects what the change inserted and puts back what it replaced. If
// "X" replaced "ab" at 3, undo selects 1 character at 3 and inserts "ab"; SetSelText then files
// the reverse record, with "X" as its replaced text, in the other buffer.
void XKTEditText::ApplyRecord(TXKTDynLIFOBuffer& from, bool undo)
{
    std::unique_ptr<XKTUndoRecord> record(static_cast<XKTUndoRecord*>(from.Get()));
    if (!record)
        return;
    // SetSelText would refuse silently and the record, already taken out, would be lost. Ownership
    // is given up only if the buffer takes it back.
    if (!AllowedOperation(record->replaced)) {
        // Kept for when editing is allowed again.
        if (from.Put(record.get()))
            record.release();
        return;
    }
    selStart_ = record->selStart;
    selLength_ = record->insertedLength;
    {
        // The flag tells PushUndo where the reverse record belongs and keeps SetSelText from
        // overwriting. The block ends it before the cursor is restored.
        const TFlagScope inProgress(undo ? undoing_ : redoing_);
        SetSelText(record->replaced);
    }
    if (undo && undoBuffer_.isEmpty())
        canUndo_ = false;
    if (!undo && redoBuffer_.isEmpty())
        canRedo_ = false;
    // The cursor comes first because moving it resets the selection. Afterwards the restored text
    // is selected.
    SetCursorPos(record->cursorPos);
    SetSelStart(record->selStart);
    SetSelLength(static_cast<std::int32_t>(record->replaced.size()));
}

void XKTEditText::Undo()
{
    // Both tests are needed: canUndo_ starts out true with an empty buffer, and ClearUndo empties
    // the buffers without touching the flags.
    if (canUndo_ && !undoBuffer_.isEmpty())
        ApplyRecord(undoBuffer_, true);
}

void XKTEditText::Redo()
{
    if (canRedo_ && !redoBuffer_.isEmpty())
        ApplyRecord(redoBuffer_, false);
}

void XKTEditText::ClearUndo()
{
    undoBuffer_.Clear();
    redoBuffer_.Clear();
}

void XKTEditText::EmptyUndoBuffer()
{
    undoBuffer_.Clear();
    canUndo_ = false;
}

// On a delimiter the word to its left is taken. In "ab cd" with the cursor at 3, the walk goes
// back to 1 and the end stays at 3, which selects "ab".
void XKTEditText::SelectCurrentWord()
{
    if (text_.empty())
        return;
    std::int32_t pos = cursorPos_;
    if (DelimiterAt(pos))
        --pos;
    while (pos > 1 && !DelimiterAt(pos))
        --pos;
    // The lower bound matters when the cursor is on a delimiter at position 1, where the step back
    // leads to 0.
    selStart_ = DelimiterAt(pos) ? pos + 1 : std::max(pos, 1);
    pos = cursorPos_;
    while (pos <= GetLength() && !DelimiterAt(pos))
        ++pos;
    selLength_ = std::max(pos - selStart_, 0);
}

void XKTEditText::SelectRightWord()
{
    const std::int32_t length = GetLength();
    selStart_ = cursorPos_;
    if (cursorPos_ > length) {
        selLength_ = 0;
        return;
    }
    std::int32_t pos = cursorPos_;
    while (pos < length && !DelimiterAt(pos))
        ++pos;
    // The loop stops on a delimiter, which is left out, or on the last character, which is counted
    // in: in "ab cd", the cursor at 1 gives length 2 and so does the cursor at 4.
    selLength_ = pos - cursorPos_ + (DelimiterAt(pos) ? 0 : 1);
}

void XKTEditText::SelectLeftWord()
{
    // The word ends before the cursor.
    std::int32_t pos = cursorPos_ - 1;
    if (pos < 1) {
        selStart_ = cursorPos_;
        selLength_ = 0;
        return;
    }
    while (pos > 1 && !DelimiterAt(pos))
        --pos;
    // Directly after a delimiter the start equals the cursor, so nothing is selected.
    selStart_ = DelimiterAt(pos) ? pos + 1 : pos;
    selLength_ = std::max(cursorPos_ - selStart_, 0);
}

// Stops on the delimiter that ends the word, not on the next word's first letter: in "ab cd" the
// cursor goes from 1 to 3, then to 6, the end.
void XKTEditText::GotoNextWord()
{
    std::int32_t pos = cursorPos_;
    if (DelimiterAt(pos))
        ++pos;
    while (pos <= GetLength() && !DelimiterAt(pos))
        ++pos;
    SetCursorPos(pos);
}

// Stops on the delimiter before the word, or at 1: in "ab cd" the cursor goes from 5 to 3, then to
// 1.
void XKTEditText::GotoPrevWord()
{
    std::int32_t pos = cursorPos_;
    if (pos > 1 && DelimiterAt(pos))
        --pos;
    while (pos > 1 && !DelimiterAt(pos))
        --pos;
    SetCursorPos(pos);
}

// Finds the word as SelectCurrentWord does, but leaves the selection alone.
std::string XKTEditText::GetCurrentWord() const
{
    if (text_.empty())
        return {};
    std::int32_t pos = cursorPos_;
    if (DelimiterAt(pos))
        --pos;
    while (pos > 1 && !DelimiterAt(pos))
        --pos;
    const std::int32_t start = DelimiterAt(pos) ? pos + 1 : std::max(pos, 1);
    pos = cursorPos_;
    while (pos <= GetLength() && !DelimiterAt(pos))
        ++pos;
    return Copy(start, pos - start);
}

void XKTEditText::GotoParaStart()
{
    std::int32_t pos = cursorPos_;
    while (pos > 1 && At(pos - 1) != kLF)
        --pos;
    SetCursorPos(pos);
}

void XKTEditText::GotoParaEnd()
{
    std::int32_t pos = cursorPos_;
    // Stops on the CR, so the cursor stays in front of the line break; GotoParaStart looks for the
    // LF and stops right after it.
    while (pos <= GetLength() && At(pos) != kCR)
        ++pos;
    SetCursorPos(pos);
}

std::int32_t XKTEditText::CountWords() const
{
    std::int32_t count = 0;
    for (std::int32_t pos = 2; pos <= GetLength(); ++pos)
        if (DelimiterAt(pos))
            ++count;
    return count;
}

// Without matchCase only the text is converted here; the pattern must already be in upper case, as
// Search prepares it. Near the end Copy returns fewer characters, which cannot equal the pattern.
bool XKTEditText::MatchAt(std::int32_t position, std::string_view pattern, bool matchCase,
                          bool wholeWord) const
{
    const auto size = static_cast<std::int32_t>(pattern.size());
    std::string candidate = Copy(position, size);
    if (!matchCase)
        ChangeCase(candidate, true);
    if (candidate != pattern)
        return false;
    if (!wholeWord)
        return true;
    const std::int32_t before = position - 1;
    const std::int32_t after = position + size;
    // The start and end of the text count as word borders, just like delimiters.
    return (before < 1 || DelimiterAt(before)) && (after > GetLength() || DelimiterAt(after));
}

// The first match of the scan, or 0. Down, windows start at `from`; up,
// they end at `from`.
std::int32_t XKTEditText::ScanFrom(std::int32_t from, std::string_view pattern, bool matchCase,
                                   bool wholeWord, TXKTSearchDirection direction) const
{
    const auto size = static_cast<std::int32_t>(pattern.size());
    // The last place where the pattern still fits: 10 characters and a pattern of 3 give 8. A
    // pattern longer than the text gives 0 or less, and neither loop runs.
    const std::int32_t lastStart = GetLength() - size + 1;
    if (direction == sdDown) {
        for (std::int32_t pos = std::max(from, 1); pos <= lastStart; ++pos)
            if (MatchAt(pos, pattern, matchCase, wholeWord))
                return pos;
        return 0;
    }
    for (std::int32_t pos = std::min(from - size + 1, lastStart); pos >= 1; --pos)
        if (MatchAt(pos, pattern, matchCase, wholeWord))
            return pos;
    return 0;
}

bool XKTEditText::Search(const std::string& text, TXKTSearchStart start, bool matchCase, bool wholeWord,
                         TXKTSearchDirection direction)
{
    if (text_.empty() || text.empty())
        return false;
    std::string pattern = text;
    if (!matchCase)
        ChangeCase(pattern, true);

    std::int32_t from = 1;
    if (start == stBottom)
        from = GetLength();
    else if (start == stCursor)
        // Up, the text before the cursor: a match just found is not found again.
        from = direction == sdDown ? cursorPos_ : cursorPos_ - 1;

    std::int32_t found = ScanFrom(from, pattern, matchCase, wholeWord, direction);
    if (found == 0 && searchPrompt_ &&
        AskYesNo("Search",
                 direction == sdUp ? "At top ... restart from bottom?" : "At bottom ... restart from top?")) {
        // One pass over the whole text settles it.
        found = ScanFrom(direction == sdUp ? GetLength() : 1, pattern, matchCase, wholeWord, direction);
    }
    if (found == 0)
        return false;

    const auto size = static_cast<std::int32_t>(pattern.size());
    // The cursor is placed so that a further search from it skips this match. For a match of 3
    // characters at 4, down leaves it at 7; up leaves it at 4, and the next window ends at 3. The
    // selection is set afterwards because the cursor move would reset it.
    SetCursorPos(direction == sdDown ? found + size : found);
    SetSelStart(found);
    SetSelLength(size);
    return true;
}

bool XKTEditText::SearchAndReplace(const std::string& text, const std::string& newText, TXKTSearchStart start,
                                   bool matchCase, bool wholeWord, TXKTSearchDirection direction,
                                   bool confirm, bool replaceAll)
{
    bool result = false;
    TXKTSearchStart from = start;
    while (Search(text, from, matchCase, wholeWord, direction)) {
        // Saved now because SetSelText moves selStart_ behind the new text.
        const std::int32_t matchStart = selStart_;
        bool replace = true;
        if (confirm) {
            switch (AskReplace(!replaceAll)) {
            case XKTReplaceAnswer::Yes:
                break;
            case XKTReplaceAnswer::No:
                replace = false;
                break;
            case XKTReplaceAnswer::Cancel:
                return false;
            case XKTReplaceAnswer::All:
                replaceAll = true;
                replace = false;
                break;
            }
        }
        if (replace) {
            SetSelText(newText);
            // Searching up goes on before the replacement, never into it.
            if (direction == sdUp)
                SetCursorPos(matchStart);
        }
        result = replace;
        if (!replaceAll)
            break;
        SetSelLength(0);
        // The caller's starting point applies to the first search only; later rounds go on from
        // the cursor.
        from = stCursor;
    }
    return result;
}

void XKTEditText::EndUpdate()
{
    // Closing a bracket only lowers the count and does not draw.
    if (updateLock_ > 0)
        --updateLock_;
    else if (!suppressRedraw_)
        DrawText(-1);
}

void XKTEditText::CursorPosChanged()
{
    SetCaret();
    DoCursorPosChanged();
}

void XKTEditText::ChangedText(std::int32_t at)
{
    // An open bracket holds back the change events as well as the drawing, and EndUpdate does not
    // raise them later.
    if (updateLock_ > 0)
        return;
    DrawText(cursorPos_);
    if (!LoadingProperties()) {
        DoTextChangedAt(at);
        DoChange();
    }
}

void XKTEditText::DeleteBack()
{
    if (cursorPos_ == 1 && selStart_ == 1 && selLength_ == 0)
        return;
    if (selLength_ == 0) {
        // If this character is the LF of a line break, SetSelText widens the selection to the
        // whole pair.
        selStart_ = cursorPos_ - 1;
        selLength_ = 1;
    }
    SetSelText(std::string());
}

void XKTEditText::DeleteForward()
{
    if (readOnly_ || text_.empty())
        return;
    if (selLength_ == 0)
        selLength_ = 1;
    // In overwrite mode SetSelText would otherwise cut a selection that runs past the end down to
    // one character or one line break.
    const TFlagScope noOverwrite(insertOnly_);
    SetSelText(std::string());
}

void XKTEditText::StepLeft()
{
    // In "a", CR, LF, "b", the cursor goes from 4 straight to 2; StepRight takes it from 2 to 4.
    if (cursorPos_ > 1)
        SetCursorPos(cursorPos_ - (At(cursorPos_ - 1) == kLF ? 2 : 1));
}

void XKTEditText::StepRight()
{
    if (text_.empty() || cursorPos_ > GetLength())
        return;
    std::int32_t pos = cursorPos_ + 1;
    if (At(pos) == kLF)
        ++pos;
    SetCursorPos(pos);
}

void XKTEditText::TypeChar(char c)
{
    std::string text(1, c);
    if (charCase_ != TEditCharCase::ecNormal)
        ChangeCase(text, charCase_ == TEditCharCase::ecUpperCase);
    // Shift may be held for a capital letter. The flag makes SetSelection ignore the cursor move,
    // so typing does not select.
    const TFlagScope typing(typing_);
    SetSelText(text);
}

void XKTEditText::DropText()
{
    // Cleared first, since SetSelection ignores cursor moves while the drag is under way.
    textDrag_ = false;
    std::int32_t pos = cursorPos_;
    if (pos >= selStart_ && pos <= selStart_ + selLength_) {
        selLength_ = 0;
        selStart_ = pos;
        DrawText(-1);
        return;
    }
    // SetSelText may remove more than was selected to keep line breaks whole, so the moved text is
    // worked out from the old text and the change in length.
    const std::string before = text_;
    SetSelText(std::string());
    const std::int32_t removedAt = cursorPos_;
    const std::int32_t removed = static_cast<std::int32_t>(before.size()) - GetLength();
    // Nothing was removed, for instance because the edit was refused, so there is nothing to move.
    if (removed <= 0)
        return;
    const std::string moved =
        before.substr(static_cast<std::size_t>(removedAt - 1), static_cast<std::size_t>(removed));
    // Positions behind the gap shift left. Dragging "bc" in "abcdef" to 5 removes 2 characters at
    // 2, so the drop position becomes 3 and the result is "adbcef".
    if (pos > removedAt)
        pos -= removed;
    // A drop between CR and LF goes in front of the pair.
    if (At(pos) == kLF)
        --pos;
    SetCursorPos(pos);
    selStart_ = cursorPos_;
    selLength_ = 0;
    {
        const TFlagScope noOverwrite(insertOnly_);
        // Removing and inserting are separate SetSelText calls, each with its own record, so
        // undoing a move takes two steps.
        SetSelText(moved);
    }
    DrawText(-1);
    SetCursorPos(pos);
}
