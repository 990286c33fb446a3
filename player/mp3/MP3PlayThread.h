// MP3PlayThread: plays the MP3 pipeline's one-second PCM buffers through a
// wave output of its own. Every round it queues the next second, or a second
// of silence, and it frees the seconds five behind its position. Reaching a
// second that is no longer held asks the decode thread for a restart.
#pragma once

#include "support/SlimLock.h"
#include "runtime/Thread.h"
#include "support/WinHandles.h"
#include "audio/WaveOut.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class MainThreadPost;

class MP3PlayThread : public TThread {
public:
    enum class State : std::uint8_t { Idle = 0, Playing = 1, Paused = 2, Stopped = 3 };
    using FinishNotice = std::function<void()>;

    // mainThread (not owned: the decode thread's) carries the finish notice.
    explicit MP3PlayThread(MainThreadPost& mainThread);
    ~MP3PlayThread() override;

    // Opens the output for a new stream: buffers of bufferSize bytes (one
    // second), four of them, on the given device (-1: the wave mapper). False
    // when the device did not open: the playback has finished.
    bool SetupOutput(int channels, int rate, int frameBytes, int bufferSize, int device);
    void StartOutput();
    void PauseOutput();
    void StopOutput();
    void SeekTo(int seconds);
    // The second being heard.
    int PlayPosition() const;
    // Appends the next second (bufferSize bytes), or an empty entry when it
    // lies far behind the play position.
    void AddBuffer(const std::uint8_t* pcm);
    void ClearBuffers();
    // No more seconds will come.
    void MarkEnd();
    // Called on the main thread when the output has run empty, or when its
    // device did not open.
    void SetOnFinish(FinishNotice notice);

    bool RestartNeeded() const { return restartNeeded_; }
    void ClearRestartNeeded() { restartNeeded_ = false; }
    State GetState() const { return state_; }

protected:
    void Execute() override;

private:
    void Round();
    // Opens the output on the device and plays silence until data comes; a
    // device that does not open finishes the playback.
    void OpenOutput(int silenceAbove);
    void QueueSilenceWhileFree(int above);
    void ShiftSlots(char newer);
    void FinishPlaying();
    int PlayPositionLocked() const;
    void CloseOutput();
    void OutputFinished(TWaveOut& sender);

    MainThreadPost& mainThread_;
    KernelHandle wake_; // set when the output has played a buffer
    // The output's callback thread only raises this flag; the rounds act on
    // it. Waiting for the lock there could block a Close that holds it.
    std::atomic<bool> finishPending_{false};
    std::atomic<bool> restartNeeded_{false};
    std::atomic<State> state_{State::Idle};

    mutable TSlimLock lock_; // every field below and the calls to output_
    TWaveOut output_;
    bool endMarked_ = false;
    int device_ = -1;
    std::vector<std::unique_ptr<std::uint8_t[]>> buffers_; // one per second; null when not held
    std::vector<std::uint8_t> silence_;
    int bufferSize_ = 0;
    int position_ = 0; // next entry to queue
    bool setUp_ = false;
    bool deviceOpen_ = false;
    char slots_[2] = {'-', '-'}; // older, newer: 'D' data queued, '-' silence or nothing
    int lastFree_ = -1;
    FinishNotice onFinish_;
};
