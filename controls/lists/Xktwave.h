#pragma once

// TXKTWave: one sound as the whole image of a RIFF WAVE file in memory. It
// tells the format from the header, plays through a sound player (the
// system's simple one unless given another) and stores itself in streams:
// the image alone, int32 length and image ("Ex"), or a compressed
// container. Every replacement of the image stops the player first.

#include "persistence/Filer.h"
#include "streams/Stream.h"
#include "lists/Xktwave_format.h"
#include "common/Xktobject.h"

#include <cstdint>
#include <memory>
#include <string>

enum class TXKTSndPlayMode : std::uint8_t { sdSync, sdAsync, sdLoop };

// What the wave asks of a sound player. Play gets a whole RIFF WAVE image
// that stays valid while it sounds; Stop ends whatever the player plays.
class TXKTSoundPlayer {
public:
    virtual ~TXKTSoundPlayer() = default;
    // At least one wave output device.
    virtual bool DevicePresent() = 0;
    virtual bool Play(const std::uint8_t* image, TXKTSndPlayMode mode) = 0;
    virtual void Stop() = 0;
};

// The system's player (sndPlaySound from memory, never the default sound).
class TXKTSystemSoundPlayer : public TXKTSoundPlayer {
public:
    bool DevicePresent() override;
    bool Play(const std::uint8_t* image, TXKTSndPlayMode mode) override;
    void Stop() override;
};

// The system reports a wave output device.
bool XKTMMWavePossible();
// False when the file does not exist; else the header test on the file.
bool XKTGetWaveFileInfo(const std::string& fileName, TXKTWaveInfo& info);

class TXKTWave : public TXKTObject {
    CLASSLIB_CLASS(TXKTWave, TXKTObject)
public:
    explicit TXKTWave(std::shared_ptr<TXKTSoundPlayer> player = std::make_shared<TXKTSystemSoundPlayer>());
    // Creates the wave and loads the file.
    explicit TXKTWave(const std::string& fileName,
                      std::shared_ptr<TXKTSoundPlayer> player = std::make_shared<TXKTSystemSoundPlayer>());
    ~TXKTWave() override;

    // Loads replace the image only with a valid one: EInvalidWave "<class>:
    // Cannot open file %s" otherwise, the wave unchanged; a source stream of
    // size 0 empties the wave. EReadError for a length beyond the data.
    void LoadFromFile(const std::string& fileName);
    // The rest of the stream.
    void LoadFromStream(TStream& stream);
    // int32 length, then the image.
    void LoadFromStreamEx(TStream& stream);
    void LoadCompressedFromStream(TStream& stream);

    void SaveToFile(const std::string& fileName) const;
    void SaveToStream(TStream& stream) const;
    void SaveToStreamEx(TStream& stream) const;
    void SaveCompressedToStream(TStream& stream) const;

    // Null empties; a wave is copied; any other class is an assignment error.
    void Assign(const TPersistent* source) override;
    void FreeWave() { NewWave(nullptr); }
    // Takes over the image (may be null), rewinds it and reports the change.
    void NewWave(std::unique_ptr<TMemoryStream> image);

    // False without a call to the player when empty or without a device.
    bool Play() { return PlaySoundExt(TXKTSndPlayMode::sdAsync); }
    bool PlaySoundExt(TXKTSndPlayMode mode);
    void Stop();

    bool GetEmpty() const { return !image_ || image_->Size() == 0; }
    std::int64_t GetSize() const { return GetEmpty() ? 0 : image_->Size(); }
    // All zero when empty.
    TXKTWaveInfo GetInfo() const;
    std::int32_t GetSampleRate() const { return GetInfo().SampleRate; }
    std::uint8_t GetChannelMode() const { return GetInfo().ChannelMode; }
    std::uint8_t GetFormat() const { return GetInfo().PcmFlag; }
    // The block alignment (4 for 16-bit stereo), not the bits per sample.
    std::uint16_t GetBits() const { return GetInfo().BlockAlign; }

    // The binary property "Data" (int32 length and the image), present
    // while an image is held.
    void DefineProperties(TFiler& filer);
    void ReadData(TStream& stream) { LoadFromStreamEx(stream); }
    void WriteData(TStream& stream) const { SaveToStreamEx(stream); }

private:
    void ReadStream(std::int64_t count, TStream& stream);
    void WriteStream(TStream& stream, bool withLength) const;

    std::shared_ptr<TXKTSoundPlayer> player_;
    std::unique_ptr<TMemoryStream> image_;
};

// The typed stream routines for waves: a compressed container, or int32
// length and the image.
void stWriteWave(TStream& stream, const TXKTWave& wave, bool compressed);
void stReadWave(TStream& stream, TXKTWave& wave, bool compressed);
