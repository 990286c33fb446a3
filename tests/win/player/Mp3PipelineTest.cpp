#include "win/support/AudioTestSupport.h"
#include "win/support/DialogWatcher.h"
#include "win/stand-ins/FailingMp3Decoder.h"
#include "mp3/MP3DecodeThread.h"
#include "mp3/Mp3Library.h"
#include "mp3/SonveloMp3.h"
#include "win/player/SpeechMp3.h"
#include "win/support/TestFiles.h"

#include <windows.h>
#include <mmsystem.h>
#include <mmreg.h>
#include <msacm.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A stream in memory behind the library's callbacks; reads can be made to
// give up at a position.
struct MemoryStream {
    std::string bytes;
    std::int32_t position = 0;
    std::int32_t giveUpAt = -1;

    static std::int32_t MP3DEC_CALL Seek(void* user, std::int32_t offset, std::int32_t origin)
    {
        auto* self = static_cast<MemoryStream*>(user);
        const auto size = static_cast<std::int32_t>(self->bytes.size());
        self->position = std::clamp(origin == 0   ? offset
                                    : origin == 1 ? self->position + offset
                                                  : size - offset,
                                    0, size);
        return self->position;
    }
    static std::int32_t MP3DEC_CALL Read(void* user, void* buffer, std::int32_t size)
    {
        auto* self = static_cast<MemoryStream*>(user);
        if (self->giveUpAt >= 0 && self->position + size > self->giveUpAt)
            return 0;
        const auto count =
            std::clamp(static_cast<std::int32_t>(self->bytes.size()) - self->position, 0, size);
        std::memcpy(buffer, self->bytes.data() + self->position, count);
        self->position += count;
        return count;
    }
    static std::int32_t MP3DEC_CALL Close(void*) { return 0; }
};

class Mp3DecoderLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(library.Available());
        decoder = library.init();
        ASSERT_NE(decoder, nullptr);
        EXPECT_EQ(library.setConfig(decoder, 0, 0), 0);
    }
    void TearDown() override
    {
        if (decoder)
            library.uninit(decoder);
    }
    std::int32_t Attach(MemoryStream& stream)
    {
        return library.initFile(decoder, &stream, MemoryStream::Seek, MemoryStream::Read, MemoryStream::Close,
                                static_cast<std::uint32_t>(stream.bytes.size()), 0, 0);
    }

    Mp3Library library{"mp3decdr.dll"};
    mp3dec_t decoder = nullptr;
};

TEST_F(Mp3DecoderLibrary, DecodesInSecondsLikeTheSystemCodec)
{
    ASSERT_FALSE(SpeechPcm().empty());
    MemoryStream stream{SpeechMp3()};
    ASSERT_EQ(Attach(stream), 0);
    std::int32_t channels = 0, rate = 0, frameBytes = 0, totalFrames = 0;
    EXPECT_EQ(library.getStreamInfo(decoder, &channels, &rate, &frameBytes, &totalFrames), 0);
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(rate, kRate);
    EXPECT_EQ(frameBytes, 2);
    // The Info frame counts whole frames: the codec's output is within one
    // frame's samples of it.
    EXPECT_NEAR(totalFrames, static_cast<int>(SpeechPcm().size() / 2), 576 * 3);

    std::string decoded;
    std::string second(kRate * 2, '\0');
    for (int round = 0; round < 100; ++round) {
        std::int32_t produced = -1;
        ASSERT_EQ(library.decode(decoder, second.data(), static_cast<std::int32_t>(second.size()), &produced),
                  0);
        if (produced == 0)
            break;
        decoded.append(second, 0, produced);
    }
    EXPECT_EQ(decoded.size(), SpeechPcm().size());
    EXPECT_TRUE(decoded == SpeechPcm());

    // Attached again after a reset, the stream decodes from its start.
    EXPECT_EQ(library.reset(decoder), 0);
    ASSERT_EQ(Attach(stream), 0);
    std::int32_t produced = 0;
    ASSERT_EQ(library.decode(decoder, second.data(), static_cast<std::int32_t>(second.size()), &produced), 0);
    EXPECT_EQ(second.substr(0, produced), SpeechPcm().substr(0, produced));
}

TEST_F(Mp3DecoderLibrary, RefusesWhatIsNoMp3AndTellsAGivenUpReadFromTheEnd)
{
    MemoryStream garbage{std::string(20000, '\x5A')};
    EXPECT_NE(Attach(garbage), 0);
    MemoryStream empty;
    EXPECT_NE(Attach(empty), 0);
    std::int32_t channels = -1, rate = -1, frameBytes = -1, totalFrames = -1;
    library.getStreamInfo(decoder, &channels, &rate, &frameBytes, &totalFrames);
    EXPECT_EQ(rate, 0);
    EXPECT_EQ(channels, 0);
    std::int32_t produced = -1;
    char buffer[64];
    EXPECT_NE(library.decode(decoder, buffer, sizeof buffer, &produced), 0);
    EXPECT_EQ(produced, 0);

    MemoryStream cut{SpeechMp3(), 0, static_cast<std::int32_t>(SpeechMp3().size() / 2)};
    ASSERT_EQ(Attach(cut), 0);
    std::string second(kRate * 2, '\0');
    std::int32_t result = 0;
    for (int round = 0; round < 100 && result == 0; ++round) {
        result = library.decode(decoder, second.data(), static_cast<std::int32_t>(second.size()), &produced);
        ASSERT_TRUE(result != 0 || produced > 0) << "a read that gave up was taken for the end";
    }
    EXPECT_NE(result, 0);
}

