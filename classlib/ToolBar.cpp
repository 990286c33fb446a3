#include "ToolBar.h"

#include "AnsiText.h"
#include "AsciiCase.h"

#include <commctrl.h>

TToolBar::TToolBar(TComponent* owner, TWinControl* parent, std::string name, int height)
    : TWinControl(owner, parent, std::move(name))
{
    CreateParams params;
    params.className = TOOLBARCLASSNAMEW;
    params.style = WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_LIST | TBSTYLE_TOOLTIPS | TBSTYLE_WRAPABLE
                   | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER;
    params.height = height;
    params.id = NextControlId();
    CreateHandle(params);
    SendMessageW(Handle(), TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SetAlign(TAlign::alTop);
}

int TToolBar::AddButton(const std::string& caption, std::function<void()> onClick, int imageIndex)
{
    std::wstring text = ToWide(caption);
    text.push_back(L'\0'); // the string list of the control ends with a double null
    const auto stringIndex = SendMessageW(Handle(), TB_ADDSTRINGW, 0, reinterpret_cast<LPARAM>(text.c_str()));
    const int command = static_cast<int>(NextControlId());
    TBBUTTON button{};
    button.iBitmap = imageIndex >= 0 ? imageIndex : I_IMAGENONE;
    button.idCommand = command;
    button.fsState = TBSTATE_ENABLED;
    button.fsStyle = BTNS_BUTTON | BTNS_AUTOSIZE | BTNS_SHOWTEXT;
    button.iString = stringIndex;
    SendMessageW(Handle(), TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
    buttons_.push_back(Button{command, std::move(onClick), {}, {}});
    return static_cast<int>(buttons_.size()) - 1;
}

void TToolBar::AddSeparator()
{
    TBBUTTON button{};
    button.fsStyle = BTNS_SEP;
    SendMessageW(Handle(), TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
}

void TToolBar::SetButtonEnabled(int index, bool enabled)
{
    SendMessageW(Handle(), TB_ENABLEBUTTON, buttons_.at(index).command, MAKELPARAM(enabled ? TRUE : FALSE, 0));
}

bool TToolBar::ButtonEnabled(int index) const
{
    return SendMessageW(Handle(), TB_ISBUTTONENABLED, buttons_.at(index).command, 0) != 0;
}

void TToolBar::ClickButton(int index)
{
    if (ButtonEnabled(index) && buttons_.at(index).onClick)
        buttons_.at(index).onClick();
}

bool TToolBar::CommandNotify(WORD, WORD id)
{
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i].command == id) {
            ClickButton(static_cast<int>(i));
            return true;
        }
    return false;
}

void TToolBar::SetButtonHint(int index, std::string hint)
{
    Button& button = buttons_.at(index);
    button.hint = std::move(hint);
    // The tool bar's own tip control holds one tool per button, keyed by its command.
    if (HWND tips = reinterpret_cast<HWND>(SendMessageW(Handle(), TB_GETTOOLTIPS, 0, 0))) {
        std::wstring text = ToWide(button.hint);
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.hwnd = Handle();
        tool.uId = static_cast<UINT_PTR>(button.command);
        tool.lpszText = text.data();
        SendMessageW(tips, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

void TToolBar::SetButtonName(int index, std::string name)
{
    buttons_.at(index).name = std::move(name);
}

int TToolBar::FindButton(std::string_view name) const
{
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        if (EqualsIgnoringAsciiCase(buttons_[i].name, name))
            return static_cast<int>(i);
    return -1;
}
