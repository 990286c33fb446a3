#include "win/support/AudioTestSupport.h"
#include "win/support/TestFiles.h"
#include "win/support/TestSoundFormat.h"

#include <windows.h>
#include <mmsystem.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// One second of a 440 Hz tone at 8000 Hz, 16-bit mono, with a ramp in the low
// bits so that no stretch of it repeats.
std::vector<std::int16_t> TestTone()
{
    std::vector<std::int16_t> samples(8000);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(
            std::lround(12000.0 * std::sin(2.0 * 3.14159265358979 * 440.0 * i / 8000.0)) + (i & 0x7F));
    return samples;
}

TEST(SoundCard, CapturesExactlyTheBytesPlayedThroughWaveOut)
{
    ASSERT_FALSE(EnvironmentValue("SONVELO_PCM_FILE").empty()) << "SONVELO_PCM_FILE is not set";
    RemoveCapture();

    std::vector<std::int16_t> tone = TestTone();
    const WAVEFORMATEX format = Pcm8kMono16();

    HWAVEOUT device = nullptr;
    ASSERT_EQ(waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    WAVEHDR header{};
    header.lpData = reinterpret_cast<LPSTR>(tone.data());
    header.dwBufferLength = static_cast<DWORD>(tone.size() * sizeof(std::int16_t));
    ASSERT_EQ(waveOutPrepareHeader(device, &header, sizeof header), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutWrite(device, &header, sizeof header), MMSYSERR_NOERROR);
    for (int i = 0; i < 1000 && !(header.dwFlags & WHDR_DONE); ++i)
        Sleep(10);
    EXPECT_TRUE(header.dwFlags & WHDR_DONE);
    waveOutUnprepareHeader(device, &header, sizeof header);
    EXPECT_EQ(waveOutClose(device), MMSYSERR_NOERROR);

    // Every sample played, in order, and nothing else; the card's own silence between them aside.
    const std::string expected(reinterpret_cast<const char*>(tone.data()), header.dwBufferLength);
    EXPECT_TRUE(PlayedExactly(expected));
}

} // namespace
