// mp3decdr.dll: decodes MP3 streams read through the caller's callbacks with
// the system's MPEG Layer-3 codec of the audio compression manager. The
// stream facts come from our own frame-header parsing.
#include "mp3decdr/mp3decdr.h"

#include "mp3decdr/Mp3Frames.h"
#include "support/WinHandles.h"

#include <windows.h>
#include <mmsystem.h>
#include <mmreg.h>
#include <msacm.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

namespace {

// Results of the entry points.
constexpr int32_t kOk = 0;
constexpr int32_t kBadArgument = 1;
// Also what mp3dec_get_stream_info and mp3dec_decode return while no codec stream is open.
constexpr int32_t kNotMp3 = 2;
constexpr int32_t kNoCodec = 3;
constexpr int32_t kReadFailed = 4; // the caller's read gave up before the end
constexpr int32_t kConvertFailed = 5;
constexpr int32_t kNoMemory = 6;

// Bytes looked at for the first frame after an ID3v2 tag.
constexpr int32_t kProbeSize = 16384;
// Bytes read per conversion.
constexpr int32_t kInputBlock = 4096;

// Runs an entry point's body; no exception leaves the library.
template <typename Body>
int32_t Guarded(Body body)
{
    // The bodies run the caller's callbacks as well, so an exception thrown there is turned into a
    // result here too. Running out of memory has a result of its own; anything else becomes
    // kBadArgument.
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return kNoMemory;
    } catch (...) {
        return kBadArgument;
    }
}

} // namespace

// One decoder serves one stream at a time. The input buffer always ends at the read position, so
// position minus input.size() is the stream offset of input's first byte. Of pcm, the bytes from
// pcmTaken on are still owed to the caller. An open codec stream is the sign that mp3dec_init_file
// succeeded.
struct mp3dec_decoder {
    void* user = nullptr;
    mp3dec_seek_callback seek = nullptr;
    mp3dec_read_callback read = nullptr;
    mp3dec_close_callback close = nullptr;
    std::uint64_t totalSize = 0;
    std::uint64_t position = 0; // read position in the stream
    bool attached = false;
    Mp3StreamInfo info;
    AcmStreamHandle stream;
    std::vector<std::uint8_t> input; // read, not yet taken by the codec
    std::vector<std::uint8_t> pcm;   // decoded, not yet handed out
    std::size_t pcmTaken = 0;
    bool inputEnded = false; // the whole stream was read
    bool flushed = false;    // the codec gave out its last samples
    bool started = false;    // the codec has had its first block

    // Calls the close callback at most once per attached stream, since attached is cleared right
    // after; a reset followed by an uninit therefore closes once. The callbacks, totalSize and
    // position keep their old values until mp3dec_init_file overwrites them.
    void Detach()
    {
        if (attached && close)
            close(user);
        attached = false;
        stream.Reset();
        input.clear();
        pcm.clear();
        pcmTaken = 0;
        inputEnded = flushed = started = false;
        info = {};
    }

    // Reads up to size bytes onto the end of input. A short read before the
    // stream's end means the caller gave up: false.
    bool ReadMore(std::uint64_t size)
    {
        // The position comes from the caller's seek and may lie past totalSize, where a plain
        // unsigned subtraction would wrap to a huge count.
        const std::uint64_t left = totalSize > position ? totalSize - position : 0;
        // The kProbeSize cap keeps the count within int32_t. With 4096 asked for and 1000 bytes
        // left, 1000 are read.
        const auto wanted = static_cast<int32_t>(std::min<std::uint64_t>({size, left, kProbeSize}));
        // A full read that reaches the exact end does not set inputEnded; the next call finds
        // nothing left and sets it here.
        if (wanted == 0) {
            inputEnded = true;
            return true;
        }
        const std::size_t old = input.size();
        input.resize(old + wanted);
        const int32_t got = read(user, input.data() + old, wanted);
        // Only bytes really delivered stay in input: a result of -1 shrinks it back to its old
        // size and leaves position unchanged, and a result above wanted counts as wanted.
        input.resize(old + std::clamp(got, 0, wanted));
        position += input.size() - old;
        if (got >= wanted)
            return true;
        if (position >= totalSize) {
            inputEnded = true;
            return true;
        }
        return false;
    }

