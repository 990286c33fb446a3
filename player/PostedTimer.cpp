#include "PostedTimer.h"

#include <stdexcept>

namespace {

constexpr UINT kEnableMessage = WM_APP + 1;
constexpr UINT_PTR kTimerId = 1;
const wchar_t kClassName[] = L"SonveloPostedTimer";

HINSTANCE ThisModule()
{
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ThisModule), &module);
    return module;
}

} // namespace

PostedTimer::PostedTimer(UINT intervalMs, std::function<void()> onTimer)
    : intervalMs_(intervalMs), onTimer_(std::move(onTimer))
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = ThisModule();
    windowClass.lpszClassName = kClassName;
    RegisterClassW(&windowClass); // fails harmlessly once registered
    window_.reset(CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  windowClass.hInstance, nullptr));
    if (!window_)
        throw std::runtime_error("Cannot create timer window");
    SetWindowLongPtrW(window_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

PostedTimer::~PostedTimer()
{
    Disable();
    SetWindowLongPtrW(window_.get(), GWLP_USERDATA, 0);
}

void PostedTimer::Enable()
{
    enabled_ = true;
    PostMessageW(window_.get(), kEnableMessage, 0, 0);
}

void PostedTimer::Disable()
{
    enabled_ = false;
    KillTimer(window_.get(), kTimerId);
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
