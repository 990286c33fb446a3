// MainThreadPost: runs calls on the thread that created it. Any thread may
// post; the call runs later from that thread's message loop, so the poster
// never waits for it.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>

class MainThreadPost {
public:
    // The creating thread must run a message loop.
    MainThreadPost();
    // On the creating thread; calls not yet run are dropped.
    ~MainThreadPost();
    MainThreadPost(const MainThreadPost&) = delete;
    MainThreadPost& operator=(const MainThreadPost&) = delete;

    // Any thread.
    void Post(std::function<void()> call);

private:
    struct WindowDestroyer {
        void operator()(HWND window) const { DestroyWindow(window); }
    };

    __attribute__((force_align_arg_pointer)) static LRESULT CALLBACK WindowProc(HWND window, UINT message,
                                                                                WPARAM wParam, LPARAM lParam);
    void RunPosted();

    std::mutex lock_;
    std::deque<std::function<void()>> calls_;
    std::unique_ptr<std::remove_pointer_t<HWND>, WindowDestroyer> window_;
};
