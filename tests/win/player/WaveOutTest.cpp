#include "win/support/AudioTestSupport.h"
#include "win/support/DialogWatcher.h"
#include "win/support/Process.h"
#include "win/support/TestFiles.h"
#include "audio/WaveOut.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct ErrorTextCase {
    MMRESULT code;
    const char* text;
};

TEST(WaveOutErrors, NameTheErrorOrShowItsCode)
{
    const ErrorTextCase cases[] = {
        {MMSYSERR_INVALHANDLE, "Write, MMSYSERR_INVALHANDLE"},
        {MMSYSERR_NODRIVER, "Write, MMSYSERR_NODRIVER"},
        {MMSYSERR_NOMEM, "Write, MMSYSERR_NOMEM"},
        {WAVERR_BADFORMAT, "Write, WAVERR_BADFORMAT"},
        {WAVERR_STILLPLAYING, "Write, WAVERR_STILLPLAYING"},
        {MMSYSERR_BADDEVICEID, "Write, Undefined error : 2"},
        {MMSYSERR_INVALPARAM, "Write, Undefined error : 11"},
    };
    for (const ErrorTextCase& c : cases)
        EXPECT_EQ(WaveOutErrorText("Write", c.code), c.text) << c.code;
}

TEST(WaveOutConfig, DefaultsAndSettersTakeEffectOnlyWhileClosed)
{
    TWaveOut out;
    EXPECT_EQ(out.GetState(), TWaveOut::State::Closed);
    EXPECT_EQ(out.GetBufferSize(), 4048);
    EXPECT_EQ(out.GetBufferCount(), 4);
    EXPECT_EQ(out.GetTriggerPosition(), 8);
    const WAVEFORMATEX& format = out.GetWaveFormaTex();
    EXPECT_EQ(format.wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(format.nChannels, 1);
    EXPECT_EQ(format.nSamplesPerSec, 8000u);
    EXPECT_EQ(format.wBitsPerSample, 16);
    EXPECT_EQ(format.nBlockAlign, 2);
    EXPECT_EQ(format.nAvgBytesPerSec, 16000u);

    out.SetBufferCount(3);
    EXPECT_EQ(out.GetTriggerPosition(), 2);
    out.SetBufferCount(0);
    out.SetBufferCount(-1);
    EXPECT_EQ(out.GetBufferCount(), 3);
    out.SetTriggerPosition(4);
    EXPECT_EQ(out.GetTriggerPosition(), 2);
    out.SetBufferSize(16);
    EXPECT_EQ(out.GetBufferSize(), 4048);
    out.SetBufferSize(17);
    EXPECT_EQ(out.GetBufferSize(), 17);
    out.SetChannels(2);
    out.SetSamplesPerSecond(11025);
    EXPECT_EQ(out.GetWaveFormaTex().nBlockAlign, 4);
    EXPECT_EQ(out.GetWaveFormaTex().nAvgBytesPerSec, 44100u);

    ASSERT_TRUE(out.Open(WAVE_MAPPER));
    EXPECT_EQ(out.GetState(), TWaveOut::State::OpenPaused);
    out.SetBufferSize(1000);
    out.SetBufferCount(8);
    out.SetChannels(1);
    EXPECT_EQ(out.GetBufferSize(), 17);
    EXPECT_EQ(out.GetBufferCount(), 3);
    EXPECT_EQ(out.GetWaveFormaTex().nChannels, 2);
    EXPECT_TRUE(out.Close());
    EXPECT_TRUE(out.Close());
    EXPECT_EQ(out.GetState(), TWaveOut::State::Closed);
}

// Records the events of one wave output and the threads they came on.
struct EventLog {
    std::mutex mutex;
    std::vector<char> events; // 'T' trigger, 'F' finish
    std::vector<DWORD> threads;
    std::atomic<int> finishes{0};

    void Bind(TWaveOut& out)
    {
        out.OnBufferTrigger = [this](TWaveOut&) { Add('T'); };
        out.OnFinish = [this](TWaveOut&) {
            Add('F');
            ++finishes;
        };
    }
    void Add(char event)
    {
        std::lock_guard lock(mutex);
        events.push_back(event);
        threads.push_back(GetCurrentThreadId());
    }
    std::vector<char> Events()
    {
        std::lock_guard lock(mutex);
        return events;
    }
};

bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs = 20000)
{
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    while (!done()) {
        if (GetTickCount64() >= deadline)
            return false;
        Sleep(10);
    }
    return true;
}

