/*
 * Runs a scroll bar built from two spin buttons, a thumb panel and a track the bar paints itself.
 * Clicks, keys, thumb drags and timer ticks can move the position and report it through OnScroll,
 * while SetButtons turns the range into the bounds of the three children. Paint ends in SetButtons
 * as well, so layout held back during an update is caught up by the repaint after it. The thumb
 * hands its mouse events to the bar through handlers set in the bar's constructor. A separate
 * settings object stores a look and copies it onto a bar.
 */
#include "scrollbar/Xktsbar.h"

#include "windowing/ControlMessages.h"
#include "graphics/WinGeometry.h"
#include "app/ThemeData.h"
#include "parts/Xktcaret.h"
#include "app/Xktclass.h"
#include "scrollbar/Xktspinbutton.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <utility>

namespace {

using Code = TXKTScrollCode;

constexpr TColor kWhite = static_cast<TColor>(0xFFFFFF);

// Null when there is no application object or it has no style table, so callers test the result
// before drawing themed parts.
const TXKTXPStyles* Styles()
{
    const TXKTApplication* application = XKTApplicationOrNull();
    return application != nullptr ? application->StyleTable() : nullptr;
}

} // namespace

// The thumb.

TXKTScrollBarThumb::TXKTScrollBarThumb(TComponent* owner, TXKTScrollBar* bar, std::string name)
    : TXKTCustomPanelFill(owner, bar, std::move(name)), bar_(*bar)
{
    SetControlStyle(ControlStyle() & ~csAcceptsControls);
    Bevel().SetMode(TXKTBevelMode::bmStandard);
    Bevel().SetStyle(TXKTBorderStyle::lsRaised);
    SetTabStop(false);
}

void TXKTScrollBarThumb::FocusBar()
{
    // The bar is the one that takes the keyboard focus. A bar that has it already, or may not have
    // it, is left alone.
    if (!bar_.Focused() && bar_.CanBeFocused())
        bar_.TakeFocus();
}

void TXKTScrollBarThumb::Paint()
{
    const TXKTXPStyles* styles = Styles();
    if (!UseXP() || styles == nullptr || styles->DrawThemeBackground == nullptr) {
        TXKTCustomPanelFill::Paint();
        return;
    }
    FillControl();
    TXKTThemeData theme(*styles, Handle(), L"SCROLLBAR");
    if (theme.Get() == nullptr)
        return;
    const bool vertical = bar_.Vertical();
    // The first match wins: disabled beats pressed, and pressed beats the mouse being above.
    const int state = !Enabled() ? 4 : pressed_ ? 3 : MouseAbove() ? 2 : 1;
    const RECT client = ClientRect();
    TCanvas& canvas = Canvas();
    styles->DrawThemeBackground(theme.Get(), canvas.Handle(), vertical ? 3 : 2, state, &client, nullptr);
    const int cx = Width() / 2;
    const int cy = Height() / 2;
    // The grip starts as a 4 x 4 box at the centre and grows by 2 on each side where there is
    // room. A 16 x 30 thumb has its centre at (8, 15), so the box is {6, 13, 10, 17}; both tests
    // pass and it ends as {4, 11, 12, 19}, which is 8 x 8.
    RECT grip{cx - 2, cy - 2, cx + 2, cy + 2};
    if (grip.top > 4)
        InflateRect(&grip, 0, 2);
    if (grip.left > 4)
        InflateRect(&grip, 2, 0);
    styles->DrawThemeBackground(theme.Get(), canvas.Handle(), vertical ? 9 : 8, 0, &grip, nullptr);
}

