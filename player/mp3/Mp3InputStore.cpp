/*
 * Keeps a growing byte stream in fixed-size chunks, copies any received range back out, and does
 * the seek, read-limit and duration arithmetic for such a stream. Received bytes fill the chunks
 * without gaps, so a stream position alone gives both the chunk, by division, and the offset in
 * it, by remainder. The free functions hold no state and work on the totals passed to them.
 */
#include "mp3/Mp3InputStore.h"

#include <algorithm>
#include <cstring>
#include <limits>

bool Mp3InputStore::Append(const void* bytes, std::size_t count)
{
    // Subtracting from the maximum avoids a sum that could overflow; the test comes before any
    // copying, so a refused call changes nothing.
    if (count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() - received_))
        return false;
    const auto* from = static_cast<const std::uint8_t*>(bytes);
    while (count > 0) {
        const std::int32_t offset = received_ % kChunkSize;
        // Appending 20000 bytes to an empty store puts 15000 in the first chunk and 5000 in a
        // second.
        if (offset == 0 && static_cast<std::size_t>(received_ / kChunkSize) == chunks_.size())
            chunks_.push_back(std::make_unique<Chunk>());
        const auto part = static_cast<std::int32_t>(std::min<std::size_t>(count, kChunkSize - offset));
        std::memcpy(chunks_.back()->data() + offset, from, part);
        from += part;
        count -= part;
        received_ += part;
    }
    return true;
}

void Mp3InputStore::Clear()
{
    chunks_.clear();
    received_ = 0;
}

std::int32_t Mp3InputStore::ChunkFill(std::size_t index) const
{
    if (index >= chunks_.size())
        return 0;
    if (index + 1 < chunks_.size())
        return kChunkSize;
    // With 20000 bytes received, index 1 gives 20000 - 15000 = 5000.
    return received_ - static_cast<std::int32_t>(index) * kChunkSize;
}

void Mp3InputStore::CopyOut(std::int32_t position, void* out, std::int32_t count) const
{
    auto* to = static_cast<std::uint8_t*>(out);
    while (count > 0) {
        const std::int32_t offset = position % kChunkSize;
        const std::int32_t part = std::min(count, kChunkSize - offset);
        std::memcpy(to, chunks_[position / kChunkSize]->data() + offset, part);
        to += part;
        position += part;
        count -= part;
    }
}

std::int32_t Mp3SeekPosition(std::int32_t current, std::int32_t offset, std::int32_t origin,
                             std::int32_t total)
{
    // The sum is formed in 64 bits so that it cannot overflow before the clamp; an origin other
    // than 1 or 2 counts from the start.
    std::int64_t position = offset;
    if (origin == 1)
        position = std::int64_t{current} + offset;
    else if (origin == 2)
        position = std::int64_t{total} - offset;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(position, 0, std::max(total, 0)));
}

std::int32_t Mp3ReadLimit(std::int32_t position, std::int32_t size, std::int32_t total)
{
    if (size <= 0 || position < 0 || position >= total)
        return 0;
    return std::min(size, total - position);
}

std::int32_t Mp3DurationSeconds(std::int32_t totalFrames, std::int32_t rate)
{
    if (rate <= 0 || totalFrames <= 0)
        return 0;
    // 110250 frames at 44100 Hz are 2.5 seconds and give 3.
    return static_cast<std::int32_t>(static_cast<double>(totalFrames) / rate + 0.5);
}
