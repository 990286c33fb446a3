#include "runtime/ThreadTimer.h"

#include "runtime/ExceptionSink.h"
#include "runtime/MessageOnlyWindow.h"
#include "support/SlimLock.h"

#include <map>
#include <mutex>

namespace {

constexpr UINT kSyncMessage = WM_APP + 1; // wParam: a timer whose state changed on another thread
const wchar_t kServiceClass[] = L"Sonvelo.ClassLib.TimerService";

} // namespace

// The thread's system timers, one per started timer under the timer's own
// identifier, on one message-only window.
class TTimerService {
public:
    explicit TTimerService(DWORD thread)
        : thread_(thread),
          window_(kServiceClass, [this](UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
              result = 0;
              if (message == WM_TIMER)
                  Tick(wParam);
              else if (message == kSyncMessage)
                  Apply(wParam);
              else
                  return false;
              return true;
          })
    {
    }

    // The service of the calling thread, made with its first timer and gone with
    // its last.
    static std::shared_ptr<TTimerService> ForCurrentThread()
    {
        static TSlimLock lock;
        static std::map<DWORD, std::weak_ptr<TTimerService>> services;
        const DWORD thread = GetCurrentThreadId();
        std::lock_guard guard(lock);
        std::shared_ptr<TTimerService> service = services[thread].lock();
        if (!service) {
            service = std::make_shared<TTimerService>(thread);
            services[thread] = service;
        }
        for (auto it = services.begin(); it != services.end();)
            it = it->second.expired() ? services.erase(it) : std::next(it);
        return service;
    }

    DWORD Thread() const { return thread_; }
    TSlimLock& Lock() { return lock_; }

    UINT_PTR Add(TThreadTimer& timer)
    {
        std::lock_guard guard(lock_);
        const UINT_PTR id = nextId_++;
        timers_[id] = &timer;
        return id;
    }

    void Remove(UINT_PTR id)
    {
        {
            std::lock_guard guard(lock_);
            timers_.erase(id);
        }
        Changed(id);
    }

    // After a timer's state changed (under the lock): applied at once on the
    // service's thread, else posted to it.
    void Changed(UINT_PTR id)
    {
        if (GetCurrentThreadId() == thread_)
            Apply(id);
        else
            PostMessageW(window_.Handle(), kSyncMessage, id, 0);
    }

private:
    void Apply(UINT_PTR id)
    {
        std::lock_guard guard(lock_);
        const auto it = timers_.find(id);
        if (it != timers_.end() && it->second->running_)
            SetTimer(window_.Handle(), id, it->second->interval_, nullptr);
        else
            KillTimer(window_.Handle(), id);
    }

    void Tick(UINT_PTR id)
    {
        std::function<void()> onTick;
        {
            std::lock_guard guard(lock_);
            const auto it = timers_.find(id);
            // A tick already queued when the timer stopped is dropped.
            if (it == timers_.end() || !it->second->running_) {
                KillTimer(window_.Handle(), id);
                return;
            }
            onTick = it->second->onTick_; // a copy: the tick may destroy its timer
        }
        if (onTick)
            CatchAtBoundary(TBoundary::Timer, 0, [&] {
                onTick();
                return 0;
            });
    }

    const DWORD thread_;
    TSlimLock lock_;
    std::map<UINT_PTR, TThreadTimer*> timers_;
    UINT_PTR nextId_ = 1;
    TMessageOnlyWindow window_; // last: destroyed first
};

TThreadTimer::TThreadTimer(std::function<void()> onTick, UINT intervalMs)
    : service_(TTimerService::ForCurrentThread()), interval_(intervalMs), onTick_(std::move(onTick))
{
    id_ = service_->Add(*this);
}

TThreadTimer::~TThreadTimer()
{
    service_->Remove(id_);
}

void TThreadTimer::Start()
{
    {
        std::lock_guard guard(service_->Lock());
        running_ = true;
    }
    service_->Changed(id_);
}

void TThreadTimer::Stop()
{
    {
        std::lock_guard guard(service_->Lock());
        running_ = false;
    }
    service_->Changed(id_);
}

bool TThreadTimer::Running() const
{
    std::lock_guard guard(service_->Lock());
    return running_;
}

UINT TThreadTimer::Interval() const
{
    std::lock_guard guard(service_->Lock());
    return interval_;
}

void TThreadTimer::SetInterval(UINT intervalMs)
{
    {
        std::lock_guard guard(service_->Lock());
        if (interval_ == intervalMs)
            return;
        interval_ = intervalMs;
        if (!running_)
            return;
    }
    service_->Changed(id_);
}

DWORD TThreadTimer::OwnerThreadId() const
{
    return service_->Thread();
}
