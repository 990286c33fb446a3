#pragma once

// The repeat timers of one control of the set: a service given from
// outside, else the application's pool while the control set runs, else
// window timers at the pool's grain.

#include "app/TimerService.h"
#include "app/WindowTimers.h"

#include <optional>

class XKTControlTimers {
public:
    XKTTimerService& Get();
    // Not owned; null goes back to the application's pool or window timers.
    void SetService(XKTTimerService* service) { service_ = service; }

private:
    XKTTimerService* service_ = nullptr;
    XKTWindowTimers ownTimers_;
    std::optional<XKTPoolTimers> poolTimers_;
    const TXKTTimerIdents* poolIdents_ = nullptr;
};
