#include "audio/ACMWaveOut.h"
#include "win/support/AudioTestSupport.h"
#include "win/support/DialogWatcher.h"
#include "win/support/TestFiles.h"
#include "win/support/TestSoundFormat.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

tWaveFormatOut ALawFormat()
{
    tWaveFormatOut format;
    WAVEFORMATEX& f = format.Format();
    f.wFormatTag = WAVE_FORMAT_ALAW;
    f.nChannels = 1;
    f.nSamplesPerSec = 8000;
    f.nAvgBytesPerSec = 8000;
    f.nBlockAlign = 1;
    f.wBitsPerSample = 8;
    return format;
}

tWaveFormatOut GsmFormat()
{
    tWaveFormatOut format;
    WAVEFORMATEX& f = format.Format();
    f.wFormatTag = WAVE_FORMAT_GSM610;
    f.nChannels = 1;
    f.nSamplesPerSec = 8000;
    f.nAvgBytesPerSec = 1625;
    f.nBlockAlign = 65;
    f.wBitsPerSample = 0;
    f.cbSize = 2;
    const WORD samplesPerBlock = 320;
    std::memcpy(format.bytes + sizeof(WAVEFORMATEX), &samplesPerBlock, sizeof samplesPerBlock);
    return format;
}

// Converts in one call through the system's codecs.
std::string AcmConvert(const WAVEFORMATEX* from, const WAVEFORMATEX* to, const std::string& input)
{
    HACMSTREAM stream = nullptr;
    if (acmStreamOpen(&stream, nullptr, const_cast<WAVEFORMATEX*>(from), const_cast<WAVEFORMATEX*>(to),
                      nullptr, 0, 0, ACM_STREAMOPENF_NONREALTIME) != MMSYSERR_NOERROR)
        return {};
    DWORD outputSize = 0;
    acmStreamSize(stream, static_cast<DWORD>(input.size()), &outputSize, ACM_STREAMSIZEF_SOURCE);
    std::string in = input;
    std::string out(outputSize, '\0');
    ACMSTREAMHEADER header{};
    header.cbStruct = sizeof header;
    header.pbSrc = reinterpret_cast<LPBYTE>(in.data());
    header.cbSrcLength = static_cast<DWORD>(in.size());
    header.pbDst = reinterpret_cast<LPBYTE>(out.data());
    header.cbDstLength = outputSize;
    acmStreamPrepareHeader(stream, &header, 0);
    const MMRESULT result =
        acmStreamConvert(stream, &header, ACM_STREAMCONVERTF_START | ACM_STREAMCONVERTF_END);
    out.resize(result == MMSYSERR_NOERROR ? header.cbDstLengthUsed : 0);
    acmStreamUnprepareHeader(stream, &header, 0);
    acmStreamClose(stream, 0);
    return out;
}

std::string Tone(std::size_t samples)
{
    std::string pcm;
    for (std::size_t i = 0; i < samples; ++i) {
        const auto sample = static_cast<std::uint16_t>(static_cast<std::int16_t>(
            std::lround(9000.0 * std::sin(2 * 3.14159265358979 * 300.0 * i / 8000.0) +
                        3000.0 * std::sin(2 * 3.14159265358979 * 1270.0 * i / 8000.0))));
        pcm += static_cast<char>(sample & 0xFF);
        pcm += static_cast<char>(sample >> 8);
    }
    return pcm;
}

// Records the converting player's notices and their threads.
struct Notices {
    std::atomic<int> bufferEmpty{0};
    std::atomic<DWORD> bufferEmptyThread{0};
    std::atomic<int> ends{0};
    std::atomic<DWORD> endThread{0};

    void Bind(TACMWaveOut& player)
    {
        player.OnBufferEmpty = [this](TACMWaveOut&) {
            ++bufferEmpty;
            bufferEmptyThread = GetCurrentThreadId();
        };
        player.OnEnd = [this](TACMWaveOut&) {
            ++ends;
            endThread = GetCurrentThreadId();
        };
    }
};

// Queues the chunks, plays them to the end and compares what the card got.
::testing::AssertionResult PlayBuffered(TACMWaveOut& player, Notices& notices, const std::string& input,
                                        std::size_t chunk, const std::string& expected)
{
    for (std::size_t offset = 0; offset < input.size(); offset += chunk)
        EXPECT_FALSE(player.Queue(input.data() + offset)) << "ring full too early at " << offset;
    player.Play();
    EXPECT_TRUE(PumpMessagesUntil([&] { return notices.ends > 0; }));
    EXPECT_EQ(player.GetState(), TACMWaveOut::State::Finished);
    // The end timer closed the output: a late chunk is dropped without a box.
    EXPECT_FALSE(player.Queue(input.data()));
    EXPECT_TRUE(player.Close());
    return PlayedExactly(expected);
}

