// MainThreadPost: runs calls on the thread that created it. Any thread may
// post; the call runs later from that thread's message loop, so the poster
// never waits for it. An exception that escapes a call goes to the installed
// exception sink.
#pragma once

#include "runtime/MessageOnlyWindow.h"
#include "support/SlimLock.h"

#include <deque>
#include <functional>
#include <mutex>

class MainThreadPost {
public:
    // The creating thread must run a message loop.
    MainThreadPost();
    // On the creating thread; calls not yet run are dropped.
    ~MainThreadPost() = default;
    MainThreadPost(const MainThreadPost&) = delete;
    MainThreadPost& operator=(const MainThreadPost&) = delete;

    // Any thread.
    void Post(std::function<void()> call);

private:
    void RunPosted();

    TSlimLock lock_;
    std::deque<std::function<void()>> calls_;
    TMessageOnlyWindow window_; // last: destroyed first
};
