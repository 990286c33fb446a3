#pragma once

// Checks of downloaded updates: SHA-256 of files and ECDSA P-256 signatures
// over SHA-256, through the system's cryptography provider.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using Sha256Digest = std::array<std::uint8_t, 32>;

Sha256Digest Sha256(std::string_view data);
// Throws std::runtime_error when the file cannot be read.
Sha256Digest Sha256OfFile(const std::string& path);

// True when `signature` (64 bytes, r then s, big-endian) signs the SHA-256 of
// `data` under `publicKey` (65 bytes: 0x04, then X and Y, big-endian). A
// malformed key or signature gives false.
bool VerifyEcdsaP256Sha256(const std::vector<std::uint8_t>& publicKey, std::string_view data,
                           const std::vector<std::uint8_t>& signature);
