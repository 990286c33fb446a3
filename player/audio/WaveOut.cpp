/*
 * Plays PCM on a waveOut device through a ring of equal buffers. Queue fills the slot at
 * dwWriteIndex; when the device is done with one, the callback thread runs HandleBuffer, which
 * advances dwHandledIndex and asks for more through OnBufferTrigger or reports the end through
 * OnFinish. lock_ guards the ring, is held while these handlers run, and is taken again by a
 * thread that already has it. Size and format change only while the output is closed. Open leaves
 * the device paused, and Close ends the callback thread before it frees the buffers.
 */
#include "audio/WaveOut.h"

#include "faults/FaultSwitches.h"
#include "audio/ShowMessage.h"
#include "audio/WaveOutThread.h"

#include <cstring>
#include <exception>

namespace {

const char* WaveOutErrorName(MMRESULT code)
{
    switch (code) {
    case MMSYSERR_INVALHANDLE:
        return "MMSYSERR_INVALHANDLE";
    case MMSYSERR_NODRIVER:
        return "MMSYSERR_NODRIVER";
    case MMSYSERR_NOMEM:
        return "MMSYSERR_NOMEM";
    case WAVERR_BADFORMAT:
        return "WAVERR_BADFORMAT";
    case WAVERR_STILLPLAYING:
        return "WAVERR_STILLPLAYING";
    default:
        return nullptr;
    }
}

// Callback threads a fault ended that were still running when their output closed.
void KeepUntilEnded(std::unique_ptr<TWaveOutThread> thread)
{
    static TSlimLock lock;
    // Never destroyed: one still reporting at unload is not waited for under the loader lock.
    static auto* kept = new std::vector<std::unique_ptr<TWaveOutThread>>;
    std::lock_guard guard(lock);
    // Each call first drops the threads that have ended since, so the list does not keep growing.
    std::erase_if(*kept, [](const std::unique_ptr<TWaveOutThread>& old) { return old->WaitFor(0); });
    kept->push_back(std::move(thread));
}

} // namespace

std::string WaveOutErrorText(const std::string& operation, MMRESULT code)
{
    if (const char* name = WaveOutErrorName(code))
        return operation + ", " + name;
    return operation + ", Undefined error : " + std::to_string(static_cast<std::uint16_t>(code));
}

// Returns false so that a caller can report and fail in one statement. It goes through messages_
// because the caller may be the callback thread, which must not sit in a message box.
bool TWaveOut::Failed(const char* operation, MMRESULT code)
{
    messages_.Show(WaveOutErrorText(operation, code));
    return false;
}

TWaveOut::TWaveOut(TComponent* owner) : TComponent(owner)
{
    format_.wFormatTag = WAVE_FORMAT_PCM;
    format_.nChannels = 1;
    format_.nSamplesPerSec = 8000;
    format_.wBitsPerSample = 16;
    Recompute();
}

TWaveOut::~TWaveOut()
{
    if (state_ != State::Closed)
        Close();
    // After a failed Close the device may still be open: reset and release it
    // before the ring's memory goes.
    thread_.reset();
    // The reset makes the device give back its buffers; until then they cannot be unprepared.
    if (device_) {
        waveOutReset(device_.Get());
        UnprepareAll();
        device_.Reset();
    }
}

// Must follow each change of channels, rate or sample size. Two channels of 16 bits at 44100 Hz
// give an alignment of 4 and 176400 bytes a second.
void TWaveOut::Recompute()
{
    format_.nBlockAlign = static_cast<WORD>(format_.nChannels * format_.wBitsPerSample / 8);
    format_.nAvgBytesPerSec = format_.nBlockAlign * format_.nSamplesPerSec;
    format_.cbSize = 0;
}

// Ignored without a message when the output is not closed or the size is 16 or less.
void TWaveOut::SetBufferSize(int size)
{
    if (state_ == State::Closed && size != bufferSize_ && size > 16)
        bufferSize_ = size;
}

void TWaveOut::SetBufferCount(int count)
{
    if (state_ != State::Closed || count == FBufferCount || count < 1)
        return;
    FBufferCount = count;
    // Keeps the trigger reachable in a smaller ring: a position of 5 with a new count of 4 becomes
    // 3.
    if (count < triggerPosition_)
        triggerPosition_ = count - 1;
}

void TWaveOut::SetTriggerPosition(int position)
{
    if (state_ == State::Closed && position <= FBufferCount)
        triggerPosition_ = position;
}

