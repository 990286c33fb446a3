// The player control end to end, as the monitor drives it during live
// listening: a COM client on its own thread queues chunks, plays, feeds a
// chunk on each OnBufferHandled and waits for OnStop; the sound card's
// captured output is compared with what the decoders make of the chunks.
#include "win/support/AudioTestSupport.h"
#include "decoders/ChunkDecoding.h"
#include "win/support/ControlTestSupport.h"
#include "win/support/DialogWatcher.h"
#include "decoders/G7231Decoder.h"
#include "win/support/TestFiles.h"
#include "decoders/svDecode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

// The wave mapper: any output device.
constexpr LONG kAnyDevice = -1;

std::string RandomBytes(std::size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& b : bytes)
        b = static_cast<char>(random());
    return bytes;
}

std::vector<std::string> Chunks(std::size_t count, std::size_t size, unsigned seed)
{
    std::vector<std::string> chunks;
    for (std::size_t i = 0; i < count; ++i)
        chunks.push_back(RandomBytes(size, seed + static_cast<unsigned>(i)));
    return chunks;
}

class ControlPlayback : public ControlPlaybackFixture {
protected:
    // Queues chunks while the control reports more than one free buffer (as
    // the monitor does: the ring keeps one slot apart), plays, queues more on
    // every OnBufferHandled and waits for OnStop.
    void PlayToTheEnd(const std::vector<std::string>& chunks, bool expectQueued)
    {
        std::size_t next = 0;
        auto feed = [&] {
            LONG free = 0;
            while (next < chunks.size() && control->get_BufferFree(&free) == S_OK && free > 1) {
                VARIANT_BOOL queued = VARIANT_FALSE;
                const Bstr chunk = ByteString(chunks[next++]);
                ASSERT_EQ(control->QueueBuffer(chunk.get(), &queued), S_OK);
                if (expectQueued) {
                    ASSERT_EQ(queued, VARIANT_TRUE) << "chunk " << next - 1;
                }
            }
        };
        sink->onEvent = [&](DISPID id) {
            if (id == SV_DISPID_ONBUFFERHANDLED)
                feed();
        };
        feed();
        ASSERT_LT(next, chunks.size()) << "the ring should not take every chunk at once";
        ASSERT_EQ(control->Play(), S_OK);
        ASSERT_EQ(sink->Count(SV_DISPID_ONSTART), 1u) << "OnStart comes inside Play";
        ASSERT_TRUE(PumpMessagesUntil([&] { return sink->Count(SV_DISPID_ONSTOP) > 0; }, 120000));
        PumpMessagesUntil([] { return false; }, 300); // nothing may follow
        sink->onEvent = nullptr;

        EXPECT_EQ(next, chunks.size());
        ASSERT_FALSE(sink->events.empty());
        EXPECT_EQ(sink->events.front(), SV_DISPID_ONSTART);
        EXPECT_EQ(sink->events.back(), SV_DISPID_ONSTOP);
        EXPECT_EQ(sink->Count(SV_DISPID_ONSTOP), 1u);
        EXPECT_GE(sink->Count(SV_DISPID_ONBUFFERHANDLED), 1u);
        for (DWORD thread : sink->threads)
            EXPECT_EQ(thread, GetCurrentThreadId());
        EXPECT_TRUE(watcher.Seen().empty()) << "a message box was shown";
    }
};

TEST_F(ControlPlayback, TalvoricChunksPlayAsTheDecoderDecodesThem)
{
    const auto chunks = Chunks(14, 36 * svDecode::kFrameBytes, 100);
    ASSERT_EQ(control->put_PlayType(svTalvoricMultipleBuffer), S_OK);
    ASSERT_EQ(control->put_BufferSize(14976), S_OK);
    ASSERT_EQ(control->put_BufferCount(8), S_OK);
    ASSERT_EQ(control->Open(kAnyDevice), S_OK);
    PlayToTheEnd(chunks, true);

    svDecode decoder;
    decoder.ResetState();
    std::string expected;
    for (const std::string& chunk : chunks) {
        const auto pcm =
            DecodeTalvoricChunk(decoder, reinterpret_cast<const std::uint8_t*>(chunk.data()), 14976);
        expected.append(reinterpret_cast<const char*>(pcm.data()), 14976);
    }
    EXPECT_TRUE(PlayedExactly(expected));
}

