/*
 * Serves timers by integer identifier from the pool, checking each identifier through Item before
 * acting on it.
 */
#include "app/TimerService.h"

int XKTPoolTimers::AddTimer(std::uint16_t intervalMs, std::function<void()> onTimer)
{
    // The wrapper is set even for an empty handler, so the item does not fall back to the pool's
    // OnTimer.
    return idents_.AddTimer(intervalMs, [onTimer = std::move(onTimer)](TXKTTimerPool&) {
        if (onTimer)
            onTimer();
    });
}

TXKTTimerItem* XKTPoolTimers::Item(int id) const
{
    // Checked before narrowing: 0x1FD01 would otherwise be cut to 0xFD01 and reach another timer.
    if (id <= TXKTTimerIdents::Base || id > 0xFFFF)
        return nullptr;
    return idents_.GetTimer(static_cast<std::uint16_t>(id));
}

void XKTPoolTimers::SetTimerInterval(int id, std::uint16_t intervalMs)
{
    if (TXKTTimerItem* item = Item(id))
        item->SetInterval(intervalMs);
}

void XKTPoolTimers::SetTimerEnabled(int id, bool enabled)
{
    if (TXKTTimerItem* item = Item(id))
        item->SetEnabled(enabled);
}

void XKTPoolTimers::RemoveTimer(int id)
{
    if (Item(id))
        idents_.RemoveTimer(static_cast<std::uint16_t>(id));
}