void TWaveOut::SetChannels(WORD channels)
{
    if (state_ == State::Closed && channels != format_.nChannels) {
        format_.nChannels = channels;
        Recompute();
    }
}

void TWaveOut::SetSamplesPerSecond(DWORD rate)
{
    if (state_ == State::Closed && rate != format_.nSamplesPerSec) {
        format_.nSamplesPerSec = rate;
        Recompute();
    }
}

void TWaveOut::SetBitsPerSample(WORD bits)
{
    if (state_ == State::Closed && bits != format_.wBitsPerSample) {
        format_.wBitsPerSample = bits;
        Recompute();
    }
}

void TWaveOut::SetWaveFormaTex(const WAVEFORMATEX& format)
{
    if (state_ == State::Closed && std::memcmp(&format, &format_, sizeof format) != 0) {
        format_ = format;
        // Replaces the caller's derived fields and sets cbSize to 0.
        Recompute();
    }
}

bool TWaveOut::Open(UINT deviceId)
{
    try {
        return OpenDevice(deviceId);
    } catch (const std::exception& e) {
        // The thread goes before the ring, which its HandleBuffer may still be using.
        thread_.reset();
        FreeRing();
        messages_.Show(e.what());
        return false;
    }
}

// Builds the ring, starts the thread, then opens the device, which needs the thread's id. Each
// failure undoes these steps, the thread first.
bool TWaveOut::OpenDevice(UINT deviceId)
{
    if (thread_)
        Close();
    if (device_) {
        // Left open by a failed Close: stop it before its buffers go.
        waveOutReset(device_.Get());
        UnprepareAll();
        device_.Reset();
        state_ = State::Closed;
    }
    deviceId_ = deviceId;
    // The device keeps pointers to queued headers and their data, so neither vector may be resized
    // while it is open.
    headers_.assign(FBufferCount, WAVEHDR{});
    data_.assign(FBufferCount, std::vector<char>(bufferSize_));
    for (int i = 0; i < FBufferCount; ++i)
        headers_[i].lpData = data_[i].data();

    {
        std::lock_guard lock(lock_);
        callbackLost_ = false;
        lostFinished_ = false;
    }
    // The thread owns its message queue once Start returns, so no completion
    // posted by the device can be lost.
    thread_ = std::make_unique<TWaveOutThread>(*this);
    if (!thread_->Start()) {
        thread_.reset();
        FreeRing();
        return Failed("xOpen", MMSYSERR_NOMEM);
    }

    HWAVEOUT device = nullptr;
    const MMRESULT result = waveOutOpen(&device, deviceId, &format_, thread_->ThreadId(),
                                        reinterpret_cast<DWORD_PTR>(this), CALLBACK_THREAD);
    if (result != MMSYSERR_NOERROR) {
        char text[MAXERRORLENGTH] = {};
        waveOutGetErrorTextA(result, text, sizeof text);
        messages_.Show("waveOutOpen Error -> " + std::to_string(result) + "\niIndex -> " +
                       std::to_string(static_cast<int>(deviceId)) + "\n" + text);
        messages_.Show(WaveOutErrorText("xOpen", result));
        thread_.reset();
        FreeRing();
        return false;
    }
    device_.Reset(device);

    // Paused before anything is queued, so that blocks pile up silently until Play.
    const MMRESULT paused = waveOutPause(device_.Get());
    if (paused != MMSYSERR_NOERROR) {
        messages_.Show(WaveOutErrorText("Pause", paused));
        thread_.reset();
        device_.Reset();
        FreeRing();
        return false;
    }

    dwWriteIndex = 0;
    dwHandledIndex = 0;
    queuedCount_ = 0;
    endPadding_ = false;
    padQueued_ = false;
    state_ = State::OpenPaused;
    return true;
}

bool TWaveOut::Queue(const void* buffer)
{
    std::lock_guard lock(lock_);
    if (!QueueBuffer(buffer))
        return false;
    // Real data makes the ring eligible for another padding block the next time it runs dry.
    padQueued_ = false;
    return true;
}

void TWaveOut::SetEndPadding(bool on)
{
    std::lock_guard lock(lock_);
    endPadding_ = on;
}