// Builds the picture the thumb shows as its centred fill: a themed thumb face at full size, or a
// small block of ridges in the classic look.
void TXKTScrollBarThumb::CreateGripBmp(bool vertical)
{
    const TXKTXPStyles* styles = Styles();
    const bool themed =
        UseXP() && styles != nullptr && styles->DrawThemeBackground != nullptr && HandleAllocated();
    const GripKey key{Width(), Height(), vertical, themed, Color()};
    // SetButtons comes here at every paint of the bar, so the bitmap is rebuilt only when the
    // size, direction, look or colour differs from the last one built. An empty thumb leaves the
    // key alone, so the next usable size still builds.
    if (key == grip_ || Width() <= 0 || Height() <= 0)
        return;
    grip_ = key;
    TBitmap grip;
    if (themed) {
        grip.SetSize(Width(), Height());
        TCanvas& canvas = grip.Canvas();
        canvas.Brush().SetColor(Color());
        const RECT whole{0, 0, Width(), Height()};
        canvas.FillRect(whole);
        TXKTThemeData theme(*styles, Handle(), L"SCROLLBAR");
        if (theme.Get() != nullptr)
            styles->DrawThemeBackground(theme.Get(), canvas.Handle(), vertical ? 3 : 2, 2, &whole, nullptr);
    } else {
        // The ridges span the thumb's thickness less 2, but at least 1, and the block is 12 long.
        // A vertical thumb 16 wide gets a 14 x 12 bitmap with five lines, at 1, 3, 5, 7 and 9.
        const int across = std::max((vertical ? Width() : Height()) - 2, 1);
        grip.SetSize(vertical ? across : 12, vertical ? 12 : across);
        TCanvas& canvas = grip.Canvas();
        canvas.Brush().SetColor(Color());
        canvas.FillRect(RECT{0, 0, grip.Width(), grip.Height()});
        canvas.Pen().SetColor(static_cast<TColor>(0x808080));
        for (int at = 1; at <= 9; at += 2) {
            if (vertical) {
                canvas.MoveTo(1, at);
                canvas.LineTo(across - 1, at);
            } else {
                canvas.MoveTo(at, 1);
                canvas.LineTo(at, across - 1);
            }
        }
    }
    FillObject().SetBitmap(grip);
    FillObject().SetTileMode(TXKTTileMode::tmCenter);
    FillObject().SetFillStyle(TXKTFillStyle::sfBitmap);
}

void TXKTScrollBarThumb::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    FocusBar();
    // Set before the repaint, because the themed Paint picks its state from it.
    pressed_ = true;
    Repaint();
    TXKTCustomPanelFill::MouseDown(button, shift, x, y);
}

void TXKTScrollBarThumb::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    TXKTCustomPanelFill::MouseUp(button, shift, x, y);
    pressed_ = false;
    Repaint();
    // Reported last, once the base class has handled the release and the thumb is drawn unpressed
    // again.
    bar_.ExecuteEvent(Code::scPosition);
}

void TXKTScrollBarThumb::MouseEnter()
{
    TXKTCustomPanelFill::MouseEnter();
    Invalidate();
}

void TXKTScrollBarThumb::MouseExit()
{
    TXKTCustomPanelFill::MouseExit();
    Invalidate();
}

LRESULT TXKTScrollBarThumb::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Focus that lands on the thumb's window is handed to the bar, whose window procedure handles
    // the scroll keys.
    if (message == WM_SETFOCUS)
        FocusBar();
    return TXKTCustomPanelFill::WndProc(message, wParam, lParam);
}

// The bar.

