#include "base/Qzbase64.h"

#include <algorithm>
#include <cstdint>

namespace crashreport {

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::uint8_t Sextet(char ch)
{
    if (ch >= 'A' && ch <= 'Z')
        return static_cast<std::uint8_t>(ch - 'A');
    if (ch >= 'a' && ch <= 'z')
        return static_cast<std::uint8_t>(ch - 'a' + 26);
    if (ch >= '0' && ch <= '9')
        return static_cast<std::uint8_t>(ch - '0' + 52);
    if (ch == '+')
        return 62;
    if (ch == '/')
        return 63;
    return 0;
}

} // namespace

std::size_t CalcEncodedSize(std::size_t size)
{
    return 4 * (size / 3) + (size % 3 ? 4 : 0);
}

std::size_t CalcDecodedSize(const char* text, std::size_t size)
{
    if (size == 0 || size % 4)
        return 0;
    std::size_t n = 3 * (size / 4);
    if (text[size - 2] == '=')
        return n - 2;
    if (text[size - 1] == '=')
        return n - 1;
    return n;
}

void Base64Encode(const void* input, std::size_t size, char* output)
{
    const auto* p = static_cast<const std::uint8_t*>(input);
    std::size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        std::uint32_t v = (p[i] << 16) | (p[i + 1] << 8) | p[i + 2];
        *output++ = kAlphabet[v >> 18];
        *output++ = kAlphabet[(v >> 12) & 63];
        *output++ = kAlphabet[(v >> 6) & 63];
        *output++ = kAlphabet[v & 63];
    }
    if (size - i == 1) {
        std::uint32_t v = p[i] << 16;
        *output++ = kAlphabet[v >> 18];
        *output++ = kAlphabet[(v >> 12) & 63];
        *output++ = '=';
        *output++ = '=';
    } else if (size - i == 2) {
        std::uint32_t v = (p[i] << 16) | (p[i + 1] << 8);
        *output++ = kAlphabet[v >> 18];
        *output++ = kAlphabet[(v >> 12) & 63];
        *output++ = kAlphabet[(v >> 6) & 63];
        *output++ = '=';
    }
}

std::size_t Base64Decode(const char* input, std::size_t size, void* output)
{
    auto* out = static_cast<std::uint8_t*>(output);
    std::size_t written = 0;
    for (std::size_t i = 0; i + 4 <= size; i += 4) {
        std::uint32_t v = (Sextet(input[i]) << 18) | (Sextet(input[i + 1]) << 12) |
                          (Sextet(input[i + 2]) << 6) | Sextet(input[i + 3]);
        out[written++] = static_cast<std::uint8_t>(v >> 16);
        if (input[i + 2] == '=')
            break;
        out[written++] = static_cast<std::uint8_t>(v >> 8);
        if (input[i + 3] == '=')
            break;
        out[written++] = static_cast<std::uint8_t>(v);
    }
    return written;
}

std::string Base64EncodeToString(const void* data, std::size_t size)
{
    std::string text(CalcEncodedSize(size), '\0');
    Base64Encode(data, size, text.data());
    return text;
}

std::string Base64EncodeString(std::string_view text)
{
    return Base64EncodeToString(text.data(), text.size());
}

std::string Base64DecodeString(std::string_view text)
{
    std::string result(CalcDecodedSize(text.data(), text.size()), '.');
    if (!result.empty()) {
        // A padding inside the text could give fewer bytes than the size foresees; never more.
        std::string buffer(3 * (text.size() / 4), '.');
        std::size_t n = Base64Decode(text.data(), text.size(), buffer.data());
        result.replace(0, std::min(n, result.size()), buffer, 0, std::min(n, result.size()));
    }
    return result;
}

} // namespace crashreport
