#pragma once

// Streams of bytes. Read and Write move what they can and answer how many
// bytes that was (a short count at the end of the data or on an error);
// ReadBuffer and WriteBuffer move exactly the count or raise EReadError
// "Stream read error" / EWriteError "Stream write error".

#include "support/ClassInfo.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream : public TObject {
    CLASSLIB_CLASS(TStream, TObject)
public:
    TStream() = default;
    TStream(const TStream&) = delete;
    TStream& operator=(const TStream&) = delete;

    virtual std::size_t Read(void* buffer, std::size_t count) = 0;
    virtual std::size_t Write(const void* buffer, std::size_t count) = 0;
    // The new position.
    virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin = TSeekOrigin::soBeginning) = 0;
    virtual std::int64_t Size() const;
    // Truncates or extends; EStreamError where the stream cannot.
    virtual void SetSize(std::int64_t size);

    std::int64_t Position() const;
    void SetPosition(std::int64_t position) { Seek(position, TSeekOrigin::soBeginning); }

    void ReadBuffer(void* buffer, std::size_t count);
    void WriteBuffer(const void* buffer, std::size_t count);
    void WriteBuffer(std::string_view bytes) { WriteBuffer(bytes.data(), bytes.size()); }
    // Copies `count` bytes from the source's position, or the whole source
    // from its start when count is 0; the count copied. EReadError or
    // EWriteError when either side falls short.
    std::int64_t CopyFrom(TStream& source, std::int64_t count);
};

// A stream over memory it owns; Write grows it.
class TMemoryStream : public TStream {
    CLASSLIB_CLASS(TMemoryStream, TStream)
public:
    TMemoryStream() = default;

    std::size_t Read(void* buffer, std::size_t count) override;
    std::size_t Write(const void* buffer, std::size_t count) override;
    // Clamped to 0 .. no limit; seeking past the end leaves the size alone
    // until the next Write fills the gap with zeros.
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin = TSeekOrigin::soBeginning) override;
    std::int64_t Size() const override { return static_cast<std::int64_t>(data_.size()); }
    // Keeps the position unless it is past the new end.
    void SetSize(std::int64_t size) override;

    const std::uint8_t* Memory() const { return data_.data(); }
    std::uint8_t* Memory() { return data_.data(); }
    void Clear();
    // Replaces the content with the rest of the source (from its start) and rewinds.
    void LoadFromStream(TStream& source);
    void SaveToStream(TStream& destination) const;

private:
    std::vector<std::uint8_t> data_;
    std::int64_t position_ = 0;
};
