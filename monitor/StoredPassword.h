#pragma once

// How recorder passwords are kept in "Monitor.ini". New passwords are
// protected for the current user and written as "{P}" followed by the
// protected bytes in upper-case hexadecimal, so that no 0 or control byte
// reaches the file. Older files hold the keyless scramble of
// PasswordScramble.h; those values still load.

#include <optional>
#include <string>
#include <string_view>

// Protection bound to the current user (the system's data protection on
// Windows). Both return nothing on failure.
class PasswordProtector {
public:
    virtual ~PasswordProtector() = default;
    virtual std::optional<std::string> Protect(std::string_view plain) const = 0;
    virtual std::optional<std::string> Unprotect(std::string_view data) const = 0;
};

// The stored form of a password; nothing when it cannot be protected.
std::optional<std::string> EncodeStoredPassword(std::string_view plain, const PasswordProtector& protector);

// The password from its stored form: the protected form when the value is one
// this user can unprotect, otherwise the legacy scramble, read up to its first
// character of code 0.
std::string DecodeStoredPassword(std::string_view stored, const PasswordProtector& protector);

std::string HexEncode(std::string_view bytes);
// Nothing when the text is not an even number of hexadecimal digits.
std::optional<std::string> HexDecode(std::string_view text);
