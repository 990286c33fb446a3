#include "labels/Xktbaselabel.h"

#include "text/Accelerator.h"
#include "windowing/ControlMessages.h"
#include "windowing/WinControl.h"
#include "app/Xktclass.h"

TXKTBaseLabel::TXKTBaseLabel(TComponent* owner, TWinControl* parent, std::string name)
    : TXKTBaseGraphicControl(owner, parent, std::move(name))
{
}

TXKTBaseLabel::~TXKTBaseLabel()
{
    StopTwinkle();
    if (focusControl_ != nullptr)
        focusControl_->RemoveFreeNotification(*this);
}

void TXKTBaseLabel::SetAlignment(TXKTAlignment value)
{
    if (value == alignment_)
        return;
    alignment_ = value;
    GetChange(nullptr);
}

void TXKTBaseLabel::SetOptions(TXKTLabelOptions value)
{
    if (value == options_)
        return;
    options_ = value;
    GetChange(nullptr);
}

void TXKTBaseLabel::SetBool(int index, bool value)
{
    bool* fields[] = {&autoSize_, &multiLine_, &showAccelChar_, &twinkle_};
    if (index < 0 || index > 3 || *fields[index] == value)
        return;
    *fields[index] = value;
    switch (index) {
    case 0:
        CorrectBounds();
        break;
    case 1:
        GetChange(nullptr);
        break;
    case 2:
        InvalidateControl();
        break;
    case 3:
        if (value) {
            const std::uint16_t ident = XKTApplication().AddTimer(static_cast<std::uint16_t>(twinkleVisible_),
                                                                  [this](TXKTTimerPool&) { TwinkleTick(); });
            timerIdent_ = ident != 0 ? ident : -1;
            if (TXKTTimerItem* timer = XKTApplication().GetTimer(ident))
                timer->SetEnabled(true);
        } else {
            StopTwinkle();
            InvalidateControl();
        }
        break;
    }
}

void TXKTBaseLabel::SetInteger(int index, std::int32_t value)
{
    std::int32_t* fields[] = {&twinkleVisible_, &twinkleInVisible_};
    if (index >= 0 && index <= 1)
        *fields[index] = value;
}

void TXKTBaseLabel::TwinkleTick()
{
    twinkleShowing_ = !twinkleShowing_;
    if (TXKTTimerItem* timer = XKTApplication().GetTimer(static_cast<std::uint16_t>(timerIdent_)))
        timer->SetInterval(static_cast<std::uint16_t>(twinkleShowing_ ? twinkleVisible_ : twinkleInVisible_));
    InvalidateControl();
}

void TXKTBaseLabel::StopTwinkle()
{
    if (timerIdent_ != -1)
        if (TXKTApplication* application = XKTApplicationOrNull())
            application->RemoveTimer(static_cast<std::uint16_t>(timerIdent_));
    timerIdent_ = -1;
    twinkleShowing_ = true;
}

void TXKTBaseLabel::SetControl(TWinControl* control)
{
    if (control == focusControl_)
        return;
    if (focusControl_ != nullptr)
        focusControl_->RemoveFreeNotification(*this);
    focusControl_ = control;
    if (control != nullptr)
        control->FreeNotification(*this);
}

void TXKTBaseLabel::Notification(TComponent& component, TOperation operation)
{
    TXKTBaseGraphicControl::Notification(component, operation);
    if (operation == TOperation::opRemove && &component == focusControl_)
        focusControl_ = nullptr;
}

void TXKTBaseLabel::GetChange(TObject*)
{
    CorrectBounds();
    InvalidateControl();
}

bool TXKTBaseLabel::GetEmpty() const
{
    return Transparent() && GetLabelText().empty();
}

unsigned TXKTBaseLabel::GetOptionsFlag() const
{
    unsigned flags = 0;
    if (options_.Contains(TXKTLabelOption::loPathEllipsis))
        flags |= DT_PATH_ELLIPSIS;
    if (options_.Contains(TXKTLabelOption::loEndEllipsis))
        flags |= DT_END_ELLIPSIS;
    if (options_.Contains(TXKTLabelOption::loEditControl))
        flags |= DT_EDITCONTROL;
    return flags;
}

void TXKTBaseLabel::FontChange(TObject*)
{
    if (Loading())
        return;
    if ((ComponentState() & csReading) == 0)
        Canvas().SetFont(Font());
    GetChange(nullptr);
}

void TXKTBaseLabel::Loaded()
{
    TXKTBaseGraphicControl::Loaded();
    Canvas().SetFont(Font());
    CorrectBounds();
}

bool TXKTBaseLabel::DialogChar(wchar_t key)
{
    if (!showAccelChar_ || focusControl_ == nullptr || !Enabled() || key > 0xFF ||
        !IsAccelerator(static_cast<char>(key), Caption()))
        return false;
    const HWND window = focusControl_->Handle();
    if (window != nullptr && IsWindowVisible(window) && IsWindowEnabled(window))
        SetFocus(window);
    return true;
}

LRESULT TXKTBaseLabel::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case cmDialogChar:
        return DialogChar(static_cast<wchar_t>(wParam)) ? 1 : 0;
    case cmFontChanged:
        FontChange(nullptr);
        return 0;
    case cmTextChanged:
        GetChange(nullptr);
        return 0;
    default:
        return TXKTBaseGraphicControl::WndProc(message, wParam, lParam);
    }
}

int TXKTBaseLabel::StatusBarGap() const
{
    const auto* bar = dynamic_cast<const IXKTLabelGap*>(Parent());
    return bar != nullptr ? bar->GetControlGap() : 0;
}
