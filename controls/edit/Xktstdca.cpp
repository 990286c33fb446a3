#include "edit/Xktstdca.h"

#include "support/Arithmetic.h"
#include "graphics/Bitmap.h"
#include "windowing/ControlMessages.h"
#include "support/Exceptions.h"
#include "windowing/Form.h"
#include "windowing/GraphicControl.h"
#include "support/WinHandles.h"
#include "app/ControlTimers.h"
#include "app/Xktclass.h"
#include "roots/PublishedProperties.h"
#include "common/Xktconst.h"
#include "draw/Xktutils_edges.h"

#include <algorithm>

// The diagonal spin button: four cells of its size in a strip (normal, up
// half pressed, down half pressed, disabled), the one of the state painted.
// A held half repeats its step from a timer: Interval + 200 ms after the
// press, then every Interval.
class TXKTCustomSpinEdit::Button : public TGraphicControl {
public:
    Button(TComponent* owner, TWinControl* parent, std::string name)
        : TGraphicControl(owner, parent, std::move(name))
    {
        SetBounds(0, 0, 20, 20);
    }
    ~Button() override { RemoveRepeatTimer(); }

    std::function<void()> OnUpClick;
    std::function<void()> OnDownClick;

    std::uint16_t Interval() const { return interval_; }
    void SetInterval(std::uint16_t intervalMs) { interval_ = intervalMs; }
    void SetTimers(XKTTimerService* timers)
    {
        RemoveRepeatTimer();
        timers_.SetService(timers);
    }

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    static constexpr std::uint8_t kNormal = 0, kUp = 1, kDown = 2, kDisabled = 3;

    XKTTimerService& Timers() { return timers_.Get(); }
    std::uint8_t HalfAt(int x, int y) const
    {
        return static_cast<std::uint8_t>(XKTSpinHalfAt(x, y, Width(), Height()));
    }
    void Step() const
    {
        const auto& step = state_ == kDown ? OnDownClick : OnUpClick;
        if (step)
            step();
    }
    void Repeat();
    void RemoveRepeatTimer();
    void DrawCell(TCanvas& canvas, int left, std::uint8_t state);

    XKTControlTimers timers_;
    int timerId_ = -1;
    TBitmap strip_;
    std::uint8_t state_ = kNormal;
    std::uint8_t pressedHalf_ = kNormal;
    bool tracking_ = false;
    std::uint16_t interval_ = 100;
};

void TXKTCustomSpinEdit::Button::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TGraphicControl::MouseDown(button, shift, x, y);
    if (button != TMouseButton::mbLeft || !Enabled())
        return;
    if (state_ == kNormal) {
        pressedHalf_ = kNormal;
        state_ = HalfAt(x, y);
        Step();
        pressedHalf_ = state_;
        Repaint();
        try {
            if (timerId_ == -1) {
                const int id =
                    Timers().AddTimer(static_cast<std::uint16_t>(interval_ + 200), [this] { Repeat(); });
                if (id == 0)
                    throw EOutOfResources(XKTConstText(IDS_NOTIMERS));
                timerId_ = id;
                Timers().SetTimerEnabled(timerId_, false);
            }
            Timers().SetTimerInterval(timerId_, static_cast<std::uint16_t>(interval_ + 200));
            Timers().SetTimerEnabled(timerId_, true);
        } catch (...) {
            // Without a timer the press ends here; the next one tries again.
            state_ = pressedHalf_ = kNormal;
            Repaint();
            throw;
        }
    }
    tracking_ = true;
}

void TXKTCustomSpinEdit::Button::MouseMove(TShiftState shift, int x, int y)
{
    TGraphicControl::MouseMove(shift, x, y);
    if (!tracking_)
        return;
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) {
        if (state_ != kNormal) {
            state_ = kNormal;
            Repaint();
        }
        return;
    }
    const std::uint8_t half = HalfAt(x, y);
    if (state_ == half)
        return;
    const std::uint8_t next = half == pressedHalf_ ? half : kNormal;
    if (next != state_) {
        state_ = next;
        Repaint();
    }
}

