/*
 * Runs many timers from one clock. Each accepted Tick passes to HandleTimers, which walks the
 * items in order of addition and fires the enabled ones whose divisor divides the tick number; the
 * item then counts the firing and calls its own handler or the pool's. Adding an item restarts the
 * clock through UpdateMainTimer, and removing the last one stops it. TXKTTimerIdents sits on top
 * and picks identifiers from a fixed range, marking each one it has handed out until it is
 * removed.
 */
#include "app/TimerPool.h"

#include "support/Exceptions.h"
#include "persistence/PropertyTable.h"
#include "common/Xktconst.h"
#include "support/FlagScope.h"

#include <climits>
#include <string>

TXKTTimerItem::TXKTTimerItem(TXKTTimerPool* pool, std::uint16_t ident) : ident_(ident), pool_(pool)
{
    if (pool == nullptr)
        throw EInvalidOperation(std::string(ClassName()) + ": Invalid Owner or List");
    // Based on the default interval of 1000, so it is 0 if MinInterval is larger; the SetInterval
    // call in AddTimer replaces it before a tick divides by it.
    divisor_ = interval_ / pool->MinInterval();
}

void TXKTTimerItem::SetCallCount(std::int32_t value)
{
    if (value == callCount_)
        return;
    callCount_ = value < -1 ? -1 : value;
    if (callCount_ == 0)
        enabled_ = false;
}

void TXKTTimerItem::SetEnabled(bool value)
{
    // Enabling also resets the counter, so an item with CallCount 3 that has run out gets three
    // more firings.
    if (value == enabled_ || (value && callCount_ == 0))
        return;
    enabled_ = value;
    counter_ = 0;
}

void TXKTTimerItem::SetInterval(std::uint16_t value)
{
    const std::uint16_t minInterval = pool_->MinInterval();
    // With MinInterval 50, 250 gives divisor 5 and 120 is ignored. 0 passes the remainder test and
    // is replaced below.
    if (value == interval_ || value % minInterval != 0)
        return;
    if (value == 0)
        value = minInterval;
    divisor_ = value / minInterval;
    interval_ = value;
    counter_ = 0;
}

void TXKTTimerItem::Timer()
{
    if (!enabled_)
        return;
    counter_ = counter_ == INT32_MAX ? 0 : counter_ + 1;
    // Disabled before the handler runs, so the handler of the last firing can enable the item
    // again. An unlimited CallCount of -1 never matches, as the counter is not negative.
    if (counter_ == callCount_)
        enabled_ = false;
    // The handler may remove this item: copies first, nothing of it after the call.
    TXKTTimerPool& pool = *pool_;
    if (OnTimer) {
        auto handler = OnTimer;
        handler(pool);
    } else if (pool.OnTimer) {
        auto handler = pool.OnTimer;
        handler(pool, ident_, counter_);
    }
}

void TXKTTimerPool::PublishProperties(TPropertyTable& table)
{
    table.Property("MinInterval", &TXKTTimerPool::MinInterval, &TXKTTimerPool::SetMinInterval).Default = 1000;
    table.Property("About", &TXKTCustomComponent::About, &TXKTCustomComponent::SetAbout);
}

TXKTTimerPool::TXKTTimerPool(TComponent* owner, ClockFactory clock)
    : TXKTCustomComponent(owner),
      clockFactory_(std::move(clock)), texts_{XKTConstText(IDS_LISTINDEXERROR),
                                              XKTConstText(IDS_INTERVALNOTFIT), XKTConstText(IDS_NOTIMERS)}
{
}

TXKTTimerPool::TXKTTimerPool(TComponent* owner, std::uint16_t minInterval, ClockFactory clock)
    : TXKTTimerPool(owner, std::move(clock))
{
    // Zero keeps the default, because intervals are divided by this value.
    if (minInterval != 0)
        minInterval_ = minInterval;
}

TXKTTimerPool::~TXKTTimerPool()
{
    ClearTimers();
    // The clock was made with a reference to this pool, so it goes while the pool's members still
    // exist.
    clock_.reset();
}

void TXKTTimerPool::SetMinInterval(std::uint16_t value)
{
    // The items' divisors are computed from this value and are not recomputed here, so it must not
    // change under running timers.
    if (value != 0 && (Loading() || Designing()))
        minInterval_ = value;
}

int TXKTTimerPool::AddTimer(std::uint16_t ident, std::uint16_t interval,
                            std::function<void(TXKTTimerPool&)> onTimer)
{
    // Both checks come before the list is touched, so a refused call adds nothing.
    if (!items_.empty() && IndexOf(ident) >= 0)
        throw Exception(texts_.duplicateIdent);
    // An interval of 0 has remainder 0; the second test is what refuses it.
    if (interval % minInterval_ != 0 || interval < minInterval_)
        throw Exception(texts_.intervalNotFit);
    items_.push_back(std::make_unique<TXKTTimerItem>(this, ident));
    const int index = static_cast<int>(items_.size()) - 1;
    TXKTTimerItem& item = *items_.back();
    item.SetInterval(interval);
    item.OnTimer = std::move(onTimer);
    UpdateMainTimer(true);
    // The index holds only until an earlier item is removed, which shifts the later ones down; the
    // identifier stays valid.
    return index;
}

