// The least a program can do to play what the monitor plays while it
// listens: 8 kHz 16-bit mono through the wave output, 8 buffers of 100 ms
// queued, a thread looking every 50 ms for the ones played and queueing them
// again (a quiet tone, so that the card hears something). Prints "playing"
// once the buffers are queued and ends after the given seconds (default 10).
// The listening benchmark measures it beside the monitor.
//   BarePlayer.exe [SECONDS]

#include <windows.h>

#include <mmsystem.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const int kRate = 8000;
const int kBuffers = 8;
const int kSamplesPerBuffer = kRate / 10;
const DWORD kPollMs = 50;

} // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = kRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 2;
    format.nAvgBytesPerSec = kRate * 2;

    // The played buffers come to this thread's queue, as they come to the player's thread.
    MSG msg;
    PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
    HWAVEOUT device = nullptr;
    if (waveOutOpen(&device, WAVE_MAPPER, &format, GetCurrentThreadId(), 0, CALLBACK_THREAD) !=
        MMSYSERR_NOERROR) {
        std::printf("no wave output\n");
        return 1;
    }
    std::vector<std::vector<short>> samples(kBuffers, std::vector<short>(kSamplesPerBuffer));
    std::vector<WAVEHDR> headers(kBuffers);
    long long played = 0;
    const auto fill = [&](int i) {
        for (short& sample : samples[i])
            sample = static_cast<short>(
                2000 * std::sin(2 * 3.14159265358979 * 440 * static_cast<double>(played++) / kRate));
    };
    for (int i = 0; i < kBuffers; ++i) {
        fill(i);
        headers[i].lpData = reinterpret_cast<LPSTR>(samples[i].data());
        headers[i].dwBufferLength = kSamplesPerBuffer * 2;
        waveOutPrepareHeader(device, &headers[i], sizeof headers[i]);
        waveOutWrite(device, &headers[i], sizeof headers[i]);
    }
    std::printf("playing\n");
    std::fflush(stdout);

    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(seconds * 1000);
    while (GetTickCount64() < end) {
        while (PeekMessageW(&msg, nullptr, MM_WOM_DONE, MM_WOM_DONE, PM_REMOVE)) {
            auto* header = reinterpret_cast<WAVEHDR*>(msg.lParam);
            const int i = static_cast<int>(header - headers.data());
            fill(i);
            waveOutWrite(device, header, sizeof *header);
        }
        Sleep(kPollMs);
    }
    waveOutReset(device);
    for (WAVEHDR& header : headers)
        waveOutUnprepareHeader(device, &header, sizeof header);
    waveOutClose(device);
    std::printf("done\n");
    return 0;
}
