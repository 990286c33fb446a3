// Base64 of RFC 4648 (standard alphabet, padding, no line breaks).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace crashreport {

std::size_t CalcEncodedSize(std::size_t size);
// 0 unless the size is a non-zero multiple of 4; less the padding.
std::size_t CalcDecodedSize(const char* text, std::size_t size);

// The output holds CalcEncodedSize(size) bytes.
void Base64Encode(const void* input, std::size_t size, char* output);
// Input of a multiple of 4 bytes; writes at most CalcDecodedSize bytes and returns their number.
// Characters outside the alphabet are not checked.
std::size_t Base64Decode(const char* input, std::size_t size, void* output);

std::string Base64EncodeString(std::string_view text);
std::string Base64EncodeToString(const void* data, std::size_t size);
// CalcDecodedSize characters, first "." and then decoded over.
std::string Base64DecodeString(std::string_view text);

} // namespace crashreport