TEST_F(ControlPlayback, ALawChunksThroughTheG711TemplatePlayAsTheirExpansion)
{
    const auto chunks = Chunks(12, 7600, 200);
    ASSERT_EQ(control->put_PlayType(svWaveBuffer), S_OK);
    ASSERT_EQ(control->put_BufferSize(7600), S_OK);
    ASSERT_EQ(control->put_BufferCount(3), S_OK);
    const Bstr name = Text((ModuleFolder() + L"dummyG711A.wav").c_str());
    ASSERT_EQ(control->put_Filename(name.get()), S_OK);
    ASSERT_EQ(control->Open(kAnyDevice), S_OK);
    PlayToTheEnd(chunks, false);

    std::string codes;
    for (const std::string& chunk : chunks)
        codes += chunk;
    EXPECT_TRUE(PlayedExactly(ExpandALaw(codes)));
}

TEST_F(ControlPlayback, G7231ChunksThroughTheTemplatePlayWhole)
{
    const auto chunks = Chunks(12, 33 * kG7231SlotBytes, 300);
    ASSERT_EQ(control->put_PlayType(svWaveBuffer), S_OK);
    ASSERT_EQ(control->put_BufferSize(792), S_OK);
    const Bstr name = Text((ModuleFolder() + L"dummyG723.wav").c_str());
    ASSERT_EQ(control->put_Filename(name.get()), S_OK);
    ASSERT_EQ(control->Open(kAnyDevice), S_OK);
    PlayToTheEnd(chunks, true);

    InitG7231Decoder();
    std::string expected;
    for (const std::string& chunk : chunks) {
        // Every sample of the 33 frames is played.
        const auto pcm = DecodeG7231Chunk(reinterpret_cast<const std::uint8_t*>(chunk.data()), 15808);
        ASSERT_EQ(pcm.size(), 15840u);
        expected.append(reinterpret_cast<const char*>(pcm.data()), pcm.size());
    }
    EXPECT_TRUE(PlayedExactly(expected));
}

// Own-format buffers opened on the card, with some chunks queued.
class ControlStates : public ControlPlayback {
protected:
    void OpenWithChunks(std::size_t count)
    {
        ASSERT_EQ(control->put_PlayType(svTalvoricMultipleBuffer), S_OK);
        ASSERT_EQ(control->put_BufferSize(14976), S_OK);
        ASSERT_EQ(control->Open(kAnyDevice), S_OK);
        for (const std::string& bytes : Chunks(count, 1008, 400)) {
            VARIANT_BOOL queued = VARIANT_FALSE;
            ASSERT_EQ(control->QueueBuffer(ByteString(bytes).get(), &queued), S_OK);
            ASSERT_EQ(queued, VARIANT_TRUE);
        }
    }
    bool WaitForStops(std::size_t count)
    {
        return PumpMessagesUntil([&] { return sink->Count(SV_DISPID_ONSTOP) >= count; }, 20000);
    }
    USHORT DeviceId()
    {
        USHORT id = 0;
        control->get_WaveOutID(&id);
        return id;
    }
};

TEST_F(ControlStates, ShortOrMissingChunkIsRefusedWhole)
{
    OpenWithChunks(0);
    struct Case {
        const char* what;
        Bstr chunk;
    } cases[] = {
        {"missing", Bstr()},
        {"one byte short", ByteString(std::string(1007, '\x11'))},
        {"empty", ByteString({})},
    };
    for (const Case& c : cases) {
        VARIANT_BOOL queued = VARIANT_TRUE;
        EXPECT_EQ(control->QueueBuffer(c.chunk.get(), &queued), S_OK) << c.what;
        EXPECT_EQ(queued, VARIANT_FALSE) << c.what;
        LONG free = 0;
        control->get_BufferFree(&free);
        EXPECT_EQ(free, 8) << c.what;
    }
    VARIANT_BOOL queued = VARIANT_FALSE;
    EXPECT_EQ(control->QueueBuffer(ByteString(std::string(1008, '\x11')).get(), &queued), S_OK);
    EXPECT_EQ(queued, VARIANT_TRUE);
    EXPECT_EQ(control->Stop(), S_OK);
    EXPECT_TRUE(WaitForStops(1));
}

