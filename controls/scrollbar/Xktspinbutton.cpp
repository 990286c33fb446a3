/*
 * Draws a control with arrow buttons and turns mouse presses into click events that repeat while
 * the button is held. Mouse handlers pass the point to CheckRgn, which tests it against a region
 * for each arrow and stores the resulting state; Paint renders the states into one strip bitmap
 * and copies the current cell through the same region. The regions are kept in the parent's
 * coordinates, so they have to be rebuilt after a move as well as a resize. A press fires at once,
 * then a timer fires again for arrows still in the pressed state.
 */
#include "scrollbar/Xktspinbutton.h"

#include "support/Arithmetic.h"
#include "windowing/ControlMessages.h"
#include "app/ThemeData.h"
#include "app/Xktclass.h"
#include "roots/PublishedProperties.h"
#include "draw/Xktutils_edges.h"
#include "draw/Xktutils_frames.h"

#include <utility>

namespace {

using Btn = TXKTSingleSpinButton;
using PS = TXKTButtonPartState;

// The order of the buttons in the unthemed strip; SlotOf counts along it to find a button's cells.
constexpr Btn kPaintOrder[] = {Btn::sbUp, Btn::sbDown, Btn::sbLeft, Btn::sbRight};
// Same order as the numbers Part returns. It places left and right differently from kPaintOrder,
// but the sets that get regions (a single button, or up with down) have the same slots in both.
constexpr Btn kThemeOrder[] = {Btn::sbUp, Btn::sbDown, Btn::sbRight, Btn::sbLeft};

constexpr TColor kHotArrow = static_cast<TColor>(0x0000FF);
constexpr TColor kGrey = static_cast<TColor>(0x808080);
constexpr TColor kSilver = static_cast<TColor>(0xC0C0C0);
constexpr TColor kWhite = static_cast<TColor>(0xFFFFFF);
constexpr TColor kBlack = static_cast<TColor>(0x000000);

int Rounded(double value)
{
    return static_cast<int>(Round(value));
}

int Count(TXKTSpinButtons set)
{
    int n = 0;
    for (Btn b : kPaintOrder)
        n += set.Contains(b);
    return n;
}

// The caller owns the region; the calls here hand it to a RegionHandle.
HRGN Triangle(POINT a, POINT b, POINT c)
{
    const POINT points[] = {a, b, c};
    return CreatePolygonRgn(points, 3, ALTERNATE);
}

void Line(TCanvas& canvas, TColor color, POINT from, POINT to)
{
    canvas.Pen().SetColor(color);
    canvas.MoveTo(from.x, from.y);
    canvas.LineTo(to.x, to.y);
}

// A side arrow: tip at `tip`, its back corners two pixels behind, two up and down.
void SideArrow(TCanvas& canvas, POINT tip, int back, TColor color)
{
    canvas.Pen().SetColor(color);
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(color);
    // The sign of `back` picks the direction: 2 puts the base to the right of the tip for a left
    // arrow, -2 to the left for a right arrow.
    canvas.Polygon({tip, {tip.x + back, tip.y - 2}, {tip.x + back, tip.y + 2}});
}

} // namespace

void TXKTSpinButton::PublishProperties(TPropertyTable& table)
{
    for (const char* name : {"Left", "Top", "Width", "Height"})
        XKTPublishControl(table, name);
    // Stored: a new button has it on.
    table.Property("CtlXP", &TXKTControl::CtlXP, &TXKTControl::SetCtlXP).Default = 0;
    XKTPublishControl(table, "Enabled");
    XKTPublishControl(table, "ShowHint");
    table
        .Property("Transparent", &TXKTBaseGraphicControl::Transparent,
                  &TXKTBaseGraphicControl::SetTransparent)
        .Default = 1;
    XKTPublishSet(table, "SpinButtons", &TXKTSpinButton::SpinButtons, &TXKTSpinButton::SetBtns).Default =
        TXKTSpinButtons{TXKTSingleSpinButton::sbUp}.ToBits();
    // The colour counts as stored only when it is the button's own and differs from clBtnFace; one
    // taken from the parent is not written.
    XKTPublishControl(table, "Color").StoredTest = [](const TObject& object) {
        const auto& button = static_cast<const TXKTSpinButton&>(object);
        return !button.ParentColor() && button.Color() != clBtnFace;
    };
    for (const char* name : {"Hint", "ParentShowHint", "ParentColor", "Visible"})
        XKTPublishControl(table, name);
}

