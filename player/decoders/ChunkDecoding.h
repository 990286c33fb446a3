// One audio chunk of the player control decoded into one wave buffer: whole
// frames are decoded into a work area that may run past the buffer, and the
// buffer's first bytes are what gets played.
#pragma once

#include "decoders/svDecode.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct ChunkLayout {
    std::size_t frames = 0;     // frames read per chunk
    std::size_t inputBytes = 0; // bytes read from the chunk
    std::size_t workBytes = 0;  // PCM bytes the frames decode to
};

// Talvoric: 28-byte frames of 416 PCM bytes; ceil(bufferSize / 416) frames.
ChunkLayout TalvoricChunkLayout(std::size_t bufferSize);
// G.723.1: 24-byte frame slots of 480 PCM bytes; ceil(bufferSize / 480) frames.
ChunkLayout G7231ChunkLayout(std::size_t bufferSize);

// Decodes the frames of one chunk (input holds layout.inputBytes) and returns
// the work area: layout.workBytes of 16-bit PCM, at least bufferSize.
std::vector<std::uint8_t> DecodeTalvoricChunk(svDecode& decoder, const std::uint8_t* input,
                                              std::size_t bufferSize);
std::vector<std::uint8_t> DecodeG7231Chunk(const std::uint8_t* input, std::size_t bufferSize);
