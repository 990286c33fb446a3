#pragma once

// Window timers: OnTimer runs on the user-interface thread every Interval
// milliseconds while the timer is enabled. A one-shot timer disables itself
// in its handler. No tick arrives after the timer is destroyed.

#include "Component.h"
#include "MessageOnlyWindow.h"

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
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Update();

    MessageOnlyWindow window_; // receives the ticks; destroying it ends them
    UINT interval_;
    bool enabled_;
};
