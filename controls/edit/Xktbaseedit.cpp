#include "edit/Xktbaseedit.h"

#include "windowing/Application.h"
#include "graphics/Bitmap.h"
#include "runtime/Clipboard.h"
#include "windowing/ControlMessages.h"
#include "windowing/Menus.h"
#include "runtime/QuestionBoxes.h"
#include "windowing/Screen.h"
#include "app/ThemeData.h"
#include "common/Xktconst.h"
#include "roots/ControlRules.h"
#include "draw/Xktutils_text.h"

#include <windowsx.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr TXKTEditModes kModeBit(TXKTEditMode mode)
{
    return static_cast<TXKTEditModes>(1u << mode);
}

// The edit mode while no control set runs (a program always has one).
TXKTEditModes gEditModeWithoutSet = kModeBit(emInsert);

TShiftState KeyShiftState(LPARAM lParam)
{
    TShiftState shift = 0;
    if (GetKeyState(VK_SHIFT) < 0)
        shift |= ssShift;
    if (GetKeyState(VK_CONTROL) < 0)
        shift |= ssCtrl;
    if (GetKeyState(VK_MENU) < 0 || (lParam & (1 << 29)) != 0)
        shift |= ssAlt;
    return shift;
}

POINT PointOf(LPARAM lParam)
{
    return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

} // namespace

TXKTEditModes XKTGetEditMode()
{
    const TXKTApplication* application = XKTApplicationOrNull();
    return application != nullptr ? application->EditMode() : gEditModeWithoutSet;
}

void XKTSetEditMode(TXKTEditModes mode)
{
    if (TXKTApplication* application = XKTApplicationOrNull())
        application->SetEditMode(mode);
    else
        gEditModeWithoutSet = mode;
}

TXKTBaseEdit::TXKTBaseEdit(TComponent* owner, TWinControl* parent, std::string name, int left, int top)
    : TXKTCustomBevelPanel(owner, parent, std::move(name), left, top),
      font3D_(std::make_unique<TXKT3DCaption>()), caret_(std::make_unique<TXKTCaret>(this))
{
    Bevel().SetMode(TXKTBevelMode::bmWindows);
    font3D_->OnChange = [this](TObject& sender) { GetChange(&sender); };
    caret_->SetPos(0, 1);
    caret_->SetPos(1, 1);
    SetControlStyle(ControlStyle() & ~static_cast<TControlStyle>(csAcceptsControls));
    SetCursor(crIBeam);
    SetColor(clWhite);
    SetTabStop(true);
    TXKTCustomBevelPanel::SetBounds(Left(), Top(), Width(), 21);
}

TXKTBaseEdit::~TXKTBaseEdit()
{
    FreeTimer();
    if (TextDragging())
        Screen().SetCursor(savedCursor_);
    font3D_->OnChange = nullptr;
}

void TXKTBaseEdit::FreeTimer()
{
    if (scrollTimer_ <= 0)
        return;
    XKTTimerService& service = timers_.Get();
    service.SetTimerEnabled(scrollTimer_, false);
    service.RemoveTimer(scrollTimer_);
    scrollTimer_ = -1;
}

void TXKTBaseEdit::GetChange(TObject* sender)
{
    TXKTCustomBevelPanel::GetChange(sender);
    if (sender == font3D_.get())
        DoChange();
}

void TXKTBaseEdit::SetFont3D(const TXKT3DCaption& value)
{
    font3D_->Assign(&value);
    Perform(cmFontChanged, 0, 0);
}

void TXKTBaseEdit::SetAlignment(TAlignment value)
{
    if (value == alignment_)
        return;
    alignment_ = value;
    horzOffset_ = 0;
    DoAlignmentChange();
    DrawText(-1);
    SetCaret();
}

void TXKTBaseEdit::SetBoolean(int index, bool value)
{
    XKTEditText::SetBoolean(index, value);
    if (index == 1 && UseXP())
        Invalidate();
}

std::int32_t TXKTBaseEdit::RowHeight(const std::string& text)
{
    Canvas().Font().Assign(Font());
    std::int32_t height = Canvas().TextHeight(text);
    switch (font3D_->Style()) {
    case TXKTThreeDStyle::tdSunkenShadow:
    case TXKTThreeDStyle::tdRaisedShadow:
    case TXKTThreeDStyle::tdShadow:
        height += font3D_->ShadowDepth();
        break;
    default:
        break;
    }
    return height;
}

