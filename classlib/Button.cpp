#include "Button.h"

#include "Form.h"

TButton::TButton(TComponent* owner, TWinControl* parent, std::string name, const std::string& caption, int left,
                 int top, int width, int height)
    : TButtonControl(owner, parent, std::move(name), caption, left, top, width, height, WS_TABSTOP | BS_PUSHBUTTON)
{
}

TButton::TButton(TComponent* owner, TWinControl* parent, std::string name, const std::string& caption, int left,
                 int top, int width, int height, DWORD style)
    : TButtonControl(owner, parent, std::move(name), caption, left, top, width, height, WS_TABSTOP | style)
{
}

void TButton::SetDefault(bool isDefault)
{
    SendMessageW(Handle(), BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

void TButton::Click()
{
    if (OnClick)
        OnClick();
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
