#include "base/Qzhash.h"

#include <cstring>

namespace crashreport {

namespace {

// Table of the reflected polynomial, built from its exponents (exponent e sets bit 31 - e).
struct Crc32Table {
    std::uint32_t entries[256];
    Crc32Table()
    {
        static const int kExponents[] = {0, 1, 2, 4, 5, 7, 8, 10, 11, 12, 16, 22, 23, 26};
        std::uint32_t poly = 0;
        for (int e : kExponents)
            poly |= 1u << (31 - e);
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? poly ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
    }
};

struct Crc16Table {
    std::uint16_t entries[256];
    Crc16Table()
    {
        for (unsigned n = 0; n < 256; ++n) {
            std::uint16_t c = static_cast<std::uint16_t>(n << 8);
            for (int k = 0; k < 8; ++k)
                c = (c & 0x8000) ? static_cast<std::uint16_t>((c << 1) ^ 0x1021)
                                 : static_cast<std::uint16_t>(c << 1);
            entries[n] = c;
        }
    }
};

} // namespace

std::uint32_t GetCRC32(const void* data, std::size_t length)
{
    if (!data)
        return 0;
    static const Crc32Table table;
    const auto* p = static_cast<const std::uint8_t*>(data);
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < length; ++i)
        crc = table.entries[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::uint16_t GetCRC16(std::string_view text)
{
    static const Crc16Table table;
    std::uint16_t crc = 0;
    for (unsigned char ch : text)
        crc = static_cast<std::uint16_t>((crc << 8) ^ table.entries[((crc >> 8) ^ ch) & 0xFF]);
    return crc;
}

namespace {

std::uint32_t Rotl(std::uint32_t x, int n)
{
    return (x << n) | (x >> (32 - n));
}

void Md5Block(std::uint32_t state[4], const std::uint8_t block[64])
{
    static const std::uint32_t kT[64] = {
        0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
        0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
        0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
        0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
        0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
        0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
        0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
        0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
    static const int kS[16] = {7, 12, 17, 22, 5, 9, 14, 20, 4, 11, 16, 23, 6, 10, 15, 21};
    std::uint32_t x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = block[i * 4] | (block[i * 4 + 1] << 8) | (block[i * 4 + 2] << 16) |
               (std::uint32_t(block[i * 4 + 3]) << 24);
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
        std::uint32_t f;
        int g;
        switch (i / 16) {
        case 0:
            f = (b & c) | (~b & d);
            g = i;
            break;
        case 1:
            f = (d & b) | (~d & c);
            g = (5 * i + 1) % 16;
            break;
        case 2:
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
            break;
        default:
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
            break;
        }
        std::uint32_t next = b + Rotl(a + f + kT[i] + x[g], kS[(i / 16) * 4 + i % 4]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

} // namespace

void GetMD5(Md5Digest& digest, const void* data, std::size_t size)
{
    std::uint32_t state[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    const auto* p = static_cast<const std::uint8_t*>(data);
    std::size_t whole = size / 64 * 64;
    for (std::size_t i = 0; i < whole; i += 64)
        Md5Block(state, p + i);
    // Padding: 0x80, zeros, then the bit length in 8 little-endian bytes.
    std::uint8_t tail[128] = {};
    std::size_t rest = size - whole;
    if (rest)
        std::memcpy(tail, p + whole, rest);
    tail[rest] = 0x80;
    std::size_t tailSize = rest < 56 ? 64 : 128;
    std::uint64_t bits = static_cast<std::uint64_t>(size) * 8;
    for (int i = 0; i < 8; ++i)
        tail[tailSize - 8 + i] = static_cast<std::uint8_t>(bits >> (8 * i));
    for (std::size_t i = 0; i < tailSize; i += 64)
        Md5Block(state, tail + i);
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k)
            digest[i * 4 + k] = static_cast<std::uint8_t>(state[i] >> (8 * k));
}

} // namespace crashreport