TXKTScrollBar::TXKTScrollBar(TComponent* owner, TWinControl* parent, std::string name, int left, int top)
    : TXKTCustomBevelPanel(owner, parent, std::move(name), left, top),
      thumbBevel_(std::make_unique<TXKTBevel>()), back_(std::make_unique<TXKTFillObject>()), pattern_(8, 8)
{
    SetControlStyle(ControlStyle() & ~csAcceptsControls);
    SetTabStop(true);
    back_->SetFillStyle(TXKTFillStyle::sfBrushBitmap);
    back_->OnChange = [this](TObject& sender) { GetChange(&sender); };
    PaintPattern();
    first_ = &TComponent::Create<TXKTSpinButton>(*this, this, "");
    second_ = &TComponent::Create<TXKTSpinButton>(*this, this, "");
    thumb_ = &TComponent::Create<TXKTScrollBarThumb>(*this, this, "");
    // These handlers tie dragging to the thumb while the bar keeps the state. The thumb reports
    // positions relative to itself, so moves are shifted by its place: x 5 on a thumb at Left 30
    // becomes 35 in the bar.
    thumb_->OnMouseDown = [this](TMouseButton button, TShiftState, int x, int y) {
        DoThumbMouseDown(button, x, y);
    };
    thumb_->OnMouseUp = [this](TMouseButton button, TShiftState, int, int) { DoThumbMouseUp(button); };
    thumb_->OnMouseMove = [this](TShiftState shift, int x, int y) {
        MouseMove(shift, x + thumb_->Left(), y + thumb_->Top());
    };
    // The caret belongs to the thumb and is filled with the pattern. The size given here is
    // provisional, as SetButtons fits it to the thumb.
    caret_ = std::make_unique<TXKTCaret>(thumb_);
    caret_->SetWidth(static_cast<std::uint16_t>(Width()));
    caret_->SetHeight(static_cast<std::uint16_t>(Height()));
    caret_->SetBitmap(pattern_);
    caret_->SetStyle(TXKTCaretStyle::csBitmap);
    caret_->SetCaretBmpMode(TXKTCaretBitmap::cbTile);
    Bevel().SetMode(TXKTBevelMode::bmStandard);
    Bevel().SetStyle(TXKTBorderStyle::lsSingleLowered);
    // The children and the caret have to exist by now, since a resize leads to SetButtons, which
    // uses them all.
    SetHeight(16);
    // Hooked first: SetHeight has laid the thumb out already.
    thumbBevel_->OnChange = [this](TObject&) { thumbLookChanged_ = true; };
    thumbBevel_->SetStyleOuter(TXKTBevelStyle::bvRaised);
    SetButtons();
}

TXKTScrollBar::~TXKTScrollBar()
{
    // The timer's callback captures this, so the timer goes before anything it would touch.
    RemoveTimer();
    back_->OnChange = nullptr;
    thumbBevel_->OnChange = nullptr;
    // Released while the thumb it was made for still exists.
    caret_.reset();
}

// The 8 x 8 checker: white on even squares, the bar's colour on odd ones.
void TXKTScrollBar::PaintPattern()
{
    TCanvas& canvas = pattern_.Canvas();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            canvas.SetPixel(x, y, (x + y) % 2 == 0 ? kWhite : Color());
}

void TXKTScrollBar::SetTimerService(XKTTimerService* service)
{
    // The timer id is only known to the service that gave it, so a running timer is removed before
    // the service is exchanged.
    RemoveTimer();
    timers_.SetService(service);
}

// Stores one setting by index: 0 maximum, 1 minimum, 2 position, 3 button width, 4 thumb length.
// Layout runs again only if the value was really stored; an unknown index does nothing.
void TXKTScrollBar::SetInteger(int index, std::int32_t value)
{
    bool stored = false;
    switch (index) {
    case 0:
        stored = range_.SetMax(value);
        break;
    case 1:
        stored = range_.SetMin(value);
        break;
    case 2:
        stored = range_.SetPosition(value);
        break;
    case 3:
        stored = std::exchange(buttonWidth_, value) != value;
        break;
    case 4:
        // In automatic mode SetButtons overwrites the thumb length with the computed one, so a
        // value from outside counts only in fixed mode.
        if (thumbMode_ == TXKTThumbMode::tmFixed)
            stored = std::exchange(thumbLength_, value) != value;
        break;
    default:
        break;
    }
    if (stored)
        SetButtons();
}

void TXKTScrollBar::SetBackStyle(TXKTBackStyle value)
{
    if (value == backStyle_)
        return;
    backStyle_ = value;
    Invalidate();
}

void TXKTScrollBar::SetThumbMode(TXKTThumbMode value)
{
    if (value == thumbMode_)
        return;
    thumbMode_ = value;
    SetButtons();
}