// The decode thread driven as the player control drives it, on this thread.
class Mp3Pipeline : public ::testing::Test {
protected:
    void SetUp() override
    {
        RemoveCapture();
        pipeline.SetOnFinish([this] {
            ++finishes;
            finishThread = GetCurrentThreadId();
        });
        ASSERT_TRUE(pipeline.Start());
    }

    void Queue(const std::string& bytes)
    {
        pipeline.SetDataSize(static_cast<std::int32_t>(bytes.size()));
        for (std::size_t at = 0; at < bytes.size(); at += 15000) {
            const std::string chunk = bytes.substr(at, 15000);
            ASSERT_TRUE(pipeline.AddData(chunk.data(), static_cast<std::int32_t>(chunk.size())));
        }
    }

    bool WaitForFinishes(int count)
    {
        return PumpMessagesUntil([&] { return finishes >= count; }, 60000);
    }

    DialogWatcher watcher;
    MP3DecodeThread pipeline;
    std::atomic<int> finishes{0};
    std::atomic<DWORD> finishThread{0};
};

TEST_F(Mp3Pipeline, PlaysAStreamQueuedInChunksToTheEndAndAgainFromTheStart)
{
    ASSERT_TRUE(pipeline.Available());
    ASSERT_FALSE(SpeechPcm().empty());
    Queue(SpeechMp3());
    pipeline.StartPlay();
    ASSERT_TRUE(WaitForFinishes(1));
    EXPECT_EQ(finishThread, GetCurrentThreadId());
    EXPECT_EQ(pipeline.GetDuration(), static_cast<int>(SpeechPcm().size() / 2.0 / kRate + 0.5));
    EXPECT_EQ(pipeline.PlayPosition(), 0);
    EXPECT_TRUE(PlayedExactly(BetweenSilence(SpeechPcm())));

    // The control closes the output on the finish notice; a new start plays
    // the stream again from its start (decoded again: its first seconds
    // were freed while it played).
    pipeline.StopPlay();
    RemoveCapture();
    pipeline.StartPlay();
    ASSERT_TRUE(WaitForFinishes(2));
    EXPECT_TRUE(PlayedExactly(BetweenSilence(SpeechPcm())));
    PumpMessagesUntil([] { return false; }, 1000);
    EXPECT_EQ(finishes, 2);
    EXPECT_TRUE(watcher.Seen().empty());
}

TEST_F(Mp3Pipeline, ANewDataSizeEndsAStreamStillWaitingForBytes)
{
    const std::string& mp3 = SpeechMp3();
    pipeline.SetDataSize(static_cast<std::int32_t>(mp3.size()));
    ASSERT_TRUE(pipeline.AddData(mp3.data(), 30000));
    pipeline.StartPlay();
    ASSERT_TRUE(PumpMessagesUntil([&] { return pipeline.GetDuration() > 0; }));

    // The decoder waits for the rest; a new stream takes its place.
    Queue(mp3);
    RemoveCapture();
    pipeline.StartPlay();
    ASSERT_TRUE(WaitForFinishes(1));
    EXPECT_TRUE(PlayedExactly(BetweenSilence(SpeechPcm())));
}

TEST_F(Mp3Pipeline, SeeksWithinTheStream)
{
    Queue(SpeechMp3());
    pipeline.StartPlay();
    // The duration is known once the output plays.
    ASSERT_TRUE(PumpMessagesUntil([&] { return pipeline.GetDuration() > 0; }));
    pipeline.PausePlay();
    const int duration = pipeline.GetDuration();
    pipeline.SeekTo(duration + 100);
    EXPECT_EQ(pipeline.PlayPosition(), duration);
    pipeline.SeekTo(-3);
    EXPECT_EQ(pipeline.PlayPosition(), 0);
    pipeline.SeekTo(2);
    EXPECT_EQ(pipeline.PlayPosition(), 2);

    // Played from second 2, the rest of the stream is heard.
    RemoveCapture();
    pipeline.StartPlay();
    ASSERT_TRUE(WaitForFinishes(1));
    EXPECT_TRUE(PlayedExactly(BetweenSilence(SpeechPcm().substr(2 * kRate * 2))));
}