TXKTSpinButton::TXKTSpinButton(TComponent* owner, TWinControl* parent, std::string name)
    : TXKTGraphicControl(owner, parent, std::move(name))
{
    SetCtlXP(true);
    SetColor(clBtnFace);
    SetBounds(Left(), Top(), 20, 20);
}

TXKTSpinButton::~TXKTSpinButton()
{
    // The timer's callback holds `this`, so it must be gone before the object is.
    RemoveTimer();
}

// The index into regions_ and states_. DrawThemed also builds its theme part and state numbers
// from it, so the values can't be renumbered freely.
int TXKTSpinButton::Part(TXKTSingleSpinButton button)
{
    switch (button) {
    case Btn::sbUp:
        return 0;
    case Btn::sbDown:
        return 1;
    case Btn::sbRight:
        return 2;
    default:
        return 3;
    }
}

void TXKTSpinButton::SetBtns(TXKTSpinButtons value)
{
    if (value == buttons_)
        return;
    buttons_ = value;
    CreateRegions();
    Repaint();
}

void TXKTSpinButton::SetDown(TXKTSpinButtonState value)
{
    if (value == down_)
        return;
    down_ = value;
    Repaint();
}

void TXKTSpinButton::SetLook(TXKTSpinLook value)
{
    if (value == look_)
        return;
    // No cached picture needs dropping, since Paint renders the strip anew each time.
    look_ = value;
    Invalidate();
}

void TXKTSpinButton::SetDiagonal(bool value)
{
    if (value == diagonal_)
        return;
    diagonal_ = value;
    // The split decides which pixels belong to up and which to down, so the hit areas change with
    // the look.
    CreateRegions();
    Invalidate();
}

void TXKTSpinButton::SetFrameStyle(TXKTBorderStyle value)
{
    if (value == frameStyle_)
        return;
    frameStyle_ = value;
    Invalidate();
}

void TXKTSpinButton::SetTimerService(XKTTimerService* service)
{
    // Must come first: timerId_ is a number of the old service and means nothing to the new one.
    RemoveTimer();
    timers_.SetService(service);
}

bool TXKTSpinButton::HitTest(int x, int y) const
{
    return x >= 0 && y >= 0 && x < Width() && y < Height();
}

void TXKTSpinButton::BoundsChanged()
{
    TXKTGraphicControl::BoundsChanged();
    CreateRegions();
}

// The regions follow the bounds and the set at once, so a press hits the
// right button also before the first paint.
void TXKTSpinButton::CreateRegions()
{
    // A button that left the set must not keep its old hit area.
    for (RegionHandle& region : regions_)
        region.Reset();
    const int w = Width();
    const int h = Height();
    const auto single = [&](Btn button) { regions_[Part(button)].Reset(CreateRectRgn(0, 0, w, h)); };
    if (buttons_ == TXKTSpinButtons{Btn::sbUp} || buttons_ == TXKTSpinButtons{Btn::sbDown} ||
        buttons_ == TXKTSpinButtons{Btn::sbLeft} || buttons_ == TXKTSpinButtons{Btn::sbRight}) {
        for (Btn b : kPaintOrder)
            if (buttons_.Contains(b))
                single(b);
    } else if (buttons_ == TXKTSpinButtons{Btn::sbUp, Btn::sbDown}) {
        // The themed pictures have no diagonal form, so with themes up and down are stacked even
        // when diagonal_ is set.
        if (!diagonal_ || UseXP()) {
            regions_[Part(Btn::sbUp)].Reset(CreateRectRgn(0, 0, w, h / 2));
            regions_[Part(Btn::sbDown)].Reset(CreateRectRgn(0, h / 2 - 1, w, h));
        } else {
            // Both triangles share the edge from the bottom left to the top right corner: up gets
            // the top left half, down the bottom right half.
            regions_[Part(Btn::sbUp)].Reset(Triangle({0, h}, {w, 0}, {0, 0}));
            regions_[Part(Btn::sbDown)].Reset(Triangle({0, h}, {w, h}, {w, 0}));
        }
    }
    for (RegionHandle& region : regions_)
        if (region)
            OffsetRgn(region.Get(), Left(), Top());
}