// Copies exactly bufferSize_ bytes, so the caller's buffer must hold that many. Returns false
// without a message when the output has no device or the ring is full.
bool TWaveOut::QueueBuffer(const void* buffer)
{
    try {
        std::lock_guard lock(lock_);
        if (!device_)
            return false;
        WAVEHDR& header = headers_[dwWriteIndex];
        if (header.dwFlags & WHDR_INQUEUE)
            return false;
        // One slot stays empty so that equal indexes mean an empty ring and not a full one. With 8
        // buffers and dwHandledIndex at 0, slot 7 is refused because (7 + 1) % 8 is 0.
        if ((dwWriteIndex + 1) % FBufferCount == dwHandledIndex)
            return false;
        // A slot used before is still prepared; it is released before its header is overwritten.
        if (header.dwFlags & WHDR_PREPARED)
            waveOutUnprepareHeader(device_.Get(), &header, sizeof header);
        char* data = header.lpData;
        header = WAVEHDR{};
        header.lpData = data;
        std::memcpy(data, buffer, bufferSize_);
        header.dwBufferLength = bufferSize_;

        MMRESULT result = waveOutPrepareHeader(device_.Get(), &header, sizeof header);
        if (result != MMSYSERR_NOERROR)
            return Failed("PrepareHeader", result);
        bool deviceGone = false; // the test build's stand-in for a device pulled out
        SONVELO_FAULT_POINT("WaveOutWrite", deviceGone = true);
        result = deviceGone ? MMSYSERR_NODRIVER : waveOutWrite(device_.Get(), &header, sizeof header);
        if (result != MMSYSERR_NOERROR)
            return Failed("Write", result);

        // Moves on only after a successful write, so a failed block leaves the slot to be used
        // again by the next call.
        dwWriteIndex = (dwWriteIndex + 1) % FBufferCount;
        ++queuedCount_;
        return true;
    } catch (const std::exception& e) {
        messages_.Show(e.what());
        return false;
    }
}

bool TWaveOut::SetPlayState(State state, bool restart)
{
    if (state_ == State::Closing)
        return false;
    // A closed output stays closed; the call fails as the device call would.
    if (!device_)
        return Failed(restart ? "Restart" : "Pause", MMSYSERR_INVALHANDLE);
    // Set before the device restarts. A buffer finished right after the restart would otherwise
    // find the old state in HandleBuffer and ask for no more data.
    state_ = state;
    const MMRESULT result = restart ? waveOutRestart(device_.Get()) : waveOutPause(device_.Get());
    if (result != MMSYSERR_NOERROR)
        return Failed(restart ? "Restart" : "Pause", result);
    return true;
}

bool TWaveOut::Play()
{
    if (!SetPlayState(State::Playing, true))
        return false;
    std::lock_guard lock(lock_);
    // If the callback thread failed while the output was not playing, the end was held back and is
    // reported now.
    if (callbackLost_)
        FinishLostOutput();
    return true;
}

bool TWaveOut::Pause()
{
    return SetPlayState(State::Paused, false);
}

bool TWaveOut::Resume()
{
    return Play();
}

// Drops what is queued and leaves the output paused on the same device.
bool TWaveOut::Reset()
{
    try {
        if (!Close())
            return false;
        return Open(deviceId_);
    } catch (const std::exception& e) {
        messages_.Show(e.what());
        return false;
    }
}

// A device call that fails leaves state_ at Closing and the handle held; the next OpenDevice or
// the destructor then releases it.
bool TWaveOut::Close()
{
    if (state_ == State::Closing || state_ == State::Closed)
        return true;
    state_ = State::Closing;

    bool result = true;
    try {
        if (thread_) {
            // lock_ is not taken here, because the thread may need it to finish HandleBuffer and
            // the wait would then not end.
            thread_->Stop();
            thread_->WaitForEndOrFailure();
            // A thread a fault ended has left the ring, but its report (a dialog waiting
            // for the user) may go on: it is not waited for.
            if (!thread_->WaitFor(0))
                KeepUntilEnded(std::move(thread_));
        }
        thread_.reset();
    } catch (...) {
        result = false;
    }

    MMRESULT code = waveOutPause(device_.Get());
    if (code != MMSYSERR_NOERROR)
        return Failed("Pause", code);
    // Takes back the buffers still queued; waveOutClose refuses while any are playing.
    code = waveOutReset(device_.Get());
    if (code != MMSYSERR_NOERROR)
        return Failed("Reset", code);
    UnprepareAll();
    code = waveOutClose(device_.Get());
    if (code != MMSYSERR_NOERROR)
        return Failed("Close", code);
    (void)device_.Release();

    FreeRing();
    state_ = State::Closed;
    return result;
}

void TWaveOut::UnprepareAll()
{
    for (WAVEHDR& header : headers_)
        if (header.dwFlags & WHDR_PREPARED)
            waveOutUnprepareHeader(device_.Get(), &header, sizeof header);
}