TEST_F(ControlStates, StopClosesTheOutputLaterWithOneOnStopAndIsIgnoredWhenIdle)
{
    EXPECT_EQ(control->Stop(), S_OK); // idle: nothing
    OpenWithChunks(3);
    EXPECT_NE(DeviceId(), 0);
    ASSERT_EQ(control->Play(), S_OK);
    ASSERT_EQ(control->Stop(), S_OK);
    EXPECT_EQ(sink->Count(SV_DISPID_ONSTOP), 0u) << "raised by the event timer, not inside Stop";
    ASSERT_TRUE(WaitForStops(1));
    EXPECT_EQ(DeviceId(), 0) << "the output is closed";
    EXPECT_EQ(control->Stop(), S_OK);
    PumpMessagesUntil([] { return false; }, 300);
    EXPECT_EQ(sink->events, (std::vector<DISPID>{SV_DISPID_ONSTART, SV_DISPID_ONSTOP}));
}

TEST_F(ControlStates, PauseResetAndPlayAgainRaiseOnStartEachTime)
{
    OpenWithChunks(3);
    ASSERT_EQ(control->Pause(), S_OK); // opened, not playing: nothing
    ASSERT_EQ(control->Play(), S_OK);
    ASSERT_EQ(control->Pause(), S_OK);
    ASSERT_EQ(control->Play(), S_OK);
    ASSERT_EQ(control->Reset(), S_OK);
    ASSERT_EQ(control->Play(), S_OK);
    ASSERT_EQ(control->Play(), S_OK); // already playing: nothing
    EXPECT_EQ(sink->Count(SV_DISPID_ONSTART), 3u);
    ASSERT_EQ(control->Stop(), S_OK);
    ASSERT_TRUE(WaitForStops(1));
}

TEST_F(ControlStates, RestartWhilePlayingEndsInOnStop)
{
    OpenWithChunks(3);
    ASSERT_EQ(control->Play(), S_OK);
    ASSERT_EQ(control->Restart(), S_OK);
    ASSERT_TRUE(WaitForStops(1));
    EXPECT_EQ(DeviceId(), 0);
    EXPECT_EQ(sink->events.back(), SV_DISPID_ONSTOP);
}

TEST_F(ControlStates, StopAmongBufferCompletionsIsNeverLost)
{
    for (int round = 1; round <= 5; ++round) {
        OpenWithChunks(7);
        ASSERT_EQ(control->Play(), S_OK);
        // Let the card finish some buffers, so notices race with the stop.
        PumpMessagesUntil(
            [&] { return sink->Count(SV_DISPID_ONBUFFERHANDLED) >= static_cast<std::size_t>(round); }, 20000);
        ASSERT_EQ(control->Stop(), S_OK);
        ASSERT_TRUE(WaitForStops(round)) << "round " << round;
        EXPECT_EQ(sink->Count(SV_DISPID_ONSTOP), static_cast<std::size_t>(round));
        EXPECT_EQ(DeviceId(), 0);
    }
}