TEST_F(Mp3Pipeline, DataThatIsNoMp3IsReportedWithoutBlockingTheCaller)
{
    Queue(std::string(30000, '\x33'));
    pipeline.StartPlay();
    ASSERT_TRUE(PumpMessagesUntil([&] { return watcher.Seen().size() >= 1; }));

    pipeline.SetDataSize(0);
    pipeline.StartPlay();
    ASSERT_TRUE(PumpMessagesUntil([&] { return watcher.Seen().size() >= 3; }));
    const auto seen = watcher.Seen();
    EXPECT_EQ(seen[0].text, L"Could not interpret MP3 data. MP3 data might be invalid.");
    // The last two boxes may be open at once; the watcher meets the upper
    // one first.
    std::vector<std::wstring> last{seen[1].text, seen[2].text};
    std::sort(last.begin(), last.end());
    EXPECT_EQ(last, (std::vector<std::wstring>{L"Could not interpret MP3 data. MP3 data might be invalid.",
                                               L"Filesize is 0."}));
    EXPECT_EQ(finishes, 0);
}

TEST_F(Mp3Pipeline, AFailedDeviceOpenLeavesThePipelineUsable)
{
    pipeline.SetDevice(77);
    Queue(SpeechMp3());
    pipeline.StartPlay();
    ASSERT_TRUE(PumpMessagesUntil([&] { return watcher.Seen().size() >= 2; }));
    EXPECT_EQ(watcher.Seen()[0].text.rfind(L"waveOutOpen Error -> ", 0), 0u);
    // These take the play thread's lock, which a silence loop over a closed
    // device would hold for ever.
    pipeline.StopPlay();
    pipeline.SetDevice(-1);
    pipeline.SetDataSize(0);
    EXPECT_EQ(pipeline.PlayPosition(), 0);
    // Without a device the playback could never end: it is reported ended.
    EXPECT_TRUE(PumpMessagesUntil([&] { return finishes > 0; }));
    PumpMessagesUntil([] { return false; }, 300);
    EXPECT_EQ(finishes, 1);
}

TEST(Mp3PipelineDecodeError, AnErrorThatProducedNothingEndsTheStream)
{
    RemoveCapture();
    DialogWatcher watcher;
    MP3DecodeThread pipeline("mp3decdr-failing.dll");
    ASSERT_TRUE(pipeline.Available());
    std::atomic<int> finishes{0};
    pipeline.SetOnFinish([&] { ++finishes; });
    ASSERT_TRUE(pipeline.Start());
    const std::string stream(4000, '\x21');
    pipeline.SetDataSize(static_cast<std::int32_t>(stream.size()));
    ASSERT_TRUE(pipeline.AddData(stream.data(), static_cast<std::int32_t>(stream.size())));
    pipeline.StartPlay();

    // The decoded second plays, then the output runs empty and says so once.
    ASSERT_TRUE(PumpMessagesUntil([&] { return finishes > 0; }, 30000)) << "silence for ever";
    EXPECT_TRUE(PlayedExactly(FailingDecoderSecond()));
    PumpMessagesUntil([] { return false; }, 1000);
    EXPECT_EQ(finishes, 1);
    EXPECT_TRUE(watcher.Seen().empty());
}

TEST(Mp3PipelineWithoutLibrary, IsUnavailableAndDoesNothing)
{
    MP3DecodeThread pipeline("mp3decdr-absent.dll");
    EXPECT_FALSE(pipeline.Available());
    pipeline.SetOnFinish([] {});
    ASSERT_TRUE(pipeline.Start());
    EXPECT_TRUE(pipeline.WaitFor(10000)); // the body ends at once
    pipeline.SetDataSize(100);
    const char bytes[100] = {};
    EXPECT_FALSE(pipeline.AddData(bytes, sizeof bytes));
    pipeline.StartPlay();
    pipeline.SeekTo(5);
    pipeline.PausePlay();
    pipeline.StopPlay();
    EXPECT_EQ(pipeline.PlayPosition(), 0);
    EXPECT_EQ(pipeline.GetDuration(), 0);
}

TEST(SonveloMp3Input, TakesTheConfiguredChunkSizeOrAShorterChunkWhole)
{
    const std::string& mp3 = SpeechMp3();
    ASSERT_GT(mp3.size(), 35000u);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(mp3.data());
    int ends = 0;
    TSonveloMp3 input([&] { ++ends; });
    EXPECT_EQ(input.Length(), 0);
    input.SetDevice(-1);
    input.SetDataSize(35000);
    EXPECT_FALSE(input.Queue(nullptr, 15000, 15000));
    EXPECT_FALSE(input.Queue(bytes, 0, 15000));
    EXPECT_TRUE(input.Queue(bytes, 20000, 15000));
    EXPECT_TRUE(input.Queue(bytes + 15000, 15000, 15000));
    EXPECT_TRUE(input.Queue(bytes + 30000, 5000, 15000));
    EXPECT_EQ(ends, 0);

    TSonveloMp3 missing([&] { ++ends; }, "mp3decdr-absent.dll");
    missing.SetDevice(-1);
    missing.SetDataSize(static_cast<long>(mp3.size()));
    EXPECT_FALSE(missing.Queue(bytes, 15000, 15000));
    missing.StartPlay();
    missing.SetPosition(3);
    missing.PausePlay();
    missing.StopPlay();
    EXPECT_EQ(missing.Position(), 0);
    EXPECT_EQ(missing.Length(), 0);
}

} // namespace
