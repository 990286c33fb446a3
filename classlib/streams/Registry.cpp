/*
 * Reads registry values through the wide-character API while callers pass and receive ANSI text.
 * Open and Create hand back an object whose handle is set only on success, and the reads check
 * that handle first, so a key that failed to open behaves like one without values. Failures come
 * back as empty results, not exceptions.
 */
#include "streams/Registry.h"

#include "text/AnsiText.h"
#include "streams/IniFile.h"

#include <vector>

RegistryKey RegistryKey::Open(HKEY root, const std::string& path)
{
    RegistryKey result;
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, ToWide(path).c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS)
        result.key_.Reset(key);
    return result;
}

RegistryKey RegistryKey::Create(HKEY root, const std::string& path)
{
    RegistryKey result;
    HKEY key = nullptr;
    // Write access is requested too, so that the handle from Get can be used to set values.
    if (RegCreateKeyExW(root, ToWide(path).c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key,
                        nullptr) == ERROR_SUCCESS)
        result.key_.Reset(key);
    return result;
}

std::optional<int> RegistryKey::ReadInteger(const std::string& name) const
{
    if (!key_)
        return std::nullopt;
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof value;
    const std::wstring wideName = ToWide(name);
    const LONG status = RegQueryValueExW(key_.Get(), wideName.c_str(), nullptr, &type,
                                         reinterpret_cast<BYTE*>(&value), &size);
    // The type check matters even when four bytes arrived: the text "7" with its terminator is
    // also four bytes long. Longer text does not fit into the DWORD, so the query fails and the
    // text route below takes over. A DWORD of 0xFFFFFFFF reads as -1.
    if (status == ERROR_SUCCESS && type == REG_DWORD && size == sizeof value)
        return static_cast<int>(value);
    if (const auto text = ReadString(name)) {
        int number = 0;
        if (ParseIniInteger(*text, number))
            return number;
    }
    return std::nullopt;
}

std::optional<std::uint32_t> RegistryKey::ReadDword(const std::string& name) const
{
    if (!key_)
        return std::nullopt;
    DWORD value = 0;
    DWORD size = sizeof value;
    if (RegQueryValueExW(key_.Get(), ToWide(name).c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&value),
                         &size) != ERROR_SUCCESS ||
        size != sizeof value)
        return std::nullopt;
    return value;
}

bool RegistryKey::HasValue(const std::string& name) const
{
    DWORD size = 0;
    // Without a data buffer the query succeeds for a value of whatever type and length.
    return key_ && RegQueryValueExW(key_.Get(), ToWide(name).c_str(), nullptr, nullptr, nullptr, &size) ==
                       ERROR_SUCCESS;
}

std::string RegistryKey::FirstSubkeyName() const
{
    wchar_t name[256];
    // Counted in characters: on entry the room including the terminator, on return the name's
    // length without it. Key names have at most 255 characters.
    DWORD size = sizeof name / sizeof name[0];
    if (!key_ ||
        RegEnumKeyExW(key_.Get(), 0, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        return {};
    return ToAnsi(std::wstring(name, size));
}

std::optional<std::string> RegistryKey::ReadString(const std::string& name) const
{
    if (!key_)
        return std::nullopt;
    const std::wstring wideName = ToWide(name);
    DWORD type = 0;
    DWORD size = 0;
    // The first query only learns type and size. REG_EXPAND_SZ text is returned with its
    // %variables% unexpanded, and data above 1 MiB counts as no value.
    if (RegQueryValueExW(key_.Get(), wideName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ) || size > 1 << 20)
        return std::nullopt;
    // The registry does not guarantee a terminator, so one zeroed element is added: 6 bytes give 4
    // elements, the last staying zero. The conversion below stops at the first zero.
    std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
    if (RegQueryValueExW(key_.Get(), wideName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()),
                         &size) != ERROR_SUCCESS)
        return std::nullopt;
    return ToAnsi(buffer.data());
}
