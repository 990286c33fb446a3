// mp3decdr-failing.dll: the decoder library's entry points over a stream
// that decodes one second and then fails with nothing produced.
#include "win/stand-ins/FailingMp3Decoder.h"
#include "mp3decdr/mp3decdr.h"

#include <algorithm>
#include <cstring>

struct mp3dec_decoder {
    bool attached = false;
    int decoded = 0; // calls that produced PCM
};

extern "C" {

__declspec(dllexport) mp3dec_t MP3DEC_CALL mp3dec_init(void)
{
    return new mp3dec_decoder;
}

__declspec(dllexport) int32_t MP3DEC_CALL mp3dec_set_config(mp3dec_t, int32_t, int32_t)
{
    return 0;
}

__declspec(dllexport) int32_t MP3DEC_CALL
    mp3dec_init_file(mp3dec_t decoder, void*, mp3dec_seek_callback, mp3dec_read_callback,
                     mp3dec_close_callback, uint32_t, uint32_t, int32_t)
{
    decoder->attached = true;
    decoder->decoded = 0;
    return 0;
}

__declspec(dllexport) int32_t MP3DEC_CALL
    mp3dec_get_stream_info(mp3dec_t, int32_t* channels, int32_t* sampleRate, int32_t* frameBytes,
                           int32_t* totalFrames)
{
    *channels = 1;
    *sampleRate = kFailingDecoderRate;
    *frameBytes = 2;
    *totalFrames = 3 * kFailingDecoderRate;
    return 0;
}

__declspec(dllexport) int32_t MP3DEC_CALL
    mp3dec_decode(mp3dec_t decoder, void* buffer, int32_t size, int32_t* produced)
{
    *produced = 0;
    if (!decoder->attached || decoder->decoded > 0)
        return 5;
    const std::string second = FailingDecoderSecond();
    const auto count = std::min(size, static_cast<int32_t>(second.size()));
    std::memcpy(buffer, second.data(), count);
    *produced = count;
    ++decoder->decoded;
    return 0;
}

__declspec(dllexport) int32_t MP3DEC_CALL mp3dec_reset(mp3dec_t decoder)
{
    decoder->attached = false;
    return 0;
}

__declspec(dllexport) int32_t MP3DEC_CALL mp3dec_uninit(mp3dec_t decoder)
{
    delete decoder;
    return 0;
}

} // extern "C"
