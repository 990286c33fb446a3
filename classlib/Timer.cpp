#include "Timer.h"

#include "Application.h"
#include "MessageOnlyWindow.h"

#include <stdexcept>

namespace {

const wchar_t kTimerClass[] = L"Sonvelo.ClassLib.Timer";

} // namespace

TTimer::TTimer(TComponent* owner, std::string name, UINT interval, bool enabled)
    : TComponent(owner, std::move(name)), interval_(interval), enabled_(enabled)
{
    window_ = CreateMessageOnlyWindow(kTimerClass, WindowProcedure, this);
    if (!window_)
        throw std::runtime_error("Cannot create timer " + Name());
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
    KillTimer(window_.Get(), 1);
    if (enabled_ && interval_ > 0)
        SetTimer(window_.Get(), 1, interval_, nullptr);
}

LRESULT CALLBACK TTimer::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER) {
        auto* timer = reinterpret_cast<TTimer*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        // A tick already queued when the timer was disabled is dropped.
        if (timer && timer->enabled_ && timer->OnTimer)
            CatchToApplication(0, [timer] {
                timer->OnTimer();
                return 0;
            });
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
