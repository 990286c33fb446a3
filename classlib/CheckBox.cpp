#include "CheckBox.h"

#include "AnsiText.h"

TCheckBox::TCheckBox(TComponent* owner, TWinControl* parent, std::string name, const std::string& caption, int left,
                     int top, int width, int height)
    : TWinControl(owner, parent, std::move(name))
{
    CreateParams params;
    params.className = L"BUTTON";
    params.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
    params.caption = ToWide(caption);
    params.x = left;
    params.y = top;
    params.width = width;
    params.height = height;
    params.id = NextControlId();
    CreateHandle(params);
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
