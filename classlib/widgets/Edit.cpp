#include "widgets/Edit.h"

TEdit::TEdit(TComponent* owner, TWinControl* parent, std::string name, int left, int top, int width,
             int height)
    : TEdit(owner, parent, std::move(name), left, top, width, height, 0)
{
}

TEdit::TEdit(TComponent* owner, TWinControl* parent, std::string name, int left, int top, int width,
             int height, DWORD extraStyle)
    : TWinControl(owner, parent, std::move(name))
{
    CreateParams params;
    params.className = L"EDIT";
    params.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | extraStyle;
    params.exStyle = WS_EX_CLIENTEDGE;
    params.x = left;
    params.y = top;
    params.width = width;
    params.height = height;
    params.id = NextControlId();
    CreateHandle(params);
}

void TEdit::SetMaxLength(int length)
{
    SendMessageW(Handle(), EM_SETLIMITTEXT, static_cast<WPARAM>(length > 0 ? length : 0), 0);
}

bool TEdit::ReadOnly() const
{
    return (GetWindowLongPtrW(Handle(), GWL_STYLE) & ES_READONLY) != 0;
}

void TEdit::SetReadOnly(bool readOnly)
{
    SendMessageW(Handle(), EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
}

void TEdit::SetPasswordChar(char shown)
{
    SendMessageW(Handle(), EM_SETPASSWORDCHAR, static_cast<WPARAM>(static_cast<unsigned char>(shown)), 0);
    InvalidateRect(Handle(), nullptr, TRUE);
}

bool TEdit::CommandNotify(WORD code, WORD)
{
    if (code != EN_CHANGE)
        return false;
    if (OnChange)
        OnChange();
    return true;
}
