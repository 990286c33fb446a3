/* The entry points of mp3decdr.dll, shared by the library and its loader so
   that both sides agree on types and calling convention on every target.
   The library decodes an MP3 stream that it reads through the caller's
   callbacks into interleaved 16-bit PCM. */
#pragma once

#include <stdint.h>

#if defined(_WIN32)
#define MP3DEC_CALL __cdecl
#else
#define MP3DEC_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct mp3dec_decoder* mp3dec_t;

/* Sets the read position (origin 0 from the start, 1 from the current
   position, 2 back from the end) and returns the new position. */
typedef int32_t(MP3DEC_CALL* mp3dec_seek_callback)(void* user, int32_t offset, int32_t origin);
/* Delivers up to size bytes at the read position and returns how many; fewer
   only at the end of the stream (or when the caller gives up). */
typedef int32_t(MP3DEC_CALL* mp3dec_read_callback)(void* user, void* buffer, int32_t size);
/* Called when the library lets go of the stream; returns 0. */
typedef int32_t(MP3DEC_CALL* mp3dec_close_callback)(void* user);

/* A new decoder, or NULL. */
mp3dec_t MP3DEC_CALL mp3dec_init(void);
/* No settings are defined yet: 0 and 0. Returns 0. */
int32_t MP3DEC_CALL mp3dec_set_config(mp3dec_t decoder, int32_t option, int32_t value);
/* Attaches a stream of the given total size (low and high 32 bits) and reads
   its first frames. 0 on success. */
int32_t MP3DEC_CALL mp3dec_init_file(mp3dec_t decoder, void* user, mp3dec_seek_callback seek,
                                     mp3dec_read_callback read, mp3dec_close_callback close, uint32_t sizeLow,
                                     uint32_t sizeHigh, int32_t flags);
/* Channels, sampling rate (Hz), bytes per sample frame of all channels and
   the stream's length in sample frames. 0 on success. */
int32_t MP3DEC_CALL mp3dec_get_stream_info(mp3dec_t decoder, int32_t* channels, int32_t* sampleRate,
                                           int32_t* frameBytes, int32_t* totalFrames);
/* Fills at most size bytes of buffer with PCM; *produced is 0 at the end of
   the stream. 0 on success. */
int32_t MP3DEC_CALL mp3dec_decode(mp3dec_t decoder, void* buffer, int32_t size, int32_t* produced);
/* Lets go of the stream; the decoder takes a new one with mp3dec_init_file. */
int32_t MP3DEC_CALL mp3dec_reset(mp3dec_t decoder);
/* Frees the decoder. */
int32_t MP3DEC_CALL mp3dec_uninit(mp3dec_t decoder);

#ifdef __cplusplus
}
#endif
