// A wait that keeps the thread's message loop running: the layer's own loop,
// keyboard path included.
#include "socket/MessageWait.h"

#include "windowing/MessageLoop.h"

bool WaitDispatchingMessages(HANDLE event, DWORD timeoutMs)
{
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        const DWORD left = now >= deadline ? 0 : static_cast<DWORD>(deadline - now);
        const DWORD result = MsgWaitForMultipleObjectsEx(1, &event, left, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (result == WAIT_OBJECT_0)
            return true;
        if (result == WAIT_OBJECT_0 + 1) {
            if (!DispatchWaitingMessages())
                throw WaitCancelled("Network wait cancelled: the program is closing");
            continue;
        }
        if (result == WAIT_TIMEOUT)
            return false;
        throw std::runtime_error("Network wait failed (error " + std::to_string(GetLastError()) + ")");
    }
}
