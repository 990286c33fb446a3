#include "widgets/CheckBox.h"

TCheckBox::TCheckBox(TComponent* owner, TWinControl* parent, std::string name, const std::string& caption,
                     int left, int top, int width, int height)
    : TButtonControl(owner, parent, std::move(name), caption, left, top, width, height,
                     WS_TABSTOP | BS_AUTOCHECKBOX)
{
}

bool TCheckBox::Checked() const
{
    return SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TCheckBox::SetChecked(bool checked)
{
    SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool TCheckBox::CommandNotify(WORD code, WORD)
{
    if (code != BN_CLICKED)
        return false;
    if (OnClick)
        OnClick();
    return true;
}
