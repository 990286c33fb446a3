// The information catalogue: every item as text.

#include "app/Xktsysin.h"

#include "text/AnsiText.h"
#include "text/DateTime.h"
#include "text/NumberText.h"
#include "app/InfoText.h"

#include <windows.h>

#include <cstdint>

namespace {

std::string Number(std::uint32_t value, int divisor)
{
    return std::to_string(value / static_cast<std::uint32_t>(divisor));
}

std::string Filled(DWORD(WINAPI* query)(DWORD, LPWSTR))
{
    wchar_t buffer[2048] = {};
    const DWORD length = query(2047, buffer);
    return length == 0 || length > 2047 ? std::string() : ToAnsi(std::wstring_view(buffer, length));
}

std::string OnOff(bool on)
{
    return on ? "On" : "Off";
}

TDateTime LocalNow()
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return EncodeDate(now.wYear, now.wMonth, now.wDay) +
           EncodeTime(now.wHour, now.wMinute, now.wSecond, now.wMilliseconds);
}

TXKTDriveInfo CurrentDrive()
{
    TXKTDriveInfo info;
    XKTSIDriveInfo(Filled(GetCurrentDirectoryW).substr(0, 3), info);
    return info;
}

} // namespace

std::string GetSystemInfoString(TXKTInfoType infoType, int divisor, const std::string& format)
{
    using T = TXKTInfoType;
    if (divisor == 0)
        divisor = 1;
    switch (infoType) {
    case T::itUser:
        return XKTSIUserName();
    case T::itWinDir:
        return XKTSIWindowsDirectory();
    case T::itCurrentDir32:
        return Filled(GetCurrentDirectoryW);
    case T::itCurrentDiskFree32:
        return std::to_string(CurrentDrive().freeBytes / divisor);
    case T::itCurrentDiskSize32:
        return std::to_string(CurrentDrive().diskSize / divisor);
    case T::itSystemDir:
        return XKTSISystemDirectory();
    case T::itReg_Owner32:
        return XKTSIRegisteredOwner();
    case T::itReg_Company32:
        return XKTSIRegisteredCompany();
    case T::itVersion:
        return XKTSIVersionStr();
    case T::itColorDepth:
        return Number(XKTSIColorDepth(), divisor);
    case T::itScreenSaverDelay:
        return Number(static_cast<std::uint32_t>(XKTSIScreenSaverDelay()), divisor);
    case T::itMemSize:
        return Number(XKTSIMemTotal(), divisor);
    case T::itFreeSysRes:
        return Number(static_cast<std::uint32_t>(XKTSIFreeSysRes()), divisor);
    case T::itFreeGDIRes:
        return Number(static_cast<std::uint32_t>(XKTSIFreeGDIRes()), divisor);
    case T::itFreeUserRes:
        return Number(static_cast<std::uint32_t>(XKTSIFreeUserRes()), divisor);
    case T::itComputerName32: {
        wchar_t name[2048] = {};
        DWORD length = 2047;
        return GetComputerNameW(name, &length) ? ToAnsi(std::wstring_view(name, length)) : std::string();
    }
    case T::itMajorVerNr32:
        return Number(XKTSIMajorVersionNr(), divisor);
    case T::itBuildNr32:
        return Number(XKTSIBuildNr(), divisor);
    case T::itMemLoaded32:
        return Number(XKTSIMemLoaded(), divisor);
    case T::itMemFree32:
        return Number(XKTSIMemFree(), divisor);
    case T::itMemPageFree32:
        return Number(XKTSIMemPageFree(), divisor);
    case T::itMemPageTotal32:
        return Number(XKTSIMemPageTotal(), divisor);
    case T::itMemVirtFree32:
        return Number(XKTSIMemVirtFree(), divisor);
    case T::itMemVirtTotal32:
        return Number(XKTSIMemVirtTotal(), divisor);
    case T::itPlatformID32:
        return Number(XKTSIPlatformID(), divisor);
    case T::itPlatform32:
        return XKTSIPlatformStr();
    case T::itProcessorCont32:
        return Number(XKTSIProcessorCount(), divisor);
    case T::itProcessor32:
        return XKTSIProcessorTypeStr();
    case T::itTempPath32:
        return XKTSITempPath();
    case T::itDOSVersion:
        return "Win32";
    case T::itNumLock:
        return OnOff(XKTSINumLock());
    case T::itCapsLock:
        return OnOff(XKTSICapsLock());
    case T::itScroll:
        return OnOff(XKTSIScrollLock());
    case T::itCurrentDateTime:
        return FormatDateTime(format, LocalNow());
    case T::itProgCompany:
        return XKTSIVersionInfo(viCompany);
    case T::itProgName:
        return XKTSIVersionInfo(viName);
    case T::itProgVersion:
        return XKTSIVersionInfo(viVersion);
    case T::itFileVersion:
        return XKTSIVersionInfo(viFileVersion);
    case T::itFileVersionFull:
        return XKTSIVersionInfo(viFileVersionFull);
    case T::itFileVersionBuild:
        return XKTSIVersionInfo(viFileVersionBuild);
    case T::itProgCopyright:
        return XKTSIVersionInfo(viCopyright);
    case T::itProgTrademark:
        return XKTSIVersionInfo(viTrademark);
    case T::itProgDescription:
        return XKTSIVersionInfo(viDescription);
    case T::itProgComments:
        return XKTSIVersionInfo(viComments);
    case T::itCPUSpeed:
        return FloatToStr(XKTSIGetCPUSpeed() / divisor);
    }
    return {};
}
