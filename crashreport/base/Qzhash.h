// Checksums of the crash reporter: CRC-32 (ISO-HDLC), CRC-16/XMODEM, MD5.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace crashreport {

// CRC-32 as for ISO-HDLC and IEEE 802.3; a null pointer gives 0.
std::uint32_t GetCRC32(const void* data, std::size_t length);

// CRC-16/XMODEM over the text's bytes; the empty text gives 0.
std::uint16_t GetCRC16(std::string_view text);

using Md5Digest = std::array<std::uint8_t, 16>;

// MD5 of RFC 1321.
void GetMD5(Md5Digest& digest, const void* data, std::size_t size);

} // namespace crashreport
