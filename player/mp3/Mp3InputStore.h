// Mp3InputStore: the MP3 bytes received so far, kept whole in chunks of
// 15000 bytes so that decoding can start again from byte 0; a chunk once
// filled is never copied again. Not locked: its owner locks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class Mp3InputStore {
public:
    static constexpr std::int32_t kChunkSize = 15000;

    // Appends count bytes, filling the last chunk first. False, and nothing
    // stored, when the total would pass 2^31 - 1 bytes.
    bool Append(const void* bytes, std::size_t count);
    void Clear();

    std::int32_t Received() const { return received_; }
    std::size_t ChunkCount() const { return chunks_.size(); }
    // Bytes held by chunk index.
    std::int32_t ChunkFill(std::size_t index) const;
    // Copies count bytes from position on; position + count must not pass
    // Received().
    void CopyOut(std::int32_t position, void* out, std::int32_t count) const;

private:
    using Chunk = std::array<std::uint8_t, kChunkSize>;
    std::vector<std::unique_ptr<Chunk>> chunks_;
    std::int32_t received_ = 0;
};

// The read position after a seek of the decoder library: origin 0 from the
// start, 1 from the current position, 2 back from the end of a stream of
// total bytes; kept within 0..total.
std::int32_t Mp3SeekPosition(std::int32_t current, std::int32_t offset, std::int32_t origin,
                             std::int32_t total);
// How many of size bytes a read at position may deliver from a stream of
// total bytes: never past its end, 0 at or beyond it.
std::int32_t Mp3ReadLimit(std::int32_t position, std::int32_t size, std::int32_t total);
// Whole seconds of totalFrames sample frames at rate, rounded half up; 0 for
// a rate of 0 or below.
std::int32_t Mp3DurationSeconds(std::int32_t totalFrames, std::int32_t rate);
