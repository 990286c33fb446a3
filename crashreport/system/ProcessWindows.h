#pragma once

// The top-level windows of a process as the reporter's dialogs need them: the program's main
// window, the rectangle its visible windows cover, the list of this process's windows, and
// bringing the main window back from the task bar.

#include <windows.h>

#include <cstddef>
#include <vector>

namespace crashreport {

// Class of the monitor's main form: windows it owns count as owned by the program.
inline constexpr wchar_t kMainFormClass[] = L"TMonitorMainForm";

// The first top-level window, in the system's order, of the process that is visible, has a
// size, is no tool window (unless also an application window) and whose owner is none, the
// desktop or a window of `ownerClass` (a tool-window owner passes the question to its owner).
HWND MainWindowOf(DWORD processId, const wchar_t* ownerClass = kMainFormClass);
// Union of the process's visible windows with a width; (-1, -1, -1, -1) when there is none.
RECT VisibleWindowsRect(DWORD processId);
bool IsWindowOfProcess(HWND window, DWORD processId);

// This process's top-level windows, refilled on demand.
class TWindowList {
public:
    void Refill();
    bool Contains(HWND window) const;
    const std::vector<HWND>& Windows() const { return windows_; }

private:
    std::vector<HWND> windows_;
};

// The main window of this process, when minimised, restored and brought to the front.
void RestoreMainWindow();
// Dispatches the messages waiting for the calling thread, at most `limit` of them
// (DispatchWaitingMessages: a quit message stays for the thread's own loop); nothing escapes.
void ProcessWaitingMessages(std::size_t limit = static_cast<std::size_t>(-1)) noexcept;

} // namespace crashreport
