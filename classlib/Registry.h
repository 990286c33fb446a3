#pragma once

// Registry reads.

#include "WinHandles.h"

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

private:
    RegKeyHandle key_;
};
