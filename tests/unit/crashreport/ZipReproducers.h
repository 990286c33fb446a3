// Archives the zip reader once failed on, as bytes: one deflated entry "a.txt" ("hello,
// hello", 119 bytes in all) with one field forged. Read by the reader's unit tests and
// seeded into its fuzz harness.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Local header at 0 (30 + 5 + 11 bytes), central record at 46 (46 + 5), end record at 97.
inline const std::string kZipOneEntry(
    "\x50\x4B\x03\x04\x14\x00\x00\x00\x08\x00\x00\x00\x21\x5C\xFF\xC5\xCC\xF3\x0B\x00\x00\x00\x0C\x00"
    "\x00\x00\x05\x00\x00\x00\x61\x2E\x74\x78\x74\xCB\x48\xCD\xC9\xC9\xD7\x51\xC8\x00\x51\x00"
    "\x50\x4B\x01\x02\x14\x00\x14\x00\x00\x00\x08\x00\x00\x00\x21\x5C\xFF\xC5\xCC\xF3\x0B\x00\x00\x00"
    "\x0C\x00\x00\x00\x05\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x61\x2E"
    "\x74\x78\x74"
    "\x50\x4B\x05\x06\x00\x00\x00\x00\x01\x00\x01\x00\x33\x00\x00\x00\x2E\x00\x00\x00\x00\x00",
    119);

struct ZipReproducer {
    const char* what;
    std::string bytes;
};

namespace zip_reproducers {
inline std::string Forged(std::size_t at, std::uint32_t value, int width = 4)
{
    std::string bytes = kZipOneEntry;
    for (int i = 0; i < width; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
    return bytes;
}
} // namespace zip_reproducers

// Archives the reader must refuse whole, without raising or allocating what they declare.
inline std::vector<ZipReproducer> ZipRefusedArchives()
{
    using namespace zip_reproducers;
    return {
        {"4 GiB declared for 11 packed bytes", Forged(46 + 24, 0xFFFFFFFF)},
        {"central directory at 0xFFFFFFF0 (a 32-bit sum wraps)", Forged(97 + 16, 0xFFFFFFF0)},
        {"local header at 0xFFFFFFE6 (a 32-bit sum wraps)", Forged(46 + 42, 0xFFFFFFE6)},
    };
}
