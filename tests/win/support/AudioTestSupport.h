// Helpers of the audio tests: the captured sound-card output, test signals,
// WAV files and a message loop that runs while a test waits.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

// The file the sound card writes (SONVELO_PCM_FILE), as Windows sees it.
std::wstring CaptureFile();
// Removes the capture file so that only what a test plays appears in it.
void RemoveCapture();
// 16-bit PCM without its runs of silence (16 or more zero samples). The
// sound card's driver fills with silence whenever the program's audio comes
// late, which the test card, running faster than real time, makes likely
// under load; audio is compared without those runs.
std::string Audible(const std::string& pcm);
// Waits until the captured output is expected, in order and nothing else,
// save silence: a run of silence in the capture may stand for any run of
// zeros in expected (the fill may join one), and silence in expected may be
// left out.
::testing::AssertionResult PlayedExactly(const std::string& expected, DWORD timeoutMs = 10000);

// Dispatches this thread's messages until done() or the time is up.
bool PumpMessagesUntil(const std::function<bool()>& done, DWORD timeoutMs = 20000);

// Bytes that do not repeat within a buffer and differ from buffer to buffer.
std::string Pattern(std::size_t size, unsigned seed);

// The standard G.711 A-law expansion of one code to a 16-bit sample.
std::int16_t ALawToLinear(std::uint8_t code);
// The A-law expansion of bytes, as little-endian 16-bit PCM.
std::string ExpandALaw(const std::string& codes);

// A RIFF/WAVE file: the given format chunk body, a data chunk and optional
// chunks after it (already framed).
std::string MakeWave(const std::string& formatChunk, const std::string& data,
                     const std::string& trailing = {});
// A WAVEFORMATEX as format chunk bytes (16 bytes for PCM, 18 otherwise).
std::string FormatChunk(WORD tag, WORD channels, DWORD rate, DWORD avgBytes, WORD align, WORD bits,
                        bool withExtraSize);
// Writes a file into a fresh temporary folder of this process; its path.
std::string WriteTempFile(const std::string& name, const std::string& bytes);
