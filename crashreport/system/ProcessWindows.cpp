#include "system/ProcessWindows.h"

#include "windowing/MessageLoop.h"

#include <functional>

namespace crashreport {

namespace {

BOOL CALLBACK VisitWindow(HWND window, LPARAM data)
{
    return (*reinterpret_cast<const std::function<bool(HWND)>*>(data))(window) ? TRUE : FALSE;
}

void ForEachTopLevelWindow(const std::function<bool(HWND)>& visit)
{
    EnumWindows(&VisitWindow, reinterpret_cast<LPARAM>(&visit));
}

bool HasClass(HWND window, const wchar_t* className)
{
    wchar_t name[256] = {};
    return GetClassNameW(window, name, 256) > 0 && lstrcmpiW(name, className) == 0;
}

bool IsToolWindow(HWND window)
{
    return (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0;
}

bool OwnerAllowsMainWindow(HWND window, const wchar_t* ownerClass)
{
    HWND owner = GetWindow(window, GW_OWNER);
    // A chain of tool windows is followed up to a depth no real program reaches.
    for (int depth = 0; depth < 32; ++depth) {
        if (!owner || owner == GetDesktopWindow() || HasClass(owner, ownerClass))
            return true;
        if (!IsToolWindow(owner))
            return false;
        owner = GetWindow(owner, GW_OWNER);
    }
    return false;
}

} // namespace

bool IsWindowOfProcess(HWND window, DWORD processId)
{
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    return owner == processId;
}

HWND MainWindowOf(DWORD processId, const wchar_t* ownerClass)
{
    HWND found = nullptr;
    ForEachTopLevelWindow([&](HWND window) {
        if (!IsWindowOfProcess(window, processId) || !IsWindowVisible(window))
            return true;
        RECT r{};
        GetWindowRect(window, &r);
        if (r.right - r.left <= 0 || r.bottom - r.top <= 0)
            return true;
        const LONG ex = GetWindowLongW(window, GWL_EXSTYLE);
        if ((ex & WS_EX_TOOLWINDOW) && !(ex & WS_EX_APPWINDOW))
            return true;
        if (!OwnerAllowsMainWindow(window, ownerClass))
            return true;
        found = window;
        return false;
    });
    return found;
}

RECT VisibleWindowsRect(DWORD processId)
{
    RECT bounds{-1, -1, -1, -1};
    bool any = false;
    ForEachTopLevelWindow([&](HWND window) {
        RECT r{};
        if (IsWindowOfProcess(window, processId) && IsWindowVisible(window) && GetWindowRect(window, &r) &&
            r.right - r.left > 0) {
            if (any)
                UnionRect(&bounds, &bounds, &r);
            else
                bounds = r;
            any = true;
        }
        return true;
    });
    return bounds;
}

void TWindowList::Refill()
{
    windows_.clear();
    const DWORD self = GetCurrentProcessId();
    ForEachTopLevelWindow([&](HWND window) {
        if (IsWindowOfProcess(window, self))
            windows_.push_back(window);
        return true;
    });
}

bool TWindowList::Contains(HWND window) const
{
    for (HWND w : windows_)
        if (w == window)
            return true;
    return false;
}

void ProcessWaitingMessages(std::size_t limit) noexcept
{
    try {
        DispatchWaitingMessages(limit);
    } catch (...) {
    }
}

void RestoreMainWindow()
{
    HWND main = MainWindowOf(GetCurrentProcessId());
    if (!main || !IsIconic(main))
        return;
    PostMessageW(main, WM_SYSCOMMAND, SC_RESTORE, 0);
    ProcessWaitingMessages(1);
    ShowWindow(main, SW_SHOWNORMAL);
    SetForegroundWindow(main);
}

} // namespace crashreport
