#pragma once

// The timers the control set's buttons repeat with, by identifier: add one
// (enabled, calling its handler every interval), change its interval,
// enable or disable it, remove it. The application's timer pool is one; the
// window timers below serve until a control is given another.

#include "ThreadTimer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class XKTTimerService {
public:
    virtual ~XKTTimerService() = default;
    // The new timer's identifier; 0 when no timer is free. Throws when the
    // interval is not one the service can keep.
    virtual int AddTimer(std::uint16_t intervalMs, std::function<void()> onTimer) = 0;
    // An interval the service cannot keep leaves the old one.
    virtual void SetTimerInterval(int id, std::uint16_t intervalMs) = 0;
    virtual void SetTimerEnabled(int id, bool enabled) = 0;
    // Unknown identifiers are ignored.
    virtual void RemoveTimer(int id) = 0;
};

// One thread timer per identifier, on the creating thread, at the pool's
// grain: intervals are positive multiples of 50 ms.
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
