#include "app/Xktsysin.h"

#include "text/AnsiText.h"
#include "graphics/ScreenMetrics.h"
#include "app/ControlSetStartup.h"
#include "common/Xktconst.h"

#include <windows.h>

#include <cstdio>
#include <vector>

namespace {

class SystemProbe : public IXKTSystemProbe {
public:
    TXKTOSVersionRecord VersionRecord() const override
    {
        TXKTOSVersionRecord record;
        OSVERSIONINFOEXW info{};
        info.dwOSVersionInfoSize = sizeof info;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        if (!GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&info)))
            return record;
#pragma GCC diagnostic pop
        record.platformId = info.dwPlatformId;
        record.major = info.dwMajorVersion;
        record.minor = info.dwMinorVersion;
        record.build = info.dwBuildNumber;
        record.servicePack = ToAnsi(info.szCSDVersion);
        record.suiteMask = info.wSuiteMask;
        record.productType = info.wProductType;
        if (record.platformId == 1) {
            BOOL extension = FALSE;
            record.windowsExtension =
                SystemParametersInfoW(92 /* SPI_GETWINDOWSEXTENSION */, 1, &extension, 0) != 0;
        }
        return record;
    }
    std::uint8_t ColorDepth() const override
    {
        const std::optional<TScreenMetrics> screen = ScreenMetrics();
        return screen ? static_cast<std::uint8_t>(screen->planes * screen->bitsPerPixel) : 0;
    }
};

const IXKTSystemProbe& Probe()
{
    const TXKTControlSet* set = XKTRunningControlSet();
    return set != nullptr ? set->Probe() : XKTSystemProbe();
}

TXKTOSVersionRecord Version()
{
    return Probe().VersionRecord();
}

std::string Folder(UINT(WINAPI* query)(LPWSTR, UINT))
{
    wchar_t folder[MAX_PATH];
    const UINT length = query(folder, MAX_PATH);
    return length == 0 || length >= MAX_PATH ? std::string() : ToAnsi(std::wstring_view(folder, length));
}

} // namespace

const IXKTSystemProbe& XKTSystemProbe()
{
    static const SystemProbe probe;
    return probe;
}

std::uint8_t XKTSIColorDepth()
{
    return Probe().ColorDepth();
}

std::uint16_t XKTSIMajorVersionNr()
{
    return static_cast<std::uint16_t>(Version().major);
}

std::uint16_t XKTSIMinorVersionNr()
{
    return static_cast<std::uint16_t>(Version().minor);
}

std::uint16_t XKTSIBuildNr()
{
    return static_cast<std::uint16_t>(Version().build);
}

std::string XKTSIVersionString()
{
    return Version().servicePack;
}

std::string XKTSIVersionStr()
{
    const TXKTOSVersionRecord version = Version();
    return XKTVersionStr(static_cast<std::uint16_t>(version.major),
                         static_cast<std::uint16_t>(version.minor));
}

double XKTSIVersionNr()
{
    const TXKTOSVersionRecord version = Version();
    return XKTVersionNr(static_cast<std::uint16_t>(version.major), static_cast<std::uint16_t>(version.minor));
}

std::uint32_t XKTSIPlatformID()
{
    return Version().platformId;
}

std::string XKTSIPlatformStr()
{
    return XKTPlatformStr(XKTSIPlatformID());
}

std::string XKTSIWindowsDirectory()
{
    return Folder(GetWindowsDirectoryW);
}

std::string XKTSISystemDirectory()
{
    return Folder(GetSystemDirectoryW);
}

std::string XKTSITempPath()
{
    wchar_t folder[MAX_PATH];
    const DWORD length = GetTempPathW(MAX_PATH, folder);
    return length == 0 || length >= MAX_PATH ? std::string() : ToAnsi(std::wstring_view(folder, length));
}

std::string XKTSIUserName()
{
    wchar_t name[64];
    DWORD length = 64;
    if (!GetUserNameW(name, &length) || length == 0)
        return XKTUnknownText;
    return ToAnsi(std::wstring_view(name, length - 1)); // the length counts the terminating zero
}

std::string XKTSIComputerName()
{
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD length = MAX_COMPUTERNAME_LENGTH + 1;
    if (!GetComputerNameW(name, &length))
        return XKTUnknownText;
    return ToAnsi(std::wstring_view(name, length));
}

std::string XKTSIVersionInfo(TXKTVersionInfoType kind)
{
    wchar_t program[MAX_PATH];
    if (GetModuleFileNameW(nullptr, program, MAX_PATH) == 0)
        return {};
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(program, &ignored);
    if (size == 0)
        return {};
    std::vector<std::uint8_t> block(size);
    if (!GetFileVersionInfoW(program, 0, size, block.data()))
        return {};
    if (kind >= viFileVersion) {
        VS_FIXEDFILEINFO* fixed = nullptr;
        UINT length = 0;
        if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) ||
            fixed == nullptr)
            return {};
        const unsigned ms = fixed->dwFileVersionMS, ls = fixed->dwFileVersionLS;
        char text[64];
        if (kind == viFileVersion)
            std::snprintf(text, sizeof text, "%u.%u", ms >> 16, ms & 0xFFFF);
        else if (kind == viFileVersionFull)
            std::snprintf(text, sizeof text, "%u.%u.%u.%u", ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF);
        else
            std::snprintf(text, sizeof text, "%u.%u (Build %u.%u)", ms >> 16, ms & 0xFFFF, ls >> 16,
                          ls & 0xFFFF);
        return text;
    }
    std::wstring table = L"\\StringFileInfo\\040904E4\\";
    struct Translation {
        WORD language, codePage;
    }* translation = nullptr;
    UINT length = 0;
    if (VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                       &length) &&
        translation != nullptr && length >= sizeof *translation) {
        wchar_t path[64];
        std::swprintf(path, 64, L"\\StringFileInfo\\%04x%04x\\", translation->language,
                      translation->codePage);
        table = path;
    }
    static constexpr int keys[] = {IDS_COMPANYNAME,    IDS_PRODUCTNAME, IDS_PRODUCTVERSION,
                                   IDS_LEGALCOPYRIGHT, IDS_TRADEMARK,   IDS_FILEDESCRIPTION,
                                   IDS_COMMENTS};
    const std::wstring path = table + ToWide(XKTConstText(keys[kind]));
    wchar_t* value = nullptr;
    if (!VerQueryValueW(block.data(), path.c_str(), reinterpret_cast<void**>(&value), &length) ||
        value == nullptr)
        return {};
    return ToAnsi(std::wstring_view(value, length > 0 ? length - 1 : 0));
}
