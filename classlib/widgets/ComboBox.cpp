#include "widgets/ComboBox.h"

#include "text/AnsiText.h"

#include <stdexcept>

TComboBox::TComboBox(TComponent* owner, TWinControl* parent, std::string name, int left, int top, int width,
                     TComboBoxStyle style, int dropDownHeight)
    : TWinControl(owner, parent, std::move(name))
{
    CreateParams params;
    params.className = L"COMBOBOX";
    params.style =
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL |
        (style == TComboBoxStyle::csDropDownList ? CBS_DROPDOWNLIST : CBS_DROPDOWN | CBS_AUTOHSCROLL);
    params.x = left;
    params.y = top;
    params.width = width;
    params.height = dropDownHeight;
    params.id = NextControlId();
    CreateHandle(params);
}

void TComboBox::AddItem(const std::string& text)
{
    const LRESULT index =
        SendMessageW(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ToWide(text).c_str()));
    if (index < 0)
        throw std::runtime_error("Cannot add \"" + text + "\" to " + Name());
}

void TComboBox::DeleteItem(int index)
{
    SendMessageW(Handle(), CB_DELETESTRING, static_cast<WPARAM>(index), 0);
}

void TComboBox::ClearItems()
{
    SendMessageW(Handle(), CB_RESETCONTENT, 0, 0);
}

int TComboBox::ItemCount() const
{
    return static_cast<int>(SendMessageW(Handle(), CB_GETCOUNT, 0, 0));
}

std::string TComboBox::Item(int index) const
{
    const LRESULT length = SendMessageW(Handle(), CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0)
        throw std::out_of_range(Name() + " has no item " + std::to_string(index));
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const LRESULT copied = SendMessageW(Handle(), CB_GETLBTEXT, static_cast<WPARAM>(index),
                                        reinterpret_cast<LPARAM>(text.data()));
    text.resize(copied < 0 ? 0 : static_cast<std::size_t>(copied));
    return ToAnsi(text);
}

int TComboBox::ItemIndex() const
{
    return static_cast<int>(SendMessageW(Handle(), CB_GETCURSEL, 0, 0));
}

void TComboBox::SetItemIndex(int index)
{
    const bool exists = index >= 0 && index < ItemCount();
    SendMessageW(Handle(), CB_SETCURSEL, exists ? static_cast<WPARAM>(index) : static_cast<WPARAM>(-1), 0);
}

std::string TComboBox::Text() const
{
    return Caption();
}

bool TComboBox::CommandNotify(WORD code, WORD)
{
    if (code != CBN_SELCHANGE && code != CBN_EDITCHANGE)
        return false;
    if (OnChange)
        OnChange();
    return true;
}
