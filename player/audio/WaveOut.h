// TWaveOut: 16-bit PCM output through one wave output device, with a ring of
// buffers and a callback thread that learns of completed buffers.
#pragma once

#include "audio/OwnerMessages.h"
#include "persistence/Component.h"
#include "support/SlimLock.h"
#include "support/WinHandles.h"

#include <windows.h>
#include <mmsystem.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

class TWaveOutThread;

// "<operation>, <symbolic name>" or "<operation>, Undefined error : <code>",
// the text shown for a failing device call.
std::string WaveOutErrorText(const std::string& operation, MMRESULT code);

// Make it on a thread that runs a message loop: a failing device call met on
// another thread (the callback thread's refill, say) is shown from that loop.
class TWaveOut : public TComponent {
public:
    enum class State : std::uint8_t { OpenPaused = 0, Playing = 1, Paused = 2, Closing = 4, Closed = 5 };
    using TNotifyEvent = std::function<void(TWaveOut& sender)>;

    explicit TWaveOut(TComponent* owner = nullptr);
    ~TWaveOut() override;

    // Configuration; each setter takes effect only while closed.
    int GetBufferSize() const { return bufferSize_; }
    void SetBufferSize(int size);
    int GetBufferCount() const { return FBufferCount; }
    void SetBufferCount(int count);
    int GetTriggerPosition() const { return triggerPosition_; }
    void SetTriggerPosition(int position);
    void SetChannels(WORD channels);
    void SetSamplesPerSecond(DWORD rate);
    void SetBitsPerSample(WORD bits);
    const WAVEFORMATEX& GetWaveFormaTex() const { return format_; }
    void SetWaveFormaTex(const WAVEFORMATEX& format);

    // Opens the device and pauses it at once: queued buffers wait for Play.
    bool Open(UINT deviceId);
    // Copies buffer-size bytes from buffer into the next ring slot and writes
    // it to the device. False when nothing is open or the ring is full.
    bool Queue(const void* buffer);
    bool Play();
    bool Pause();
    bool Resume();
    // Closes and opens again on the same device: queued audio is discarded
    // and the device left paused.
    bool Reset();
    // Stops and joins the callback thread before touching the device, so no
    // handler runs once this has begun.
    bool Close();

    // While open (Open clears it): when the last queued buffer is done while
    // playing, a buffer of silence follows it and OnFinish waits for that
    // one. A sound driver that got behind may report buffers done before it
    // has passed their end to the card; the silence carries the end there.
    void SetEndPadding(bool on);

    State GetState() const { return state_; }
    int GetBufferFree() const;
    DWORD GetPosition() const;     // bytes played
    DWORD GetPositionTime() const; // samples played
    WORD GetHWaveOutId() const;

    static UINT GetWaveOutNumDevs();
    static bool GetWaveOutName(UINT index, std::string& text);

    // Raised on the callback thread with the ring's lock held; a handler may
    // call Queue. A handler must not wait for the owner's thread. After the
    // callback thread was lost, OnFinish may also come from Play or Resume,
    // on the caller's thread.
    TNotifyEvent OnBufferTrigger;
    TNotifyEvent OnFinish;

    // Called by the callback thread for each buffer-done message.
    void HandleBuffer();
    // Called by the callback thread when a fault ended it: no buffer comes
    // back any more, so a playing output finishes now (OnFinish), one that
    // is not playing yet as soon as Play or Resume is called.
    void CallbackThreadFailed();

private:
    // Shows the failure of a device call; always false, for `return Failed(...)`.
    bool Failed(const char* operation, MMRESULT code);
    bool OpenDevice(UINT deviceId);
    void Recompute();
    bool SetPlayState(State state, bool restart);
    void FreeRing();
    void UnprepareAll();
    bool QueueBuffer(const void* buffer);

    void FinishLostOutput();

    std::atomic<State> state_{State::Closed};
    TOwnerMessages messages_;
    std::unique_ptr<TWaveOutThread> thread_;
    // The ring's lock: a callback thread whose frames a fault abandoned can
    // give back its holds.
    mutable TRecursiveSlimLock lock_;
    bool callbackLost_ = false; // the callback thread ended by a fault
    bool lostFinished_ = false; // and OnFinish was raised for it
    int bufferSize_ = 4048;
    int FBufferCount = 4;
    int dwWriteIndex = 0;
    int dwHandledIndex = 0;
    int queuedCount_ = 0;
    bool endPadding_ = false;
    bool padQueued_ = false; // the last buffer queued is the silence
    std::vector<WAVEHDR> headers_;
    std::vector<std::vector<char>> data_;
    WaveOutHandle device_;
    int triggerPosition_ = 8;
    UINT deviceId_ = 0;
    WAVEFORMATEX format_{};
};
