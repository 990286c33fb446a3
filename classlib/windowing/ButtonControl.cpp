/*
 * Creates the window shared by the button-class controls and answers their accelerator keys.
 */
#include "windowing/ButtonControl.h"

#include "text/Accelerator.h"
#include "text/AnsiText.h"

TButtonControl::TButtonControl(TComponent* owner, TWinControl* parent, std::string name,
                               const std::string& caption, int left, int top, int width, int height,
                               DWORD style)
    : TWinControl(owner, parent, std::move(name))
{
    CreateParams params;
    params.className = L"BUTTON";
    params.style = WS_CHILD | WS_VISIBLE | style;
    params.caption = ToWide(caption);
    params.x = left;
    params.y = top;
    params.width = width;
    params.height = height;
    params.id = NextControlId();
    CreateHandle(params);
}

bool TButtonControl::DialogChar(wchar_t key)
{
    // The caption is compared as ANSI text, so a character that does not convert to exactly one
    // byte cannot be an accelerator.
    const std::string text = ToAnsi(std::wstring(1, key));
    if (text.size() != 1 || !IsAccelerator(text[0], Caption()))
        return false;
    SetFocus(Handle());
    // BM_CLICK simulates a real press, so the control gets its usual click notification.
    SendMessageW(Handle(), BM_CLICK, 0, 0);
    return true;
}