TEST(ACMWaveOutBuffered, ALawChunksComeOutAsTheirG711Expansion)
{
    RemoveCapture();
    DialogWatcher watcher;
    TACMWaveOut player;
    Notices notices;
    notices.Bind(player);
    ASSERT_TRUE(player.OpenBuffered(WAVE_MAPPER, 7600, ALawFormat()));
    EXPECT_EQ(player.GetBufferInSize(), 7600u);
    EXPECT_EQ(player.GetBufferFree(), 8);
    EXPECT_EQ(player.GetFormat(), WAVE_FORMAT_ALAW);

    const std::string input = Pattern(3 * 7600, 11);
    const std::string expected = ExpandALaw(input);
    ASSERT_EQ(expected.size(), 3u * 15200);
    EXPECT_TRUE(PlayBuffered(player, notices, input, 7600, expected));
    EXPECT_EQ(notices.ends, 1);
    EXPECT_EQ(notices.endThread, GetCurrentThreadId());
    EXPECT_GE(notices.bufferEmpty, 1);
    EXPECT_NE(notices.bufferEmptyThread, GetCurrentThreadId());
    EXPECT_TRUE(watcher.Seen().empty());
}

TEST(ACMWaveOutBuffered, GsmChunksComeOutAsTheCodecDecodesTheStream)
{
    RemoveCapture();
    const WAVEFORMATEX pcm = Pcm8kMono16();
    const tWaveFormatOut gsm = GsmFormat();
    // 72 blocks of 320 samples: three chunks of 24 blocks (1560 bytes).
    const std::string encoded = AcmConvert(&pcm, &gsm.Format(), Tone(72 * 320));
    ASSERT_EQ(encoded.size(), 3u * 1560);
    const std::string expected = AcmConvert(&gsm.Format(), &pcm, encoded);
    ASSERT_EQ(expected.size(), 3u * 15360);
    ASSERT_NE(expected, std::string(expected.size(), '\0'));

    DialogWatcher watcher;
    TACMWaveOut player;
    Notices notices;
    notices.Bind(player);
    ASSERT_TRUE(player.OpenBuffered(WAVE_MAPPER, 1560, gsm));
    EXPECT_EQ(player.GetBufferInSize(), 1560u);
    EXPECT_TRUE(PlayBuffered(player, notices, encoded, 1560, expected));
    EXPECT_TRUE(watcher.Seen().empty());
}

TEST(ACMWaveOutBuffered, FullRingIsReportedWithTheChunksFirstBytes)
{
    DialogWatcher watcher;
    TACMWaveOut player;
    ASSERT_TRUE(player.OpenBuffered(WAVE_MAPPER, 800, ALawFormat()));
    EXPECT_EQ(player.GetBufferInSize(), 800u);
    std::string chunk(800, '\x55');
    chunk[0] = '\xAB';
    chunk[1] = '\x0C';
    // Paused: seven chunks fill the ring of eight; the seventh reports it full.
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(player.Queue(chunk.data())) << i;
    EXPECT_TRUE(player.Queue(chunk.data()));
    EXPECT_TRUE(player.Queue(chunk.data()));
    ASSERT_TRUE(watcher.WaitFor(1, 10000));
    EXPECT_EQ(watcher.Seen()[0].text, L"Error prWaveOut->Queue(pbOutBuf) 0xAB 0x0C");
    EXPECT_TRUE(player.Close());
}

TEST(ACMWaveOutBuffered, UnknownFormatFailsAndAClosedPlayerRefusesChunks)
{
    DialogWatcher watcher;
    TACMWaveOut player;
    tWaveFormatOut format = ALawFormat();
    format.Format().wFormatTag = 0x7A7A;
    EXPECT_FALSE(player.OpenBuffered(WAVE_MAPPER, 7600, format));
    ASSERT_TRUE(watcher.WaitFor(1, 10000));
    EXPECT_EQ(watcher.Seen()[0].text, L"OpenACM Failed");
    const std::string chunk(7600, '\0');
    EXPECT_FALSE(player.Queue(chunk.data()));
    EXPECT_TRUE(player.Close());
    EXPECT_EQ(watcher.Seen().size(), 1u);
}

