/*
 * Turns the system's BN_CLICKED notification into Click and connects the button with its form. The
 * form is looked up from the root window at each use, so the button keeps no pointer to it.
 */
#include "windowing/Button.h"

#include "windowing/Form.h"

TButton::TButton(TComponent* owner, TWinControl* parent, std::string name, const std::string& caption,
                 int left, int top, int width, int height)
    : TButtonControl(owner, parent, std::move(name), caption, left, top, width, height,
                     WS_TABSTOP | BS_PUSHBUTTON)
{
}

TButton::TButton(TComponent* owner, TWinControl* parent, std::string name, const std::string& caption,
                 int left, int top, int width, int height, DWORD style)
    : TButtonControl(owner, parent, std::move(name), caption, left, top, width, height, WS_TABSTOP | style)
{
}

// Clearing the cancel role here keeps the form from holding a pointer to a destroyed button.
TButton::~TButton()
{
    // The form forgets it.
    if (cancel_)
        SetCancel(false);
}

void TButton::SetCancel(bool value)
{
    cancel_ = value;
    // Without a window there is no form to find, and just the flag is stored.
    auto* form = HandleAllocated() ? TForm::FromWindow(GetAncestor(Handle(), GA_ROOT)) : nullptr;
    if (form == nullptr)
        return;
    // On clearing, the form is changed only if it still names this button, so another button that
    // took over the role keeps it.
    if (value)
        form->SetCancelButton(this);
    else if (form->CancelButton() == this)
        form->SetCancelButton(nullptr);
}

void TButton::SetDefault(bool isDefault)
{
    SendMessageW(Handle(), BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

void TButton::Click()
{
    // The handler runs first, so a modal result it sets on this button is the one the form
    // receives.
    TControl::Click();
    if (modalResult_ != 0)
        if (auto* form = TForm::FromWindow(GetAncestor(Handle(), GA_ROOT)))
            form->SetModalResult(modalResult_);
}

bool TButton::CommandNotify(WORD code, WORD)
{
    if (code != BN_CLICKED)
        return false;
    Click();
    return true;
}