std::int32_t TXKTBaseEdit::RowWidth(const std::string& text)
{
    if (text.empty())
        return 0;
    RECT rect = textRect_;
    XKTDrawTextCalcExt(Canvas(), text, font3D_.get(), rect, Font(), false, false, 0, DT_NOPREFIX);
    return rect.right - rect.left;
}

// Edit mode.

bool TXKTBaseEdit::InsertMode() const
{
    return (XKTGetEditMode() & kModeBit(emInsert)) != 0;
}

bool TXKTBaseEdit::ShiftDown() const
{
    return (XKTGetEditMode() & kModeBit(emShift)) != 0;
}

void TXKTBaseEdit::ReleaseShift()
{
    XKTSetEditMode(static_cast<TXKTEditModes>(XKTGetEditMode() & ~kModeBit(emShift)));
}

void TXKTBaseEdit::SetModeKeys(TShiftState shift)
{
    TXKTEditModes mode = XKTGetEditMode();
    mode &= static_cast<TXKTEditModes>(~(kModeBit(emShift) | kModeBit(emCtrl) | kModeBit(emAlt)));
    if (shift & ssShift)
        mode |= kModeBit(emShift);
    if (shift & ssCtrl)
        mode |= kModeBit(emCtrl);
    if (shift & ssAlt)
        mode |= kModeBit(emAlt);
    XKTSetEditMode(mode);
}

// Owner services of the text model.

void TXKTBaseEdit::OemRoundTrip(std::string& text)
{
    if (text.empty())
        return;
    const auto size = static_cast<DWORD>(text.size());
    CharToOemBuffA(text.data(), text.data(), size);
    OemToCharBuffA(text.data(), text.data(), size);
}

void TXKTBaseEdit::ChangeCase(std::string& text, bool upper) const
{
    if (text.empty())
        return;
    const auto size = static_cast<DWORD>(text.size());
    if (upper)
        CharUpperBuffA(text.data(), size);
    else
        CharLowerBuffA(text.data(), size);
}

bool TXKTBaseEdit::ClipboardText(std::string& text)
{
    return ::ClipboardText(text);
}

void TXKTBaseEdit::SetClipboardText(const std::string& text)
{
    CopyTextToClipboard(text);
}

bool TXKTBaseEdit::AskYesNo(const std::string& title, const std::string& text)
{
    return AskYesNoBox(HandleAllocated() ? Handle() : nullptr, title, text);
}

XKTReplaceAnswer TXKTBaseEdit::AskReplace(bool withAll)
{
    switch (AskYesNoCancelBox(HandleAllocated() ? Handle() : nullptr, "Replace", "Replace?", withAll)) {
    case TQuestionAnswer::Yes:
        return XKTReplaceAnswer::Yes;
    case TQuestionAnswer::No:
        return XKTReplaceAnswer::No;
    case TQuestionAnswer::All:
        return XKTReplaceAnswer::All;
    case TQuestionAnswer::Cancel:
        break;
    }
    return XKTReplaceAnswer::Cancel;
}

void TXKTBaseEdit::DoTextChangedAt(std::int32_t at)
{
    if (OnTextChangedAt)
        OnTextChangedAt(*this, at);
}

void TXKTBaseEdit::DoCursorPosChanged()
{
    if (OnCursorPosChanged)
        OnCursorPosChanged(*this);
}

void TXKTBaseEdit::DoModified()
{
    if (OnModified)
        OnModified(*this);
}

void TXKTBaseEdit::DoChange()
{
    if (OnChange)
        OnChange(*this);
}

// Keys.

void TXKTBaseEdit::KeyDown(WORD& key, TShiftState shift)
{
    if (OnKeyDown)
        OnKeyDown(*this, key, shift);
    SetModeKeys(shift);
    if (key != 0)
        GetCommandKey(key, shift);
}

void TXKTBaseEdit::KeyUp(WORD& key, TShiftState shift)
{
    if (OnKeyUp)
        OnKeyUp(*this, key, shift);
    SetModeKeys(shift);
}