TEST(ACMWaveOutFile, PcmWavePlaysUnchangedUpToItsDataChunkAndEndsOnTheCallersThread)
{
    RemoveCapture();
    DialogWatcher watcher;
    // 2.5 s: two whole one-second blocks and a half block padded with silence;
    // the chunk after the data is not audio.
    const std::string data = Pattern(40000, 5);
    const std::string trailing = "LIST" + std::string("\xC8\0\0\0", 4) + std::string(200, '\x7F');
    const std::string path = WriteTempFile(
        "pcm.wav", MakeWave(FormatChunk(WAVE_FORMAT_PCM, 1, 8000, 16000, 2, 16, false), data, trailing));

    TACMWaveOut player;
    Notices notices;
    notices.Bind(player);
    ASSERT_TRUE(player.Open(path, WAVE_MAPPER));
    EXPECT_EQ(player.GetFormat(), WAVE_FORMAT_PCM);
    EXPECT_EQ(player.GetAvgBytesPerSec(), 16000u);
    EXPECT_EQ(player.GetTimeTotal(), 2500u);
    EXPECT_EQ(player.GetBufferInSize(), 16000u);
    player.Play();
    EXPECT_TRUE(player.GetPlaying());
    ASSERT_TRUE(PumpMessagesUntil([&] { return notices.ends > 0; }));
    EXPECT_EQ(notices.endThread, GetCurrentThreadId());
    EXPECT_TRUE(player.Close());

    const std::string expected = data + std::string(8000, '\0');
    EXPECT_TRUE(PlayedExactly(expected));
    EXPECT_TRUE(watcher.Seen().empty());
}

TEST(ACMWaveOutFile, ShortALawFileIsOneBlockOfTheFileLessItsHeaderAndAPaddedRest)
{
    RemoveCapture();
    const std::string data = Pattern(3000, 9);
    const std::string file = MakeWave(FormatChunk(WAVE_FORMAT_ALAW, 1, 8000, 8000, 1, 8, true), data);
    const std::string path = WriteTempFile("short.wav", file);
    const std::size_t block = file.size() - 64;

    TACMWaveOut player;
    Notices notices;
    notices.Bind(player);
    ASSERT_TRUE(player.Open(path, WAVE_MAPPER));
    EXPECT_EQ(player.GetBufferInSize(), block);
    player.Play();
    ASSERT_TRUE(PumpMessagesUntil([&] { return notices.ends > 0; }));
    EXPECT_TRUE(player.Close());

    const std::string expected = ExpandALaw(data) + std::string(2 * block - 2 * (data.size() - block), '\0');
    EXPECT_TRUE(PlayedExactly(expected));
}

TEST(ACMWaveOutFile, SeekingRestartsAtTheSecondAndKeepsThePause)
{
    RemoveCapture();
    const std::string data = Pattern(56000, 2); // 3.5 s
    const std::string path =
        WriteTempFile("seek.wav", MakeWave(FormatChunk(WAVE_FORMAT_PCM, 1, 8000, 16000, 2, 16, false), data));
    TACMWaveOut player;
    EXPECT_FALSE(player.SetTimePosition(1));
    Notices notices;
    notices.Bind(player);
    ASSERT_TRUE(player.Open(path, WAVE_MAPPER));
    ASSERT_TRUE(player.SetTimePosition(2));
    EXPECT_FALSE(player.GetPlaying());
    EXPECT_EQ(player.GetTimePosition(), 2u);
    player.Play();
    ASSERT_TRUE(PumpMessagesUntil([&] { return notices.ends > 0; }));
    EXPECT_TRUE(player.Close());

    const std::string expected = data.substr(32000) + std::string(8000, '\0');
    EXPECT_TRUE(PlayedExactly(expected));
}

TEST(ACMWaveOutFile, ResetForMoveDiscardsTheQueuedAudioAndKeepsThePause)
{
    const std::string data = Pattern(64000, 6);
    const std::string path =
        WriteTempFile("move.wav", MakeWave(FormatChunk(WAVE_FORMAT_PCM, 1, 8000, 16000, 2, 16, false), data));
    TACMWaveOut player;
    EXPECT_FALSE(player.ResetForMove());
    ASSERT_TRUE(player.Open(path, WAVE_MAPPER));
    EXPECT_EQ(player.GetBufferFree(), 1);
    ASSERT_TRUE(player.ResetForMove());
    EXPECT_EQ(player.GetBufferFree(), 4);
    EXPECT_FALSE(player.GetPlaying());
    EXPECT_TRUE(player.Close());
}

