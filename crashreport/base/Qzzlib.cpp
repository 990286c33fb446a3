#include "base/Qzzlib.h"

#include <zlib.h>

#include <algorithm>

namespace crashreport {

namespace {

[[noreturn]] void Fail(int code)
{
    // zlib's table, indexed by 2 minus the code.
    static const char* const kTexts[] = {"need dictionary",     "stream end",   "",
                                         "file error",          "stream error", "data error",
                                         "insufficient memory", "buffer error", "incompatible version"};
    int index = 2 - code;
    throw EZLibError(index >= 0 && index < 9 ? kTexts[index] : "unknown zlib error");
}

std::size_t RoundUp256(std::size_t n)
{
    return (n + 255) / 256 * 256;
}

} // namespace

std::vector<std::uint8_t> ZCompress(const void* input, std::size_t size)
{
    std::vector<std::uint8_t> out(RoundUp256(size + size / 10 + 12));
    z_stream zs{};
    zs.next_in = static_cast<Bytef*>(const_cast<void*>(input));
    zs.avail_in = static_cast<uInt>(size);
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    int rc = deflateInit(&zs, 9);
    if (rc < 0)
        Fail(rc);
    while ((rc = deflate(&zs, Z_FINISH)) != Z_STREAM_END) {
        if (rc < 0 && rc != Z_BUF_ERROR) {
            deflateEnd(&zs);
            Fail(rc);
        }
        std::size_t produced = zs.total_out;
        out.resize(out.size() + 256);
        zs.next_out = out.data() + produced;
        zs.avail_out = 256;
    }
    out.resize(zs.total_out);
    rc = deflateEnd(&zs);
    if (rc < 0)
        Fail(rc);
    return out;
}

std::vector<std::uint8_t> ZDecompress(const void* input, std::size_t size, std::size_t maxOutput)
{
    std::size_t step = RoundUp256(size == 0 ? 1 : size);
    std::vector<std::uint8_t> out(std::min(step, maxOutput));
    z_stream zs{};
    zs.next_in = static_cast<Bytef*>(const_cast<void*>(input));
    zs.avail_in = static_cast<uInt>(size);
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    int rc = inflateInit(&zs);
    if (rc < 0)
        Fail(rc);
    while ((rc = inflate(&zs, Z_NO_FLUSH)) == Z_OK) {
        std::size_t produced = zs.total_out;
        if (zs.avail_out != 0)
            continue; // more input was taken without filling the room
        if (out.size() >= maxOutput)
            break;
        out.resize(std::min(out.size() + step, maxOutput));
        zs.next_out = out.data() + produced;
        zs.avail_out = static_cast<uInt>(out.size() - produced);
    }
    out.resize(zs.total_out);
    rc = inflateEnd(&zs);
    if (rc < 0)
        Fail(rc);
    return out;
}

} // namespace crashreport
