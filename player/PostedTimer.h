// PostedTimer: a timer that ticks on the thread that created it and that any
// thread may enable; enabling posts a message to the timer's own window, so
// no thread calls a timer function on a window it does not own.
#pragma once

#include "MessageOnlyWindow.h"

#include <atomic>
#include <functional>

class PostedTimer {
public:
    // Disabled at creation. The creating thread must run a message loop.
    PostedTimer(UINT intervalMs, std::function<void()> onTimer);
    PostedTimer(const PostedTimer&) = delete;
    PostedTimer& operator=(const PostedTimer&) = delete;

    // Any thread.
    void Enable();
    // The creating thread only. A pending Enable is cancelled too.
    void Disable();
    bool Enabled() const { return enabled_; }

private:
    __attribute__((force_align_arg_pointer)) static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    UINT intervalMs_;
    std::function<void()> onTimer_;
    std::atomic<bool> enabled_{false};
    MessageOnlyWindow window_; // destroying it ends the ticks
};
