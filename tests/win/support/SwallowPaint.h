#pragma once

#include <windows.h>

// A WH_GETMESSAGE hook that takes every paint message of its thread away before it is
// dispatched, as on a desktop nobody can see.
inline LRESULT CALLBACK SwallowPaint(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION && wParam == PM_REMOVE) {
        auto* message = reinterpret_cast<MSG*>(lParam);
        if (message->message == WM_PAINT && message->hwnd) {
            ValidateRect(message->hwnd, nullptr);
            message->message = WM_NULL;
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
