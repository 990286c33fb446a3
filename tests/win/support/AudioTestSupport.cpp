/*
 * Makes test sounds and checks what the card played against them. PlayedExactly rereads the whole
 * capture file on each pass, splits it and the expected PCM into runs of zeros and samples, and
 * compares the two lists from the start, so RemoveCapture has to come before the playback under
 * test. On the input side, ExpandALaw gives the PCM that A-law codes stand for, while MakeWave
 * frames a format body and data that WriteTempFile can put on disk.
 */
#include "win/support/AudioTestSupport.h"

#include "win/support/TestFiles.h"

#include <filesystem>
#include <fstream>
#include <vector>

std::wstring CaptureFile()
{
    return UnixToWinePath(EnvironmentValue("SONVELO_PCM_FILE"));
}

void RemoveCapture()
{
    std::error_code ignored;
    std::filesystem::remove(std::filesystem::path(CaptureFile()), ignored);
}

namespace {

constexpr std::size_t kSilentRun = 16; // zero samples: silence, not audio
// One above the largest value a 16-bit sample can take in Runs (65535), so the closing run matches
// only another closing run.
constexpr int kNoSample = 1 << 16;

// 16-bit PCM as runs: each non-zero sample with the zero samples before it;
// the last run holds the zeros after the last sample and no sample.
struct Run {
    std::size_t zeros = 0;
    int sample = kNoSample;
};

std::vector<Run> Runs(const std::string& pcm)
{
    std::vector<Run> runs;
    std::size_t zeros = 0;
    // Testing i + 1 keeps an empty string out of the loop and leaves out an odd last byte. The
    // samples 0, 0, 5, 0 give the runs {2, 5} and {1, kNoSample}; empty input gives the single run
    // {0, kNoSample}.
    for (std::size_t i = 0; i + 1 < pcm.size(); i += 2) {
        const int sample = static_cast<unsigned char>(pcm[i]) | static_cast<unsigned char>(pcm[i + 1]) << 8;
        if (sample == 0) {
            ++zeros;
            continue;
        }
        runs.push_back({zeros, sample});
        zeros = 0;
    }
    runs.push_back({zeros, kNoSample});
    return runs;
}

// Whether a captured run of zeros stands for the expected one: the same once
// silence is left out, or silence itself, for the card's fill also joins a
// short run of zeros in the audio that it lands beside.
bool SameZeros(std::size_t captured, std::size_t expected)
{
    // With a limit of 16, captured 0 matches expected 40 (both count as 0) and captured 20 matches
    // expected 3, but captured 3 does not match expected 5.
    const auto audible = [](std::size_t zeros) { return zeros < kSilentRun ? zeros : 0; };
    return captured >= kSilentRun || audible(captured) == audible(expected);
}

} // namespace

std::string Audible(const std::string& pcm)
{
    std::string audible;
    audible.reserve(pcm.size());
    std::size_t zeros = 0; // zero bytes pending, sample-aligned
    for (std::size_t i = 0; i + 1 < pcm.size(); i += 2) {
        if (pcm[i] == 0 && pcm[i + 1] == 0) {
            zeros += 2;
            continue;
        }
        // The count is in bytes, two to a sample: 15 zero samples (30 bytes) are kept, 16 (32
        // bytes) are dropped.
        if (zeros < 2 * kSilentRun)
            audible.append(zeros, '\0');
        zeros = 0;
        audible.append(pcm, i, 2);
    }
    if (zeros < 2 * kSilentRun)
        audible.append(zeros, '\0');
    return audible;
}

::testing::AssertionResult PlayedExactly(const std::string& expected, DWORD timeoutMs)
{
    const std::vector<Run> wanted = Runs(expected);
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        const std::string captured = ReadWholeFile(CaptureFile());
        const std::vector<Run> heard = Runs(captured);
        std::size_t same = 0;
        while (same < heard.size() && same < wanted.size() && heard[same].sample == wanted[same].sample &&
               SameZeros(heard[same].zeros, wanted[same].zeros))
            ++same;
        // Both lists must be used up: a capture that stops early fails at its closing run, and one
        // that goes on fails at the expected closing run.
        if (same == wanted.size() && same == heard.size())
            return ::testing::AssertionSuccess();
        // Checked after the comparison, so even a timeout of 0 compares once.
        if (GetTickCount64() >= deadline) {
            return ::testing::AssertionFailure()
                   << "captured " << captured.size() << " bytes, " << heard.size() - 1
                   << " non-zero samples; expected " << wanted.size() - 1
                   << "; they differ from expected non-zero sample " << same;
        }
        Sleep(20);
    }
}

