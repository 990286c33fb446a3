// Little-endian reading and writing of the reporter's binary data. The reader never reads past
// its input: a read that does not fit raises EReadError.
#pragma once

#include "support/Exceptions.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace crashreport {

// Cursor over bytes it does not own: the buffer must outlive the reader. pos_ never exceeds size_,
// so size_ - pos_ cannot wrap. A read that fails leaves the position where it was, because each
// one calls Need before it touches data or moves.
class QzByteReader {
public:
    QzByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::size_t Position() const { return pos_; }
    std::size_t Remaining() const { return size_ - pos_; }
    bool AtEnd() const { return pos_ >= size_; }
    const std::uint8_t* Current() const { return data_ + pos_; }

    void Need(std::size_t count) const
    {
        // Compares with what is left instead of adding to pos_, as a huge count from damaged data
        // could overflow the sum and pass.
        if (count > size_ - pos_)
            throw EReadError(RtlText::ReadError);
    }
    void Skip(std::size_t count)
    {
        Need(count);
        pos_ += count;
    }
    void Seek(std::size_t position)
    {
        // The end itself is a valid position; only reads from there fail.
        if (position > size_)
            throw EReadError(RtlText::ReadError);
        pos_ = position;
    }
    std::uint8_t U8()
    {
        Need(1);
        return data_[pos_++];
    }
    std::uint16_t U16()
    {
        Need(2);
        std::uint16_t v = static_cast<std::uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
        pos_ += 2;
        return v;
    }
    std::uint32_t U32()
    {
        Need(4);
        // The top byte is widened to unsigned first, since shifting it by 24 as an int could reach
        // the sign bit.
        std::uint32_t v = data_[pos_] | (data_[pos_ + 1] << 8) | (data_[pos_ + 2] << 16) |
                          (std::uint32_t(data_[pos_ + 3]) << 24);
        pos_ += 4;
        return v;
    }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    double F64()
    {
        Need(8);
        std::uint64_t bits = 0;
        for (int i = 7; i >= 0; --i)
            bits = (bits << 8) | data_[pos_ + i];
        pos_ += 8;
        double value;
        // Copies the bit pattern; a pointer cast would break the aliasing rules.
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // Takes 0 to 8 bytes, last byte first: 34 12 (hex) gives 0x12, then 0x1234. A negative count
    // converts to a huge one and fails in Need.
    std::uint64_t Bits(int bytes)
    {
        Need(bytes);
        std::uint64_t v = 0;
        for (int i = bytes - 1; i >= 0; --i)
            v = (v << 8) | data_[pos_ + i];
        pos_ += bytes;
        return v;
    }
    std::string Bytes(std::size_t count)
    {
        // Checked before the string is built, so a false length causes no large allocation.
        Need(count);
        std::string s(reinterpret_cast<const char*>(data_ + pos_), count);
        pos_ += count;
        return s;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

class QzByteWriter {
public:
    // Gives the buffer itself, which lets a caller move the finished data out.
    std::vector<std::uint8_t>& Data() { return data_; }
    void U8(std::uint8_t v) { data_.push_back(v); }
    void U16(std::uint16_t v) { Bits(v, 2); }
    void U32(std::uint32_t v) { Bits(v, 4); }
    void I32(std::int32_t v) { Bits(static_cast<std::uint32_t>(v), 4); }
    void F64(double value)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        Bits(bits, 8);
    }
    // Emits the lowest byte first, the mirror of the reader's Bits: 0x1234 in 2 bytes becomes 34
    // 12. Higher bits that do not fit are dropped.
    void Bits(std::uint64_t v, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            data_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    // p must not point into this writer's own data, which the insertion may move.
    void Bytes(const void* p, std::size_t n)
    {
        const auto* b = static_cast<const std::uint8_t*>(p);
        data_.insert(data_.end(), b, b + n);
    }

private:
    std::vector<std::uint8_t> data_;
};

} // namespace crashreport
