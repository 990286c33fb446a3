#pragma once

// The monitor's debug switch (registry value `Debug` of
// "Software\Tarnholm\Monitor" under the current user), set or deleted for
// one test; what was there before comes back afterwards.

#include <windows.h>

#include <string>

inline const wchar_t kDebugSwitchKey[] = L"Software\\Tarnholm\\Monitor";

class DebugSwitch {
public:
    DebugSwitch()
    {
        HKEY key = nullptr;
        RegCreateKeyExW(HKEY_CURRENT_USER, kDebugSwitchKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr);
        key_ = key;
        DWORD size = sizeof(saved_);
        hadValue_ = RegQueryValueExW(key_, L"Debug", nullptr, &savedType_, saved_, &size) == ERROR_SUCCESS;
        savedSize_ = size;
    }
    ~DebugSwitch()
    {
        if (hadValue_)
            RegSetValueExW(key_, L"Debug", 0, savedType_, saved_, savedSize_);
        else
            RegDeleteValueW(key_, L"Debug");
        RegCloseKey(key_);
    }
    DebugSwitch(const DebugSwitch&) = delete;
    DebugSwitch& operator=(const DebugSwitch&) = delete;
    void SetNumber(DWORD value)
    {
        RegSetValueExW(key_, L"Debug", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    }
    void SetText(const std::wstring& text)
    {
        RegSetValueExW(key_, L"Debug", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    }
    void Delete() { RegDeleteValueW(key_, L"Debug"); }

private:
    HKEY key_ = nullptr;
    bool hadValue_ = false;
    DWORD savedType_ = 0;
    BYTE saved_[256]{};
    DWORD savedSize_ = 0;
};
