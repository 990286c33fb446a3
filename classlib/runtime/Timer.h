#pragma once

// Timer components: OnTimer runs on the thread that created the timer every
// Interval milliseconds while the timer is enabled. A one-shot timer disables
// itself in its handler. No tick arrives after the timer is destroyed.

#include "persistence/Component.h"
#include "runtime/ThreadTimer.h"

#include <windows.h>

#include <functional>

class TTimer : public TComponent {
public:
    TTimer(TComponent* owner, std::string name, UINT interval = 1000, bool enabled = true);

    UINT Interval() const { return interval_; }
    void SetInterval(UINT interval);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    std::function<void()> OnTimer;

private:
    void Update();

    UINT interval_;
    bool enabled_;
    TThreadTimer timer_; // its ticks end with it
};