TEST_F(ControlStates, AfterAFailedDeviceOpenPlayShowsItsFailureAndTheHostGetsOnStop)
{
    ASSERT_EQ(control->put_PlayType(svTalvoricMultipleBuffer), S_OK);
    ASSERT_EQ(control->Open(99), S_OK);
    ASSERT_TRUE(watcher.WaitFor(2, 10000)) << "the open's two boxes";
    ASSERT_EQ(control->Play(), S_OK);
    EXPECT_EQ(sink->Count(SV_DISPID_ONSTART), 1u) << "playing all the same";
    // No device would ever end the playback: it ends at once.
    ASSERT_TRUE(WaitForStops(1));
    EXPECT_EQ(sink->events, (std::vector<DISPID>{SV_DISPID_ONSTART, SV_DISPID_ONSTOP}));
    ASSERT_TRUE(watcher.WaitFor(3, 10000));
    EXPECT_EQ(watcher.Seen()[2].text, L"Restart, MMSYSERR_INVALHANDLE");
    // Ended, the control is idle: pausing changes nothing.
    ASSERT_EQ(control->Pause(), S_OK);
    PumpMessagesUntil([] { return false; }, 300);
    EXPECT_EQ(sink->Count(SV_DISPID_ONSTOP), 1u);
    EXPECT_EQ(watcher.Seen().size(), 3u);
}

TEST_F(ControlStates, InitializeMakesTheControlIdleAndClosesNothing)
{
    OpenWithChunks(3);
    const USHORT device = DeviceId();
    ASSERT_NE(device, 0);
    ASSERT_EQ(control->Initialize(), S_OK);
    ASSERT_EQ(control->Play(), S_OK); // idle: nothing starts
    ASSERT_EQ(control->Pause(), S_OK);
    ASSERT_EQ(control->Stop(), S_OK); // idle: nothing to stop
    PumpMessagesUntil([] { return false; }, 300);
    EXPECT_TRUE(sink->events.empty());
    EXPECT_EQ(DeviceId(), device) << "the output stays open";
    LONG free = 0;
    ASSERT_EQ(control->get_BufferFree(&free), S_OK);
    EXPECT_EQ(free, 5) << "with its three chunks";

    // A new Open plays again.
    OpenWithChunks(2);
    ASSERT_EQ(control->Play(), S_OK);
    ASSERT_TRUE(WaitForStops(1));
    EXPECT_EQ(sink->events.front(), SV_DISPID_ONSTART);
}

TEST_F(ControlStates, CloseItClosesTheOutputAndLeavesTheState)
{
    OpenWithChunks(3);
    ASSERT_NE(DeviceId(), 0);
    ASSERT_EQ(control->CloseIt(0), S_OK);
    EXPECT_EQ(DeviceId(), 0);
    LONG free = 0;
    ASSERT_EQ(control->get_BufferFree(&free), S_OK);
    EXPECT_EQ(free, 8) << "the queued chunks are gone";
    EXPECT_TRUE(watcher.Seen().empty());

    // Still opened: Play starts, on an output that is closed.
    ASSERT_EQ(control->Play(), S_OK);
    EXPECT_EQ(sink->Count(SV_DISPID_ONSTART), 1u);
    ASSERT_TRUE(watcher.WaitFor(1, 10000));
    EXPECT_EQ(watcher.Seen().back().text, L"Restart, MMSYSERR_INVALHANDLE");
    ASSERT_EQ(control->Stop(), S_OK);
    ASSERT_TRUE(WaitForStops(1));
}

TEST_F(ControlStates, PositionOfBufferedInputCountsTheCompressedBytesPlayed)
{
    OpenWithChunks(4);
    LONG position = -1;
    ASSERT_EQ(control->get_Position(&position), S_OK);
    EXPECT_EQ(position, 0);
    ASSERT_EQ(control->Play(), S_OK);
    LONG highest = 0;
    const bool whole = PumpMessagesUntil([&] {
        control->get_Position(&position);
        highest = std::max(highest, position);
        return position == 4 * 1008 || sink->Count(SV_DISPID_ONSTOP) > 0;
    });
    EXPECT_TRUE(whole);
    EXPECT_EQ(highest, 4 * 1008) << "28 bytes for every 416 bytes played";
    ASSERT_TRUE(WaitForStops(1));
    ASSERT_EQ(control->get_Position(&position), S_OK);
    EXPECT_EQ(position, 0) << "the output is closed";
}

} // namespace
