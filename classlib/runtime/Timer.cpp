#include "runtime/Timer.h"

TTimer::TTimer(TComponent* owner, std::string name, UINT interval, bool enabled)
    : TComponent(owner, std::move(name)), interval_(interval), enabled_(enabled), timer_([this] {
          if (enabled_ && OnTimer)
              OnTimer();
      })
{
    Update();
}

void TTimer::SetInterval(UINT interval)
{
    if (interval_ == interval)
        return;
    interval_ = interval;
    Update();
}

void TTimer::SetEnabled(bool enabled)
{
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    Update();
}

void TTimer::Update()
{
    timer_.SetInterval(interval_);
    if (enabled_ && interval_ > 0)
        timer_.Start();
    else
        timer_.Stop();
}