TEST(ACMWaveOutFile, WithOutputHandlerOnlyTheFormatIsRead)
{
    DialogWatcher watcher;
    const std::string path =
        WriteTempFile("template.wav", MakeWave(FormatChunk(WAVE_FORMAT_ALAW, 1, 8000, 8000, 1, 8, true),
                                               std::string(200, '\xD5')));
    TACMWaveOut player;
    player.OnOutput = [](TACMWaveOut&, const std::uint8_t*, DWORD) {};
    EXPECT_FALSE(player.Open(path, WAVE_MAPPER));
    EXPECT_EQ(player.GetFormat(), WAVE_FORMAT_ALAW);
    EXPECT_EQ(player.GetAvgBytesPerSec(), 8000u);
    EXPECT_EQ(player.GetState(), TACMWaveOut::State::Closed);
    EXPECT_EQ(player.GetBufferFree(), 0);
    EXPECT_FALSE(player.SetTimePosition(0));
    EXPECT_TRUE(player.Close());
    EXPECT_TRUE(watcher.Seen().empty());
}

struct BadFile {
    const char* name;
    std::string bytes;
    const wchar_t* message; // what the box starts with, after the path when empty
};

TEST(ACMWaveOutFile, MalformedFilesAreRefusedWithAMessage)
{
    const std::string alawData(4000, '\xD5');
    std::string zeroRate = FormatChunk(WAVE_FORMAT_ALAW, 1, 8000, 0, 1, 8, true);
    std::string manyChannels = FormatChunk(WAVE_FORMAT_ALAW, 0xFFFF, 8000, 8000, 1, 8, true);
    const BadFile cases[] = {
        {"zero-rate.wav", MakeWave(zeroRate, alawData), L""},
        {"channels.wav", MakeWave(manyChannels, alawData), L""},
        {"short-fmt.wav", MakeWave(std::string(8, '\x01'), alawData), L""},
        {"tiny.wav", MakeWave(FormatChunk(WAVE_FORMAT_ALAW, 1, 8000, 8000, 1, 8, true), "ab"), L""},
        {"not-riff.wav", std::string("JUNK") + std::string(300, '\0'), L"Error "},
    };
    for (const BadFile& c : cases) {
        DialogWatcher watcher;
        const std::string path = WriteTempFile(c.name, c.bytes);
        TACMWaveOut player;
        EXPECT_FALSE(player.Open(path, WAVE_MAPPER)) << c.name;
        ASSERT_TRUE(watcher.WaitFor(1, 10000)) << c.name;
        const std::wstring text = watcher.Seen()[0].text;
        const std::wstring expected =
            *c.message ? std::wstring(c.message)
                       : std::wstring(path.begin(), path.end()) + L" has no valid wave format";
        EXPECT_EQ(text.substr(0, expected.size()), expected) << c.name;
        EXPECT_TRUE(player.Close());
    }
}

TEST(ACMWaveOutFile, AFileThatCannotBeOpenedIsNamedInTheMessage)
{
    DialogWatcher watcher;
    const std::string path =
        WriteTempFile("locked.wav", MakeWave(FormatChunk(WAVE_FORMAT_PCM, 1, 8000, 16000, 2, 16, false),
                                             std::string(400, '\0')));
    const HANDLE lock = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    TACMWaveOut player;
    EXPECT_FALSE(player.Open(path, WAVE_MAPPER));
    CloseHandle(lock);
    ASSERT_TRUE(watcher.WaitFor(1, 10000));
    const std::string prefix = "Error opening/creating WaveFile -> " + path + "(+";
    const std::wstring text = watcher.Seen()[0].text;
    EXPECT_EQ(text.substr(0, prefix.size()), std::wstring(prefix.begin(), prefix.end()));
    EXPECT_EQ(text.back(), L')');
    EXPECT_TRUE(player.Close());
}

TEST(ACMWaveOutFile, OversizedExtraSizeIsClampedToTheBytesRead)
{
    RemoveCapture();
    DialogWatcher watcher;
    std::string format = FormatChunk(WAVE_FORMAT_ALAW, 1, 8000, 8000, 1, 8, true);
    format[16] = '\xFF';
    format[17] = '\xFF';
    const std::string data = Pattern(8000, 4);
    const std::string path = WriteTempFile("extra.wav", MakeWave(format, data));
    TACMWaveOut player;
    Notices notices;
    notices.Bind(player);
    ASSERT_TRUE(player.Open(path, WAVE_MAPPER));
    player.Play();
    ASSERT_TRUE(PumpMessagesUntil([&] { return notices.ends > 0; }));
    EXPECT_TRUE(player.Close());
    const std::string expected = ExpandALaw(data);
    EXPECT_TRUE(PlayedExactly(expected));
    EXPECT_TRUE(watcher.Seen().empty());
}

} // namespace
