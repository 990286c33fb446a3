#include "mp3/MP3PlayThread.h"

#include "mp3/MainThreadPost.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kBufferCount = 4;
constexpr int kKeptBehind = 5; // seconds kept behind the play position
constexpr DWORD kRoundMs = 300;

} // namespace

MP3PlayThread::MP3PlayThread(MainThreadPost& mainThread)
    : mainThread_(mainThread), wake_(CreateEventW(nullptr, FALSE, FALSE, nullptr))
{
    output_.OnBufferTrigger = [this](TWaveOut&) { SetEvent(wake_.Get()); };
    output_.OnFinish = [this](TWaveOut& sender) { OutputFinished(sender); };
}

MP3PlayThread::~MP3PlayThread()
{
    Terminate();
    SetEvent(wake_.Get());
    WaitFor();
    std::lock_guard lock(lock_);
    CloseOutput();
}

void MP3PlayThread::Execute()
{
    // A round every 300 ms, and one as soon as the output has played a
    // buffer, so that a late round cannot let the output run empty.
    while (!Terminated()) {
        Round();
        WaitForSingleObject(wake_.Get(), kRoundMs);
    }
}

void MP3PlayThread::Round()
{
    std::lock_guard lock(lock_);
    // The output runs empty at the stream's end, but also when a round comes
    // late (a busy machine, a card faster than real time): only the first
    // ends the playback; after the second the next round queues on.
    const bool played = endMarked_ && position_ >= static_cast<int>(buffers_.size());
    if (finishPending_.exchange(false) && played && (state_ == State::Playing || state_ == State::Paused))
        FinishPlaying();
    if (state_ != State::Playing || !deviceOpen_)
        return;
    const int free = output_.GetBufferFree();
    if (free < 2)
        return;
    if (free != lastFree_) {
        lastFree_ = free;
        ShiftSlots('-');
    }
    const auto count = static_cast<int>(buffers_.size());
    if (position_ < count) {
        if (!buffers_[position_]) {
            output_.Queue(silence_.data());
            slots_[1] = '-';
            restartNeeded_ = true;
        } else {
            output_.Queue(buffers_[position_].get());
            ++position_;
            slots_[1] = 'D';
        }
        lastFree_ = -1;
    } else if (!endMarked_) {
        output_.Queue(silence_.data());
        slots_[1] = '-';
        lastFree_ = -1;
    }
    const int behind = position_ - kKeptBehind;
    if (behind >= 0 && behind < count)
        buffers_[behind].reset();
}

void MP3PlayThread::ShiftSlots(char newer)
{
    slots_[0] = slots_[1];
    slots_[1] = newer;
}

void MP3PlayThread::QueueSilenceWhileFree(int above)
{
    // Queue refuses when the device did not open; the loop ends with it.
    while (output_.GetBufferFree() > above && output_.Queue(silence_.data())) {
    }
}

void MP3PlayThread::FinishPlaying()
{
    slots_[0] = slots_[1] = '-';
    position_ = 0;
    state_ = State::Stopped;
    if (onFinish_)
        mainThread_.Post(onFinish_);
}

void MP3PlayThread::CloseOutput()
{
    if (deviceOpen_)
        output_.Close();
    deviceOpen_ = false;
    // The callback thread has ended: a finish it raised belongs to the
    // closed output.
    finishPending_ = false;
}

void MP3PlayThread::OutputFinished(TWaveOut&)
{
    finishPending_ = true;
    SetEvent(wake_.Get());
}

bool MP3PlayThread::SetupOutput(int channels, int rate, int frameBytes, int bufferSize, int device)
{
    std::lock_guard lock(lock_);
    CloseOutput();
    state_ = State::Idle;
    endMarked_ = false;
    position_ = 0;
    lastFree_ = -1;
    slots_[0] = slots_[1] = '-';
    buffers_.clear();
    restartNeeded_ = false;

    bufferSize_ = bufferSize;
    device_ = device;
    output_.SetBufferSize(bufferSize);
    output_.SetChannels(static_cast<WORD>(channels));
    output_.SetSamplesPerSecond(static_cast<DWORD>(rate));
    output_.SetBitsPerSample(static_cast<WORD>(frameBytes / channels * 8));
    output_.SetBufferCount(kBufferCount);
    silence_.assign(bufferSize, 0);

    setUp_ = true;
    state_ = State::Playing;
    OpenOutput(1);
    return deviceOpen_;
}

void MP3PlayThread::OpenOutput(int silenceAbove)
{
    deviceOpen_ = output_.Open(static_cast<UINT>(device_));
    if (!deviceOpen_) {
        // It has said why; without a device the playback could never end.
        FinishPlaying();
        return;
    }
    QueueSilenceWhileFree(silenceAbove);
    output_.Play();
}

void MP3PlayThread::StartOutput()
{
    std::lock_guard lock(lock_);
    if (!setUp_ || state_ == State::Idle)
        return;
    state_ = State::Playing;
    if (deviceOpen_) {
        output_.Play();
        return;
    }
    slots_[0] = slots_[1] = '-';
    OpenOutput(3);
}

void MP3PlayThread::PauseOutput()
{
    std::lock_guard lock(lock_);
    if (state_ != State::Playing)
        return;
    state_ = State::Paused;
    if (deviceOpen_)
        output_.Pause();
}

void MP3PlayThread::StopOutput()
{
    std::lock_guard lock(lock_);
    CloseOutput();
    slots_[0] = slots_[1] = '-';
    position_ = 0;
    state_ = State::Stopped;
}

void MP3PlayThread::SeekTo(int seconds)
{
    std::lock_guard lock(lock_);
    if (!setUp_ || seconds == PlayPositionLocked())
        return;
    if (state_ == State::Paused && deviceOpen_) {
        CloseOutput();
    } else if (state_ == State::Playing) {
        CloseOutput();
        OpenOutput(3);
        if (state_ != State::Playing)
            return;
    }
    // What was queued before the seek is gone: the position is the target.
    slots_[0] = slots_[1] = '-';
    position_ = seconds;
}

int MP3PlayThread::PlayPosition() const
{
    std::lock_guard lock(lock_);
    return PlayPositionLocked();
}

int MP3PlayThread::PlayPositionLocked() const
{
    if (state_ == State::Idle)
        return position_;
    const int queued = (slots_[0] == 'D') + (slots_[1] == 'D');
    return std::max(position_ - queued, 0);
}

void MP3PlayThread::AddBuffer(const std::uint8_t* pcm)
{
    std::lock_guard lock(lock_);
    if (position_ - kKeptBehind < static_cast<int>(buffers_.size())) {
        auto copy = std::make_unique<std::uint8_t[]>(bufferSize_);
        std::memcpy(copy.get(), pcm, bufferSize_);
        buffers_.push_back(std::move(copy));
    } else {
        buffers_.push_back(nullptr);
    }
}

void MP3PlayThread::ClearBuffers()
{
    std::lock_guard lock(lock_);
    buffers_.clear();
    // The stream is decoded again: its end comes again.
    endMarked_ = false;
}

void MP3PlayThread::MarkEnd()
{
    std::lock_guard lock(lock_);
    endMarked_ = true;
}

void MP3PlayThread::SetOnFinish(FinishNotice notice)
{
    std::lock_guard lock(lock_);
    onFinish_ = std::move(notice);
}