void TXKTSpinButton::CreateStates()
{
    CreateRegions();
    const int w = Width();
    const int h = Height();
    const int count = Count(buttons_);
    if (w <= 0 || h <= 0 || count == 0)
        return;
    // Four cells for each button in the set, side by side: up and down at width 20 make a strip of
    // 160 pixels.
    strip_.SetSize(count * w * 4, h);
    const TXKTApplication* application = XKTApplicationOrNull();
    const TXKTXPStyles* styles = application != nullptr ? application->StyleTable() : nullptr;
    // Opening the theme needs the parent's window handle. If themes, the style table or the parent
    // are absent, the arrows are drawn by hand below.
    if (UseXP() && styles != nullptr && Parent() != nullptr) {
        TXKTThemeData theme(*styles, Parent()->Handle(),
                            look_ == TXKTSpinLook::slSpin ? L"SPIN" : L"SCROLLBAR");
        int slot = 0;
        for (Btn b : kThemeOrder)
            if (buttons_.Contains(b))
                DrawThemed(slot++, b, theme.Get());
        return;
    }
    for (Btn b : kPaintOrder)
        if (buttons_.Contains(b))
            DrawState(b, SlotOf(b));
}

void TXKTSpinButton::DrawThemed(int slot, TXKTSingleSpinButton button, HTHEME theme)
{
    const TXKTXPStyles* styles = XKTApplicationOrNull()->StyleTable();
    TCanvas& canvas = strip_.Canvas();
    const int w = Width();
    const int h = Height();
    // `s` has to run in the numeric order of TXKTButtonPartState, because Paint picks a cell by
    // that value.
    for (int s = 0; s < 4; ++s) {
        const RECT cell{(slot * 4 + s) * w, 0, (slot * 4 + s + 1) * w, h};
        canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        canvas.Brush().SetColor(Color());
        // Filled first, so a cell is plain colour where the theme draws nothing or can't be used
        // at all.
        canvas.FillRect(cell);
        if (theme == nullptr || styles->DrawThemeBackground == nullptr)
            continue;
        int part = 1;
        int state = s + 1;
        if (look_ == TXKTSpinLook::slSpin) {
            part = Part(button) + 1;
        } else {
            // The scroll-bar class has one part for its arrow buttons and puts the direction into
            // the state, four states each: a pressed right arrow (s = 2) is 3 + 12 = 15, a hot
            // left one 2 + 8 = 10.
            static constexpr int kBase[] = {0, 4, 12, 8}; // up, down, right, left
            state += kBase[Part(button)];
        }
        styles->DrawThemeBackground(theme, canvas.Handle(), part, state, &cell, nullptr);
    }
}

void TXKTSpinButton::DrawState(TXKTSingleSpinButton button, int slot)
{
    const int w = Width();
    const int h = Height();
    TBitmap work(w, h);
    TCanvas& canvas = work.Canvas();
    const double w1 = w - 1;
    const double h1 = h - 1;
    const double cx = w1 / 2;
    const double cy = h1 / 2;
    // In this mode each arrow sits a quarter of the way in from its own corner. Its cell still has
    // the full size, and the region in Paint cuts off the other half.
    const bool pair = buttons_ == TXKTSpinButtons{Btn::sbUp, Btn::sbDown} && diagonal_;
    for (PS s : {PS::bpsNormal, PS::bpsHot, PS::bpsPressed, PS::bpsDisabled}) {
        canvas.Pen().SetStyle(TPenStyle::psSolid);
        canvas.Pen().SetWidth(1);
        canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        canvas.Brush().SetColor(Color());
        canvas.FillRect({0, 0, w, h});
        RECT frame{0, 0, w - 1, h - 1};
        // A pressed cell is always sunken, whatever frameStyle_ says.
        XKTDrawStdFrame(canvas, frame, s == PS::bpsPressed ? TXKTBorderStyle::lsLowered : frameStyle_, 0);
        const TColor arrow = s == PS::bpsHot ? kHotArrow : s == PS::bpsDisabled ? kGrey : kBlack;
        const bool enabled = s != PS::bpsDisabled;
        const bool pressed = s == PS::bpsPressed;
        canvas.Brush().SetStyle(TBrushStyle::bsClear);
        if (pair && button == Btn::sbDown) {
            XKTDrawTriangle(canvas, Rounded(3 * w1 / 4 - 2), Rounded(3 * h1 / 4 - 2), 3, arrow, true,
                            enabled);
            // LineTo leaves out its end point, so the line aims one pixel past the left edge to
            // cover the corner too.
            Line(canvas, pressed ? kGrey : kWhite, {w - 1, -1}, {-1, h - 1});
            if (pressed)
                Line(canvas, kSilver, {w - 1, 0}, {0, h - 1});
        } else if (pair) {
            XKTDrawTriangle(canvas, Rounded(w1 / 4 - 2), Rounded(h1 / 4 - 2), 3, arrow, false, enabled);
            if (pressed)
                Line(canvas, kGrey, {w - 2, 0}, {0, h - 2});
            Line(canvas, pressed ? kWhite : kSilver, {w - 2, 0}, {-1, h - 1});
        } else if (button == Btn::sbUp) {
            XKTDrawTriangle(canvas, Rounded(cx - 2), Rounded(cy - 2), 3, arrow, false, enabled);
        } else if (button == Btn::sbDown) {
            XKTDrawTriangle(canvas, Rounded(cx - 3), Rounded(cy - 2), 3, arrow, true, enabled);
        } else if (button == Btn::sbLeft) {
            SideArrow(canvas, {Rounded(cx - 2), Rounded(cy - 1)}, 2, arrow);
        } else {
            SideArrow(canvas, {Rounded(cx), Rounded(cy - 1)}, -2, arrow);
        }
        // The layout Paint reads back: slot 1 with state value 2 at width 20 starts at (4 + 2) *
        // 20 = 120.
        const int x = (slot * 4 + static_cast<int>(s)) * w;
        strip_.Canvas().CopyRect({x, 0, x + w, h}, canvas, {0, 0, w, h});
    }
}

