#include "runtime/WindowHook.h"

#include "runtime/ExceptionSink.h"

#include <commctrl.h>

#include <stdexcept>

TWindowHook::TWindowHook(HWND window, Handler handler) : window_(window), handler_(std::move(handler))
{
    if (!SetWindowSubclass(window_, Procedure, reinterpret_cast<UINT_PTR>(this),
                           reinterpret_cast<DWORD_PTR>(this)))
        throw std::runtime_error("Cannot hook the window's messages");
}

TWindowHook::~TWindowHook()
{
    Release();
}

void TWindowHook::Release()
{
    if (window_)
        RemoveWindowSubclass(window_, Procedure, reinterpret_cast<UINT_PTR>(this));
    window_ = nullptr;
}

LRESULT TWindowHook::CallPrevious(UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefSubclassProc(window_, message, wParam, lParam);
}

LRESULT CALLBACK TWindowHook::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                        DWORD_PTR data)
{
    auto* hook = reinterpret_cast<TWindowHook*>(data);
    if (message == WM_NCDESTROY) {
        hook->Release();
        return DefSubclassProc(window, message, wParam, lParam);
    }
    LRESULT result = 0;
    const bool handled = CatchAtBoundary<bool>(TBoundary::WindowProcedure, false, [&] {
        return hook->handler_ && hook->handler_(message, wParam, lParam, result);
    });
    return handled ? result : DefSubclassProc(window, message, wParam, lParam);
}
