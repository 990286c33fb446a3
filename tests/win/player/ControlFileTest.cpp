// Whole-file playback of the player control through its COM surface: an
// own-format file and wave files read ahead and refilled on the sound card,
// Length and Position in their units, seeks while opened, playing and paused,
// and the files that cannot be played.
#include "win/support/AudioTestSupport.h"
#include "decoders/ChunkDecoding.h"
#include "win/support/ControlTestSupport.h"
#include "win/support/DialogWatcher.h"
#include "decoders/FileLayout.h"
#include "decoders/G7231Decoder.h"
#include "win/support/TestFiles.h"
#include "support/WinHandles.h"
#include "decoders/svDecode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

constexpr LONG kAnyDevice = -1;
constexpr HRESULT kFileFailure = static_cast<HRESULT>(0xFFFFFFFF);

// The blocks the control reads from input, the last one zero-padded.
std::vector<std::string> Blocks(const std::string& input, std::size_t blockSize)
{
    std::vector<std::string> blocks;
    for (std::size_t at = 0; at < input.size(); at += blockSize) {
        std::string block = input.substr(at, blockSize);
        block.resize(blockSize, '\0');
        blocks.push_back(block);
    }
    return blocks;
}

std::string DecodeTalvoricBlocks(svDecode& decoder, const std::vector<std::string>& blocks)
{
    std::string pcm;
    for (const std::string& block : blocks) {
        const auto out = DecodeTalvoricChunk(decoder, reinterpret_cast<const std::uint8_t*>(block.data()),
                                             kTalvoricFileBufferSize);
        pcm.append(reinterpret_cast<const char*>(out.data()), kTalvoricFileBufferSize);
    }
    return pcm;
}

// Continues the process's G.723.1 decoder state.
std::string DecodeG7231Blocks(const std::vector<std::string>& blocks)
{
    std::string pcm;
    for (const std::string& block : blocks) {
        const auto out =
            DecodeG7231Chunk(reinterpret_cast<const std::uint8_t*>(block.data()), kG7231FileBufferSize);
        pcm.append(reinterpret_cast<const char*>(out.data()), kG7231FileBufferSize);
    }
    return pcm;
}

std::vector<std::string> Prefix(const std::vector<std::string>& blocks, std::size_t count)
{
    return {blocks.begin(), blocks.begin() + static_cast<std::ptrdiff_t>(std::min(count, blocks.size()))};
}

class ControlFilePlayback : public ControlPlaybackFixture {
protected:
    HRESULT OpenFile(SvPlayType type, const std::string& path, LONG device = kAnyDevice)
    {
        EXPECT_EQ(control->put_PlayType(type), S_OK);
        const Bstr name = Text(ToWideName(path).c_str());
        EXPECT_EQ(control->put_Filename(name.get()), S_OK);
        return control->Open(device);
    }
    static std::wstring ToWideName(const std::string& path) { return {path.begin(), path.end()}; }

    // Waits for the playback's end and checks that exactly one OnStop ends it.
    void WaitForTheEnd(std::size_t starts)
    {
        ASSERT_TRUE(PumpMessagesUntil([&] { return sink->Count(SV_DISPID_ONSTOP) > 0; }, 120000));
        PumpMessagesUntil([] { return false; }, 300); // nothing may follow
        EXPECT_EQ(sink->Count(SV_DISPID_ONSTART), starts);
        EXPECT_EQ(sink->Count(SV_DISPID_ONSTOP), 1u);
        ASSERT_FALSE(sink->events.empty());
        EXPECT_EQ(sink->events.back(), SV_DISPID_ONSTOP);
    }
    LONG Length()
    {
        LONG length = -1;
        EXPECT_EQ(control->get_Length(&length), S_OK);
        return length;
    }
    LONG Position()
    {
        LONG position = -1;
        EXPECT_EQ(control->get_Position(&position), S_OK);
        return position;
    }
    LONG BufferFree()
    {
        LONG free = -1;
        EXPECT_EQ(control->get_BufferFree(&free), S_OK);
        return free;
    }
};

// ---- Own-format files ------------------------------------------------------

