// A wait that keeps the thread's message loop running.
#include "MessageWait.h"

namespace {

// Dispatches every message waiting for the thread; false when one was a quit message.
bool DispatchPendingMessages(WPARAM& quitCode)
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            quitCode = message.wParam;
            return false;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return true;
}

} // namespace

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
            WPARAM quitCode = 0;
            if (!DispatchPendingMessages(quitCode)) {
                PostQuitMessage(static_cast<int>(quitCode));
                throw WaitCancelled("Network wait cancelled: the program is closing");
            }
            continue;
        }
        if (result == WAIT_TIMEOUT)
            return false;
        throw std::runtime_error("Network wait failed (error " + std::to_string(GetLastError()) + ")");
    }
}
