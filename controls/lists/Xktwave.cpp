#include "lists/Xktwave.h"

#include "text/AnsiText.h"
#include "support/Exceptions.h"
#include "streams/FileStream.h"
#include "storage/Xktstreamutils.h"

#include <windows.h>
#include <mmsystem.h>

#include <string>

bool TXKTSystemSoundPlayer::DevicePresent()
{
    return XKTMMWavePossible();
}

bool TXKTSystemSoundPlayer::Play(const std::uint8_t* image, TXKTSndPlayMode mode)
{
    UINT flags = SND_NODEFAULT | SND_MEMORY;
    if (mode != TXKTSndPlayMode::sdSync)
        flags |= SND_ASYNC;
    if (mode == TXKTSndPlayMode::sdLoop)
        flags |= SND_LOOP;
    return sndPlaySoundA(reinterpret_cast<LPCSTR>(image), flags) != FALSE;
}

void TXKTSystemSoundPlayer::Stop()
{
    sndPlaySoundA(nullptr, SND_MEMORY);
}

bool XKTMMWavePossible()
{
    return waveOutGetNumDevs() > 0;
}

bool XKTGetWaveFileInfo(const std::string& fileName, TXKTWaveInfo& info)
{
    const DWORD attributes = GetFileAttributesW(ToWide(fileName).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    TFileStream stream(fileName, FileMode::OpenRead);
    return XKTGetWaveStreamInfo(&stream, info);
}

TXKTWave::TXKTWave(std::shared_ptr<TXKTSoundPlayer> player) : player_(std::move(player)) {}

TXKTWave::TXKTWave(const std::string& fileName, std::shared_ptr<TXKTSoundPlayer> player)
    : TXKTWave(std::move(player))
{
    LoadFromFile(fileName);
}

TXKTWave::~TXKTWave()
{
    if (image_)
        player_->Stop();
}

void TXKTWave::LoadFromFile(const std::string& fileName)
{
    TFileStream stream(fileName, FileMode::OpenRead);
    LoadFromStream(stream);
}

void TXKTWave::LoadFromStream(TStream& stream)
{
    ReadStream(stream.Size() - stream.Position(), stream);
}

void TXKTWave::LoadFromStreamEx(TStream& stream)
{
    if (stream.Size() == 0) {
        FreeWave();
        return;
    }
    ReadStream(stReadCheckedSize(stream), stream);
}

void TXKTWave::LoadCompressedFromStream(TStream& stream)
{
    TMemoryStream expanded;
    LoadCompressedStream(stream, expanded);
    expanded.SetPosition(0);
    LoadFromStream(expanded);
}

void TXKTWave::SaveToFile(const std::string& fileName) const
{
    TFileStream stream(fileName, FileMode::Create);
    SaveToStream(stream);
}

void TXKTWave::SaveToStream(TStream& stream) const
{
    WriteStream(stream, false);
}

void TXKTWave::SaveToStreamEx(TStream& stream) const
{
    WriteStream(stream, true);
}

void TXKTWave::SaveCompressedToStream(TStream& stream) const
{
    TMemoryStream image;
    SaveToStream(image);
    image.SetPosition(0);
    SaveCompressedStream(image, stream, image.Size());
}

void TXKTWave::Assign(const TPersistent* source)
{
    if (!source) {
        FreeWave();
        return;
    }
    if (!source->Is<TXKTWave>()) {
        TXKTObject::Assign(source);
        return;
    }
    const auto& other = static_cast<const TXKTWave&>(*source);
    if (&other == this)
        return;
    auto copy = std::make_unique<TMemoryStream>();
    if (other.image_)
        copy->WriteBuffer(other.image_->Memory(), static_cast<std::size_t>(other.image_->Size()));
    NewWave(std::move(copy));
}

void TXKTWave::NewWave(std::unique_ptr<TMemoryStream> image)
{
    if (image_)
        player_->Stop();
    image_ = std::move(image);
    if (image_)
        image_->SetPosition(0);
    Change();
}

bool TXKTWave::PlaySoundExt(TXKTSndPlayMode mode)
{
    if (GetEmpty() || !player_->DevicePresent())
        return false;
    return player_->Play(image_->Memory(), mode);
}

void TXKTWave::Stop()
{
    player_->Stop();
}

TXKTWaveInfo TXKTWave::GetInfo() const
{
    TXKTWaveInfo info;
    if (!GetEmpty()) {
        image_->SetPosition(0);
        if (!XKTGetWaveStreamInfo(image_.get(), info))
            info = {};
    }
    return info;
}

void TXKTWave::DefineProperties(TFiler& filer)
{
    filer.DefineBinaryProperty(
        "Data", [this](TStream& stream) { ReadData(stream); }, [this](TStream& stream) { WriteData(stream); },
        image_ != nullptr);
}

void TXKTWave::ReadStream(std::int64_t count, TStream& stream)
{
    if (stream.Size() == 0) {
        FreeWave();
        return;
    }
    if (count < 0 || count > stream.Size() - stream.Position())
        throw EReadError(RtlText::ReadError);
    auto image = std::make_unique<TMemoryStream>();
    if (count > 0)
        image->CopyFrom(stream, count);
    image->SetPosition(0);
    TXKTWaveInfo info;
    if (!XKTGetWaveStreamInfo(image.get(), info))
        throw EInvalidWave(std::string(ClassName()) + ": " + kXKTWaveOpenError);
    NewWave(std::move(image));
}

void TXKTWave::WriteStream(TStream& stream, bool withLength) const
{
    const std::int64_t size = image_ ? image_->Size() : 0;
    if (withLength)
        stWriteInteger(stream, static_cast<std::int32_t>(size));
    if (size > 0)
        stream.WriteBuffer(image_->Memory(), static_cast<std::size_t>(size));
}

void stWriteWave(TStream& stream, const TXKTWave& wave, bool compressed)
{
    if (compressed)
        wave.SaveCompressedToStream(stream);
    else
        wave.SaveToStreamEx(stream);
}

void stReadWave(TStream& stream, TXKTWave& wave, bool compressed)
{
    if (compressed)
        wave.LoadCompressedFromStream(stream);
    else
        wave.LoadFromStreamEx(stream);
}