void TXKTCustomSpinEdit::Button::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    TGraphicControl::MouseUp(button, shift, x, y);
    if (!tracking_)
        return;
    tracking_ = false;
    if (x >= 0 && y >= 0 && x < Width() && y < Height()) {
        state_ = pressedHalf_ = kNormal;
        RemoveRepeatTimer();
        Repaint();
    }
}

void TXKTCustomSpinEdit::Button::Repeat()
{
    Timers().SetTimerInterval(timerId_, interval_);
    if (state_ == kNormal || !MouseCapture())
        return;
    try {
        Step();
    } catch (...) {
        RemoveRepeatTimer();
        throw;
    }
}

void TXKTCustomSpinEdit::Button::RemoveRepeatTimer()
{
    if (timerId_ == -1)
        return;
    Timers().RemoveTimer(std::exchange(timerId_, -1));
}

LRESULT TXKTCustomSpinEdit::Button::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = TGraphicControl::WndProc(message, wParam, lParam);
    if (message == cmEnabledChanged) {
        state_ = Enabled() ? kNormal : kDisabled;
        Repaint();
    }
    return result;
}

void TXKTCustomSpinEdit::Button::Paint()
{
    if (!Enabled() && !Designing())
        tracking_ = false;
    const int w = Width();
    const int h = Height();
    if (w <= 0 || h <= 0)
        return;
    if (strip_.Height() != h || strip_.Width() / 4 != w) {
        strip_.SetSize(4 * w, h);
        for (std::uint8_t state = kNormal; state <= kDisabled; ++state)
            DrawCell(strip_.Canvas(), state * w, state);
    }
    TCanvas& canvas = Canvas();
    CanvasStateSaver saved(canvas);
    canvas.SetCopyMode(cmSrcCopy);
    canvas.CopyRect({0, 0, w, h}, strip_.Canvas(), {state_ * w, 0, state_ * w + w, h});
}

void TXKTCustomSpinEdit::Button::DrawCell(TCanvas& canvas, int left, std::uint8_t state)
{
    const int w = Width();
    const int h = Height();
    CanvasStateSaver saved(canvas);
    canvas.MoveOrigin(left, 0);
    canvas.Pen().SetStyle(TPenStyle::psSolid);
    canvas.Pen().SetWidth(1);
    const auto line = [&](TColor color, std::initializer_list<POINT> points) {
        canvas.Pen().SetColor(color);
        canvas.Polyline(points);
    };
    canvas.Pen().SetColor(clWindowFrame);
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(clBtnFace);
    canvas.Rectangle(0, 0, w, h);
    line(clWindowFrame, {{-1, h}, {w, -1}});
    line(state == kUp ? clBtnShadow : clBtnHighlight, {{1, h - 4}, {1, 1}, {w - 3, 1}});
    if (state != kUp)
        line(clBtnShadow, {{1, h - 3}, {w - 2, 0}});
    line(state == kDown ? clBtnHighlight : clBtnShadow, {{2, h - 2}, {w - 2, h - 2}, {w - 2, 1}});
    line(state == kDown ? clBtnShadow : clBtnHighlight, {{2, h - 2}, {w - 1, 1}});
    if (state == kDown)
        line(clBtnShadow, {{3, h - 2}, {w - 1, 2}});
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    const int d = state == kUp ? 2 : 1;
    const int e = state == kDown ? 0 : 1;
    const bool enabled = state != kDisabled;
    XKTDrawTriangle(canvas, static_cast<int>(Round(w / 4.0 - 2)) + d,
                    static_cast<int>(Round(h / 4.0 - 2)) + d, 3, clBlack, false, enabled);
    XKTDrawTriangle(canvas, static_cast<int>(Round(3 * w / 4.0 - 2)) - e,
                    static_cast<int>(Round(3 * h / 4.0 - 2)) - e, 3, clBlack, true, enabled);
}