void TXKTBaseEdit::GetCommandKey(WORD& key, TShiftState /*shift*/)
{
    if (!Enabled())
        return;
    const TXKTEditModes mode = XKTGetEditMode();
    const bool ctrl = (mode & kModeBit(emCtrl)) != 0;
    const bool shifted = (mode & kModeBit(emShift)) != 0;
    const bool alt = (mode & kModeBit(emAlt)) != 0;
    const std::int32_t oldSelLength = SelLength();
    switch (key) {
    case VK_BACK:
        if (!AllowKeyEditing() || ReadOnly() || SelStart() < 1)
            break;
        if (CursorPos() == 1 && SelStart() == 1 && SelLength() == 0)
            return;
        if (SelLength() > 0 && BackOneMore()) {
            SetSelStart(CursorPos() - 1);
            SetSelLength(SelLength() + 1);
            ClearSelection();
        } else {
            DeleteBack();
        }
        break;
    case VK_RETURN:
        if (TabOnEnter && !ctrl)
            SendMessageW(GetAncestor(Handle(), GA_ROOT), WM_NEXTDLGCTL, 0, 0);
        break;
    case VK_ESCAPE:
        SetSelLength(0);
        break;
    case VK_END:
        GotoParaEnd();
        break;
    case VK_HOME:
        if (ctrl)
            SetCursorPos(1);
        else
            GotoParaStart();
        break;
    case VK_LEFT:
        StepLeft();
        if (ctrl)
            GotoPrevWord();
        break;
    case VK_RIGHT:
        StepRight();
        if (ctrl)
            GotoNextWord();
        break;
    case VK_INSERT:
        if (shifted && AllowKeyEditing())
            PasteFromClipboard();
        else if (ctrl)
            CopyToClipboard();
        else if (!alt)
            XKTSetEditMode(static_cast<TXKTEditModes>(XKTGetEditMode() ^ kModeBit(emInsert)));
        break;
    case VK_DELETE:
        if (!AllowKeyEditing())
            break;
        if (shifted)
            CutToClipboard();
        else
            DeleteForward();
        break;
    case 'A':
    case 'C':
    case 'V':
    case 'X':
        if (!ctrl)
            break;
        if (key == 'A')
            SelectAll();
        else if (key == 'C')
            CopyToClipboard();
        else if (key == 'V' && AllowKeyEditing())
            PasteFromClipboard();
        else if (key == 'X' && AllowKeyEditing())
            CutToClipboard();
        key = 0;
        break;
    default:
        break;
    }
    if (SelLength() != oldSelLength)
        DrawText(CursorPos());
}

// Mouse.

void TXKTBaseEdit::ApplyPressPosition()
{
    const std::int32_t position = CalcMousePos(lastMouse_);
    if (AllowTextDrag && !TextDragging() && position > SelStart() && position < SelStart() + SelLength()) {
        savedCursor_ = Screen().Cursor();
        Screen().SetCursor(crArrow);
        StartTextDrag();
    }
    const std::int32_t oldSelLength = SelLength();
    SetCursorPos(position);
    if (SelLength() != oldSelLength)
        DrawText(CursorPos());
}

void TXKTBaseEdit::AutoScrollTick()
{
    if (SelLength() > 0)
        SetMouseExtend(true);
    ApplyPressPosition();
    SetMouseExtend(false);
}

void TXKTBaseEdit::MouseDownLeft(POINT at)
{
    leftButtonHeld_ = true;
    if (!HasFocus() && HandleAllocated())
        ::SetFocus(Handle());
    // A press comes where the pointer last moved; posted presses may come alone.
    lastMouse_ = at;
    ApplyPressPosition();
    if (scrollTimer_ < 0) {
        const int id = timers_.Get().AddTimer(200, [this] { AutoScrollTick(); });
        // No timer free: no auto-scroll, and nothing to remove later.
        scrollTimer_ = id > 0 ? id : -1;
    }
}

void TXKTBaseEdit::MouseMoveTo(POINT at, WPARAM keys)
{
    lastMouse_ = at;
    constexpr WPARAM kButtonsAndKeys =
        MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_SHIFT | MK_CONTROL | MK_XBUTTON1 | MK_XBUTTON2;
    if ((keys & kButtonsAndKeys) != MK_LBUTTON)
        return;
    SetMouseExtend(SelectionEnabled());
    const std::int32_t oldCursor = CursorPos();
    SetCursorPos(CalcMousePos(at));
    SetMouseExtend(false);
    if (CursorPos() != oldCursor)
        DrawText(CursorPos());
}