// Counts the buttons of the set that come earlier in kPaintOrder, so in {sbUp, sbDown} the slot of
// sbDown is 1, and alone it is 0.
int TXKTSpinButton::SlotOf(TXKTSingleSpinButton button) const
{
    int slot = 0;
    for (Btn b : kPaintOrder) {
        if (b == button)
            return slot;
        slot += buttons_.Contains(b);
    }
    return slot;
}

void TXKTSpinButton::Paint()
{
    if (!Enabled() && !Designing())
        pressed_ = false;
    TCanvas& canvas = Canvas();
    if (Transparent() && CheckOptimized())
        BackDrawArea(canvas, ClientRect(), TPoint{Left(), Top()}, 0);
    // Rebuilds the regions as well as the strip, so it must run before the loop reads regions_.
    CreateStates();
    const int w = Width();
    const int h = Height();
    if (w <= 0 || h <= 0)
        return;
    TBitmap cell(w, h);
    for (Btn b : kPaintOrder) {
        const HRGN region = regions_[Part(b)].Get();
        if (!buttons_.Contains(b) || region == nullptr)
            continue;
        RECT box;
        GetRgnBox(region, &box);
        const int x = (SlotOf(b) * 4 + static_cast<int>(states_[Part(b)])) * w;
        cell.Canvas().CopyRect({0, 0, w, h}, strip_.Canvas(), {x, 0, x + w, h});
        OffsetRect(&box, -Left(), -Top());
        // The region is in the parent's coordinates; the clip wants device ones.
        CanvasStateSaver saved(canvas);
        // A clip region ignores the canvas's logical origin, so the origin is converted to device
        // units. At Left 30 on a canvas whose origin is device 30 the shift is 0; on an off-screen
        // bitmap with origin 0 it is -30.
        POINT origin{0, 0};
        LPtoDP(canvas.Handle(), &origin, 1);
        RegionHandle clip(CreateRectRgn(0, 0, 0, 0));
        // Works on a copy, because shifting the stored region would move the button's hit area.
        CombineRgn(clip.Get(), region, nullptr, RGN_COPY);
        OffsetRgn(clip.Get(), origin.x - Left(), origin.y - Top());
        // RGN_AND keeps the clip already in force. The saver then restores it for each button, or
        // the second would be cut by the first one's region.
        ExtSelectClipRgn(canvas.Handle(), clip.Get(), RGN_AND);
        // Stacked up and down squeeze a full-size cell into half the height, which keeps the arrow
        // centred in its half.
        canvas.StretchDraw(box, cell);
    }
    TXKTGraphicControl::Paint();
}