TEST(WaveOutPlayback, QueuedBuffersPlayByteForByteAndOnlyAfterPlay)
{
    RemoveCapture();
    DialogWatcher watcher;
    TWaveOut out;
    EventLog log;
    log.Bind(out);
    out.SetBufferSize(4000);
    ASSERT_TRUE(out.Open(WAVE_MAPPER));

    std::string played;
    std::string buffer;
    for (unsigned i = 0; i < 3; ++i) {
        buffer = Pattern(4000, i);
        played += buffer;
        ASSERT_TRUE(out.Queue(buffer.data()));
        buffer.assign(buffer.size(), '\x55'); // the output keeps its own copy
    }
    EXPECT_EQ(out.GetBufferFree(), 1);

    // Paused since Open: nothing completes and nothing reaches the card. The
    // card takes audio faster than real time, so a playing device would have
    // finished these buffers long before the wait ends.
    EXPECT_FALSE(WaitUntil([&] { return out.GetBufferFree() != 1; }, 500));
    EXPECT_EQ(ReadWholeFile(CaptureFile()).find(played.substr(0, 256)), std::string::npos);
    EXPECT_EQ(out.GetPosition(), 0u);
    EXPECT_TRUE(log.Events().empty());

    ASSERT_TRUE(out.Play());
    ASSERT_TRUE(WaitUntil([&] { return log.finishes > 0; }));
    EXPECT_EQ(out.GetBufferFree(), 4);
    EXPECT_EQ(out.GetPosition(), played.size());
    EXPECT_EQ(out.GetPositionTime(), played.size() / 2);
    EXPECT_TRUE(out.Close());
    EXPECT_EQ(out.GetPosition(), 0u);

    EXPECT_TRUE(PlayedExactly(played));
    for (DWORD thread : log.threads)
        EXPECT_NE(thread, GetCurrentThreadId());
    EXPECT_TRUE(watcher.Seen().empty());
}

