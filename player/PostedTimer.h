// PostedTimer: a timer that ticks on the thread that created it and that any
// thread may enable; enabling posts a message to the timer's own window, so
// no thread calls a timer function on a window it does not own.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>
#include <type_traits>

class PostedTimer {
public:
    // Disabled at creation. The creating thread must run a message loop.
    PostedTimer(UINT intervalMs, std::function<void()> onTimer);
    ~PostedTimer();
    PostedTimer(const PostedTimer&) = delete;
    PostedTimer& operator=(const PostedTimer&) = delete;

    // Any thread.
    void Enable();
    // The creating thread only. A pending Enable is cancelled too.
    void Disable();
    bool Enabled() const { return enabled_; }

private:
    struct WindowDestroyer {
        void operator()(HWND window) const { DestroyWindow(window); }
    };

    __attribute__((force_align_arg_pointer)) static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    UINT intervalMs_;
    std::function<void()> onTimer_;
    std::atomic<bool> enabled_{false};
    std::unique_ptr<std::remove_pointer_t<HWND>, WindowDestroyer> window_;
};
