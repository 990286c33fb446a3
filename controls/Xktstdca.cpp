#include "Xktstdca.h"

#include "IniFile.h"

#include <commctrl.h>

// The up-down control beside the box; its steps become the box's steps.
class TXKTSpinEdit::SpinButton : public TWinControl {
public:
    SpinButton(TComponent* owner, TXKTSpinEdit& edit) : TWinControl(owner, edit.Parent(), edit.Name() + "Button"), edit_(edit)
    {
        CreateParams params;
        params.className = UPDOWN_CLASSW;
        params.style = WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT | UDS_ARROWKEYS;
        params.id = NextControlId();
        CreateHandle(params);
        // Position in the middle of a wide range, so that both arrows always step.
        SendMessageW(Handle(), UDM_SETRANGE32, 0, 100);
        SendMessageW(Handle(), UDM_SETPOS32, 0, 50);
        SendMessageW(Handle(), UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit.Handle()), 0);
    }

protected:
    bool Notify(NMHDR& header, LRESULT& result) override
    {
        if (header.code != static_cast<UINT>(UDN_DELTAPOS))
            return false;
        const auto& change = reinterpret_cast<const NMUPDOWN&>(header);
        if (change.iDelta > 0)
            edit_.UpClick();
        else if (change.iDelta < 0)
            edit_.DownClick();
        result = TRUE; // the button keeps its position
        return true;
    }

private:
    TXKTSpinEdit& edit_;
};

TXKTSpinEdit::TXKTSpinEdit(TComponent* owner, TWinControl* parent, std::string name, int left, int top, int width,
                           int height)
    : TEdit(owner, parent, std::move(name), left, top, width, height),
      button_(&TComponent::Create<SpinButton>(*this, *this))
{
    SetText("0");
}

TXKTSpinEdit::~TXKTSpinEdit() = default;

std::int32_t TXKTSpinEdit::CheckValue(std::int32_t value) const
{
    if (minValue_ == maxValue_)
        return value;
    return value < minValue_ ? minValue_ : value > maxValue_ ? maxValue_ : value;
}

std::int32_t TXKTSpinEdit::Value()
{
    std::string text = Text();
    if (text.empty()) {
        text = std::to_string(minValue_);
        SetText(text);
    }
    int value = 0;
    // A decimal number, optionally signed; anything else reads as the minimum.
    if (text.find_first_not_of("+-0123456789") != std::string::npos || !ParseIniInteger(text, value)) {
        SetText(std::to_string(minValue_));
        return minValue_;
    }
    return value;
}

void TXKTSpinEdit::SetValue(std::int32_t value)
{
    SetText(std::to_string(CheckValue(value)));
}

void TXKTSpinEdit::SetInteger(int index, std::int32_t value)
{
    switch (index) {
    case 0:
        if (value == maxValue_ || value <= minValue_)
            return;
        maxValue_ = value;
        if (Value() > maxValue_)
            SetValue(maxValue_);
        break;
    case 1:
        if (value == minValue_ || value >= maxValue_)
            return;
        minValue_ = value;
        if (Value() < minValue_)
            SetValue(minValue_);
        break;
    case 2:
        lineSize_ = value;
        break;
    case 3:
        pageSize_ = value;
        break;
    default:
        break;
    }
}

void TXKTSpinEdit::SetEnabled(bool enabled)
{
    TWinControl::SetEnabled(enabled);
    button_->SetEnabled(enabled);
}

void TXKTSpinEdit::UpClick()
{
    if (ReadOnly()) {
        MessageBeep(MB_OK);
        return;
    }
    SetValue(Value() + lineSize_);
}

void TXKTSpinEdit::DownClick()
{
    if (ReadOnly()) {
        MessageBeep(MB_OK);
        return;
    }
    SetValue(Value() - lineSize_);
}

bool TXKTSpinEdit::IsValidChar(wchar_t key) const
{
    return key == L'+' || key == L'-' || (key >= L'0' && key <= L'9') || key < 32;
}

LRESULT TXKTSpinEdit::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CHAR:
        if (!IsValidChar(static_cast<wchar_t>(wParam))) {
            MessageBeep(MB_OK);
            return 0;
        }
        break;
    case WM_KEYDOWN:
        if (wParam == VK_PRIOR || wParam == VK_NEXT) {
            if (!ReadOnly())
                SetValue(Value() + (wParam == VK_PRIOR ? pageSize_ : -pageSize_));
            return 0;
        }
        break;
    case WM_MOUSEWHEEL:
        if (GET_WHEEL_DELTA_WPARAM(wParam) > 0)
            UpClick();
        else
            DownClick();
        return 0;
    case WM_KILLFOCUS: {
        // Leaving the box puts a typed number outside the limits back inside.
        const LRESULT result = TEdit::WndProc(message, wParam, lParam);
        const std::int32_t value = Value();
        if (CheckValue(value) != value)
            SetValue(value);
        return result;
    }
    default:
        break;
    }
    return TEdit::WndProc(message, wParam, lParam);
}
