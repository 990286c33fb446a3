#include "TestFiles.h"
#include "TestSoundFormat.h"

#include <windows.h>
#include <mmsystem.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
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
    const std::string capturePath = EnvironmentValue("SONVELO_PCM_FILE");
    ASSERT_FALSE(capturePath.empty()) << "SONVELO_PCM_FILE is not set";
    const std::wstring capture = UnixToWinePath(capturePath);
    std::filesystem::remove(std::filesystem::path(capture));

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

    const std::string expected(reinterpret_cast<const char*>(tone.data()), header.dwBufferLength);
    std::string captured;
    // The sound card may write the file shortly after the device closes.
    for (int i = 0; i < 100; ++i) {
        captured = ReadWholeFile(capture);
        if (captured.find(expected) != std::string::npos)
            break;
        Sleep(50);
    }
    EXPECT_NE(captured.find(expected), std::string::npos)
        << "captured " << captured.size() << " bytes, played " << expected.size();
}

} // namespace