    // Needs info to be filled in, as the source format is built from the first frame. On failure
    // stream stays empty, so later decode calls are refused.
    int32_t OpenCodec()
    {
        const Mp3FrameHeader& first = info.first;
        MPEGLAYER3WAVEFORMAT source{};
        source.wfx.wFormatTag = WAVE_FORMAT_MPEGLAYER3;
        source.wfx.nChannels = static_cast<WORD>(first.channels);
        source.wfx.nSamplesPerSec = static_cast<DWORD>(first.sampleRate);
        // Kilobits to bytes per second: 128 kbps gives 16000.
        source.wfx.nAvgBytesPerSec = static_cast<DWORD>(first.bitrateKbps * 1000 / 8);
        source.wfx.nBlockAlign = 1;
        source.wfx.wBitsPerSample = 0;
        source.wfx.cbSize = MPEGLAYER3_WFX_EXTRA_BYTES;
        source.wID = MPEGLAYER3_ID_MPEG;
        source.fdwFlags = MPEGLAYER3_FLAG_PADDING_ISO;
        // The block size is that of an unpadded frame, so the padding byte is taken off: a padded
        // first frame of 418 bytes gives 417.
        source.nBlockSize = static_cast<WORD>(first.frameLength - (first.padding ? 1 : 0));
        source.nFramesPerBlock = 1;
        source.nCodecDelay = 0;

        WAVEFORMATEX target{};
        target.wFormatTag = WAVE_FORMAT_PCM;
        target.nChannels = source.wfx.nChannels;
        target.nSamplesPerSec = source.wfx.nSamplesPerSec;
        target.wBitsPerSample = 16;
        // Two bytes per 16-bit sample: stereo gives 4 bytes per sample frame, and at 44100 Hz
        // 176400 bytes per second.
        target.nBlockAlign = static_cast<WORD>(target.nChannels * 2);
        target.nAvgBytesPerSec = target.nSamplesPerSec * target.nBlockAlign;

        HACMSTREAM opened = nullptr;
        if (acmStreamOpen(&opened, nullptr, &source.wfx, &target, nullptr, 0, 0,
                          ACM_STREAMOPENF_NONREALTIME) != MMSYSERR_NOERROR)
            return kNoCodec;
        stream.Reset(opened);
        return kOk;
    }

    // Hands the input read so far to the codec (all of it, with the end flag,
    // once the stream is read) and appends what it gives out to pcm.
    int32_t Convert()
    {
        const bool last = inputEnded;
        const auto inputSize = static_cast<DWORD>(input.size());
        DWORD outputSize = 0;
        // Asks for at least one byte, because the closing conversions may have no input left and
        // still need an output buffer.
        if (acmStreamSize(stream.Get(), std::max<DWORD>(inputSize, 1), &outputSize, ACM_STREAMSIZEF_SOURCE) !=
            MMSYSERR_NOERROR)
            return kConvertFailed;
        // The codec's estimate covers the samples it holds back too.
        outputSize = outputSize * 2 + 4 * 1152 * 2 * 2;
        // The fixed part is 18432 bytes, four stereo frames of 1152 samples, so there is room even
        // when the estimate is tiny.
        std::vector<std::uint8_t> output(outputSize);
        // This byte is not counted in cbSrcLength. It must be added before data() is taken, as
        // growing the vector may move it, and every path below removes it again.
        input.push_back(0); // a valid address even when empty
        ACMSTREAMHEADER header{};
        header.cbStruct = sizeof header;
        header.pbSrc = input.data();
        header.cbSrcLength = inputSize;
        header.pbDst = output.data();
        header.cbDstLength = outputSize;
        if (acmStreamPrepareHeader(stream.Get(), &header, 0) != MMSYSERR_NOERROR) {
            input.pop_back();
            return kConvertFailed;
        }
        // The first block carries the start flag. Later ones ask for whole blocks only, and the
        // last drops that limit so that a partial tail is taken too.
        DWORD flags = started ? ACM_STREAMCONVERTF_BLOCKALIGN : ACM_STREAMCONVERTF_START;
        if (last)
            flags = (flags & ~ACM_STREAMCONVERTF_BLOCKALIGN) | ACM_STREAMCONVERTF_END;
        const MMRESULT converted = acmStreamConvert(stream.Get(), &header, flags);
        // Unprepared before the result is checked, so that a failed conversion releases the header
        // too while both buffers still exist.
        acmStreamUnprepareHeader(stream.Get(), &header, 0);
        input.pop_back();
        if (converted != MMSYSERR_NOERROR)
            return kConvertFailed;
        started = true;
        // What the codec did not take stays at the front and is joined by the next read: if it
        // uses 3753 of 4096 bytes, 343 remain.
        input.erase(input.begin(), input.begin() + std::min<DWORD>(header.cbSrcLengthUsed, inputSize));
        pcm.insert(pcm.end(), output.begin(), output.begin() + header.cbDstLengthUsed);
        // Only an end conversion that yields nothing finishes the stream; one that still gives
        // samples makes mp3dec_decode ask again.
        if (last && header.cbDstLengthUsed == 0)
            flushed = true;
        return kOk;
    }
};

