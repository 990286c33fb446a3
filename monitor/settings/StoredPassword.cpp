#include "settings/StoredPassword.h"

#include "settings/PasswordScramble.h"

namespace {

constexpr std::string_view kProtectedPrefix = "{P}";

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

namespace {

void AppendHex(std::string& text, std::string_view bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
}

} // namespace

std::string HexEncode(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size() * 2);
    AppendHex(text, bytes);
    return text;
}

std::optional<std::string> HexDecode(std::string_view text)
{
    if (text.size() % 2 != 0)
        return std::nullopt;
    std::string bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

std::optional<std::string> EncodeStoredPassword(std::string_view plain, const PasswordProtector& protector)
{
    const std::optional<std::string> data = protector.Protect(plain);
    if (!data)
        return std::nullopt;
    std::string stored;
    stored.reserve(kProtectedPrefix.size() + data->size() * 2);
    stored += kProtectedPrefix;
    AppendHex(stored, *data);
    return stored;
}

bool IsProtectedPassword(std::string_view stored)
{
    return stored.substr(0, kProtectedPrefix.size()) == kProtectedPrefix &&
           stored.size() > kProtectedPrefix.size();
}

std::optional<std::string> DecodeStoredPassword(std::string_view stored, const PasswordProtector& protector)
{
    if (IsProtectedPassword(stored)) {
        if (const auto data = HexDecode(stored.substr(kProtectedPrefix.size())))
            return protector.Unprotect(*data);
    }
    return UnscramblePassword(stored.substr(0, stored.find('\0')));
}

std::optional<std::string> RememberingProtector::Protect(std::string_view plain) const
{
    const std::string key(plain);
    if (const auto found = dataByPlain_.find(key); found != dataByPlain_.end())
        return found->second;
    auto data = inner_.Protect(plain);
    if (data) {
        dataByPlain_.emplace(key, *data);
        plainByData_.emplace(*data, key);
    }
    return data;
}

std::optional<std::string> RememberingProtector::Unprotect(std::string_view data) const
{
    const std::string key(data);
    if (const auto found = plainByData_.find(key); found != plainByData_.end())
        return found->second;
    auto plain = inner_.Unprotect(data);
    if (plain) {
        plainByData_.emplace(key, *plain);
        dataByPlain_.emplace(*plain, key);
    }
    return plain;
}