// Updates one button's state from a point in the control's own coordinates and answers whether it
// changed. While the control is enabled, a button without a region keeps its state.
bool TXKTSpinButton::CheckRgn(TXKTSingleSpinButton button, TShiftState shift, int x, int y)
{
    PS& state = states_[Part(button)];
    const PS before = state;
    if (!Enabled()) {
        state = PS::bpsDisabled;
    } else if (const HRGN region = regions_[Part(button)].Get()) {
        if (PtInRegion(region, x + Left(), y + Top()))
            state = (shift & ssLeft) ? PS::bpsPressed : PS::bpsHot;
        else
            state = PS::bpsNormal;
    }
    return state != before;
}

// An event without a handler is skipped.
void TXKTSpinButton::Fire(TXKTSingleSpinButton button) const
{
    const std::function<void()>* event = &OnTopClick;
    if (button == Btn::sbDown)
        event = &OnBottomClick;
    else if (button == Btn::sbLeft)
        event = &OnLeftClick;
    else if (button == Btn::sbRight)
        event = &OnRightClick;
    if (*event)
        (*event)();
}

void TXKTSpinButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TXKTGraphicControl::MouseDown(button, shift, x, y);
    if (button != TMouseButton::mbLeft || !Enabled())
        return;
    // Only a button the press turned pressed clicks (one that merely lost
    // its hot look does not).
    for (Btn b : kPaintOrder)
        if (CheckRgn(b, shift | ssLeft, x, y) && states_[Part(b)] == PS::bpsPressed)
            Fire(b);
    pressed_ = true;
    AddTimer();
    // AddTimer leaves an existing timer as it is, so the longer first wait is set again here. With
    // interval_ 100 the first repeat waits 300, later ones 100.
    if (timerId_ != -1)
        timers_.Get().SetTimerInterval(timerId_, static_cast<std::uint16_t>(interval_ + 200));
    Repaint();
}

void TXKTSpinButton::MouseMove(TShiftState shift, int x, int y)
{
    TXKTGraphicControl::MouseMove(shift, x, y);
    for (Btn b : kPaintOrder)
        if (CheckRgn(b, shift, x, y)) {
            Repaint();
            return;
        }
}

void TXKTSpinButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    TXKTGraphicControl::MouseUp(button, shift, x, y);
    if (!pressed_)
        return;
    pressed_ = false;
    if (HitTest(x, y)) {
        down_ = down2_ = TXKTSpinButtonState::sbUpper;
        RemoveTimer();
        Repaint();
    }
}

void TXKTSpinButton::MouseExit()
{
    TXKTGraphicControl::MouseExit();
    // The point lies outside the control's regions and no mouse button is passed, so a hot or
    // pressed arrow falls back to normal.
    MouseMove(0, -1, -1);
}

void TXKTSpinButton::AddTimer()
{
    if (timerId_ != -1)
        return;
    // Without a free timer the press stays a single click.
    const int id =
        timers_.Get().AddTimer(static_cast<std::uint16_t>(interval_ + 200), [this] { TimerExpired(); });
    if (id == 0)
        return;
    timerId_ = id;
    timers_.Get().SetTimerEnabled(timerId_, true);
}

void TXKTSpinButton::RemoveTimer()
{
    if (timerId_ == -1)
        return;
    // The id is cleared before the service is called, so a nested call finds nothing left to
    // remove.
    const int id = std::exchange(timerId_, -1);
    timers_.Get().SetTimerEnabled(id, false);
    timers_.Get().RemoveTimer(id);
}

void TXKTSpinButton::TimerExpired()
{
    // Ends the longer first wait; from now on repeats come at the plain interval.
    if (timerId_ != -1)
        timers_.Get().SetTimerInterval(timerId_, interval_);
    if (!MouseCapture())
        return;
    try {
        // MouseMove keeps the states current, so sliding off an arrow pauses its repeats and
        // sliding back with the button held resumes them.
        for (Btn b : kThemeOrder)
            if (states_[Part(b)] == PS::bpsPressed)
                Fire(b);
    } catch (...) {
        // A handler that throws ends the repeats, so the same error isn't raised again on each
        // tick.
        RemoveTimer();
        throw;
    }
}

LRESULT TXKTSpinButton::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = TXKTGraphicControl::WndProc(message, wParam, lParam);
    if (message == cmEnabledChanged) {
        // Set for all four at once, since CheckRgn would only correct them at the next mouse event
        // and an enabled button would go on looking disabled until then.
        states_.fill(Enabled() ? PS::bpsNormal : PS::bpsDisabled);
        Repaint();
    }
    return result;
}