void TXKTScrollBar::SetThumbColor(TColor value)
{
    if (value == thumbColor_)
        return;
    thumbColor_ = value;
    thumbLookChanged_ = true;
    SetButtons();
}

void TXKTScrollBar::SetThumbBevel(const TXKTBevel& value)
{
    thumbBevel_->Assign(&value);
    thumbLookChanged_ = true;
    SetButtons();
}

void TXKTScrollBar::SetThumbCursor(TCursor value)
{
    thumbCursor_ = value;
    thumbLookChanged_ = true;
    SetButtons();
}

void TXKTScrollBar::SetKind(TXKTScrollBarKind value)
{
    if (value == kind_)
        return;
    kind_ = value;
    // Turning the bar in the designer swaps its sides, so 100 x 16 becomes 16 x 100. While
    // loading, or at run time, the bounds stay as they were set.
    if (Designing() && !Loading())
        SetBounds(Left(), Top(), Height(), Width());
    if (updateCount_ == 0)
        RefreshBackground();
    SetButtons();
}

void TXKTScrollBar::SetCanBeFocused(bool value)
{
    canBeFocused_ = value;
    thumb_->SetTabStop(value);
    SetTabStop(value);
}

void TXKTScrollBar::EndUpdate()
{
    // An unmatched call is ignored, so the count can't drop below zero. After an inner call of
    // nested updates Paint still returns early; after the outermost one it draws and lays the
    // children out.
    if (updateCount_ < 1)
        return;
    --updateCount_;
    Invalidate();
}

void TXKTScrollBar::GetChange(TObject* sender)
{
    TXKTCustomBevelPanel::GetChange(sender);
    if (sender == back_.get())
        Invalidate();
}

RECT TXKTScrollBar::InnerRect() const
{
    const int e = BevelExt();
    return RECT{e, e, ClientWidth() - e, ClientHeight() - e};
}

// Brings the children in line with the bar's settings: pending thumb look, bounds, button
// directions, click handlers, grip and caret. It does nothing during an update, and may be called
// as often as needed.
void TXKTScrollBar::SetButtons()
{
    if (updateCount_ > 0)
        return;
    // The caret is taken off before the thumb under it moves or changes size; it is built again at
    // the end.
    if (Parent() != nullptr && Focused())
        caret_->Disable();
    // The look is copied to the thumb only after a change, not at each layout. The flag is cleared
    // first, so a nested call doesn't copy it again.
    if (thumbLookChanged_) {
        thumbLookChanged_ = false;
        thumb_->SetFlat(thumbFlat_);
        thumb_->SetBevel(*thumbBevel_);
        thumb_->SetColor(thumbColor_);
        thumb_->SetCursor(thumbCursor_);
    }
    TXKTScrollBarMetrics metrics;
    metrics.inner = ToTRect(InnerRect());
    metrics.vertical = Vertical();
    metrics.buttonWidth = buttonWidth_;
    metrics.thumbLength = thumbLength_;
    metrics.autoThumb = thumbMode_ == TXKTThumbMode::tmAuto;
    const TXKTScrollBarLayout layout = XKTScrollBarLayoutOf(metrics, range_);
    const auto place = [](TControl& control, const TRect& r) {
        control.SetBounds(r.Left, r.Top, r.Width(), r.Height());
    };
    place(*first_, layout.first);
    place(*second_, layout.second);
    if (Vertical()) {
        first_->SetBtns({TXKTSingleSpinButton::sbUp});
        second_->SetBtns({TXKTSingleSpinButton::sbDown});
        first_->OnTopClick = [this] { DoDec(); };
        second_->OnBottomClick = [this] { DoInc(); };
        // Handlers of the other direction are dropped, so a bar whose kind was changed keeps none
        // of its former ones.
        first_->OnLeftClick = second_->OnRightClick = nullptr;
    } else {
        first_->SetBtns({TXKTSingleSpinButton::sbLeft});
        second_->SetBtns({TXKTSingleSpinButton::sbRight});
        first_->OnLeftClick = [this] { DoDec(); };
        second_->OnRightClick = [this] { DoInc(); };
        first_->OnTopClick = second_->OnBottomClick = nullptr;
    }
    track_ = layout.track;
    // Kept in the field because MouseMove needs the actual length to turn a drag distance into a
    // step.
    if (thumbMode_ == TXKTThumbMode::tmAuto)
        thumbLength_ = layout.thumbLength;
    place(*thumb_, layout.thumb);
    thumb_->CreateGripBmp(Vertical());
    // The caret is 3 smaller than the thumb each way. With an extent of 16 it gets 13; with 2 or
    // less it gets 0, as a negative number would wrap to a huge unsigned one.
    const auto less3 = [](int extent) { return static_cast<std::uint16_t>(extent <= 2 ? 0 : extent - 3); };
    caret_->SetWidth(less3(thumb_->Width()));
    caret_->SetHeight(less3(thumb_->Height()));
    // The caret marks the focus in the classic look only. It starts at (1, 1), so 13 of 16 pixels
    // leave 1 free before it and 2 after.
    if (Focused() && !UseXP()) {
        caret_->BuildCaret();
        caret_->Enable();
        SetCaretPos(1, 1);
    }
}

