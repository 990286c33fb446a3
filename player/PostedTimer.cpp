#include "PostedTimer.h"

#include <stdexcept>

namespace {

constexpr UINT kEnableMessage = WM_APP + 1;
constexpr UINT_PTR kTimerId = 1;
const wchar_t kClassName[] = L"SonveloPostedTimer";

} // namespace

PostedTimer::PostedTimer(UINT intervalMs, std::function<void()> onTimer)
    : intervalMs_(intervalMs), onTimer_(std::move(onTimer))
{
    window_ = CreateMessageOnlyWindow(kClassName, WindowProc, this);
    if (!window_)
        throw std::runtime_error("Cannot create timer window");
}

void PostedTimer::Enable()
{
    enabled_ = true;
    PostMessageW(window_.Get(), kEnableMessage, 0, 0);
}

void PostedTimer::Disable()
{
    enabled_ = false;
    KillTimer(window_.Get(), kTimerId);
}

LRESULT CALLBACK PostedTimer::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<PostedTimer*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self || (message != kEnableMessage && message != WM_TIMER))
        return DefWindowProcW(window, message, wParam, lParam);
    try {
        if (!self->enabled_)
            KillTimer(window, kTimerId);
        else if (message == kEnableMessage)
            SetTimer(window, kTimerId, self->intervalMs_, nullptr);
        else if (self->onTimer_)
            self->onTimer_();
    } catch (...) {
        // A throw must not cross the window procedure.
    }
    return 0;
}
