#include "WaveOutThread.h"

#include "FaultSwitches.h"
#include "WaveOut.h"

#include <mmsystem.h>

namespace {

// Posted by Stop: only wakes the thread.
constexpr UINT kWakeMessage = WM_APP;

} // namespace

TWaveOutThread::~TWaveOutThread()
{
    Stop();
    WaitFor();
}

void TWaveOutThread::Stop()
{
    Terminate();
    if (Started())
        PostThreadMessageW(ThreadId(), kWakeMessage, 0, 0);
}

void TWaveOutThread::Execute()
{
    SONVELO_FAULT_POINT("WaveThreadNullRead", (void)*NullAddress());
    while (!Terminated()) {
        MSG msg;
        if (PeekMessageW(&msg, nullptr, MM_WOM_DONE, MM_WOM_DONE, PM_REMOVE)) {
            waveOut_.HandleBuffer();
            continue;
        }
        PeekMessageW(&msg, nullptr, kWakeMessage, kWakeMessage, PM_REMOVE);
        // Wakes for a message posted after the looks above, not for one left
        // in the queue.
        if (!Terminated())
            MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_POSTMESSAGE, 0);
    }
}

void TWaveOutThread::BodyFailed() noexcept
{
    waveOut_.CallbackThreadFailed();
}
