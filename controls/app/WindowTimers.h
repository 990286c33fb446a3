#pragma once

// Timers for the control set's buttons where no pool is given: one thread
// timer per identifier on the creating thread, at the pool's grain
// (intervals are positive multiples of 50 ms).

#include "runtime/ThreadTimer.h"
#include "app/TimerService.h"

#include <map>
#include <memory>

class XKTWindowTimers : public XKTTimerService {
public:
    static constexpr std::uint16_t kMinInterval = 50;

    int AddTimer(std::uint16_t intervalMs, std::function<void()> onTimer) override;
    void SetTimerInterval(int id, std::uint16_t intervalMs) override;
    void SetTimerEnabled(int id, bool enabled) override;
    void RemoveTimer(int id) override;

private:
    std::map<int, std::unique_ptr<TThreadTimer>> timers_;
    int lastId_ = 0;
};
