#include "base/Qzencrypt.h"

#include "base/Qzhash.h"

#include <cstring>

namespace crashreport {

namespace {

constexpr std::uint32_t kDelta = 0x9E3779B9u;
constexpr int kCycles = 32;

std::uint32_t ReadBig(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

void WriteBig(std::uint8_t* p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}

} // namespace

void TQzCipher::InitKey(std::string_view passPhrase)
{
    Md5Digest digest;
    GetMD5(digest, passPhrase.data(), passPhrase.size());
    for (int i = 0; i < 4; ++i)
        key_[i] = ReadBig(digest.data() + 4 * i);
}

void TQzCipher::EncipherBlock(std::uint8_t block[8]) const
{
    std::uint32_t y = ReadBig(block), z = ReadBig(block + 4), sum = 0;
    for (int i = 0; i < kCycles; ++i) {
        sum += kDelta;
        y += (z << 4) + (z ^ key_[0]) + ((z >> 5) ^ sum) + key_[1];
        z += (y << 4) + (y ^ key_[2]) + ((y >> 5) ^ sum) + key_[3];
    }
    WriteBig(block, y);
    WriteBig(block + 4, z);
}

void TQzCipher::DecipherBlock(std::uint8_t block[8]) const
{
    std::uint32_t y = ReadBig(block), z = ReadBig(block + 4), sum = kDelta * kCycles;
    for (int i = 0; i < kCycles; ++i) {
        z -= (y << 4) + (y ^ key_[2]) + ((y >> 5) ^ sum) + key_[3];
        y -= (z << 4) + (z ^ key_[0]) + ((z >> 5) ^ sum) + key_[1];
        sum -= kDelta;
    }
    WriteBig(block, y);
    WriteBig(block + 4, z);
}

void TQzCipher::Encrypt(const void* input, void* output, std::size_t size) const
{
    const auto* in = static_cast<const std::uint8_t*>(input);
    auto* out = static_cast<std::uint8_t*>(output);
    std::uint8_t chain[8];
    std::memset(chain, 0xFF, sizeof chain);
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        for (int k = 0; k < 8; ++k)
            chain[k] ^= in[i + k];
        EncipherBlock(chain);
        std::memcpy(out + i, chain, 8);
    }
    if (i < size) {
        EncipherBlock(chain);
        for (std::size_t k = 0; i + k < size; ++k)
            out[i + k] = in[i + k] ^ chain[k];
    }
}

void TQzCipher::Decrypt(const void* input, void* output, std::size_t size) const
{
    const auto* in = static_cast<const std::uint8_t*>(input);
    auto* out = static_cast<std::uint8_t*>(output);
    std::uint8_t chain[8];
    std::memset(chain, 0xFF, sizeof chain);
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint8_t cipherText[8], block[8];
        std::memcpy(cipherText, in + i, 8);
        std::memcpy(block, cipherText, 8);
        DecipherBlock(block);
        for (int k = 0; k < 8; ++k)
            out[i + k] = block[k] ^ chain[k];
        std::memcpy(chain, cipherText, 8);
    }
    if (i < size) {
        EncipherBlock(chain);
        for (std::size_t k = 0; i + k < size; ++k)
            out[i + k] = in[i + k] ^ chain[k];
    }
}

} // namespace crashreport
