/*
 * Builds the checked operations of a stream on its Read, Write and Seek, and implements those
 * three over a growable byte vector. ReadBuffer and WriteBuffer turn a short count into an
 * exception, and CopyFrom runs on them, so a copy stops at the first shortfall. The memory
 * stream's position is never negative but may lie past the end of the data.
 */
#include "streams/Stream.h"

#include "support/Exceptions.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Bytes moved per step of CopyFrom.
constexpr std::size_t kCopyChunk = 64 * 1024;

} // namespace

std::int64_t TStream::Position() const
{
    // Seeking by 0 from the current place changes nothing.
    return const_cast<TStream*>(this)->Seek(0, TSeekOrigin::soCurrent);
}

std::int64_t TStream::Size() const
{
    auto& self = const_cast<TStream&>(*this);
    // The size is found by seeking to the end, so the position has to be noted first and restored
    // afterwards.
    const std::int64_t position = self.Seek(0, TSeekOrigin::soCurrent);
    const std::int64_t size = self.Seek(0, TSeekOrigin::soEnd);
    self.Seek(position, TSeekOrigin::soBeginning);
    return size;
}

void TStream::SetSize(std::int64_t /*size*/)
{
    throw EStreamError("Stream size cannot be changed");
}

void TStream::ReadBuffer(void* buffer, std::size_t count)
{
    // One call must deliver everything; there is no second try for the remainder. A count of 0
    // never reaches Read, so the buffer may then be null.
    if (count != 0 && Read(buffer, count) != count)
        throw EReadError(RtlText::ReadError);
}

void TStream::WriteBuffer(const void* buffer, std::size_t count)
{
    if (count != 0 && Write(buffer, count) != count)
        throw EWriteError(RtlText::WriteError);
}

std::int64_t TStream::CopyFrom(TStream& source, std::int64_t count)
{
    // A count of 0 means the whole source, which is rewound first. An empty source leaves the
    // count at 0, and the loop does not run.
    if (count == 0) {
        source.SetPosition(0);
        count = source.Size();
    }
    if (count < 0)
        throw EReadError(RtlText::ReadError);
    std::vector<std::uint8_t> chunk(static_cast<std::size_t>(std::min<std::int64_t>(count, kCopyChunk)));
    // A copy of 150000 bytes takes steps of 65536, 65536 and 18928. Steps already written stay in
    // the destination when a later one throws.
    for (std::int64_t left = count; left > 0;) {
        const auto step = static_cast<std::size_t>(std::min<std::int64_t>(left, kCopyChunk));
        source.ReadBuffer(chunk.data(), step);
        WriteBuffer(chunk.data(), step);
        left -= static_cast<std::int64_t>(step);
    }
    return count;
}

std::size_t TMemoryStream::Read(void* buffer, std::size_t count)
{
    // Zero or negative when the position is at or past the end, which reads as end of data.
    const std::int64_t left = Size() - position_;
    if (left <= 0 || count == 0)
        return 0;
    const std::size_t done =
        static_cast<std::uint64_t>(left) < count ? static_cast<std::size_t>(left) : count;
    std::memcpy(buffer, data_.data() + position_, done);
    position_ += static_cast<std::int64_t>(done);
    return done;
}

std::size_t TMemoryStream::Write(const void* buffer, std::size_t count)
{
    if (count == 0)
        return 0;
    const auto end = static_cast<std::uint64_t>(position_) + count;
    // Keeps the new end within what a vector can hold, so that the cast to size_t below loses
    // nothing.
    if (end > static_cast<std::uint64_t>(std::numeric_limits<std::ptrdiff_t>::max()))
        return 0;
    try {
        // Growing also zero-fills a gap left by Seek: 3 bytes written at position 10 of a 4-byte
        // stream make it 13 long, with bytes 4 to 9 zero.
        if (end > data_.size())
            data_.resize(static_cast<std::size_t>(end));
    } catch (const std::bad_alloc&) {
        return 0; // WriteBuffer turns the short count into its error
    }
    std::memcpy(data_.data() + position_, buffer, count);
    position_ = static_cast<std::int64_t>(end);
    return count;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin)
{
    std::int64_t base = 0;
    if (origin == TSeekOrigin::soCurrent)
        base = position_;
    else if (origin == TSeekOrigin::soEnd)
        base = Size();
    // Compared by subtraction because base + offset itself could overflow; the position then stops
    // at the largest value. Below, base 5 with offset -8 gives 0.
    if (offset > 0 && base > std::numeric_limits<std::int64_t>::max() - offset)
        position_ = std::numeric_limits<std::int64_t>::max();
    else
        position_ = std::max<std::int64_t>(base + offset, 0); // base >= 0: no overflow below
    return position_;
}

void TMemoryStream::SetSize(std::int64_t size)
{
    if (size < 0 || static_cast<std::uint64_t>(size) >
                        static_cast<std::uint64_t>(std::numeric_limits<std::ptrdiff_t>::max()))
        throw EStreamError("Out of memory while expanding memory stream");
    try {
        data_.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        throw EStreamError("Out of memory while expanding memory stream");
    }
    position_ = std::min(position_, size);
}

void TMemoryStream::Clear()
{
    data_.clear();
    // Without this the next Write would start at the old position and put zeros before its data.
    position_ = 0;
}

void TMemoryStream::LoadFromStream(TStream& source)
{
    source.SetPosition(0);
    const std::int64_t size = source.Size();
    SetSize(size);
    if (size > 0)
        source.ReadBuffer(data_.data(), static_cast<std::size_t>(size));
    position_ = 0;
}

void TMemoryStream::SaveToStream(TStream& destination) const
{
    // Writes from the first byte, wherever the position is, and leaves that position alone.
    if (!data_.empty())
        destination.WriteBuffer(data_.data(), data_.size());
}
