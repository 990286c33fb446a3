#pragma once

// The timers the control set's buttons repeat with, by identifier: add one
// (enabled, calling its handler every interval), change its interval,
// enable or disable it, remove it. XKTPoolTimers serves them from the
// application's timer pool.

#include "app/TimerPool.h"

#include <cstdint>
#include <functional>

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

// The pool's timers under the identifiers the application hands out.
class XKTPoolTimers : public XKTTimerService {
public:
    explicit XKTPoolTimers(TXKTTimerIdents& idents) : idents_(idents) {}

    int AddTimer(std::uint16_t intervalMs, std::function<void()> onTimer) override;
    void SetTimerInterval(int id, std::uint16_t intervalMs) override;
    void SetTimerEnabled(int id, bool enabled) override;
    void RemoveTimer(int id) override;

private:
    TXKTTimerItem* Item(int id) const;

    TXKTTimerIdents& idents_; // not owned
};