void TXKTBaseEdit::MouseUpLeft()
{
    FreeTimer();
    leftButtonHeld_ = false;
    if (!TextDragging())
        return;
    Screen().SetCursor(savedCursor_);
    DropText();
}

std::string TXKTBaseEdit::MenuText(int id) const
{
    const TXKTApplication* application = XKTApplicationOrNull();
    if (application != nullptr && application->Resources() != nullptr)
        return XKTLoadStr(*application->Resources(), id);
    return XKTConstText(id);
}

void TXKTBaseEdit::ShowEditMenu(POINT at)
{
    auto menu = std::make_unique<TPopupMenu>(this, std::string());
    struct Entry {
        int text; // 0: separator
        bool enabled;
        void (TXKTBaseEdit::*action)();
    };
    const bool selected = SelLength() > 0;
    const Entry entries[] = {
        {IDS_UNDO, CanUndo(), &TXKTBaseEdit::DoUndo},
        {0, true, nullptr},
        {IDS_CUT, selected && !ReadOnly(), &TXKTBaseEdit::DoCut},
        {IDS_COPY, selected, &TXKTBaseEdit::DoCopy},
        {IDS_INSERT, ClipboardHasText() && !ReadOnly(), &TXKTBaseEdit::DoPaste},
        {IDS_DELETE, selected, &TXKTBaseEdit::DoClear},
        {0, true, nullptr},
        {IDS_SELECTALL, GetLength() > 0, &TXKTBaseEdit::DoSelectAll},
    };
    for (const Entry& entry : entries) {
        auto& item = TComponent::Create<TMenuItem>(*menu, menu->Items(), std::string(),
                                                   entry.text != 0 ? MenuText(entry.text) : std::string("-"));
        item.SetEnabled(entry.enabled);
        if (entry.action != nullptr)
            item.OnClick = [this, action = entry.action] { (this->*action)(); };
    }
    POINT screen = at;
    ::ClientToScreen(Handle(), &screen);
    menu->Popup(screen.x, screen.y, Handle());
    Application().ProcessMessages();
}

// Focus and hover.

bool TXKTBaseEdit::HasFocus() const
{
    return HandleAllocated() && GetFocus() == Handle();
}

void TXKTBaseEdit::FocusEntered()
{
    CreateBack();
    if (caret_->Style() == TXKTCaretStyle::csDefault)
        caret_->SetWord(4, static_cast<std::uint16_t>(RowHeight("Qp")));
    caret_->BuildCaret();
    caret_->Enable();
    if (RedrawOnEnter())
        DrawText(-1);
    if (Flat()) {
        RestoreBorderFront();
        if (UseXP())
            DrawText(-1);
    }
    // Shown from here on, so that a selection made while focused shows too.
    selectionHidden_ = false;
    if (HideSelection() || AutoSelect()) {
        if (AutoSelect())
            SelectAll();
        if (SelLength() > 0)
            DrawText(-1);
    }
    SetCaret();
}

void TXKTBaseEdit::FocusLeft()
{
    if (RedrawOnExit())
        DrawText(-1);
    caret_->DestroyCaret();
    if (freeBackOnExit_)
        back_.reset();
}

void TXKTBaseEdit::MouseEnter()
{
    TXKTCustomBevelPanel::MouseEnter();
    if (Designing())
        return;
    if (FocusOnMouseAbove() && Enabled()) {
        if (HandleAllocated())
            ::SetFocus(Handle());
    } else if (UseXP() && Flat()) {
        Invalidate();
    }
}

void TXKTBaseEdit::MouseExit()
{
    TXKTCustomBevelPanel::MouseExit();
    if (!Designing() && UseXP() && Flat())
        DrawText(-1);
}

// Layout and painting.

void TXKTBaseEdit::ComputeRects()
{
    innerRect_ = ClientRect();
    ModifyInnerRect(innerRect_);
    paintRect_ = innerRect_;
    ModifyPaintRect(paintRect_);
    textRect_ = RECT{paintRect_.left + 1, paintRect_.top + 1, paintRect_.right - 1, paintRect_.bottom - 1};
    ModifyTextRect(textRect_);
}

