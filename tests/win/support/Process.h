#pragma once

#include "support/WinHandles.h"

#include <windows.h>

#include <string>

// A child process started by a test; the handles close with the object.
class ChildProcess {
public:
    explicit ChildProcess(const std::wstring& commandLine);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return static_cast<bool>(process_); }
    DWORD Id() const { return process_.Id(); }
    // The exit code, or STILL_ACTIVE when it did not end within the time.
    DWORD Wait(DWORD timeoutMs);

private:
    ProcessInformation process_;
};

// The first visible top-level window of the given class owned by a process,
// or null.
HWND FindTopLevelWindow(DWORD processId, const wchar_t* className);
// The same, waiting up to the given time for it to appear.
HWND WaitForTopLevelWindow(DWORD processId, const wchar_t* className, DWORD timeoutMs);

// The kernel handles of this process as the system's list of all handles
// counts them (under Wine GetProcessHandleCount answers 0); -1 when the list
// cannot be read.
long OwnHandleCount();
