#pragma once

// Registry reads.

#include "support/WinHandles.h"

#include <cstdint>
#include <optional>
#include <string>

class RegistryKey {
public:
    // Opens a key for reading; an unusable key when it cannot be opened.
    static RegistryKey Open(HKEY root, const std::string& path);
    // Opens the key, creating it when missing.
    static RegistryKey Create(HKEY root, const std::string& path);

    explicit operator bool() const { return static_cast<bool>(key_); }
    HKEY Get() const { return key_.Get(); }

    // A number value: a DWORD, or a text holding a decimal number. Nothing
    // when the value is missing or is neither.
    std::optional<int> ReadInteger(const std::string& name) const;
    std::optional<std::string> ReadString(const std::string& name) const;
    // A value of exactly four bytes, whatever its type.
    std::optional<std::uint32_t> ReadDword(const std::string& name) const;
    // The value is there ("" names the key's default value).
    bool HasValue(const std::string& name) const;
    // The name of the key's first subkey; "" without one.
    std::string FirstSubkeyName() const;

private:
    RegKeyHandle key_;
};
