#pragma once

// How recorder passwords are kept in "Monitor.ini". New passwords are
// protected for the current user and written as "{P}" followed by the
// protected bytes in upper-case hexadecimal, so that no 0 or control byte
// reaches the file. Older files hold the keyless scramble of
// PasswordScramble.h; those values still load.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

// Protection bound to the current user (the system's data protection on
// Windows). Both return nothing on failure.
class PasswordProtector {
public:
    virtual ~PasswordProtector() = default;
    virtual std::optional<std::string> Protect(std::string_view plain) const = 0;
    virtual std::optional<std::string> Unprotect(std::string_view data) const = 0;
};

// Remembers what another protector did: a password protected or read once is
// protected again as the same data, and the same data read again, without
// asking the other protector (the system's protection takes milliseconds a
// call). Channels of one recorder share their password and so their data.
class RememberingProtector : public PasswordProtector {
public:
    explicit RememberingProtector(const PasswordProtector& inner) : inner_(inner) {}
    std::optional<std::string> Protect(std::string_view plain) const override;
    std::optional<std::string> Unprotect(std::string_view data) const override;

private:
    const PasswordProtector& inner_;
    mutable std::unordered_map<std::string, std::string> dataByPlain_;
    mutable std::unordered_map<std::string, std::string> plainByData_;
};

// The stored form of a password; nothing when it cannot be protected.
std::optional<std::string> EncodeStoredPassword(std::string_view plain, const PasswordProtector& protector);

// The password from its stored form: a value in the protected form ("{P}" and
// hexadecimal digits) is unprotected, and gives nothing when this user cannot
// unprotect it (a file from another account or computer); any other value is
// the legacy scramble, read up to its first character of code 0.
std::optional<std::string> DecodeStoredPassword(std::string_view stored, const PasswordProtector& protector);
// The value is in the protected form: reading it asks the protector.
bool IsProtectedPassword(std::string_view stored);

std::string HexEncode(std::string_view bytes);
// Nothing when the text is not an even number of hexadecimal digits.
std::optional<std::string> HexDecode(std::string_view text);