extern "C" {

mp3dec_t MP3DEC_CALL mp3dec_init(void)
{
    try {
        return new mp3dec_decoder;
    } catch (...) {
        return nullptr;
    }
}

int32_t MP3DEC_CALL mp3dec_set_config(mp3dec_t decoder, int32_t, int32_t)
{
    return decoder ? kOk : kBadArgument;
}

int32_t MP3DEC_CALL mp3dec_init_file(mp3dec_t decoder, void* user, mp3dec_seek_callback seek,
                                     mp3dec_read_callback read, mp3dec_close_callback close, uint32_t sizeLow,
                                     uint32_t sizeHigh, int32_t)
{
    if (!decoder || !seek || !read)
        return kBadArgument;
    return Guarded([&]() -> int32_t {
        // An earlier stream is closed before the new one replaces its callbacks; bad arguments are
        // refused above and leave it untouched.
        decoder->Detach();
        decoder->user = user;
        decoder->seek = seek;
        decoder->read = read;
        decoder->close = close;
        decoder->totalSize = std::uint64_t{sizeHigh} << 32 | sizeLow;
        // From here the close callback is owed even if a later step fails; the next init, reset or
        // uninit makes the call.
        decoder->attached = true;
        decoder->position = std::max(seek(user, 0, 0), 0);

        // An ID3v2 tag is skipped whole, however long.
        if (!decoder->ReadMore(10))
            return kReadFailed;
        const std::size_t tag = Id3v2TagSize(decoder->input.data(), decoder->input.size());
        if (tag > 0) {
            // The seek callback takes a 32-bit signed offset, so a tag beyond that range cannot be
            // skipped.
            if (tag > static_cast<std::uint64_t>(std::numeric_limits<int32_t>::max()))
                return kNotMp3;
            // The ten bytes belong to the tag and are dropped. Without a tag they stay, and the
            // next read continues behind them.
            decoder->input.clear();
            decoder->position = std::max(seek(user, static_cast<int32_t>(tag), 0), 0);
        }
        if (!decoder->ReadMore(kProbeSize))
            return kReadFailed;
        // Stream offset of input's first byte: after a 2048-byte tag and a full probe, 18432 -
        // 16384 = 2048. Without a tag it is 0 when the first seek returned 0.
        const std::uint64_t start = decoder->position - decoder->input.size();
        const auto info = DescribeMp3Stream(decoder->input.data(), decoder->input.size(),
                                            decoder->totalSize > start ? decoder->totalSize - start : 0);
        if (!info || info->first.layer != 3)
            return kNotMp3;
        decoder->info = *info;
        decoder->info.firstFrameOffset += start;
        // The local info still holds the offset relative to input, while decoder->info now holds
        // the one from the stream's start. The probed bytes that remain become the codec's first
        // input.
        decoder->input.erase(decoder->input.begin(), decoder->input.begin() + info->firstFrameOffset);
        return decoder->OpenCodec();
    });
}

int32_t MP3DEC_CALL mp3dec_get_stream_info(mp3dec_t decoder, int32_t* channels, int32_t* sampleRate,
                                           int32_t* frameBytes, int32_t* totalFrames)
{
    if (!decoder || !channels || !sampleRate || !frameBytes || !totalFrames)
        return kBadArgument;
    // Without an open codec all four outputs are set to 0. Lengths beyond int32_t are reported as
    // its maximum; 1000 frames of 1152 samples give 1152000.
    const bool known = static_cast<bool>(decoder->stream);
    const Mp3FrameHeader& first = decoder->info.first;
    *channels = known ? first.channels : 0;
    *sampleRate = known ? first.sampleRate : 0;
    *frameBytes = known ? first.channels * 2 : 0;
    *totalFrames = known ? static_cast<int32_t>(std::min<std::uint64_t>(decoder->info.TotalSampleFrames(),
                                                                        std::numeric_limits<int32_t>::max()))
                         : 0;
    return known ? kOk : kNotMp3;
}

int32_t MP3DEC_CALL mp3dec_decode(mp3dec_t decoder, void* buffer, int32_t size, int32_t* produced)
{
    if (!decoder || !buffer || size < 0 || !produced)
        return kBadArgument;
    *produced = 0;
    if (!decoder->stream)
        return kNotMp3;
    return Guarded([&]() -> int32_t {
        const auto wanted = static_cast<std::size_t>(size);
        // Each turn reads one block, if any is left, and converts it; after the end of input the
        // turns only drain the codec. An error returns with *produced at 0, and samples already in
        // pcm stay for a later call.
        while (decoder->pcm.size() - decoder->pcmTaken < wanted && !decoder->flushed) {
            if (!decoder->inputEnded && !decoder->ReadMore(kInputBlock))
                return kReadFailed;
            if (const int32_t result = decoder->Convert(); result != kOk)
                return result;
        }
        const std::size_t count = std::min(wanted, decoder->pcm.size() - decoder->pcmTaken);
        std::memcpy(buffer, decoder->pcm.data() + decoder->pcmTaken, count);
        decoder->pcmTaken += count;
        // Surplus samples stay in pcm behind pcmTaken, and Convert appends after them, so the
        // offset remains valid until everything is taken.
        if (decoder->pcmTaken == decoder->pcm.size()) {
            decoder->pcm.clear();
            decoder->pcmTaken = 0;
        }
        *produced = static_cast<int32_t>(count);
        return kOk;
    });
}

int32_t MP3DEC_CALL mp3dec_reset(mp3dec_t decoder)
{
    if (!decoder)
        return kBadArgument;
    decoder->Detach();
    return kOk;
}

int32_t MP3DEC_CALL mp3dec_uninit(mp3dec_t decoder)
{
    if (!decoder)
        return kBadArgument;
    // Detach comes first, as the close callback needs the decoder's fields. The handle is invalid
    // afterwards.
    decoder->Detach();
    delete decoder;
    return kOk;
}

} // extern "C"
