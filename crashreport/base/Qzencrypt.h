// The name cipher: a 64-bit block cipher of the TEA family in cipher-block chaining, keyed by
// the MD5 digest of a pass phrase. Fixed start value and a key the module itself hands out:
// obfuscation, not protection.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace crashreport {

class TQzCipher {
public:
    // Key = the MD5 digest of the phrase as four big-endian words; all zero until the first call.
    void InitKey(std::string_view passPhrase);
    // Input and output may be the same buffer. Every call starts with the chain value of eight 0xFF.
    void Encrypt(const void* input, void* output, std::size_t size) const;
    void Decrypt(const void* input, void* output, std::size_t size) const;

private:
    void EncipherBlock(std::uint8_t block[8]) const;
    void DecipherBlock(std::uint8_t block[8]) const;

    std::array<std::uint32_t, 4> key_{};
};

} // namespace crashreport