void TXKTBaseEdit::SetupRects()
{
    if (UpdateLock() > 0 || Loading())
        return;
    ComputeRects();
}

void TXKTBaseEdit::ModifyInnerRect(RECT& rect)
{
    const TXKTApplication* application = XKTApplicationOrNull();
    const TXKTXPStyles* styles = application != nullptr ? application->StyleTable() : nullptr;
    if (UseXP() && Bevel().Mode() == TXKTBevelMode::bmWindows && styles != nullptr &&
        styles->GetThemeBackgroundContentRect != nullptr) {
        TXKTThemeData theme(*styles, Handle(), L"EDIT");
        const RECT client = ClientRect();
        RECT content = client;
        const int state = XKTEditBorderState(HasFocus(), MouseAbove(), ReadOnly(), Enabled());
        if (theme.Get() != nullptr && SUCCEEDED(styles->GetThemeBackgroundContentRect(
                                          theme.Get(), nullptr, 1, state, &client, &content))) {
            rect = content;
            return;
        }
    }
    const int border = BevelExt();
    rect = RECT{border, border, ClientWidth() - border, ClientHeight() - border};
}

void TXKTBaseEdit::CreateBack()
{
    if (!useBackBitmap_)
        return;
    if (!back_)
        back_ = std::make_unique<TBitmap>();
    back_->SetSize(std::max(ClientWidth(), 1), std::max(ClientHeight(), 1));
    RepaintBack(ClientRect());
    ComputeRects();
}

void TXKTBaseEdit::RepaintBack(const RECT& rect)
{
    TCanvas& target = useBackBitmap_ && back_ ? back_->Canvas() : Canvas();
    if (CheckOptimized() && BackDrawArea(target, rect, TPoint{}, 0))
        return;
    if (UseXP()) {
        TBitmap frame;
        frame.SetSize(std::max(ClientWidth(), 1), std::max(ClientHeight(), 1));
        BevelXP(frame.Canvas(), ClientRect());
        BitBlt(target.Handle(), rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
               frame.Canvas().Handle(), rect.left, rect.top, SRCCOPY);
        return;
    }
    target.Brush().SetColor(Color());
    target.Brush().SetStyle(TBrushStyle::bsSolid);
    target.FillRect(rect);
}

void TXKTBaseEdit::Paint()
{
    if (UpdateLock() > 0 || Loading())
        return;
    FillControl();
    if (!HasFocus() && Flat() && !Designing() && !UseXP())
        RestoreBorderBack();
    else if (UseXP() && Bevel().Mode() == TXKTBevelMode::bmWindows)
        BevelXP(Canvas(), ClientRect());
    else
        Bevel().PaintBevel(Canvas(), TRect{0, 0, ClientWidth(), ClientHeight()}, Transparent());
    SetCaret();
}

// The styled frame goes with the content: a transparent control paints it
// all again, a flat one its text.
void TXKTBaseEdit::RedrawStyledBorder()
{
    if (Transparent())
        Invalidate();
    else if (Flat())
        DrawText(-1);
}

void TXKTBaseEdit::RestoreBorderFront()
{
    if (!UseXP() || Bevel().Mode() != TXKTBevelMode::bmWindows)
        TXKTCustomBevelPanel::RestoreBorderFront();
    else
        RedrawStyledBorder();
}

void TXKTBaseEdit::RestoreBorderBack()
{
    if (!UseXP())
        TXKTCustomBevelPanel::RestoreBorderBack();
    else
        RedrawStyledBorder();
}

void TXKTBaseEdit::DoThemeChanged()
{
    TXKTCustomBevelPanel::DoThemeChanged();
    RecreateWnd();
}

void TXKTBaseEdit::Loaded()
{
    TXKTCustomBevelPanel::Loaded();
    SetupRects();
    Paint();
}

void TXKTBaseEdit::SetXKTCaretPos(int x, int y)
{
    const TXKTCaretStyle style = caret_->Style();
    if (style == TXKTCaretStyle::csUnder || style == TXKTCaretStyle::csUnderBlock) {
        const int textHeight = RowHeight("Qp");
        y += style == TXKTCaretStyle::csUnder ? textHeight - 3 : textHeight - caret_->Height() - 2;
    }
    ::SetCaretPos(x, y);
}

