#include "widgets/GroupBox.h"

#include "text/AnsiText.h"

TGroupBox::TGroupBox(TComponent* owner, TWinControl* parent, std::string name, const std::string& caption,
                     int left, int top, int width, int height)
    : TWinControl(owner, parent, std::move(name))
{
    CreateParams params;
    params.className = L"BUTTON";
    params.style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_GROUPBOX;
    // Tab and arrow keys move into the controls it holds.
    params.exStyle = WS_EX_CONTROLPARENT;
    params.caption = ToWide(caption);
    params.x = left;
    params.y = top;
    params.width = width;
    params.height = height;
    CreateHandle(params);
}

LRESULT TGroupBox::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The controls inside ask the form, not the frame, for their colours.
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
        if (HWND parent = GetParent(Handle()))
            return SendMessageW(parent, message, wParam, lParam);
    return TWinControl::WndProc(message, wParam, lParam);
}
