#include "delivery/PalettePng.h"

#include "base/Qzzlib.h"

#include <zlib.h>

#include <memory>

namespace crashreport {

namespace {

void AppendU32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value >> 24));
    out.push_back(static_cast<std::uint8_t>(value >> 16));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

void ZlibFail(int code, z_stream& zs)
{
    deflateEnd(&zs);
    throw EZLibError(zError(code));
}

} // namespace

void AppendPngChunk(std::vector<std::uint8_t>& out, const char type[4], const std::uint8_t* data,
                    std::size_t size)
{
    AppendU32(out, static_cast<std::uint32_t>(size));
    out.insert(out.end(), type, type + 4);
    uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(type), 4);
    if (size != 0) {
        out.insert(out.end(), data, data + size);
        crc = crc32(crc, data, static_cast<uInt>(size));
    }
    AppendU32(out, static_cast<std::uint32_t>(crc));
}

std::vector<std::uint8_t> WritePalettePng(std::uint32_t width, std::uint32_t height,
                                          const std::array<TRgbEntry, 256>& palette,
                                          const std::function<const std::uint8_t*(std::uint32_t)>& row)
{
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<std::uint8_t> header;
    AppendU32(header, width);
    AppendU32(header, height);
    header.insert(header.end(), {8, 3, 0, 0, 0});
    AppendPngChunk(out, "IHDR", header.data(), header.size());

    std::vector<std::uint8_t> colours;
    for (const auto& entry : palette)
        colours.insert(colours.end(), {entry.Red, entry.Green, entry.Blue});
    AppendPngChunk(out, "PLTE", colours.data(), colours.size());

    std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[kPngIdatLimit]);
    z_stream zs{};
    int rc = deflateInit(&zs, 9);
    if (rc != Z_OK)
        throw EZLibError(zError(rc));
    zs.next_out = buffer.get();
    zs.avail_out = kPngIdatLimit;
    auto flushFull = [&] {
        if (zs.avail_out == 0) {
            AppendPngChunk(out, "IDAT", buffer.get(), kPngIdatLimit);
            zs.next_out = buffer.get();
            zs.avail_out = kPngIdatLimit;
        }
    };
    auto feed = [&](const std::uint8_t* data, std::size_t size) {
        zs.next_in = const_cast<Bytef*>(data);
        zs.avail_in = static_cast<uInt>(size);
        while (zs.avail_in != 0) {
            rc = deflate(&zs, Z_NO_FLUSH);
            if (rc != Z_OK && rc != Z_BUF_ERROR)
                ZlibFail(rc, zs);
            flushFull();
        }
    };
    const std::uint8_t filter = 0;
    for (std::uint32_t y = 0; y < height; ++y) {
        feed(&filter, 1);
        feed(row(y), width);
    }
    do {
        rc = deflate(&zs, Z_FINISH);
        if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR)
            ZlibFail(rc, zs);
        flushFull();
    } while (rc != Z_STREAM_END);
    std::size_t rest = kPngIdatLimit - zs.avail_out;
    if (rest != 0)
        AppendPngChunk(out, "IDAT", buffer.get(), rest);
    deflateEnd(&zs);

    AppendPngChunk(out, "IEND", nullptr, 0);
    return out;
}

} // namespace crashreport
