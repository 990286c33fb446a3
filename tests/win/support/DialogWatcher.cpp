#include "win/support/DialogWatcher.h"

#include <chrono>

namespace {

std::wstring WindowText(HWND window)
{
    wchar_t buffer[4096];
    const int length = GetWindowTextW(window, buffer, static_cast<int>(std::size(buffer)));
    return std::wstring(buffer, length > 0 ? length : 0);
}

std::wstring ClassName(HWND window)
{
    wchar_t buffer[256];
    const int length = GetClassNameW(window, buffer, static_cast<int>(std::size(buffer)));
    return std::wstring(buffer, length > 0 ? length : 0);
}

BOOL CALLBACK CollectStaticText(HWND child, LPARAM param)
{
    auto* text = reinterpret_cast<std::wstring*>(param);
    if (_wcsicmp(ClassName(child).c_str(), L"Static") == 0) {
        const std::wstring line = WindowText(child);
        if (!line.empty()) {
            if (!text->empty())
                *text += L'\n';
            *text += line;
        }
    }
    return TRUE;
}

BOOL CALLBACK FindDefaultPushButton(HWND child, LPARAM param)
{
    if (_wcsicmp(ClassName(child).c_str(), L"Button") == 0 &&
        (GetWindowLongW(child, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
        *reinterpret_cast<int*>(param) = GetDlgCtrlID(child);
        return FALSE;
    }
    return TRUE;
}

// The button that Enter would press.
int DefaultButton(HWND dialog)
{
    int button = 0;
    EnumChildWindows(dialog, FindDefaultPushButton, reinterpret_cast<LPARAM>(&button));
    if (button)
        return button;
    const LRESULT defId = SendMessageW(dialog, DM_GETDEFID, 0, 0);
    return HIWORD(defId) == DC_HASDEFID ? LOWORD(defId) : IDOK;
}

} // namespace

DialogWatcher::DialogWatcher(DWORD processId, DWORD graceMs, std::function<void(const SeenDialog&)> onPressed)
    : processId_(processId), graceMs_(graceMs), onPressed_(std::move(onPressed)), thread_([this] { Run(); })
{
}

DialogWatcher::~DialogWatcher()
{
    stop_ = true;
    thread_.join();
}

std::vector<SeenDialog> DialogWatcher::Seen() const
{
    std::lock_guard lock(mutex_);
    return seen_;
}

bool DialogWatcher::WaitFor(std::size_t count, DWORD timeoutMs) const
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (seen_.size() >= count)
                return true;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        Sleep(10);
    }
}

void DialogWatcher::Run()
{
    while (!stop_) {
        Poll();
        Sleep(20);
    }
}

void DialogWatcher::Poll()
{
    // Forget windows that are gone: their handles may be reused.
    {
        std::lock_guard lock(mutex_);
        for (auto it = shown_.begin(); it != shown_.end();)
            it = IsWindow(it->first) ? std::next(it) : shown_.erase(it);
    }
    EnumWindows(VisitTopLevel, reinterpret_cast<LPARAM>(this));
}

BOOL CALLBACK DialogWatcher::VisitTopLevel(HWND window, LPARAM param)
{
    auto* self = reinterpret_cast<DialogWatcher*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if ((self->processId_ == 0 || owner == self->processId_) && IsWindowVisible(window) &&
        ClassName(window) == L"#32770")
        self->Handle(window);
    return TRUE;
}

void DialogWatcher::Handle(HWND dialog)
{
    {
        std::lock_guard lock(mutex_);
        const ULONGLONG now = GetTickCount64();
        Shown& shown = shown_.try_emplace(dialog, Shown{now, false}).first->second;
        if (shown.pressed || now - shown.since < graceMs_)
            return;
        shown.pressed = true;
    }
    SeenDialog seen{WindowText(dialog), {}, GetWindowThreadProcessId(dialog, nullptr)};
    EnumChildWindows(dialog, CollectStaticText, reinterpret_cast<LPARAM>(&seen.text));
    if (onPressed_)
        onPressed_(seen);
    {
        std::lock_guard lock(mutex_);
        seen_.push_back(std::move(seen));
    }
    const int button = DefaultButton(dialog);
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
}
