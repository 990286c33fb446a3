// The format the tests play through the test sound card.
#pragma once

#include <windows.h>
#include <mmsystem.h>

// 16-bit mono PCM at 8000 samples a second.
inline WAVEFORMATEX Pcm8kMono16()
{
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = 8000;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 2;
    format.nAvgBytesPerSec = 16000;
    return format;
}