namespace {

DWORD AlignmentStyle(TAlignment alignment)
{
    switch (alignment) {
    case TAlignment::taRightJustify:
        return ES_RIGHT;
    case TAlignment::taCenter:
        return ES_CENTER;
    default:
        return ES_LEFT;
    }
}

TShiftState KeyShift()
{
    TShiftState shift = 0;
    if (GetKeyState(VK_SHIFT) < 0)
        shift |= ssShift;
    if (GetKeyState(VK_CONTROL) < 0)
        shift |= ssCtrl;
    if (GetKeyState(VK_MENU) < 0)
        shift |= ssAlt;
    return shift;
}

TForm* ParentForm(TControl& control)
{
    for (TWinControl* parent = control.Parent(); parent; parent = parent->Parent())
        if (auto* form = dynamic_cast<TForm*>(parent))
            return form;
    return nullptr;
}

} // namespace

TXKTCustomSpinEdit::TXKTCustomSpinEdit(TComponent* owner, TWinControl* parent, std::string name, int left,
                                       int top, int width, int height, TAlignment alignment)
    : TEdit(owner, parent, std::move(name), left, top, width, height,
            ES_MULTILINE | WS_CLIPCHILDREN | AlignmentStyle(alignment)),
      alignment_(alignment)
{
    SetControlStyle(ControlStyle() & ~csSetCaption);
    container_ = &TComponent::Create<TCustomControl>(*this, this, "", 0, 0, height, height);
    button_ = &TComponent::Create<Button>(*this, container_, "");
    button_->OnUpClick = [this] { UpClick(); };
    button_->OnDownClick = [this] { DownClick(); };
    button_->SetBounds(0, 0, container_->ClientWidth(), container_->ClientHeight());
    SetText("0");
    AdjustSize();
    SetEditRect();
}

TXKTCustomSpinEdit::~TXKTCustomSpinEdit() = default;