bool PumpMessagesUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    while (!done()) {
        if (GetTickCount64() >= deadline)
            return false;
        // The 10 ms limit lets done() be asked again even when no message arrives.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        MSG msg;
        // Empties the queue before the next wait, because MsgWaitForMultipleObjects does not wake
        // for messages that were already there when an earlier call looked.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return true;
}

std::string Pattern(std::size_t size, unsigned seed)
{
    std::string bytes(size, '\0');
    std::uint32_t state = 0x9E3779B9u * (seed + 1);
    for (char& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        // Takes the top byte because the low bits of such a generator repeat after short periods.
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

std::int16_t ALawToLinear(std::uint8_t code)
{
    // Undoes the inversion of alternate bits; after it, bit 7 set means positive, bits 4 to 6 are
    // the segment and bits 0 to 3 the step. Code 0xD5 becomes 0x80 and gives 8; 0xAA becomes 0xFF,
    // segment 7, and gives (240 + 264) << 6 = 32256.
    code ^= 0x55;
    int magnitude = (code & 0x0F) << 4;
    const int segment = (code & 0x70) >> 4;
    if (segment == 0)
        magnitude += 8;
    else
        magnitude = (magnitude + 0x108) << (segment - 1);
    return static_cast<std::int16_t>((code & 0x80) ? magnitude : -magnitude);
}

std::string ExpandALaw(const std::string& codes)
{
    std::string pcm;
    pcm.reserve(codes.size() * 2);
    for (char code : codes) {
        // Unsigned, so that the shift below brings in no sign bits: -8 is 0xFFF8 and is stored as
        // F8 FF.
        const auto sample = static_cast<std::uint16_t>(ALawToLinear(static_cast<std::uint8_t>(code)));
        pcm += static_cast<char>(sample & 0xFF);
        pcm += static_cast<char>(sample >> 8);
    }
    return pcm;
}

namespace {

void Put16(std::string& out, std::uint32_t value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, std::uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

std::string Chunk(const char* id, const std::string& body)
{
    std::string chunk(id, 4);
    // The size leaves out the padding byte that keeps the next chunk on an even offset: a body of
    // 3 bytes records 3 but takes 12 bytes with its header.
    Put32(chunk, static_cast<std::uint32_t>(body.size()));
    chunk += body;
    if (body.size() % 2)
        chunk += '\0';
    return chunk;
}

} // namespace

std::string FormatChunk(WORD tag, WORD channels, DWORD rate, DWORD avgBytes, WORD align, WORD bits,
                        bool withExtraSize)
{
    std::string body;
    Put16(body, tag);
    Put16(body, channels);
    Put32(body, rate);
    Put32(body, avgBytes);
    Put16(body, align);
    Put16(body, bits);
    if (withExtraSize)
        Put16(body, 0);
    return body;
}

std::string MakeWave(const std::string& formatChunk, const std::string& data, const std::string& trailing)
{
    const std::string body = "WAVE" + Chunk("fmt ", formatChunk) + Chunk("data", data) + trailing;
    // The RIFF size covers "WAVE" and all the chunks: a 16-byte format body and 4 data bytes give
    // 4 + 24 + 12 = 40, in a file of 48 bytes.
    return Chunk("RIFF", body);
}

namespace {

// The temporary folder of this process, removed when the process ends.
class TempFolder {
public:
    TempFolder()
    {
        char base[MAX_PATH];
        GetTempPathA(MAX_PATH, base);
        path_ = std::filesystem::path(base) / ("sonvelo-audio-" + std::to_string(GetCurrentProcessId()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder()
    {
        // The overload with an error code, since an exception leaving a destructor would end the
        // process.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace

std::string WriteTempFile(const std::string& name, const std::string& bytes)
{
    // Made on the first call and shared by later ones, so a repeated name overwrites the earlier
    // file, and returned paths hold only until the process exits.
    static const TempFolder tempFolder;
    const std::filesystem::path& folder = tempFolder.Path();
    const std::filesystem::path path = folder / name;
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}
