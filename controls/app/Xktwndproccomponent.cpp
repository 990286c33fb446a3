#include "app/Xktwndproccomponent.h"

#include "windowing/Application.h"
#include "support/Exceptions.h"
#include "windowing/Form.h"
#include "windowing/WinControl.h"

TXKTWndProcComponent::TXKTWndProcComponent(TComponent* owner, std::string name)
    : TXKTCustomComponent(owner, std::move(name))
{
    if (auto* form = dynamic_cast<TForm*>(owner); form != nullptr && form->HandleAllocated())
        ownerKind_ = (GetWindowLongPtrW(form->Handle(), GWL_EXSTYLE) & WS_EX_MDICHILD) != 0 ? 1 : 0;
}

TXKTWndProcComponent::~TXKTWndProcComponent()
{
    RestoreWndProc();
}

HWND TXKTWndProcComponent::GetOwnerHandle() const
{
    auto* control = dynamic_cast<TWinControl*>(Owner());
    return control != nullptr ? control->Handle() : nullptr;
}

bool TXKTWndProcComponent::NewWndProc()
{
    const HWND window = GetOwnerHandle();
    if (window == nullptr || hook_ || (Designing() && !designEnabled_))
        return false;
    windowDestroyed_ = false;
    retired_.reset();
    try {
        if (handleApp_) {
            TForm* mainForm = Application().MainForm();
            if (mainForm != nullptr && mainForm->HandleAllocated()) {
                appHook_ = std::make_unique<TWindowHook>(
                    mainForm->Handle(), [this](UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
                        TXKTMessage message{msg, wParam, lParam, 0};
                        const bool handled = AppWndProc(message);
                        result = message.result;
                        return handled;
                    });
            }
        }
        hook_ = std::make_unique<TWindowHook>(
            window, [this](UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
                if (!hook_)
                    return false; // released from inside: pass through
                ++inHandler_;
                TXKTMessage message{msg, wParam, lParam, result};
                try {
                    WndProc(message);
                } catch (...) {
                    --inHandler_;
                    throw;
                }
                --inHandler_;
                result = message.result;
                return true;
            });
    } catch (const Exception&) {
        RestoreWndProc();
        return false;
    }
    return true;
}

bool TXKTWndProcComponent::RestoreWndProc()
{
    if (inHandler_ > 0)
        retired_ = std::move(hook_);
    else
        hook_.reset();
    appHook_.reset();
    silentRemoval_ = false;
    windowDestroyed_ = false;
    return true;
}

void TXKTWndProcComponent::WndProc(TXKTMessage& message)
{
    if (windowDestroyed_)
        return;
    if (message.msg == WM_DESTROY) {
        windowDestroyed_ = true;
        if (ownerKind_ == 1) {
            RestoreWndProc();
            return;
        }
    }
    if (TWindowHook* hook = hook_ ? hook_.get() : retired_.get())
        message.result = hook->CallPrevious(message.msg, message.wParam, message.lParam);
}

bool TXKTWndProcComponent::AppWndProc(TXKTMessage&)
{
    return true;
}

void TXKTWndProcComponent::Init()
{
    if (enabled_ && !hook_)
        NewWndProc();
}

void TXKTWndProcComponent::RestoreState()
{
    RestoreWndProc();
}

void TXKTWndProcComponent::SetEnabled(bool value)
{
    if (value == enabled_)
        return;
    enabled_ = value;
    if (!Designing()) {
        if (value)
            Init();
        else
            RestoreState();
    }
    EnabledChanged();
}

void TXKTWndProcComponent::SetDesignEnabled(bool value)
{
    if (value == designEnabled_)
        return;
    designEnabled_ = value;
    if (Designing()) {
        if (value)
            Init();
        else
            RestoreState();
    }
    DesignEnabledChanged();
}

void TXKTWndProcComponent::DesignEnabledChanged()
{
    if (Designing() && !designEnabled_)
        RestoreWndProc();
}

void TXKTWndProcComponent::SetHandleApp(bool value)
{
    if (Loading() || Designing())
        handleApp_ = value;
}

void TXKTWndProcComponent::Loaded()
{
    TComponent::Loaded();
    if (!Designing() || designEnabled_)
        Init();
}

void TXKTWndProcComponent::SilentRemove()
{
    silentRemoval_ = true;
    RestoreWndProc();
    SetEnabled(false);
}

bool TXKTWndProcComponent::ValidOwner() const
{
    return GetOwnerHandle() != nullptr && !Loading() && !Destroying();
}
