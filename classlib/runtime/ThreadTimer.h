#pragma once

// Timers of a thread. Every timer a thread creates is driven by that thread's
// one timer service (a message-only window and its system timers). Any thread
// may start or stop a timer; its ticks always run on the thread that created
// it, from that thread's message loop. An exception that escapes a tick goes
// to the installed exception sink and the timer goes on.

#include <windows.h>

#include <functional>
#include <memory>

class TTimerService;

class TThreadTimer {
public:
    // Stopped at creation. The creating thread must run a message loop.
    explicit TThreadTimer(std::function<void()> onTick, UINT intervalMs = 1000);
    // On the creating thread: no tick runs after this.
    ~TThreadTimer();
    TThreadTimer(const TThreadTimer&) = delete;
    TThreadTimer& operator=(const TThreadTimer&) = delete;

    // Any thread. Starting a running timer starts its interval again; after
    // Stop no further tick begins.
    void Start();
    void Stop();
    bool Running() const;
    UINT Interval() const;
    // Any thread; a running timer starts its new interval at once.
    void SetInterval(UINT intervalMs);

    DWORD OwnerThreadId() const;

private:
    friend class TTimerService;
    std::shared_ptr<TTimerService> service_;
    UINT_PTR id_;
    UINT interval_;        // guarded by the service
    bool running_ = false; // guarded by the service
    std::function<void()> onTick_;
};
