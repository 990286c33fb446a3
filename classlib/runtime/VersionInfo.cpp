#include "runtime/VersionInfo.h"

#include "text/AnsiText.h"

#include <windows.h>

#include <cstdio>
#include <vector>

std::optional<VersionStrings> ReadOwnVersionStrings()
{
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path, &ignored);
    if (size == 0)
        return std::nullopt;
    std::vector<BYTE> data(size);
    if (!GetFileVersionInfoW(path, 0, size, data.data()))
        return std::nullopt;

    struct Translation {
        WORD language;
        WORD codePage;
    };
    Translation* translations = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations),
                        &length) ||
        length < sizeof(Translation))
        return std::nullopt;

    const auto read = [&](const wchar_t* name) {
        wchar_t query[128];
        std::swprintf(query, 128, L"\\StringFileInfo\\%04x%04x\\%ls", translations[0].language,
                      translations[0].codePage, name);
        wchar_t* value = nullptr;
        UINT valueLength = 0;
        if (!VerQueryValueW(data.data(), query, reinterpret_cast<void**>(&value), &valueLength) || !value)
            return std::string();
        return ToAnsi(std::wstring(value, valueLength > 0 ? valueLength - 1 : 0).c_str());
    };
    VersionStrings strings;
    strings.productName = read(L"ProductName");
    strings.companyName = read(L"CompanyName");
    strings.legalCopyright = read(L"LegalCopyright");
    strings.fileVersion = read(L"FileVersion");
    return strings;
}