TEST(WaveOutRing, EightBuffersTakeSevenAndFinishComesOnceAfterTheLast)
{
    DialogWatcher watcher;
    TWaveOut out;
    EventLog log;
    log.Bind(out);
    out.SetBufferSize(1600);
    out.SetBufferCount(8);
    ASSERT_TRUE(out.Open(WAVE_MAPPER));
    const std::string buffer = Pattern(1600, 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(out.Queue(buffer.data())) << i;
    EXPECT_FALSE(out.Queue(buffer.data()));
    EXPECT_EQ(out.GetBufferFree(), 1);

    ASSERT_TRUE(out.Play());
    ASSERT_TRUE(WaitUntil([&] { return log.finishes > 0; }));
    // A second finish would need another completion, and none is queued.
    Sleep(300);
    const std::vector<char> expected = {'T', 'T', 'T', 'T', 'T', 'T', 'T', 'F'};
    EXPECT_EQ(log.Events(), expected);
    EXPECT_EQ(out.GetBufferFree(), 8);
    EXPECT_TRUE(out.Close());
    EXPECT_TRUE(watcher.Seen().empty());
}

TEST(WaveOutRing, TriggerPositionZeroNeverRaisesAnEvent)
{
    TWaveOut out;
    EventLog log;
    log.Bind(out);
    out.SetBufferSize(1600);
    out.SetTriggerPosition(0);
    ASSERT_TRUE(out.Open(WAVE_MAPPER));
    const std::string buffer = Pattern(1600, 3);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(out.Queue(buffer.data()));
    ASSERT_TRUE(out.Play());
    ASSERT_TRUE(WaitUntil([&] { return out.GetBufferFree() == 4; }));
    EXPECT_TRUE(log.Events().empty());
    EXPECT_TRUE(out.Close());
}

TEST(WaveOutRing, NoHandlerRunsOnceCloseHasReturned)
{
    TWaveOut out;
    std::atomic<bool> closed{false};
    std::atomic<int> calls{0};
    std::atomic<int> late{0};
    const auto handler = [&](TWaveOut&) {
        ++calls;
        Sleep(20);
        if (closed)
            ++late;
    };
    out.OnBufferTrigger = handler;
    out.OnFinish = handler;
    out.SetBufferSize(1600);
    out.SetBufferCount(8);
    ASSERT_TRUE(out.Open(WAVE_MAPPER));
    const std::string buffer = Pattern(1600, 1);
    for (int i = 0; i < 7; ++i)
        ASSERT_TRUE(out.Queue(buffer.data()));
    ASSERT_TRUE(out.Play());
    ASSERT_TRUE(WaitUntil([&] { return calls > 0; }));
    EXPECT_TRUE(out.Close());
    closed = true;
    const int callsAtClose = calls;
    Sleep(300);
    EXPECT_EQ(calls, callsAtClose);
    EXPECT_EQ(late, 0);
}

// An output whose ring the callback thread and the caller met on, played
// out, closed and dropped: the callback thread holds the ring while a trigger
// handler runs, and the caller asks for the free buffers meanwhile.
void PlayWithTheRingContended()
{
    auto out = std::make_unique<TWaveOut>();
    std::atomic<bool> inHandler{false};
    out->OnBufferTrigger = [&](TWaveOut&) {
        if (!inHandler.exchange(true))
            Sleep(50);
    };
    out->SetBufferSize(1600);
    ASSERT_TRUE(out->Open(WAVE_MAPPER));
    const std::string buffer = Pattern(1600, 5);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(out->Queue(buffer.data()));
    ASSERT_TRUE(out->Play());
    ASSERT_TRUE(WaitUntil([&] { return inHandler.load(); }));
    out->GetBufferFree(); // waits for the handler's thread to give the ring back
    ASSERT_TRUE(WaitUntil([&] { return out->GetBufferFree() == 4; }));
    EXPECT_TRUE(out->Close());
}

TEST(WaveOutRing, OutputsWhoseRingTwoThreadsMetOnLeaveNoHandleBehind)
{
    PlayWithTheRingContended(); // whatever the first output makes once
    const long before = OwnHandleCount();
    ASSERT_GT(before, 0);
    constexpr int kRounds = 10;
    for (int round = 0; round < kRounds; ++round)
        PlayWithTheRingContended();
    // The system's sound threads come and go on their own: a handle of theirs
    // may be counted on either side, one per output may not.
    EXPECT_LE(OwnHandleCount(), before + 2);
}

TEST(WaveOutPlayback, ResetDiscardsTheQueueAndLeavesTheDevicePaused)
{
    RemoveCapture();
    DialogWatcher watcher;
    TWaveOut out;
    EventLog log;
    log.Bind(out);
    out.SetBufferSize(4000);
    ASSERT_TRUE(out.Open(WAVE_MAPPER));
    const std::string discarded = Pattern(4000, 21);
    ASSERT_TRUE(out.Queue(discarded.data()));
    ASSERT_TRUE(out.Queue(discarded.data()));
    ASSERT_TRUE(out.Reset());
    EXPECT_EQ(out.GetState(), TWaveOut::State::OpenPaused);
    EXPECT_EQ(out.GetBufferFree(), 4);

    const std::string kept = Pattern(4000, 22);
    ASSERT_TRUE(out.Queue(kept.data()));
    ASSERT_TRUE(out.Play());
    ASSERT_TRUE(WaitUntil([&] { return log.finishes > 0; }));
    EXPECT_TRUE(out.Close());
    EXPECT_TRUE(PlayedExactly(kept));
    EXPECT_TRUE(watcher.Seen().empty());
}

TEST(WaveOutOpen, FailedOpenShowsTwoBoxesAndLeavesTheOutputClosed)
{
    DialogWatcher watcher;
    TWaveOut out;
    EXPECT_FALSE(out.Open(99));
    ASSERT_TRUE(watcher.WaitFor(2, 10000));
    char systemText[MAXERRORLENGTH] = {};
    waveOutGetErrorTextA(MMSYSERR_BADDEVICEID, systemText, sizeof systemText);
    const std::vector<SeenDialog> seen = watcher.Seen();
    ASSERT_EQ(seen.size(), 2u);
    const std::string first = "waveOutOpen Error -> 2\niIndex -> 99\n" + std::string(systemText);
    EXPECT_EQ(seen[0].text, std::wstring(first.begin(), first.end()));
    EXPECT_EQ(seen[1].text, L"xOpen, Undefined error : 2");

    EXPECT_EQ(out.GetState(), TWaveOut::State::Closed);
    const std::string buffer(out.GetBufferSize(), '\0');
    EXPECT_FALSE(out.Queue(buffer.data()));
    EXPECT_EQ(out.GetPosition(), 0u);
    EXPECT_EQ(out.GetHWaveOutId(), 0);
    EXPECT_TRUE(out.Close());
    EXPECT_EQ(watcher.Seen().size(), 2u);

    // Driving the closed output fails as the device calls do, each shown.
    EXPECT_FALSE(out.Play());
    EXPECT_FALSE(out.Pause());
    EXPECT_FALSE(out.Resume());
    ASSERT_TRUE(watcher.WaitFor(5, 10000));
    std::vector<std::wstring> shown;
    for (const SeenDialog& dialog : watcher.Seen())
        shown.push_back(dialog.text);
    EXPECT_EQ(std::vector<std::wstring>(shown.begin() + 2, shown.end()),
              (std::vector<std::wstring>{L"Restart, MMSYSERR_INVALHANDLE", L"Pause, MMSYSERR_INVALHANDLE",
                                         L"Restart, MMSYSERR_INVALHANDLE"}));
    EXPECT_EQ(out.GetState(), TWaveOut::State::Closed) << "still configurable";
}

// A failure met on another thread than the one that made the output (its
// callback thread refilling it, say) is not shown there: a box's modal loop
// would take that thread's messages and hold it. The owner's message loop
// shows it, each box in the order the failures came.
TEST(WaveOutErrors, AFailureOnAnotherThreadIsShownFromTheOwnersLoop)
{
    DialogWatcher watcher;
    {
        TWaveOut out; // closed: its device calls fail
        std::thread other([&] {
            EXPECT_FALSE(out.Play());
            EXPECT_FALSE(out.Pause());
        });
        other.join();
        EXPECT_TRUE(watcher.Seen().empty()) << "the failing thread showed the box itself";
        ASSERT_TRUE(PumpMessagesUntil([&] { return watcher.Seen().size() >= 2; }, 10000));
        std::vector<std::wstring> shown;
        for (const SeenDialog& dialog : watcher.Seen())
            shown.push_back(dialog.text);
        EXPECT_EQ(shown, (std::vector<std::wstring>{L"Restart, MMSYSERR_INVALHANDLE",
                                                    L"Pause, MMSYSERR_INVALHANDLE"}));

        // Its owner's own failures are shown at once, as before.
        EXPECT_FALSE(out.Resume());
        EXPECT_TRUE(watcher.WaitFor(3, 10000));
    }

    // An output dropped before its owner's loop ran drops what it had to show.
    {
        TWaveOut out;
        std::thread([&] { EXPECT_FALSE(out.Play()); }).join();
    }
    PumpMessagesUntil([] { return false; }, 300);
    EXPECT_EQ(watcher.Seen().size(), 3u);
}

TEST(WaveOutDevices, NamesTheDevicesAndReportsABadIndex)
{
    DialogWatcher watcher;
    ASSERT_GE(TWaveOut::GetWaveOutNumDevs(), 1u);
    std::string name;
    EXPECT_TRUE(TWaveOut::GetWaveOutName(0, name));
    EXPECT_FALSE(name.empty());
    EXPECT_FALSE(TWaveOut::GetWaveOutName(99, name));
    ASSERT_TRUE(watcher.WaitFor(1, 10000));
    EXPECT_EQ(watcher.Seen()[0].text, L"DevCaps, Undefined error : 2");
}

} // namespace
