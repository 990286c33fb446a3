#pragma once

// TXKTTimerPool: the control set's periodic work (auto-repeat, blinking,
// scrolling) runs from one periodic tick of MinInterval milliseconds instead
// of one system timer per control. An item of interval I fires on the ticks
// whose number is a multiple of I / MinInterval; every AddTimer restarts the
// tick count at 1, which re-phases the items already running.
//
// The tick source is a clock made on first use by the factory the pool was
// given (on Windows one timer of the class library's timer service). Without
// one, ticks come only from Tick(), as in tests.

#include "common/Xktcustomcomponent.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TXKTTimerPool;

// The periodic tick behind a pool: calls the pool's Tick every interval on
// the user-interface thread.
class IXKTPoolClock {
public:
    virtual ~IXKTPoolClock() = default;
    // (Re)starts the tick; false when the system refuses a timer.
    virtual bool Start(unsigned intervalMs) = 0;
    virtual void Stop() = 0;
    // Hands the exception in flight (escaped from a tick's handlers) to the
    // platform's report. Never throws.
    virtual void ReportTickException() noexcept = 0;
};

// One timer of the pool.
class TXKTTimerItem : public TObject {
    CLASSLIB_CLASS(TXKTTimerItem, TObject)
public:
    // Not added to the pool's list by this; an item without a pool raises
    // EInvalidOperation.
    TXKTTimerItem(TXKTTimerPool* pool, std::uint16_t ident);
    TXKTTimerItem(const TXKTTimerItem&) = delete;
    TXKTTimerItem& operator=(const TXKTTimerItem&) = delete;

    std::int32_t CallCount() const { return callCount_; }
    // -1 unlimited (values below become -1); 0 disables the item for good.
    void SetCallCount(std::int32_t value);
    // Firings since the item was last enabled or its interval set.
    std::int32_t Counter() const { return counter_; }
    bool Enabled() const { return enabled_; }
    // An item whose CallCount is 0 cannot be enabled.
    void SetEnabled(bool value);
    std::uint16_t Ident() const { return ident_; }
    std::uint16_t Interval() const { return interval_; }
    // A value that is no multiple of the pool's MinInterval is ignored; 0 means MinInterval.
    void SetInterval(std::uint16_t value);
    std::int32_t Divisor() const { return divisor_; }

    // Sender: the pool. When unset, the pool's OnTimer fires instead.
    std::function<void(TXKTTimerPool& sender)> OnTimer;

    // One firing (nothing while disabled).
    void Timer();

private:
    std::int32_t callCount_ = -1;
    std::int32_t counter_ = 0;
    bool enabled_ = true;
    std::uint16_t ident_;
    std::uint16_t interval_ = 1000;
    std::int32_t divisor_;
    TXKTTimerPool* pool_; // not owned: the pool owns the item
};

class TXKTTimerPool : public TXKTCustomComponent {
    CLASSLIB_CLASS_PUBLISHED(TXKTTimerPool, TXKTCustomComponent)
public:
    using ClockFactory = std::function<std::unique_ptr<IXKTPoolClock>(TXKTTimerPool& pool)>;
    using PoolEvent = std::function<void(TXKTTimerPool& sender, std::uint16_t ident, std::int32_t counter)>;

    // MinInterval 1000.
    explicit TXKTTimerPool(TComponent* owner, ClockFactory clock = {});
    TXKTTimerPool(TComponent* owner, std::uint16_t minInterval, ClockFactory clock = {});
    ~TXKTTimerPool() override;

    std::uint16_t MinInterval() const { return minInterval_; }
    // Only while loading or designing; fixed at run time. 0 is refused.
    void SetMinInterval(std::uint16_t value);
    PoolEvent OnTimer;
    bool HasTimerProc() const { return static_cast<bool>(OnTimer); }

    // Adds an enabled item and restarts the tick; returns its index. Raises
    // Exception for an identifier in use ("List index out of bounds (%d)",
    // as stored) or an interval that is no positive multiple of MinInterval,
    // EOutOfResources when the system refuses the timer (the item stays).
    int AddTimer(std::uint16_t ident, std::uint16_t interval, std::function<void(TXKTTimerPool&)> onTimer);
    int AddTimerExt(std::uint16_t ident, std::uint16_t interval, std::int32_t callCount, bool enabled,
                    std::function<void(TXKTTimerPool&)> onTimer);
    // Frees the item (also from inside its own handler); the last one stops the tick.
    void RemoveTimer(std::uint16_t ident);
    void ClearTimers();
    TXKTTimerItem* GetTimer(std::uint16_t ident) const;
    int IndexOf(std::uint16_t ident) const;
    int GetCount() const { return static_cast<int>(items_.size()); }
    int GetActiveTimers() const;
    bool Running() const { return running_; }
    std::int32_t TickCounter() const { return tick_; }

    // One tick of the clock. A tick arriving inside another (a handler that
    // pumps messages) is dropped; an exception of a handler ends that tick
    // and goes to the clock's report, never to the caller.
    void Tick() noexcept;

    // Texts of the raised exceptions; the control set's defaults unless set.
    struct Texts {
        std::string duplicateIdent;
        std::string intervalNotFit;
        std::string noTimers;
    };
    void SetTexts(Texts texts) { texts_ = std::move(texts); }

private:
    void UpdateMainTimer(bool start);
    void HandleTimers();

    std::uint16_t minInterval_ = 1000;
    ClockFactory clockFactory_;
    std::unique_ptr<IXKTPoolClock> clock_; // made on the first UpdateMainTimer
    bool running_ = false;
    bool inTick_ = false;
    bool removing_ = false;
    std::int32_t tick_ = 0;
    std::vector<std::unique_ptr<TXKTTimerItem>> items_; // in order of addition
    Texts texts_;
};

// The identifiers 0xFD01..0xFDFA that the application object hands out for
// its pool, one slot each.
class TXKTTimerIdents {
public:
    static constexpr std::uint16_t Base = 0xFD00;
    static constexpr int Slots = 250;

    explicit TXKTTimerIdents(TXKTTimerPool& pool) : pool_(pool) {}

    // The new identifier, or 0 when all slots are taken (nothing is added
    // then). Exceptions of the pool pass to the caller.
    std::uint16_t AddTimer(std::uint16_t interval, std::function<void(TXKTTimerPool&)> onTimer);
    std::uint16_t AddTimerExt(std::uint16_t interval, std::int32_t callCount, bool enabled,
                              std::function<void(TXKTTimerPool&)> onTimer);
    // Identifiers at or below Base are ignored.
    void RemoveTimer(std::uint16_t ident);
    TXKTTimerItem* GetTimer(std::uint16_t ident) const { return pool_.GetTimer(ident); }

private:
    // The first free slot k (1..250), or 0.
    int FreeSlot() const;
    template <class Add>
    std::uint16_t Take(Add&& add);

    TXKTTimerPool& pool_; // not owned
    bool used_[Slots + 1] = {};
};