void TWaveOut::FreeRing()
{
    headers_.clear();
    data_.clear();
    dwWriteIndex = 0;
    dwHandledIndex = 0;
    queuedCount_ = 0;
}

// Includes the slot that is kept empty: with 8 buffers, 8 means an empty ring and 1 a full one.
int TWaveOut::GetBufferFree() const
{
    std::lock_guard lock(lock_);
    return FBufferCount - queuedCount_;
}

DWORD TWaveOut::GetPosition() const
{
    if (!device_)
        return 0;
    MMTIME time{};
    time.wType = TIME_BYTES;
    // A driver may answer in another unit than the one asked for, so the type is checked again.
    if (waveOutGetPosition(device_.Get(), &time, sizeof time) != MMSYSERR_NOERROR || time.wType != TIME_BYTES)
        return 0;
    return time.u.cb;
}

// The position in samples, not in time; the caller divides it by the sample rate.
DWORD TWaveOut::GetPositionTime() const
{
    if (!device_)
        return 0;
    MMTIME time{};
    time.wType = TIME_SAMPLES;
    if (waveOutGetPosition(device_.Get(), &time, sizeof time) != MMSYSERR_NOERROR ||
        time.wType != TIME_SAMPLES)
        return 0;
    return time.u.sample;
}

WORD TWaveOut::GetHWaveOutId() const
{
    return static_cast<WORD>(reinterpret_cast<UINT_PTR>(device_.Get()) & 0xFFFF);
}

UINT TWaveOut::GetWaveOutNumDevs()
{
    return waveOutGetNumDevs();
}

// On failure text keeps its old value.
bool TWaveOut::GetWaveOutName(UINT index, std::string& text)
{
    WAVEOUTCAPSA caps{};
    const MMRESULT result = waveOutGetDevCapsA(index, &caps, sizeof caps);
    if (result != MMSYSERR_NOERROR) {
        ShowMessage(WaveOutErrorText("DevCaps", result));
        return false;
    }
    text = caps.szPname;
    return true;
}

void TWaveOut::HandleBuffer()
{
    std::lock_guard lock(lock_);
    // A done message with nothing counted as queued is ignored, so the count cannot go below zero.
    if (queuedCount_ == 0)
        return;
    dwHandledIndex = (dwHandledIndex + 1) % FBufferCount;
    --queuedCount_;
    SONVELO_FAULT_POINT("WaveBufferNullRead", (void)*NullAddress());
    // With 8 buffers and a trigger position of 5, a full ring of 7 drops to 6 and 5 in silence and
    // asks for data at 4. Nothing is asked for while paused.
    if (queuedCount_ >= triggerPosition_ || state_ != State::Playing)
        return;
    try {
        if (OnBufferTrigger)
            OnBufferTrigger(*this);
        // The handler had its chance and queued nothing. One silent block goes out first, and its
        // completion comes back here with padQueued_ set, so that OnFinish follows instead of more
        // padding.
        if (queuedCount_ == 0 && endPadding_ && !padQueued_) {
            // Samples of 8 bits are unsigned with silence in the middle, at 0x80; wider ones are
            // signed and rest at 0.
            const int silence = format_.wBitsPerSample == 8 ? 0x80 : 0;
            const std::vector<char> pad(static_cast<std::size_t>(bufferSize_), static_cast<char>(silence));
            // Calls QueueBuffer and not Queue, which would clear the mark that this block is
            // padding.
            padQueued_ = QueueBuffer(pad.data());
            if (padQueued_)
                return;
        }
        padQueued_ = false;
        if (queuedCount_ == 0 && OnFinish)
            OnFinish(*this);
    } catch (...) {
        // A handler's failure must not end the callback thread.
    }
}

// With the thread gone no completion is handled any more, so the end has to be reported from here.
// An output that is not playing reports it on the next Play.
void TWaveOut::CallbackThreadFailed()
{
    // The fault may have left the ring's lock held by the abandoned frames.
    lock_.ReleaseHeldByCaller();
    std::lock_guard lock(lock_);
    callbackLost_ = true;
    if (state_ == State::Playing)
        FinishLostOutput();
}

// Once per output; the ring's lock is held.
void TWaveOut::FinishLostOutput()
{
    if (lostFinished_)
        return;
    lostFinished_ = true;
    try {
        if (OnFinish)
            OnFinish(*this);
    } catch (...) {
        // As in HandleBuffer: the handler's failure stays here.
    }
}
