#include "mp3/MP3DecodeThread.h"

#include "audio/ShowMessage.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr DWORD kPollMs = 200;
constexpr DWORD kBusyPollMs = 100;
constexpr int kSecondsAhead = 10;
// Larger streams are refused as not decodable, not cut into huge buffers.
constexpr std::int32_t kMaxRate = 384000;
constexpr std::int32_t kMaxChannels = 8;

} // namespace

MP3DecodeThread::MP3DecodeThread(const char* libraryName) : library_(libraryName)
{
    if (library_.Available()) {
        player_ = std::make_unique<MP3PlayThread>(mainThread_);
        player_->Start();
    }
}

MP3DecodeThread::~MP3DecodeThread()
{
    Terminate();
    WaitFor();
    player_.reset();
}

void MP3DecodeThread::SetDataSize(std::int32_t bytes)
{
    if (!Available())
        return;
    player_->StopOutput();
    running_ = false;
    abort_ = true;
    while (busy_)
        Sleep(kBusyPollMs);
    abort_ = false;
    ClearInput();
    finished_ = false;
    totalSize_ = std::max(bytes, 0);
}

bool MP3DecodeThread::AddData(const void* bytes, std::int32_t count)
{
    if (!Available() || count < 0)
        return false;
    std::lock_guard lock(lock_);
    return input_.Append(bytes, static_cast<std::size_t>(count));
}

void MP3DecodeThread::StartPlay()
{
    if (!Available())
        return;
    if (running_ || finished_)
        player_->StartOutput();
    if (!finished_)
        running_ = true;
}

void MP3DecodeThread::PausePlay()
{
    if (Available())
        player_->PauseOutput();
}

void MP3DecodeThread::StopPlay()
{
    if (Available())
        player_->StopOutput();
}

void MP3DecodeThread::SeekTo(std::int32_t seconds)
{
    if (Available())
        player_->SeekTo(std::clamp<std::int32_t>(seconds, 0, duration_));
}

std::int32_t MP3DecodeThread::PlayPosition() const
{
    return Available() ? player_->PlayPosition() : 0;
}

void MP3DecodeThread::SetOnFinish(std::function<void()> notice)
{
    if (Available())
        player_->SetOnFinish(std::move(notice));
}

void MP3DecodeThread::ClearInput()
{
    std::lock_guard lock(lock_);
    input_.Clear();
    readPosition_ = 0;
}

void MP3DecodeThread::ShowError(const std::string& text)
{
    // Shown from the creating thread's loop; decoding goes on meanwhile.
    mainThread_.Post([text] { ShowMessage(text); });
}

std::int32_t MP3DecodeThread::SeekData(void* user, std::int32_t offset, std::int32_t origin)
{
    auto* self = static_cast<MP3DecodeThread*>(user);
    std::lock_guard lock(self->lock_);
    self->readPosition_ = Mp3SeekPosition(self->readPosition_, offset, origin, self->totalSize_);
    return self->readPosition_;
}

std::int32_t MP3DecodeThread::ReadData(void* user, void* buffer, std::int32_t size)
{
    auto* self = static_cast<MP3DecodeThread*>(user);
    while (self->Decoding()) {
        {
            std::lock_guard lock(self->lock_);
            const std::int32_t count = Mp3ReadLimit(self->readPosition_, size, self->totalSize_);
            if (self->readPosition_ + count <= self->input_.Received()) {
                self->input_.CopyOut(self->readPosition_, buffer, count);
                self->readPosition_ += count;
                return count;
            }
        }
        Sleep(kPollMs);
    }
    return 0;
}

std::int32_t MP3DecodeThread::CloseData(void*)
{
    return 0;
}

bool MP3DecodeThread::WaitForRunning()
{
    busy_ = false;
    while (!running_ && !Terminated() && !player_->RestartNeeded())
        Sleep(kPollMs);
    finished_ = false;
    return !Terminated();
}

void MP3DecodeThread::Execute()
{
    if (!Available())
        return;
    const mp3dec_t decoder = library_.init();
    library_.setConfig(decoder, 0, 0);
    try {
        DecodeStreams(decoder);
    } catch (...) {
        // SetDataSize waits while busy: a decoder that is gone must not look busy.
        busy_ = false;
        running_ = false;
        library_.uninit(decoder);
        throw;
    }
    ClearInput();
    busy_ = false;
    library_.uninit(decoder);
}

void MP3DecodeThread::DecodeStreams(mp3dec_t decoder)
{
    while (WaitForRunning()) {
        bool first = true;
        if (player_->RestartNeeded()) {
            // Emptied first: a round in between finds nothing to ask for.
            player_->ClearBuffers();
            player_->ClearRestartNeeded();
            running_ = true;
            first = false;
        }
        DecodeStream(decoder, first);
        busy_ = false;
        if (Terminated())
            return;
        running_ = false;
        library_.reset(decoder);
    }
}

void MP3DecodeThread::DecodeStream(mp3dec_t decoder, bool first)
{
    for (;;) {
        busy_ = true;
        if (totalSize_ == 0)
            ShowError("Filesize is 0.");
        {
            std::lock_guard lock(lock_);
            readPosition_ = 0;
        }
        const std::uint32_t size = static_cast<std::uint32_t>(totalSize_.load());
        std::int32_t channels = 0, rate = 0, frameBytes = 0, totalFrames = 0;
        bool attached = library_.initFile(decoder, this, SeekData, ReadData, CloseData, size, 0, 0) == 0;
        if (attached) {
            library_.getStreamInfo(decoder, &channels, &rate, &frameBytes, &totalFrames);
            // A stream without a rate or channels cannot be played.
            attached =
                rate > 0 && rate <= kMaxRate && channels > 0 && channels <= kMaxChannels && frameBytes > 0;
            if (!attached)
                library_.reset(decoder);
        }
        if (!attached) {
            busy_ = false;
            if (!abort_ && !Terminated())
                ShowError("Could not interpret MP3 data. MP3 data might be invalid.");
            running_ = false;
            return;
        }

        const std::int32_t bufferSize = rate * channels * 2; // one second of 16-bit PCM
        if (first && player_->SetupOutput(channels, rate, frameBytes, bufferSize, device_))
            player_->StartOutput();
        // Known to the control once the output plays the stream.
        duration_ = Mp3DurationSeconds(totalFrames, rate);
        std::vector<std::uint8_t> buffer(bufferSize);
        int seconds = 0;
        bool restart = false;
        while (Decoding()) {
            if (player_->RestartNeeded()) {
                // Decode again from byte 0, keeping only the seconds near
                // the play position.
                library_.reset(decoder);
                player_->ClearBuffers();
                player_->ClearRestartNeeded();
                first = false;
                restart = true;
                break;
            }
            if (seconds > player_->PlayPosition() + kSecondsAhead) {
                Sleep(kPollMs);
                continue;
            }
            std::int32_t produced = 0;
            const std::int32_t result = library_.decode(decoder, buffer.data(), bufferSize, &produced);
            if (produced == 0) { // the end, or an error that left nothing
                finished_ = true;
                running_ = false;
                player_->MarkEnd();
                return;
            }
            if (result != 0)
                return;
            produced = std::clamp(produced, 0, bufferSize);
            std::memset(buffer.data() + produced, 0, bufferSize - produced);
            player_->AddBuffer(buffer.data());
            ++seconds;
        }
        if (!restart)
            return;
    }
}
