/*
 * Forwards the control's calls to a decode thread built on first need. Choosing a device,
 * announcing a size, queueing data and starting go through Decoder(), which creates the thread;
 * the other calls test decoder_ themselves and do nothing or return 0 while it is empty.
 */
#include "mp3/SonveloMp3.h"

#include <algorithm>
#include <limits>

TSonveloMp3::TSonveloMp3(std::function<void()> endHandler, std::string libraryName)
    : endHandler_(std::move(endHandler)), libraryName_(std::move(libraryName))
{
}

TSonveloMp3::~TSonveloMp3() = default;

MP3DecodeThread& TSonveloMp3::Decoder()
{
    std::lock_guard lock(lock_);
    if (!decoder_) {
        auto decoder = std::make_unique<MP3DecodeThread>(libraryName_.c_str());
        // The finish notice is registered before the thread starts. decoder_ is filled last, so an
        // exception on the way leaves it empty and the next call tries again.
        decoder->SetOnFinish(endHandler_);
        decoder->Start();
        decoder_ = std::move(decoder);
    }
    return *decoder_;
}

void TSonveloMp3::SetDevice(long device)
{
    Decoder().SetDevice(static_cast<int>(device));
}

void TSonveloMp3::SetDataSize(long bytes)
{
    Decoder().SetDataSize(static_cast<std::int32_t>(bytes));
}

bool TSonveloMp3::Queue(const std::uint8_t* chunk, std::size_t length, std::uint32_t chunkSize)
{
    // The configured size is read, never more than the string holds: the
    // last chunk of a stream is shorter.
    const std::size_t count = std::min<std::size_t>(length, chunkSize);
    // Checked before Decoder() is called, so an empty chunk creates no thread; the upper bound
    // keeps the cast to 32 signed bits from changing the count.
    if (!chunk || count == 0 || count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        return false;
    return Decoder().AddData(chunk, static_cast<std::int32_t>(count));
}

void TSonveloMp3::StartPlay()
{
    Decoder().StartPlay();
}

void TSonveloMp3::PausePlay()
{
    if (decoder_)
        decoder_->PausePlay();
}

void TSonveloMp3::StopPlay()
{
    if (decoder_)
        decoder_->StopPlay();
}

long TSonveloMp3::Position()
{
    return decoder_ ? decoder_->PlayPosition() : 0;
}

void TSonveloMp3::SetPosition(long seconds)
{
    if (decoder_)
        decoder_->SeekTo(static_cast<std::int32_t>(seconds));
}

long TSonveloMp3::Length()
{
    return decoder_ ? decoder_->GetDuration() : 0;
}
