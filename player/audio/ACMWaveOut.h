// TACMWaveOut: plays any format that the audio compression manager turns into
// PCM, from a WAV file (file mode) or from chunks handed in by the caller
// (buffered mode), through a TWaveOut of its own.
#pragma once

#include "persistence/Component.h"
#include "runtime/ThreadTimer.h"
#include "audio/WaveOut.h"

#include <windows.h>
#include <mmsystem.h>
#include <mmreg.h>
#include <msacm.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

// A source format as it travels by value: the WAVEFORMATEX and its extra
// bytes, the rest zero.
struct tWaveFormatOut {
    static constexpr std::size_t kSize = 128;
    static constexpr std::size_t kMaxExtra = kSize - sizeof(WAVEFORMATEX);
    alignas(WAVEFORMATEX) std::uint8_t bytes[kSize] = {};

    WAVEFORMATEX& Format() { return *reinterpret_cast<WAVEFORMATEX*>(bytes); }
    const WAVEFORMATEX& Format() const { return *reinterpret_cast<const WAVEFORMATEX*>(bytes); }
};

class TACMWaveOut : public TComponent {
public:
    enum class State : std::uint8_t { Closed = 0, Open = 1, Playing = 2, Paused = 3, Finished = 4 };
    using TNotifyEvent = std::function<void(TACMWaveOut& sender)>;
    using TOutputEvent = std::function<void(TACMWaveOut& sender, const std::uint8_t* buffer, DWORD count)>;

    // Create on the user-interface thread: the end timer ticks there.
    explicit TACMWaveOut(TComponent* owner = nullptr);
    ~TACMWaveOut() override;

    // File mode: true when playback is ready (paused).
    bool Open(const std::string& fileName, UINT device);
    // Buffered mode: chunks of inputSize bytes in the given format.
    bool OpenBuffered(UINT device, DWORD inputSize, const tWaveFormatOut& format);
    // Buffered mode: converts one chunk of input-size bytes and queues it.
    // True when the ring is full after queueing.
    bool Queue(const void* data);
    void Play();
    void Pause();
    bool GetPlaying() const;
    bool GetPaused() const { return state_ == State::Paused; }
    bool SetTimePosition(DWORD seconds);
    DWORD GetTimePosition() const;
    DWORD GetTimeTotal() const { return totalTimeMs_; }
    bool Close();
    bool ResetForMove();
    bool Reset();

    State GetState() const { return state_; }
    int GetBufferFree() const;
    DWORD GetPosition() const;
    DWORD GetSrcPosition() const;
    DWORD GetBufferInSize() const { return inputSize_; }
    WORD GetFormat() const { return SourceFormat().wFormatTag; }
    DWORD GetAvgBytesPerSec() const { return SourceFormat().nAvgBytesPerSec; }
    DWORD GetSamplesPerSec() const { return outputFormat_.nSamplesPerSec; }
    void SetSamplesPerSec(DWORD rate);
    void SetChannels(WORD channels);
    void SetBitsPerSample(WORD bits);
    void* GetChannelModeBuf(void* buffer) const { return buffer; }

    // Raised in buffered mode on the wave output's callback thread.
    TNotifyEvent OnBufferEmpty;
    // Raised by the end timer on the user-interface thread.
    TNotifyEvent OnEnd;
    // When assigned, converted blocks go here and no device is driven.
    TOutputEvent OnOutput;

private:
    using Stream = AcmStreamHandle;
    using File = MmioHandle;

    bool OpenFile(const std::string& fileName, UINT device);
    bool OpenBufferedStream(UINT device, DWORD inputSize, const tWaveFormatOut& format);
    bool QueueChunk(const void* data);
    const WAVEFORMATEX& SourceFormat() const
    {
        return *reinterpret_cast<const WAVEFORMATEX*>(sourceFormat_.bytes);
    }
    void DeriveOutputFormat();
    bool SetUpStream();
    bool PrepareHeader();
    void ReleaseStream();
    bool ReadFormat(MMCKINFO& riff);
    // Reads up to one block from the data chunk; the bytes read.
    DWORD ReadBlock();
    bool Convert(DWORD flags);
    bool Deliver();
    bool FillQueue();
    void WaveOutBufferTrigger();
    void WaveOutBufferedTrigger();
    void WaveOutFinish();
    void TimerEventTimer();
    std::unique_ptr<TWaveOut> CreateWaveOut();

    TThreadTimer prTimerEvent;
    std::string fileName_;
    std::atomic<State> state_{State::Closed};
    DWORD sourcePosition_ = 0;
    std::unique_ptr<TWaveOut> waveOut_;
    ACMSTREAMHEADER header_{};
    Stream stream_;
    std::vector<std::uint8_t> outputBuffer_;
    std::vector<std::uint8_t> inputBuffer_;
    DWORD inputSize_ = 0;
    File file_;
    DWORD outputSize_ = 0;
    WAVEFORMATEX outputFormat_{};
    tWaveFormatOut sourceFormat_;
    DWORD dataStart_ = 0;
    DWORD dataSize_ = 0;
    UINT device_ = 0;
    DWORD totalTimeMs_ = 0;
    bool startFlag_ = false;
};
