// MP3 input through the player control's COM surface, as a host feeds it:
// the expected size first, then the stream in chunks, then Play; the end of
// the stream comes back as OnStop on the host's thread.
#include "win/support/AudioTestSupport.h"
#include "win/support/ControlTestSupport.h"
#include "win/support/DialogWatcher.h"
#include "win/player/SpeechMp3.h"

#include <gtest/gtest.h>

namespace {

constexpr LONG kAnyDevice = -1;
constexpr std::size_t kChunk = 15000;

class ControlMp3 : public ControlPlaybackFixture {
protected:
    void SetUp() override
    {
        ControlPlaybackFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(control->put_PlayType(svMP3Buffer), S_OK);
        ASSERT_EQ(control->put_BufferSize(static_cast<LONG>(kChunk)), S_OK);
        ASSERT_EQ(control->Open(kAnyDevice), S_OK);
    }

    // The stream in chunks, as a host cuts it: the last one shorter.
    void QueueStream(const std::string& mp3)
    {
        ASSERT_EQ(control->put_DataSize(static_cast<LONG>(mp3.size())), S_OK);
        for (std::size_t at = 0; at < mp3.size(); at += kChunk) {
            std::string chunk = mp3.substr(at, kChunk);
            VARIANT_BOOL queued = VARIANT_FALSE;
            ASSERT_EQ(control->QueueBuffer(ByteString(chunk).get(), &queued), S_OK);
            ASSERT_EQ(queued, VARIANT_TRUE) << "chunk at " << at;
        }
    }

    bool WaitForStops(std::size_t count)
    {
        return PumpMessagesUntil([&] { return sink->Count(SV_DISPID_ONSTOP) >= count; }, 60000);
    }
};

TEST_F(ControlMp3, AStreamQueuedInChunksPlaysToTheEndThenOnStopAndPlaysAgain)
{
    ASSERT_FALSE(SpeechPcm().empty());
    ASSERT_NE(SpeechMp3().size() % kChunk, 0u) << "the last chunk should be a short one";
    QueueStream(SpeechMp3());
    VARIANT_BOOL queued = VARIANT_TRUE;
    ASSERT_EQ(control->QueueBuffer(ByteString({}).get(), &queued), S_OK);
    EXPECT_EQ(queued, VARIANT_FALSE) << "an empty chunk holds nothing to take";

    ASSERT_EQ(control->Play(), S_OK);
    EXPECT_EQ(sink->Count(SV_DISPID_ONSTART), 1u) << "OnStart comes inside Play";
    ASSERT_TRUE(WaitForStops(1));
    EXPECT_TRUE(PlayedExactly(BetweenSilence(SpeechPcm())));
    LONG length = 0;
    ASSERT_EQ(control->get_Length(&length), S_OK);
    EXPECT_EQ(length, static_cast<LONG>(SpeechPcm().size() / 2.0 / kRate + 0.5));
    ASSERT_FALSE(sink->events.empty());
    EXPECT_EQ(sink->events.front(), SV_DISPID_ONSTART);
    EXPECT_EQ(sink->events.back(), SV_DISPID_ONSTOP);
    for (DWORD thread : sink->threads)
        EXPECT_EQ(thread, GetCurrentThreadId());

    // After the end the control is idle: Play starts the stream again.
    RemoveCapture();
    ASSERT_EQ(control->Play(), S_OK);
    ASSERT_TRUE(WaitForStops(2));
    EXPECT_TRUE(PlayedExactly(BetweenSilence(SpeechPcm())));
    PumpMessagesUntil([] { return false; }, 500);
    EXPECT_EQ(sink->Count(SV_DISPID_ONSTOP), 2u);
    EXPECT_EQ(sink->Count(SV_DISPID_ONSTART), 2u);
    EXPECT_TRUE(watcher.Seen().empty()) << "a message box was shown";
}

TEST_F(ControlMp3, ADeviceThatDoesNotOpenEndsThePlaybackWithOnStop)
{
    ASSERT_EQ(control->Open(99), S_OK);
    QueueStream(SpeechMp3());
    ASSERT_EQ(control->Play(), S_OK);
    ASSERT_TRUE(WaitForStops(1)) << "the host would wait for ever";
    EXPECT_EQ(sink->events, (std::vector<DISPID>{SV_DISPID_ONSTART, SV_DISPID_ONSTOP}));
    ASSERT_TRUE(watcher.WaitFor(1, 10000));
    EXPECT_EQ(watcher.Seen()[0].text.rfind(L"waveOutOpen Error -> ", 0), 0u);
}

} // namespace