void TXKTScrollBar::Paint()
{
    if (updateCount_ > 0)
        return;
    FillControl();
    const RECT client = ClientRect();
    // The theme draws the border only in the bmWindows mode; other modes keep the bevel's own
    // drawing even with visual styles on.
    if (UseXP() && Bevel().Mode() == TXKTBevelMode::bmWindows)
        BevelXP(Canvas(), client);
    else
        Bevel().PaintBevel(Canvas(), ToTRect(client), Transparent());
    const RECT inner = InnerRect();
    if (back_->Style() != TXKTFillStyle::sfNone && !Transparent()) {
        if (backStyle_ == TXKTBackStyle::bsUser) {
            back_->FillCanvas(Canvas(), inner, Color());
        } else {
            // The pattern in place of the fill's own bitmap, for this paint only.
            TXKTNotifyEvent onChange = std::exchange(back_->OnChange, nullptr);
            const TXKTFillStyle style = back_->Style();
            TBitmap saved;
            saved.Assign(back_->Bitmap());
            back_->SetFillStyle(TXKTFillStyle::sfBrushBitmap);
            back_->SetBitmap(pattern_);
            back_->FillCanvas(Canvas(), inner, Color());
            back_->SetBitmap(saved);
            back_->SetFillStyle(style);
            back_->OnChange = std::move(onChange);
        }
    }
    SetButtons();
}

// Replaces the checker by a themed track as large as the bar. Without visual styles, or before the
// parent has a window, the pattern stays as it is.
void TXKTScrollBar::RefreshBackground()
{
    const TXKTXPStyles* styles = Styles();
    if (!UseXP() || styles == nullptr || styles->DrawThemeBackground == nullptr || Parent() == nullptr ||
        !Parent()->HandleAllocated())
        return;
    pattern_.SetSize(Width(), Height());
    TXKTThemeData theme(*styles, Handle(), L"SCROLLBAR");
    if (theme.Get() == nullptr)
        return;
    const RECT all{0, 0, Width(), Height()};
    styles->DrawThemeBackground(theme.Get(), pattern_.Canvas().Handle(), Vertical() ? 6 : 4, 0, &all,
                                nullptr);
}

void TXKTScrollBar::Loaded()
{
    TXKTCustomBevelPanel::Loaded();
    thumb_->SetFlat(thumbFlat_);
    RefreshBackground();
    SetButtons();
}

void TXKTScrollBar::Resized()
{
    TXKTCustomBevelPanel::Resized();
    SetButtons();
}