TEST_F(ControlFilePlayback, OwnFormatFilePlaysItsZeroPaddedBlocksToTheEnd)
{
    struct Case {
        const char* what;
        std::size_t size;
        LONG prefetched;
    } cases[] = {
        {"two blocks and a tail", 2 * kTalvoricFileBlock + 500, 2},
        {"shorter than one block", 300, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RemoveCapture();
        sink->events.clear();
        const std::string input = Pattern(c.size, 7);
        ASSERT_EQ(OpenFile(svTalvoricFile, WriteTempFile("own.dat", input)), S_OK);
        EXPECT_EQ(Length(), static_cast<LONG>(c.size)) << "bytes of the file";
        EXPECT_EQ(BufferFree(), 3 - c.prefetched);
        ASSERT_EQ(control->Play(), S_OK);
        WaitForTheEnd(1);

        svDecode decoder;
        decoder.ResetState();
        EXPECT_TRUE(PlayedExactly(DecodeTalvoricBlocks(decoder, Blocks(input, kTalvoricFileBlock))));
        EXPECT_TRUE(watcher.Seen().empty()) << "a message box was shown";
    }
}

TEST_F(ControlFilePlayback, OwnFormatSeekRoundsToABlockAndBeyondTheEndOnlyMovesTheBase)
{
    const std::string input = Pattern(3 * kTalvoricFileBlock + 200, 11);
    ASSERT_EQ(OpenFile(svTalvoricFile, WriteTempFile("own.dat", input)), S_OK);

    EXPECT_EQ(control->put_Position(10000), S_OK); // beyond the end
    EXPECT_EQ(Position(), 9576) << "rounded down to a block";
    EXPECT_EQ(BufferFree(), 1) << "the prefetched blocks stay";
    EXPECT_EQ(sink->Count(SV_DISPID_ONSTART), 0u);

    // Opened, not yet playing: the seek starts playback from block 1.
    EXPECT_EQ(control->put_Position(1100), S_OK);
    EXPECT_EQ(sink->Count(SV_DISPID_ONSTART), 1u) << "a seek plays on";
    EXPECT_GE(Position(), 1064);
    WaitForTheEnd(1);

    // The decoder went through the two prefetched blocks before the seek.
    const auto blocks = Blocks(input, kTalvoricFileBlock);
    svDecode decoder;
    decoder.ResetState();
    DecodeTalvoricBlocks(decoder, Prefix(blocks, 2));
    EXPECT_TRUE(PlayedExactly(DecodeTalvoricBlocks(decoder, {blocks.begin() + 1, blocks.end()})));

    // Idle after the end: only the base changes.
    EXPECT_EQ(control->put_Position(2200), S_OK);
    EXPECT_EQ(Position(), 2128);
    PumpMessagesUntil([] { return false; }, 300);
    EXPECT_EQ(sink->Count(SV_DISPID_ONSTART), 1u);
}

TEST_F(ControlFilePlayback, InitializeClearsThePositionBaseAndLeavesTheFileIdle)
{
    ASSERT_EQ(OpenFile(svTalvoricFile, WriteTempFile("own.dat", Pattern(3 * kTalvoricFileBlock, 13))), S_OK);
    ASSERT_EQ(control->put_Position(5000), S_OK); // beyond the end: only the base moves
    ASSERT_EQ(Position(), 4256);
    ASSERT_EQ(control->Initialize(), S_OK);
    EXPECT_EQ(Position(), 0);
    EXPECT_EQ(Length(), static_cast<LONG>(3 * kTalvoricFileBlock)) << "the file stays";
    EXPECT_EQ(BufferFree(), 1) << "and so do its blocks read ahead";
    ASSERT_EQ(control->Play(), S_OK);
    PumpMessagesUntil([] { return false; }, 300);
    EXPECT_TRUE(sink->events.empty()) << "idle: nothing plays";
}

TEST_F(ControlFilePlayback, OwnFormatFileBeyondTwoGigabytesKeepsLengthAndPositionPositive)
{
    const std::string path = WriteTempFile("long.dat", {});
    {
        // Sparse: reads as zeros (std::filesystem cannot pass 2 GB in the 32-bit build).
        const FileHandle file(
            CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(file);
        LARGE_INTEGER size;
        size.QuadPart = std::int64_t(3) << 30;
        ASSERT_TRUE(SetFilePointerEx(file.Get(), size, nullptr, FILE_BEGIN) && SetEndOfFile(file.Get()));
    }
    ASSERT_EQ(OpenFile(svTalvoricFile, path), S_OK);
    EXPECT_EQ(Length(), 0x7FFFFFFF) << "the largest length there is";

    ASSERT_EQ(control->put_Position(0x7FFFFF00), S_OK);
    EXPECT_EQ(sink->Count(SV_DISPID_ONSTART), 1u);
    const LONG base = 0x7FFFFF00 / 1064 * 1064;
    ASSERT_TRUE(PumpMessagesUntil([&] { return Position() > base + 500; }, 20000))
        << "counted on past the base";
    ASSERT_EQ(control->Stop(), S_OK);
    ASSERT_TRUE(PumpMessagesUntil([&] { return sink->Count(SV_DISPID_ONSTOP) > 0; }));
}

TEST_F(ControlFilePlayback, OwnFormatFileThatCannotBeOpenedFailsOpenAndSeek)
{
    for (const std::string& name :
         {WriteTempFile("x", "") + ".missing", std::string(), std::string("C:\\")}) {
        EXPECT_EQ(OpenFile(svTalvoricFile, name), kFileFailure) << name;
    }

    // Two whole blocks are read ahead at Open, which closes the file; a seek
    // has to open it again.
    const std::string path = WriteTempFile("gone.dat", Pattern(2 * kTalvoricFileBlock, 12));
    ASSERT_EQ(OpenFile(svTalvoricFile, path), S_OK);
    ASSERT_TRUE(DeleteFileW(ToWideName(path).c_str()));
    EXPECT_EQ(control->put_Position(0), kFileFailure);
    EXPECT_EQ(sink->Count(SV_DISPID_ONSTART), 0u);
    EXPECT_TRUE(watcher.Seen().empty()) << "failures show no message";
}

TEST_F(ControlFilePlayback, OnADeviceThatDoesNotOpenPlayEndsAtOnceWithOnStop)
{
    const std::string frames = Pattern(2 * kG7231FileBlock, 23);
    const struct {
        const char* name;
        SvPlayType type;
        std::string bytes;
    } files[] = {
        {"own.dat", svTalvoricFile, Pattern(2 * kTalvoricFileBlock, 22)},
        {"g7231.wav", svWaveFile, G7231WaveHeader(static_cast<std::uint32_t>(frames.size())) + frames},
    };
    for (const auto& file : files) {
        sink->events.clear();
        ASSERT_EQ(OpenFile(file.type, WriteTempFile(file.name, file.bytes), 99), S_OK) << file.name;
        ASSERT_EQ(control->Play(), S_OK);
        ASSERT_TRUE(PumpMessagesUntil([&] { return sink->Count(SV_DISPID_ONSTOP) > 0; }, 10000)) << file.name;
        EXPECT_EQ(sink->events, (std::vector<DISPID>{SV_DISPID_ONSTART, SV_DISPID_ONSTOP})) << file.name;
    }
    EXPECT_FALSE(watcher.Seen().empty()) << "the failed opens say why";
}

// ---- Wave files ------------------------------------------------------------

class ControlWaveFilePlayback : public ControlFilePlayback {
protected:
    // 10 blocks and 5 frames: 9.75 seconds.
    void SetUp() override
    {
        ControlFilePlayback::SetUp();
        frames = Pattern(10 * kG7231FileBlock + 5 * kG7231FrameBytes, 21);
        path =
            WriteTempFile("g7231.wav", G7231WaveHeader(static_cast<std::uint32_t>(frames.size())) + frames);
    }

    // Played after a seek to offset: the blocks from there, after the
    // decoder went through an unknown number (at least the prefetch) of the
    // first blocks. True when the captured output ends with that.
    ::testing::AssertionResult EndsWithTheFramesFrom(std::size_t offset)
    {
        const auto all = Blocks(frames, kG7231FileBlock);
        const auto tail = Blocks(frames.substr(offset), kG7231FileBlock);
        std::vector<std::string> candidates;
        for (std::size_t decoded = 7; decoded <= all.size(); ++decoded) {
            InitG7231Decoder();
            DecodeG7231Blocks(Prefix(all, decoded));
            candidates.push_back(Audible(DecodeG7231Blocks(tail)));
        }
        bool found = false;
        PumpMessagesUntil(
            [&] {
                const std::string heard = Audible(ReadWholeFile(CaptureFile()));
                found = std::any_of(candidates.begin(), candidates.end(), [&](const std::string& expected) {
                    return heard.size() >= expected.size() &&
                           heard.compare(heard.size() - expected.size(), expected.size(), expected) == 0;
                });
                return found;
            },
            10000);
        if (found)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the output does not end with the frames from " << offset;
    }

    std::string frames;
    std::string path;
};

TEST_F(ControlWaveFilePlayback, G7231FilePlaysToTheEndInSecondsThroughOurDecoder)
{
    ASSERT_EQ(OpenFile(svWaveFile, path), S_OK);
    EXPECT_EQ(Length(), 9) << "seconds of frames";
    EXPECT_EQ(Position(), 0);
    EXPECT_EQ(BufferFree(), 1) << "seven blocks read ahead into eight buffers";
    ASSERT_EQ(control->Play(), S_OK);
    WaitForTheEnd(1);

    InitG7231Decoder();
    EXPECT_TRUE(PlayedExactly(DecodeG7231Blocks(Blocks(frames, kG7231FileBlock))));
    EXPECT_TRUE(watcher.Seen().empty()) << "a message box was shown";
}

TEST_F(ControlWaveFilePlayback, G7231SeekWhilePlayingRestartsFromTheRoundedFrame)
{
    ASSERT_EQ(OpenFile(svWaveFile, path), S_OK);
    ASSERT_EQ(control->Play(), S_OK);
    ASSERT_EQ(control->put_Position(4), S_OK);
    EXPECT_EQ(sink->Count(SV_DISPID_ONSTART), 2u) << "OnStart again";
    const LONG position = Position();
    EXPECT_GE(position, 3) << "4 s rounds down to frame 133 in second 3";
    EXPECT_LE(position, 9);
    WaitForTheEnd(2);
    EXPECT_TRUE(EndsWithTheFramesFrom(133 * kG7231FrameBytes));
}

TEST_F(ControlWaveFilePlayback, G7231SeekWhilePausedStaysPausedUntilPlay)
{
    ASSERT_EQ(OpenFile(svWaveFile, path), S_OK);
    ASSERT_EQ(control->Play(), S_OK);
    ASSERT_EQ(control->Pause(), S_OK);
    ASSERT_EQ(control->put_Position(6), S_OK);
    EXPECT_EQ(Position(), 6);
    EXPECT_EQ(BufferFree(), 4) << "the four blocks from there read ahead again";
    PumpMessagesUntil([] { return false; }, 500);
    EXPECT_EQ(Position(), 6) << "nothing plays while paused";
    EXPECT_EQ(sink->Count(SV_DISPID_ONSTART), 1u);
    EXPECT_EQ(sink->Count(SV_DISPID_ONSTOP), 0u);
    ASSERT_EQ(control->Play(), S_OK);
    WaitForTheEnd(2);
    EXPECT_TRUE(EndsWithTheFramesFrom(6 * kG7231BytesPerSecond));
}

TEST_F(ControlWaveFilePlayback, G7231SeekBeyondTheEndStopsAndPositionReadsTheLength)
{
    ASSERT_EQ(OpenFile(svWaveFile, path), S_OK);
    ASSERT_EQ(control->Play(), S_OK);
    ASSERT_EQ(control->put_Position(10), S_OK); // 8000 bytes: past the 7800 of frames
    WaitForTheEnd(1);
    EXPECT_EQ(Position(), 9);
    EXPECT_EQ(Length(), 9);
}

TEST_F(ControlFilePlayback, FileWithNothingToPlayLeavesTheControlIdle)
{
    const std::string header = G7231WaveHeader(0);
    const std::string pcmFormat = FormatChunk(1, 1, 8000, 16000, 2, 16, false);
    struct Case {
        const char* what;
        SvPlayType type;
        std::string bytes;
        HRESULT opened;
        const wchar_t* shown; // the converting player's message, if any
    } cases[] = {
        {"empty own-format file", svTalvoricFile, {}, kFileFailure, nullptr},
        {"G.723.1 header alone", svWaveFile, header, S_OK, L"has no valid wave format"},
        {"G.723.1 file shorter than its header", svWaveFile, header.substr(0, 50), S_OK,
         L"has no valid wave format"},
        {"no RIFF file", svWaveFile, std::string(100, 'x'), S_OK, L"Error 265"},
        {"wave file without audio", svWaveFile,
         MakeWave(pcmFormat, {}, std::string("junk\x28\0\0\0", 8) + std::string(40, 'j')), S_OK,
         L"holds no audio data"},
    };
    // A file played before: its length must not linger.
    const std::string played = Pattern(2 * kTalvoricFileBlock, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(OpenFile(svTalvoricFile, WriteTempFile("before.dat", played)), S_OK);
        sink->events.clear();
        const std::size_t boxes = watcher.Seen().size();
        EXPECT_EQ(OpenFile(c.type, WriteTempFile("nothing.wav", c.bytes)), c.opened);
        EXPECT_EQ(Length(), 0);
        EXPECT_EQ(Position(), 0);
        ASSERT_EQ(control->Play(), S_OK);
        PumpMessagesUntil([] { return false; }, 300);
        EXPECT_TRUE(sink->events.empty()) << "idle: no OnStart, and no OnStop to wait for";
        const auto seen = watcher.Seen();
        if (c.shown) {
            ASSERT_EQ(seen.size(), boxes + 1);
            EXPECT_NE(seen.back().text.find(c.shown), std::wstring::npos)
                << testing::PrintToString(seen.back().text);
        } else {
            EXPECT_EQ(seen.size(), boxes);
        }
    }
}

TEST_F(ControlFilePlayback, WaveFileLengthComesFromTheDataItHolds)
{
    const std::string codes = Pattern(8000 * 2 + 4000, 33);
    std::string wave = MakeWave(FormatChunk(6 /* A-law */, 1, 8000, 8000, 1, 8, true), codes);
    const std::size_t data = wave.find("data");
    ASSERT_NE(data, std::string::npos);
    wave.replace(data + 4, 4, "\xF0\xFF\xFF\xFF"); // claims about six days
    ASSERT_EQ(OpenFile(svWaveFile, WriteTempFile("claims.wav", wave)), S_OK);
    EXPECT_EQ(Length(), 2) << "whole seconds of the data present";
    ASSERT_EQ(control->Play(), S_OK);
    WaitForTheEnd(1);
    EXPECT_TRUE(PlayedExactly(ExpandALaw(codes)));
    EXPECT_TRUE(watcher.Seen().empty()) << "a message box was shown";
}

TEST_F(ControlFilePlayback, ALawFilePlaysThroughTheConvertingPlayerInSeconds)
{
    const std::string codes = Pattern(8000 * 3 + 1234, 31);
    const std::string path =
        WriteTempFile("alaw.wav", MakeWave(FormatChunk(6 /* A-law */, 1, 8000, 8000, 1, 8, true), codes));
    ASSERT_EQ(OpenFile(svWaveFile, path), S_OK);
    EXPECT_EQ(Length(), 3) << "whole seconds";
    EXPECT_EQ(Position(), 0);
    ASSERT_EQ(control->Play(), S_OK);
    WaitForTheEnd(1);
    EXPECT_TRUE(PlayedExactly(ExpandALaw(codes)));
    EXPECT_TRUE(watcher.Seen().empty()) << "a message box was shown";
}

TEST_F(ControlFilePlayback, ConvertedFileSeeksToASecondWhilePlaying)
{
    const std::string codes = Pattern(8000 * 6 + 500, 35);
    const std::string path =
        WriteTempFile("alaw.wav", MakeWave(FormatChunk(6 /* A-law */, 1, 8000, 8000, 1, 8, true), codes));
    ASSERT_EQ(OpenFile(svWaveFile, path), S_OK);
    ASSERT_EQ(Length(), 6);
    ASSERT_EQ(control->Play(), S_OK);
    EXPECT_EQ(control->put_Position(9), S_OK); // beyond the end: nothing
    EXPECT_EQ(control->put_Position(4), S_OK);
    EXPECT_GE(Position(), 4);
    EXPECT_EQ(sink->Count(SV_DISPID_ONSTART), 1u) << "the control's state does not change";
    WaitForTheEnd(1);

    // Whatever played before the seek, the output ends with second 4 on.
    const std::string tail = Audible(ExpandALaw(codes.substr(4 * 8000)));
    EXPECT_TRUE(PumpMessagesUntil(
        [&] {
            const std::string heard = Audible(ReadWholeFile(CaptureFile()));
            return heard.size() >= tail.size() &&
                   heard.compare(heard.size() - tail.size(), tail.size(), tail) == 0;
        },
        10000));
    EXPECT_TRUE(watcher.Seen().empty()) << "a message box was shown";
}

TEST_F(ControlFilePlayback, MissingOrUnnamedWaveFileLeavesTheControlIdle)
{
    for (const std::string& name : {std::string(), WriteTempFile("x", "") + ".missing"}) {
        EXPECT_EQ(OpenFile(svWaveFile, name), S_OK) << name;
        EXPECT_EQ(control->Play(), S_OK);
    }
    PumpMessagesUntil([] { return false; }, 300);
    EXPECT_TRUE(sink->events.empty()) << "idle: Play starts nothing";
    EXPECT_TRUE(watcher.Seen().empty());
}

} // namespace
