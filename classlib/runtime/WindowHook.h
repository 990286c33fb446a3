#pragma once

// Watches the messages of a window (any window, a control of this library
// included) before its own procedure; the window's procedure is restored
// when the hook goes, or when the window is destroyed first.

#include <windows.h>

#include <functional>

class TWindowHook {
public:
    // True when the handler handled the message; `result` is then returned.
    using Handler = std::function<bool(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)>;

    TWindowHook(HWND window, Handler handler);
    ~TWindowHook();
    TWindowHook(const TWindowHook&) = delete;
    TWindowHook& operator=(const TWindowHook&) = delete;

    HWND Window() const { return window_; }
    // Hands a message to the window's procedure as it was before the hook
    // (only from inside the handler).
    LRESULT CallPrevious(UINT message, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                      DWORD_PTR data);
    void Release();

    HWND window_;
    Handler handler_;
};