int TXKTTimerPool::AddTimerExt(std::uint16_t ident, std::uint16_t interval, std::int32_t callCount,
                               bool enabled, std::function<void(TXKTTimerPool&)> onTimer)
{
    const int index = AddTimer(ident, interval, std::move(onTimer));
    // The count goes first: a count of 0 disables the item, and SetEnabled(true) then has no
    // effect.
    items_[index]->SetCallCount(callCount);
    items_[index]->SetEnabled(enabled);
    return index;
}

void TXKTTimerPool::RemoveTimer(std::uint16_t ident)
{
    const TFlagScope removing(removing_);
    const int index = IndexOf(ident);
    if (index < 0)
        return;
    // Moved out before the erase, so the list never shows an empty entry while the item is taken
    // down.
    std::unique_ptr<TXKTTimerItem> item = std::move(items_[index]);
    items_.erase(items_.begin() + index);
    item->SetEnabled(false);
    item->OnTimer = nullptr;
    item.reset();
    if (items_.empty())
        UpdateMainTimer(false);
}

void TXKTTimerPool::ClearTimers()
{
    UpdateMainTimer(false);
    while (!items_.empty())
        items_.pop_back();
}

TXKTTimerItem* TXKTTimerPool::GetTimer(std::uint16_t ident) const
{
    const int index = IndexOf(ident);
    return index < 0 ? nullptr : items_[index].get();
}

int TXKTTimerPool::IndexOf(std::uint16_t ident) const
{
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i]->Ident() == ident)
            return static_cast<int>(i);
    }
    return -1;
}

int TXKTTimerPool::GetActiveTimers() const
{
    int active = 0;
    for (const auto& item : items_)
        active += item->Enabled() ? 1 : 0;
    return active;
}

void TXKTTimerPool::UpdateMainTimer(bool start)
{
    if (Designing())
        return;
    if (!clock_ && clockFactory_)
        clock_ = clockFactory_(*this);
    // Cleared before the restart, so the pool does not report itself running if the clock refuses
    // to start.
    running_ = false;
    if (clock_)
        clock_->Stop();
    if (!start || GetActiveTimers() == 0)
        return;
    if (clock_ && !clock_->Start(minInterval_))
        throw EOutOfResources(texts_.noTimers);
    // Counting starts at 1, not 0, so a divisor of 5 first fires on the fifth tick instead of at
    // once.
    tick_ = 1;
    running_ = true;
}

void TXKTTimerPool::Tick() noexcept
{
    if (inTick_)
        return;
    inTick_ = true;
    try {
        HandleTimers();
    } catch (...) {
        // Catching here lets control reach the reset of inTick_, without which every later tick
        // would be dropped. With no clock the exception is discarded.
        if (clock_)
            clock_->ReportTickException();
    }
    inTick_ = false;
}

void TXKTTimerPool::HandleTimers()
{
    if (removing_)
        return;
    // The list may shrink under a handler: its size is read again each step.
    for (std::size_t i = 0; i < items_.size(); ++i) {
        TXKTTimerItem& item = *items_[i];
        if (item.Enabled() && tick_ % item.Divisor() == 0)
            item.Timer();
    }
    tick_ = tick_ == INT32_MAX ? 0 : tick_ + 1;
}

int TXKTTimerIdents::FreeSlot() const
{
    // Slots count from 1 because 0 means that none is free; used_[0] stays unused.
    for (int k = 1; k <= Slots; ++k) {
        if (!used_[k])
            return k;
    }
    return 0;
}

template <class Add>
std::uint16_t TXKTTimerIdents::Take(Add&& add)
{
    const int slot = FreeSlot();
    if (slot == 0)
        return 0;
    const auto ident = static_cast<std::uint16_t>(Base + slot);
    if (add(ident) < 0)
        return 0;
    // Marked only after add returns, so a refused interval leaves the slot free. Slot 1 stands for
    // identifier 0xFD01.
    used_[slot] = true;
    return ident;
}

std::uint16_t TXKTTimerIdents::AddTimer(std::uint16_t interval, std::function<void(TXKTTimerPool&)> onTimer)
{
    return Take([&](std::uint16_t ident) { return pool_.AddTimer(ident, interval, std::move(onTimer)); });
}

std::uint16_t TXKTTimerIdents::AddTimerExt(std::uint16_t interval, std::int32_t callCount, bool enabled,
                                           std::function<void(TXKTTimerPool&)> onTimer)
{
    return Take([&](std::uint16_t ident) {
        return pool_.AddTimerExt(ident, interval, callCount, enabled, std::move(onTimer));
    });
}

void TXKTTimerIdents::RemoveTimer(std::uint16_t ident)
{
    if (ident <= Base)
        return;
    pool_.RemoveTimer(ident);
    // The bound keeps the index inside used_. A freed slot is handed out again, so an old
    // identifier may later name another timer.
    if (ident <= Base + Slots)
        used_[ident - Base] = false;
}
