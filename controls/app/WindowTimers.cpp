#include "app/WindowTimers.h"

#include "support/Exceptions.h"
#include "common/Xktconst.h"

namespace {

bool Kept(std::uint16_t intervalMs)
{
    return intervalMs >= XKTWindowTimers::kMinInterval && intervalMs % XKTWindowTimers::kMinInterval == 0;
}

} // namespace

int XKTWindowTimers::AddTimer(std::uint16_t intervalMs, std::function<void()> onTimer)
{
    if (!Kept(intervalMs))
        throw Exception(XKTConstText(IDS_INTERVALNOTFIT));
    auto timer = std::make_unique<TThreadTimer>(std::move(onTimer), intervalMs);
    timer->Start();
    const int id = ++lastId_;
    timers_.emplace(id, std::move(timer));
    return id;
}

void XKTWindowTimers::SetTimerInterval(int id, std::uint16_t intervalMs)
{
    const auto found = timers_.find(id);
    if (found != timers_.end() && Kept(intervalMs) && found->second->Interval() != intervalMs)
        found->second->SetInterval(intervalMs);
}

void XKTWindowTimers::SetTimerEnabled(int id, bool enabled)
{
    const auto found = timers_.find(id);
    if (found == timers_.end() || found->second->Running() == enabled)
        return;
    if (enabled)
        found->second->Start();
    else
        found->second->Stop();
}

void XKTWindowTimers::RemoveTimer(int id)
{
    timers_.erase(id);
}