// Messages.

LRESULT TXKTBaseEdit::EditMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    handled = true;
    switch (message) {
    case WM_GETDLGCODE:
        return TXKTCustomBevelPanel::WndProc(message, wParam, lParam) | DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETTEXT: {
        const LRESULT result = DefaultHandler(message, wParam, lParam);
        SetNewText();
        DoChange();
        return result;
    }
    case WM_GETTEXT: {
        const LRESULT result = DefaultHandler(message, wParam, lParam);
        GetNewText();
        return result;
    }
    case WM_GETTEXTLENGTH:
        return GetLength();
    case WM_CLEAR:
        ClearSelection();
        return 0;
    case WM_COPY:
        CopyToClipboard();
        return 0;
    case WM_CUT:
        CutToClipboard();
        return 0;
    case WM_PASTE:
        if (AllowKeyEditing())
            PasteFromClipboard();
        return 0;
    case WM_MOUSEACTIVATE:
        return DefaultHandler(message, wParam, lParam);
    case EM_CANUNDO:
        return CanUndo();
    case EM_CHARFROMPOS: {
        // The row comes from y, the column from x.
        const POINT at = PointOf(lParam);
        return MAKELRESULT(CalcMouseRow(at.y), CalcMouseCol(at.x));
    }
    case EM_EMPTYUNDOBUFFER:
        EmptyUndoBuffer();
        return 0;
    case EM_GETLIMITTEXT:
        return MaxLength();
    case EM_LIMITTEXT:
        SetMaxLength(static_cast<std::int32_t>(wParam));
        return 0;
    case EM_GETLINE: {
        // The buffer's first word holds its size in characters.
        auto* buffer = reinterpret_cast<char*>(lParam);
        if (buffer == nullptr)
            return 0;
        WORD size = 0;
        std::memcpy(&size, buffer, sizeof(size));
        const std::int32_t count = std::min<std::int32_t>(size, GetLength());
        std::copy_n(TextRef().data(), count, buffer);
        return count;
    }
    case EM_GETLINECOUNT:
        return 1;
    case EM_GETMODIFY:
        return Modified();
    case EM_SETMODIFY:
        SetModified(wParam != 0);
        return 0;
    case EM_GETRECT:
        if (lParam != 0)
            *reinterpret_cast<RECT*>(lParam) = textRect_;
        return 0;
    case EM_GETSEL: {
        const DWORD start = static_cast<DWORD>(SelStart() - 1);
        const DWORD end = static_cast<DWORD>(SelStart() + SelLength() - 1);
        if (wParam != 0)
            *reinterpret_cast<DWORD*>(wParam) = start;
        if (lParam != 0)
            *reinterpret_cast<DWORD*>(lParam) = end;
        return MAKELRESULT(start, end);
    }
    case EM_LINELENGTH:
        return GetLength();
    case EM_POSFROMCHAR:
        if (wParam != 0) {
            auto* point = reinterpret_cast<POINT*>(wParam);
            point->x = textRect_.left +
                       RowWidth(TextRef().substr(
                           0, std::min<std::size_t>(static_cast<std::size_t>(lParam), TextRef().size()))) -
                       horzOffset_;
            point->y = 0;
        }
        return 0;
    case EM_REPLACESEL:
        SetSelTextBuf(reinterpret_cast<const char*>(lParam));
        if (wParam == 0)
            ClearUndo();
        return 0;
    case EM_SETREADONLY:
        SetReadOnly(wParam != 0);
        return 1;
    case EM_SETSEL: {
        auto start = static_cast<std::int32_t>(wParam);
        auto end = static_cast<std::int32_t>(lParam);
        if (start == -1) {
            SetSelLength(0);
        } else if (start == 0 && end == -1) {
            SelectAll();
        } else {
            // Either end may come first; -1 or a place past the text is its end.
            if (end < 0 || end > GetLength())
                end = GetLength();
            if (end < start)
                std::swap(start, end);
            SetCursorPos(start + 1);
            SetSelLength(std::max(end - SelStart() + 1, 0));
        }
        return 0;
    }
    case EM_UNDO:
        Undo();
        return CanUndo();
    case EM_GETFIRSTVISIBLELINE:
    case EM_GETHANDLE:
    case EM_GETMARGINS:
    case EM_GETPASSWORDCHAR:
    case EM_GETTHUMB:
    case EM_GETWORDBREAKPROC:
    case EM_LINEFROMCHAR:
    case EM_LINEINDEX:
    case EM_FMTLINES:
    case EM_LINESCROLL:
    case EM_SCROLL:
    case EM_SCROLLCARET:
    case EM_SETHANDLE:
    case EM_SETMARGINS:
    case EM_SETPASSWORDCHAR:
    case EM_SETRECT:
    case EM_SETRECTNP:
    case EM_SETTABSTOPS:
    case EM_SETWORDBREAKPROC:
        return 0;
    default:
        handled = false;
        return 0;
    }
}