void TXKTScrollBar::DoThemeChanged()
{
    first_->SetCtlXP(CtlXP());
    second_->SetCtlXP(CtlXP());
    TXKTCustomBevelPanel::DoThemeChanged();
}

void TXKTScrollBar::MouseExit()
{
    TXKTCustomBevelPanel::MouseExit();
    // The buttons are told too, so neither keeps its mouse-over state after the mouse has left the
    // bar.
    first_->MouseExit();
    second_->MouseExit();
}

void TXKTScrollBar::TakeFocus()
{
    if (HandleAllocated())
        SetFocus(Handle());
}

// Reports arrival at an end of the range. The minimum is tested first, so a range with equal ends
// reports scTop alone.
void TXKTScrollBar::ReportEnds()
{
    if (Position() == Min())
        ExecuteEvent(Code::scTop);
    else if (Position() == Max())
        ExecuteEvent(Code::scBottom);
}

// Handles a press on the track, and also each timer tick, which replays the press at the last
// mouse position. A press before the thumb steps back by a page and one behind it steps forward:
// at position 50 with a large change of 10, that gives 40 or 60. Here scPageDown goes with the
// falling position and scPageUp with the rising one.
void TXKTScrollBar::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (!Focused() && canBeFocused_)
        TakeFocus();
    lastMouse_ = POINT{x, y};
    TXKTCustomBevelPanel::MouseDown(button, shift, x, y);
    if (button == TMouseButton::mbLeft) {
        // Has no effect if the timer is running already, so the replayed presses don't pile up
        // timers.
        AddTimer();
        const int at = Vertical() ? y : x;
        const int start = Vertical() ? thumb_->Top() : thumb_->Left();
        const int end = start + (Vertical() ? thumb_->Height() : thumb_->Width());
        if (at < start) {
            SetPosition(Position() - largeChange_);
            ExecuteEvent(Code::scPageDown);
        } else if (at >= end) {
            SetPosition(Position() + largeChange_);
            ExecuteEvent(Code::scPageUp);
        }
        // Recomputed: the page step moved the thumb.
        const int nowStart = Vertical() ? thumb_->Top() : thumb_->Left();
        const int nowEnd = nowStart + (Vertical() ? thumb_->Height() : thumb_->Width());
        // Paging stops repeating once the thumb has come under the mouse.
        if (at > nowStart && at < nowEnd)
            RemoveTimer();
    }
    ReportEnds();
}

void TXKTScrollBar::MouseMove(TShiftState shift, int x, int y)
{
    TXKTCustomBevelPanel::MouseMove(shift, x, y);
    // Stored even when nothing is dragged, so that repeated paging aims at where the mouse is now.
    lastMouse_ = POINT{x, y};
    if (!(shift & ssLeft) || !dragging_)
        return;
    const int at = Vertical() ? y : x;
    const int last = Vertical() ? lastDrag_.y : lastDrag_.x;
    if (at == last)
        return;
    // The step has no sign, as it is worked out from the distance alone; the comparison below it
    // chooses the direction.
    const std::int32_t step = XKTScrollDragStep(Min(), Max(), track_, thumbLength_, std::abs(last - at));
    SetPosition(at < last ? Position() - step : Position() + step);
    if (OnScroll)
        OnScroll(*this, Code::scTrack, range_.PositionRef());
    // Kept in the bar's coordinates, so the thumb's own movement doesn't disturb the next
    // distance.
    lastDrag_ = POINT{x, y};
    ReportEnds();
}

void TXKTScrollBar::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    TXKTCustomBevelPanel::MouseUp(button, shift, x, y);
    RemoveTimer();
}

void TXKTScrollBar::DoThumbMouseDown(TMouseButton button, int x, int y)
{
    // With allowMousePos_ off the thumb can still be pressed, but no drag begins.
    if (button != TMouseButton::mbLeft || !allowMousePos_)
        return;
    dragging_ = true;
    lastDrag_ = POINT{x + thumb_->Left(), y + thumb_->Top()};
}

