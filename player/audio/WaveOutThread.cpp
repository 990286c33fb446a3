#include "audio/WaveOutThread.h"

#include "faults/FaultSwitches.h"
#include "audio/WaveOut.h"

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
    // A buffer-done message that comes while the thread is awake is seen by
    // the look for it; the wait wakes only for a message posted after the
    // last look. The time-out is a backstop should a wake be missed.
    constexpr DWORD kBackstopMs = 500;
    while (!Terminated()) {
        MSG msg;
        PeekMessageW(&msg, nullptr, kWakeMessage, kWakeMessage, PM_REMOVE);
        if (PeekMessageW(&msg, nullptr, MM_WOM_DONE, MM_WOM_DONE, PM_REMOVE)) {
            waveOut_.HandleBuffer();
            continue;
        }
        if (!Terminated())
            MsgWaitForMultipleObjectsEx(0, nullptr, kBackstopMs, QS_POSTMESSAGE, 0);
    }
}

void TWaveOutThread::BodyFailed() noexcept
{
    waveOut_.CallbackThreadFailed();
}
