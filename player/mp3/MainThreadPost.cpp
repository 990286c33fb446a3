#include "MainThreadPost.h"

#include <stdexcept>

namespace {

constexpr UINT kRunMessage = WM_APP + 1;
const wchar_t kClassName[] = L"SonveloMainThreadPost";

} // namespace

MainThreadPost::MainThreadPost()
{
    window_ = CreateMessageOnlyWindow(kClassName, WindowProc, this);
    if (!window_)
        throw std::runtime_error("Cannot create main-thread window");
}

void MainThreadPost::Post(std::function<void()> call)
{
    {
        std::lock_guard lock(lock_);
        calls_.push_back(std::move(call));
    }
    PostMessageW(window_.Get(), kRunMessage, 0, 0);
}

void MainThreadPost::RunPosted()
{
    // One call per message: a call that opens a modal window lets the others
    // run from that window's loop.
    std::function<void()> call;
    {
        std::lock_guard lock(lock_);
        if (calls_.empty())
            return;
        call = std::move(calls_.front());
        calls_.pop_front();
    }
    call();
}

LRESULT CALLBACK MainThreadPost::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<MainThreadPost*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self || message != kRunMessage)
        return DefWindowProcW(window, message, wParam, lParam);
    try {
        self->RunPosted();
    } catch (...) {
        // A throw must not cross the window procedure.
    }
    return 0;
}