void TXKTScrollBar::DoThumbMouseUp(TMouseButton button)
{
    if (button == TMouseButton::mbLeft)
        dragging_ = false;
}

void TXKTScrollBar::AddTimer()
{
    // A timerId_ of -1 means that no timer is held. The service answers 0 when it could not make
    // one; the field then stays at -1 and a later press tries again.
    if (timerId_ != -1)
        return;
    const int id = timers_.Get().AddTimer(100, [this] { DoTimerEvent(); });
    if (id == 0)
        return;
    timerId_ = id;
    timers_.Get().SetTimerEnabled(timerId_, true);
}

void TXKTScrollBar::RemoveTimer()
{
    if (timerId_ == -1)
        return;
    // The field is reset before the service is called, so a second call finds nothing left to
    // remove.
    const int id = std::exchange(timerId_, -1);
    timers_.Get().SetTimerEnabled(id, false);
    timers_.Get().RemoveTimer(id);
}

void TXKTScrollBar::DoTimerEvent()
{
    MouseDown(TMouseButton::mbLeft, 0, lastMouse_.x, lastMouse_.y);
}

// One small step towards the maximum, for the second button and the right and down keys. Focus is
// taken even when the bar is at its end already, but then no event is sent. DoDec mirrors this
// towards the minimum.
void TXKTScrollBar::DoInc()
{
    if (!Focused() && canBeFocused_)
        TakeFocus();
    if (Position() == Max())
        return;
    SetPosition(Position() + smallChange_);
    ExecuteEvent(Code::scLineUp);
}

void TXKTScrollBar::DoDec()
{
    if (!Focused() && canBeFocused_)
        TakeFocus();
    if (Position() == Min())
        return;
    SetPosition(Position() - smallChange_);
    ExecuteEvent(Code::scLineDown);
}

// Sends two calls per report, scEndScroll first and then the given code. Drag steps and the page
// keys call OnScroll directly and so send their code alone.
void TXKTScrollBar::ExecuteEvent(TXKTScrollCode code)
{
    if (!OnScroll)
        return;
    OnScroll(*this, Code::scEndScroll, range_.PositionRef());
    OnScroll(*this, code, range_.PositionRef());
}

LRESULT TXKTScrollBar::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_GETDLGCODE:
        // Asks the dialog manager for arrow keys and characters; otherwise arrows in a dialog
        // would move the focus to another control.
        return TXKTCustomBevelPanel::WndProc(message, wParam, lParam) | DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS: {
        // While loading, or when focus isn't allowed, the message ends here and neither the base
        // class nor the thumb learns of it.
        if (Loading() || !canBeFocused_)
            return 0;
        const LRESULT result = TXKTCustomBevelPanel::WndProc(message, wParam, lParam);
        thumb_->SetEntered(true);
        // Lays out again because this is where the caret is built for a focused bar.
        SetButtons();
        return result;
    }
    case WM_KILLFOCUS:
        // Windows has one caret per message queue, so it is given up before another window needs
        // it.
        caret_->DestroyCaret();
        thumb_->SetEntered(false);
        return TXKTCustomBevelPanel::WndProc(message, wParam, lParam);
    case WM_KEYDOWN: {
        const LRESULT result = TXKTCustomBevelPanel::WndProc(message, wParam, lParam);
        switch (wParam) {
        case VK_PRIOR:
            SetPosition(Position() - largeChange_);
            if (OnScroll)
                OnScroll(*this, Code::scPageDown, range_.PositionRef());
            break;
        case VK_NEXT:
            SetPosition(Position() + largeChange_);
            if (OnScroll)
                OnScroll(*this, Code::scPageUp, range_.PositionRef());
            break;
        case VK_LEFT:
        case VK_UP:
            DoDec();
            break;
        case VK_RIGHT:
        case VK_DOWN:
            DoInc();
            break;
        default:
            // Other keys leave without the end report.
            return result;
        }
        // From 99 with a maximum of 100 and a small change of 1, the down key sends scEndScroll
        // and scLineUp, then scEndScroll and scBottom.
        ReportEnds();
        return result;
    }
    default:
        break;
    }
    // The base class goes first, then the parts follow Enabled(): a disabled bar hides its thumb
    // and greys its buttons through their own enabled state.
    const LRESULT result = TXKTCustomBevelPanel::WndProc(message, wParam, lParam);
    if (message == cmEnabledChanged) {
        thumb_->SetVisible(Enabled());
        first_->SetEnabled(Enabled());
        second_->SetEnabled(Enabled());
    }
    return result;
}