TBorderStyle TXKTCustomSpinEdit::BorderStyle() const
{
    return (GetWindowLongPtrW(Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE) ? TBorderStyle::bsSingle
                                                                         : TBorderStyle::bsNone;
}

std::uint16_t TXKTCustomSpinEdit::Interval() const
{
    return button_->Interval();
}

void TXKTCustomSpinEdit::SetInterval(std::uint16_t intervalMs)
{
    button_->SetInterval(intervalMs);
}

void TXKTCustomSpinEdit::SetTimerService(XKTTimerService* timers)
{
    button_->SetTimers(timers);
}

TControl& TXKTCustomSpinEdit::SpinButton()
{
    return *button_;
}

void TXKTCustomSpinEdit::UpClick()
{
    if (ReadOnly()) {
        Beep();
        return;
    }
    SetValue(Value() + LineSize());
}

void TXKTCustomSpinEdit::DownClick()
{
    if (ReadOnly()) {
        Beep();
        return;
    }
    SetValue(Value() - LineSize());
}

bool TXKTCustomSpinEdit::IsValidChar(wchar_t key) const
{
    return XKTSpinValidChar(key, editorEnabled_);
}

void TXKTCustomSpinEdit::Beep()
{
    MessageBeep(MB_OK);
}

void TXKTCustomSpinEdit::SetAlignment(TAlignment alignment)
{
    if (alignment == alignment_)
        return;
    alignment_ = alignment;
    const auto limit = static_cast<WPARAM>(SendMessageW(Handle(), EM_GETLIMITTEXT, 0, 0));
    RecreateWithStyle(AlignmentStyle(alignment), ES_LEFT | ES_CENTER | ES_RIGHT);
    SendMessageW(Handle(), EM_LIMITTEXT, limit, 0);
    AdjustSize();
    SetEditRect();
}

void TXKTCustomSpinEdit::KeyDown(WORD& key, TShiftState shift)
{
    switch (key) {
    case VK_PRIOR:
    case VK_NEXT:
        if (!ReadOnly())
            SetValue(Value() + (key == VK_PRIOR ? PageSize() : -PageSize()));
        break;
    case VK_UP:
        UpClick();
        break;
    case VK_DOWN:
        DownClick();
        break;
    default:
        break;
    }
    if (OnKeyDown)
        OnKeyDown(*this, key, shift);
}

void TXKTCustomSpinEdit::KeyPress(wchar_t& key)
{
    if (!IsValidChar(key)) {
        key = 0;
        Beep();
    }
    if (key != 0 && OnKeyPress)
        OnKeyPress(*this, key);
    if (key != L'\r' && key != 0x1B)
        return;
    if (TForm* form = ParentForm(*this))
        form->DialogKey(key == L'\r' ? VK_RETURN : VK_ESCAPE, false);
    if (key == L'\r')
        key = 0;
}

bool TXKTCustomSpinEdit::MouseWheel(TShiftState shift, int delta, POINT at)
{
    TEdit::MouseWheel(shift, delta, at);
    if (delta < 0) {
        if (OnMouseWheelDown)
            OnMouseWheelDown(*this, shift, at);
        DownClick();
    } else if (delta > 0) {
        if (OnMouseWheelUp)
            OnMouseWheelUp(*this, shift, at);
        UpClick();
    }
    return true;
}

int TXKTCustomSpinEdit::GetMinHeight()
{
    WindowDc screen(nullptr);
    TEXTMETRICW system{};
    TEXTMETRICW font{};
    {
        SelectedObject selected(screen.Get(), GetStockObject(SYSTEM_FONT));
        GetTextMetricsW(screen.Get(), &system);
    }
    {
        SelectedObject selected(screen.Get(), Font().Handle());
        GetTextMetricsW(screen.Get(), &font);
    }
    int height = font.tmHeight + std::min(system.tmHeight, font.tmHeight) / 4;
    if (BorderStyle() == TBorderStyle::bsSingle)
        height += 4 * GetSystemMetrics(SM_CYBORDER);
    return height;
}

void TXKTCustomSpinEdit::AdjustSize()
{
    const int minHeight = GetMinHeight();
    if (Height() < minHeight) {
        SetHeight(minHeight); // the size change lays out again
        return;
    }
    const int side =
        BorderStyle() == TBorderStyle::bsSingle ? Height() - 4 * GetSystemMetrics(SM_CYBORDER) : Height();
    container_->SetBounds(Width() - Height(), 0, side, side);
    button_->SetBounds(0, 0, side, side);
    SetEditRect();
}

void TXKTCustomSpinEdit::SetEditRect()
{
    RECT rect{0, 0, ClientWidth() - button_->Width() - 2, ClientHeight() + 1};
    SendMessageW(Handle(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&rect));
}

RECT TXKTCustomSpinEdit::EditRect() const
{
    RECT rect{};
    SendMessageW(Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rect));
    return rect;
}

bool TXKTCustomSpinEdit::CommandNotify(WORD code, WORD id)
{
    // No change events while the stored properties are applied.
    if (code == EN_CHANGE && Loading())
        return true;
    return TEdit::CommandNotify(code, id);
}

void TXKTCustomSpinEdit::Resized()
{
    TEdit::Resized();
    if (button_)
        AdjustSize();
}

LRESULT TXKTCustomSpinEdit::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CHAR: {
        auto key = static_cast<wchar_t>(wParam);
        KeyPress(key);
        if (key == 0)
            return 0;
        return TEdit::WndProc(message, key, lParam);
    }
    case WM_KEYDOWN: {
        auto key = static_cast<WORD>(wParam);
        KeyDown(key, KeyShift());
        if (key == 0)
            return 0;
        return TEdit::WndProc(message, key, lParam);
    }
    case WM_GETDLGCODE:
        // Without the message: the edit class would act on Enter and Escape as in a dialog.
        return TEdit::WndProc(message, wParam, 0);
    case WM_CUT:
    case WM_PASTE:
        if (!editorEnabled_ || ReadOnly())
            return 0;
        break;
    case WM_SETFOCUS: {
        const LRESULT result = TEdit::WndProc(message, wParam, lParam);
        if (autoSelect_ && GetKeyState(VK_LBUTTON) >= 0)
            SendMessageW(Handle(), EM_SETSEL, 0, -1);
        return result;
    }
    case WM_KILLFOCUS: {
        const LRESULT result = TEdit::WndProc(message, wParam, lParam);
        const std::int32_t value = Value();
        if (CheckValue(value) != value)
            SetValue(value);
        return result;
    }
    case cmEnabledChanged: {
        const LRESULT result = TEdit::WndProc(message, wParam, lParam);
        if (button_)
            button_->SetEnabled(Enabled());
        return result;
    }
    default:
        break;
    }
    return TEdit::WndProc(message, wParam, lParam);
}

