#include "WaveOutThread.h"

#include "FaultSwitches.h"
#include "WaveOut.h"

#include <mmsystem.h>

TWaveOutThread::~TWaveOutThread()
{
    Terminate();
    WaitFor();
}

void TWaveOutThread::Execute()
{
    constexpr DWORD kPollIntervalMs = 50;
    SONVELO_FAULT_POINT("WaveThreadNullRead", (void)*NullAddress());
    while (!Terminated()) {
        MSG msg;
        if (PeekMessageW(&msg, nullptr, MM_WOM_DONE, MM_WOM_DONE, PM_REMOVE))
            waveOut_.HandleBuffer();
        Sleep(kPollIntervalMs);
    }
}

void TWaveOutThread::BodyFailed() noexcept
{
    waveOut_.CallbackThreadFailed();
}