LRESULT TXKTBaseEdit::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    bool handled = false;
    const LRESULT answer = EditMessage(message, wParam, lParam, handled);
    if (handled)
        return answer;

    switch (message) {
    case WM_KEYDOWN: {
        WORD key = static_cast<WORD>(wParam);
        KeyDown(key, KeyShiftState(lParam));
        return 0;
    }
    case WM_KEYUP: {
        WORD key = static_cast<WORD>(wParam);
        KeyUp(key, KeyShiftState(lParam));
        return 0;
    }
    case WM_CHAR: {
        if (!AllowKeyEditing())
            return 0;
        char key = static_cast<char>(wParam);
        if (OnKeyPress)
            OnKeyPress(*this, key);
        // Control characters act through the command keys.
        if (static_cast<unsigned char>(key) >= 32)
            TypeChar(key);
        return 0;
    }
    case WM_LBUTTONDOWN: {
        const LRESULT result = TXKTCustomBevelPanel::WndProc(message, wParam, lParam);
        if (Enabled())
            MouseDownLeft(PointOf(lParam));
        return result;
    }
    case WM_MOUSEMOVE: {
        const LRESULT result = TXKTCustomBevelPanel::WndProc(message, wParam, lParam);
        if (Enabled())
            MouseMoveTo(PointOf(lParam), wParam);
        return result;
    }
    case WM_LBUTTONUP: {
        const LRESULT result = TXKTCustomBevelPanel::WndProc(message, wParam, lParam);
        MouseUpLeft();
        return result;
    }
    case WM_LBUTTONDBLCLK: {
        const LRESULT result = TXKTCustomBevelPanel::WndProc(message, wParam, lParam);
        if (Enabled() && SelectionEnabled()) {
            BeginUpdate();
            SelectCurrentWord();
            EndUpdate();
            DrawText(CursorPos());
        }
        return result;
    }
    case WM_RBUTTONUP: {
        const LRESULT result = TXKTCustomBevelPanel::WndProc(message, wParam, lParam);
        if (Enabled() && PopupMenu() == nullptr)
            ShowEditMenu(PointOf(lParam));
        return result;
    }
    case WM_SETFOCUS: {
        const LRESULT result = TXKTCustomBevelPanel::WndProc(message, wParam, lParam);
        FocusEntered();
        return result;
    }
    case WM_KILLFOCUS: {
        const bool hadSelection = HideSelection() && SelLength() > 0;
        selectionHidden_ = true;
        if (hadSelection)
            DrawText(-1);
        const LRESULT result = TXKTCustomBevelPanel::WndProc(message, wParam, lParam);
        FocusLeft();
        return result;
    }
    case WM_SIZE: {
        const LRESULT result = TXKTCustomBevelPanel::WndProc(message, wParam, lParam);
        if (HasFocus())
            CreateBack();
        else
            SetupRects();
        return result;
    }
    case WM_ERASEBKGND:
        return 1;
    case cmEnabledChanged: {
        const LRESULT result = TXKTCustomBevelPanel::WndProc(message, wParam, lParam);
        DrawText(-1);
        return result;
    }
    case cmFontChanged: {
        const LRESULT result = TXKTCustomBevelPanel::WndProc(message, wParam, lParam);
        caret_->SetWord(4, static_cast<std::uint16_t>(RowHeight("Qp")));
        if (HasFocus()) {
            caret_->BuildCaret();
            caret_->Enable();
        }
        return result;
    }
    default:
        return TXKTCustomBevelPanel::WndProc(message, wParam, lParam);
    }
}