namespace {

// A number property of the spin edit (its number part is not a TObject base).
TPropInfo& SpinNumber(TPropertyTable& table, std::string name, std::int32_t (XKTSpinNumber::*get)() const,
                      void (TXKTCustomSpinEdit::*set)(std::int32_t))
{
    return table.Custom(
        std::move(name), TTypeKind::tkInteger,
        [get](const TObject& object) -> TPropValue {
            return std::int64_t{(static_cast<const TXKTCustomSpinEdit&>(object).*get)()};
        },
        [set](TObject& object, const TPropValue& value) {
            (static_cast<TXKTCustomSpinEdit&>(object).*
             set)(static_cast<std::int32_t>(TPropertyTable::ValueAs<std::int64_t>(value)));
        });
}

} // namespace

void TXKTSpinEdit::PublishProperties(TPropertyTable& table)
{
    using E = TXKTCustomSpinEdit;
    for (const char* name : {"Left", "Top", "Width", "Height"})
        XKTPublishControl(table, name);
    table
        .Enumeration("Alignment", &E::Alignment, &E::SetAlignment,
                     {"taLeftJustify", "taCenter", "taRightJustify"})
        .Default = 0;
    SpinNumber(table, "MinValue", &XKTSpinNumber::MinValue, &E::SetMinValue).Default = 0;
    SpinNumber(table, "MaxValue", &XKTSpinNumber::MaxValue, &E::SetMaxValue).Default = 100;
    SpinNumber(table, "LineSize", &XKTSpinNumber::LineSize, &E::SetLineSize).Default = 1;
    SpinNumber(table, "PageSize", &XKTSpinNumber::PageSize, &E::SetPageSize).Default = 10;
    table.Property("EditorEnabled", &E::EditorEnabled, &E::SetEditorEnabled).Default = 1;
    table.Custom(
        "Suffix", TTypeKind::tkString,
        [](const TObject& object) -> TPropValue { return static_cast<const E&>(object).Suffix(); },
        [](TObject& object, const TPropValue& value) {
            static_cast<E&>(object).SetSuffix(TPropertyTable::ValueAs<std::string>(value));
        });
    table.Property("Interval", &E::Interval, &E::SetInterval).Default = 100;
    table.Property("AutoSelect", &E::AutoSelect, &E::SetAutoSelect).Default = 1;
    for (const char* name : {"Color", "Enabled", "Font", "Hint", "ParentColor", "ParentFont", "PopupMenu"})
        XKTPublishControl(table, name);
    table.Property("ReadOnly", &TEdit::ReadOnly, &TEdit::SetReadOnly).Default = 0;
    for (const char* name : {"ShowHint", "Visible"})
        XKTPublishControl(table, name);
    // After the limits and the suffix it is checked against.
    table
        .Custom(
            "Value", TTypeKind::tkInteger,
            [](const TObject& object) -> TPropValue {
                return std::int64_t{const_cast<E&>(static_cast<const E&>(object)).Value()};
            },
            [](TObject& object, const TPropValue& value) {
                static_cast<E&>(object).SetValue(
                    static_cast<std::int32_t>(TPropertyTable::ValueAs<std::int64_t>(value)));
            })
        .Default = 0;
}
