#include "windowing/HintWindow.h"

#include "text/AnsiText.h"

#include <commctrl.h>

THintWindow::THintWindow(HWND owner) : TWinControl(nullptr, nullptr, "HintWindow"), owner_(owner)
{
    CreateParams params;
    params.className = TOOLTIPS_CLASSW;
    params.style = WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP;
    params.exStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
    params.x = CW_USEDEFAULT;
    params.y = CW_USEDEFAULT;
    params.width = CW_USEDEFAULT;
    params.height = CW_USEDEFAULT;
    params.parent = owner;
    CreateHandle(params);
    TOOLINFOW tool = Tool();
    SendMessageW(Handle(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(Handle(), TTM_SETMAXTIPWIDTH, 0, 300);
}

TOOLINFOW THintWindow::Tool()
{
    TOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    tool.hwnd = owner_;
    tool.uId = 1;
    tool.lpszText = wideText_.data();
    return tool;
}

void THintWindow::ActivateHint(const std::string& text, POINT at)
{
    text_ = text;
    wideText_ = ToWide(text);
    TOOLINFOW tool = Tool();
    SendMessageW(Handle(), TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(Handle(), TTM_TRACKPOSITION, 0,
                 MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
    SendMessageW(Handle(), TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
    showing_ = true;
}

void THintWindow::CancelHint()
{
    if (!showing_)
        return;
    TOOLINFOW tool = Tool();
    SendMessageW(Handle(), TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
    showing_ = false;
}