// The settings object.

TXKTScrollBarObject::TXKTScrollBarObject()
    : back_(std::make_unique<TXKTFillObject>()), bevel_(std::make_unique<TXKTBevel>())
{
    back_->SetFillStyle(TXKTFillStyle::sfBrush);
    back_->Brush().SetStyle(TBrushStyle::bsSolid);
    back_->Brush().SetColor(static_cast<TColor>(0xFF0000));
    bevel_->SetMode(TXKTBevelMode::bmStandard);
    bevel_->SetStyle(TXKTBorderStyle::lsSingleLowered);
    // Hooked after the defaults are set, so construction reports no changes.
    back_->OnChange = [this](TObject& sender) { GetChange(&sender); };
    bevel_->OnChange = [this](TObject& sender) { GetChange(&sender); };
}

TXKTScrollBarObject::~TXKTScrollBarObject()
{
    back_->OnChange = nullptr;
    bevel_->OnChange = nullptr;
}

void TXKTScrollBarObject::SetColor(int index, TColor value)
{
    // Index 0 is the bar's colour; any other index is the thumb's.
    SetAndChange(index == 0 ? color_ : thumbColor_, value);
}

void TXKTScrollBarObject::SetInteger(int index, std::int32_t value)
{
    // An index outside 0 to 2 is ignored, which keeps the access within the array.
    if (index >= 0 && index < 3)
        SetAndChange(ints_[index], value);
}

void TXKTScrollBarObject::SetFlag(int index, bool value)
{
    if (index >= 0 && index < 3)
        SetAndChange(flags_[index], value);
}

void TXKTScrollBarObject::AssignToScrollBar(TXKTScrollBar& bar) const
{
    bar.SetBack(*back_);
    bar.SetBevel(*bevel_);
    bar.SetTransparent(Transparent());
    bar.SetCtl3D(Ctl3D());
    // Has to follow SetCtl3D, which clears ParentCtl3D on the bar.
    bar.SetParentCtl3D(ParentCtl3D());
    bar.SetButtonWidth(ButtonWidth());
    bar.SetSmallChange(SmallChange());
    bar.SetLargeChange(LargeChange());
    bar.SetAllowMousePos(allowMousePos_);
    bar.SetBackStyle(backStyle_);
    bar.SetColor(color_);
    bar.SetThumbColor(thumbColor_);
}

void TXKTScrollBarObject::Assign(const TPersistent* source)
{
    // A null source or one of another type fails the cast and is left to the base class.
    const auto* other = dynamic_cast<const TXKTScrollBarObject*>(source);
    if (other == nullptr) {
        TXKTObject::Assign(source);
        return;
    }
    // Bundles the changes of the two owned objects. If the caller had an update open already, it
    // is not closed here.
    const bool wasUpdating = Updating();
    BeginUpdate();
    back_->Assign(other->back_.get());
    bevel_->Assign(other->bevel_.get());
    if (!wasUpdating)
        EndUpdate(false);
    // The plain fields are copied directly, without SetAndChange, so they raise no change of their
    // own.
    std::copy(std::begin(other->flags_), std::end(other->flags_), std::begin(flags_));
    std::copy(std::begin(other->ints_), std::end(other->ints_), std::begin(ints_));
    allowMousePos_ = other->allowMousePos_;
    backStyle_ = other->backStyle_;
    color_ = other->color_;
    thumbColor_ = other->thumbColor_;
}
