// Runs the test thread's messages through the class library while a test
// waits for something a window does.
#pragma once

#include "windowing/MessageLoop.h"

#include <windows.h>

#include <functional>

// Dispatches until `condition` holds or the time is up; false on timeout or
// when the thread's loop was told to quit.
inline bool PumpUntil(const std::function<bool()>& condition, DWORD timeoutMs = 10000)
{
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    while (!condition() && GetTickCount64() < deadline) {
        if (!DispatchWaitingMessages())
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return condition();
}
