// System information: window metrics, display, keyboard, memory, processor,
// resources, locale, registration and drives.

#include "app/Xktsysin.h"

#include "graphics/WinGeometry.h"
#include "app/NonClientArea.h"
#include "text/AnsiText.h"
#include "streams/Registry.h"
#include "persistence/StringList.h"
#include "support/WinHandles.h"
#include "app/ControlSetStartup.h"
#include "common/Xktconst.h"

#include <windows.h>
#include <shellapi.h>

#include <cstring>
#include <vector>

#include <x86intrin.h>

namespace {

bool NewStyle()
{
    return XKTSIMajorVersionNr() >= 4;
}

int Metric(int index)
{
    return GetSystemMetrics(index);
}

MEMORYSTATUS MemoryStatus()
{
    MEMORYSTATUS status{};
    status.dwLength = sizeof status;
    GlobalMemoryStatus(&status);
    return status;
}

std::uint32_t Low32(SIZE_T value)
{
    return static_cast<std::uint32_t>(value);
}

bool Toggled(int key)
{
    return (GetKeyState(key) & 0xFF) == 1;
}

bool WindowsNT()
{
    if (const TXKTControlSet* set = XKTRunningControlSet())
        return set->OSFlags().windowsNT;
    return XKTComputeOSFlags(XKTSystemProbe().VersionRecord()).windowsNT;
}

std::string Registration(const char* value)
{
    const std::string key =
        std::string("SOFTWARE\\Microsoft\\") + (WindowsNT() ? "Windows NT" : "Windows") + "\\CurrentVersion";
    const RegistryKey opened = RegistryKey::Open(HKEY_LOCAL_MACHINE, key);
    if (!opened)
        return XKTUnknownText;
    return opened.ReadString(value).value_or(std::string());
}

} // namespace

int XKTNCBITMAPHEIGHT()
{
    return Metric(SM_CYSIZE);
}
int XKTNCBITMAPWIDTH()
{
    return Metric(SM_CXSIZE);
}
int XKTNCCAPTIONHEIGHT()
{
    return Metric(SM_CYCAPTION);
}
int XKTNCDLGBORDERWIDTH()
{
    return Metric(SM_CXDLGFRAME);
}
int XKTNCDLGBORDERHEIGHT()
{
    return Metric(SM_CYDLGFRAME);
}
int XKTNCFIXBORDERWIDTH()
{
    return Metric(SM_CXBORDER);
}
int XKTNCFIXBORDERHEIGHT()
{
    return Metric(SM_CYBORDER);
}
int XKTNCSIZEBORDERWIDTH()
{
    return Metric(SM_CXFRAME);
}
int XKTNCSIZEBORDERHEIGHT()
{
    return Metric(SM_CYFRAME);
}
int XKTNCBORDERWIDTH()
{
    return XKTNCFIXBORDERWIDTH() + XKTNCSIZEBORDERWIDTH() - 1;
}
int XKTNCBORDERHEIGHT()
{
    return XKTNCFIXBORDERHEIGHT() + XKTNCSIZEBORDERHEIGHT() - 1;
}
int XKTNCSMALLCAPTIONHEIGHT()
{
    return NewStyle() ? Metric(SM_CYSMCAPTION) : XKTNCCAPTIONHEIGHT();
}
int XKTNCSMALLBITMAPHEIGHT()
{
    return NewStyle() ? Metric(SM_CYSMSIZE) : XKTNCBITMAPHEIGHT();
}
int XKTNCSMALLBITMAPWIDTH()
{
    return NewStyle() ? Metric(SM_CXSMSIZE) : XKTNCBITMAPWIDTH();
}
int XKTNCCAPTIONICONHEIGHT()
{
    return NewStyle() ? Metric(SM_CYSMICON) : XKTNCBITMAPHEIGHT();
}
int XKTNCCAPTIONICONWIDTH()
{
    return NewStyle() ? Metric(SM_CXSMICON) : XKTNCBITMAPWIDTH();
}

void XKTNCCalcDrawingArea(HWND window, RECT& captionRect, RECT& textRect, std::uint16_t& flags)
{
    TXKTNCMetrics metrics;
    metrics.fixBorderW = XKTNCFIXBORDERWIDTH();
    metrics.fixBorderH = XKTNCFIXBORDERHEIGHT();
    metrics.sizeBorderW = XKTNCSIZEBORDERWIDTH();
    metrics.sizeBorderH = XKTNCSIZEBORDERHEIGHT();
    metrics.dlgBorderW = XKTNCDLGBORDERWIDTH();
    metrics.dlgBorderH = XKTNCDLGBORDERHEIGHT();
    metrics.captionHeight = XKTNCCAPTIONHEIGHT();
    metrics.smallCaptionHeight = XKTNCSMALLCAPTIONHEIGHT();
    metrics.buttonWidth = XKTNCBITMAPWIDTH();
    metrics.smallButtonWidth = XKTNCSMALLBITMAPWIDTH();
    metrics.captionIconWidth = XKTNCCAPTIONICONWIDTH();
    metrics.newStyle = NewStyle();
    TXKTNCWindow shape;
    shape.style = static_cast<std::uint32_t>(GetWindowLongW(window, GWL_STYLE));
    shape.exStyle = static_cast<std::uint32_t>(GetWindowLongW(window, GWL_EXSTYLE));
    RECT bounds{};
    GetWindowRect(window, &bounds);
    shape.width = bounds.right - bounds.left;
    shape.shown = IsWindow(window) && IsWindowVisible(window);
    shape.minimised = IsIconic(window) != FALSE;
    TRect caption, text;
    XKTNCCalcDrawingAreaRule(shape, metrics, caption, text, flags);
    captionRect = ToRECT(caption);
    textRect = ToRECT(text);
}

bool XKTSIStretchBltPossible()
{
    const MemoryDcHandle display(CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr));
    return display && (GetDeviceCaps(display.Get(), RASTERCAPS) & RC_STRETCHBLT) != 0;
}

int XKTSIScreenSaverDelay()
{
    int seconds = 0;
    SystemParametersInfoW(SPI_GETSCREENSAVETIMEOUT, 0, &seconds, 0);
    return seconds / 60;
}

bool XKTSINumLock()
{
    return Toggled(VK_NUMLOCK);
}
bool XKTSICapsLock()
{
    return Toggled(VK_CAPITAL);
}
bool XKTSIScrollLock()
{
    return Toggled(VK_SCROLL);
}
int XKTSIIconHeight()
{
    return Metric(SM_CYICON);
}
int XKTSIIconWidth()
{
    return Metric(SM_CXICON);
}
int XKTSISmallIconHeight()
{
    return Metric(SM_CYSMICON);
}
int XKTSISmallIconWidth()
{
    return Metric(SM_CXSMICON);
}

std::uintptr_t XKTSISystemIconListHandle(bool large)
{
    SHFILEINFOW info{};
    const UINT flags = SHGFI_SYSICONINDEX | (large ? 0 : SHGFI_SMALLICON);
    return static_cast<std::uintptr_t>(SHGetFileInfoW(L"", 0, &info, sizeof info, flags));
}

std::uint32_t XKTSIMemTotal()
{
    return Low32(MemoryStatus().dwTotalPhys);
}
std::uint8_t XKTSIMemLoaded()
{
    return static_cast<std::uint8_t>(MemoryStatus().dwMemoryLoad);
}
std::uint32_t XKTSIMemFree()
{
    return Low32(MemoryStatus().dwAvailPhys);
}
std::uint32_t XKTSIMemPageFree()
{
    return Low32(MemoryStatus().dwAvailPageFile);
}
std::uint32_t XKTSIMemPageTotal()
{
    return Low32(MemoryStatus().dwTotalPageFile);
}
std::uint32_t XKTSIMemVirtFree()
{
    return Low32(MemoryStatus().dwAvailVirtual);
}
std::uint32_t XKTSIMemVirtTotal()
{
    return Low32(MemoryStatus().dwTotalVirtual);
}

std::uint32_t XKTSIVIPlatformID()
{
    return XKTSystemProbe().VersionRecord().platformId;
}

std::uint32_t XKTSIProductType()
{
    return XKTSystemProbe().VersionRecord().productType;
}

bool XKTSIOLDWindowsNT()
{
    return WindowsNT() && XKTSIMajorVersionNr() < 4;
}

std::uint8_t XKTSIProcessorCount()
{
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    return static_cast<std::uint8_t>(info.dwNumberOfProcessors);
}

std::string XKTSIProcessorTypeStr()
{
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    return XKTProcessorTypeStr(info.dwProcessorType);
}

double XKTSIGetCPUSpeed()
{
    const HANDLE process = GetCurrentProcess();
    const HANDLE thread = GetCurrentThread();
    const DWORD priorityClass = GetPriorityClass(process);
    const int priority = GetThreadPriority(thread);
    SetPriorityClass(process, REALTIME_PRIORITY_CLASS);
    SetThreadPriority(thread, THREAD_PRIORITY_TIME_CRITICAL);
    Sleep(10);
    const unsigned long long start = __rdtsc();
    Sleep(500);
    const unsigned long long stop = __rdtsc();
    SetThreadPriority(thread, priority);
    SetPriorityClass(process, priorityClass);
    return static_cast<std::uint32_t>(stop - start) / 500000.0;
}

int XKTSIFreeResources(int kind, const char* library)
{
    const LibraryHandle module(LoadLibraryA(library));
    if (!module)
        return 100;
    using Meter = DWORD(WINAPI*)(DWORD);
    int result = 100;
    if (const FARPROC entry = GetProcAddress(module.Get(), "_MyGetFreeSystemResources32@4")) {
        Meter meter;
        static_assert(sizeof meter == sizeof entry);
        std::memcpy(&meter, &entry, sizeof meter);
        result = static_cast<int>(meter(static_cast<DWORD>(kind)));
    }
    return result;
}

int XKTSIFreeSysRes()
{
    return XKTSIFreeResources(0);
}
int XKTSIFreeGDIRes()
{
    return XKTSIFreeResources(1);
}
int XKTSIFreeUserRes()
{
    return XKTSIFreeResources(2);
}

std::uint16_t XKTSISystemDefaultLanguageID()
{
    return GetSystemDefaultLangID();
}

std::string XKTSIGetTimeZone()
{
    TIME_ZONE_INFORMATION zone{};
    GetTimeZoneInformation(&zone);
    return ToAnsi(std::wstring_view(zone.StandardName, wcsnlen(zone.StandardName, 32)));
}

int XKTSIGetTimeZoneBias()
{
    TIME_ZONE_INFORMATION zone{};
    GetTimeZoneInformation(&zone);
    return static_cast<int>(zone.Bias);
}

std::string XKTSIRegisteredOwner()
{
    return Registration("RegisteredOwner");
}

std::string XKTSIRegisteredCompany()
{
    return Registration("RegisteredOrganization");
}

void XKTSIDriveInfo(const std::string& path, TXKTDriveInfo& info)
{
    info.diskSize = info.freeBytes = 0;
    info.sectorsPerCluster = info.bytesPerSector = 0;
    const std::wstring wide = ToWide(path);
    info.driveType = GetDriveTypeW(wide.c_str());
    if (info.driveType <= 1)
        return;
    std::wstring root = wide.substr(0, 3);
    for (wchar_t& c : root)
        c = static_cast<wchar_t>(towupper(c));
    DWORD sectors = 0, bytes = 0, freeClusters = 0, clusters = 0;
    if (GetDiskFreeSpaceW(root.c_str(), &sectors, &bytes, &freeClusters, &clusters)) {
        info.sectorsPerCluster = sectors;
        info.bytesPerSector = bytes;
    }
    ULARGE_INTEGER available{}, total{}, totalFree{};
    if (GetDiskFreeSpaceExW(root.c_str(), &available, &total, &totalFree)) {
        info.diskSize = static_cast<std::int64_t>(total.QuadPart);
        info.freeBytes = static_cast<std::int64_t>(available.QuadPart);
    }
}

void XKTSIDriveList(TStringList* list)
{
    if (list == nullptr)
        return;
    list->Clear();
    wchar_t buffer[254] = {};
    const DWORD length = GetLogicalDriveStringsW(254, buffer);
    if (length >= 254)
        return;
    for (DWORD at = 0; at < length; at += 4)
        list->Add(ToAnsi(std::wstring_view(buffer + at, 3)));
}

std::string XKTSIDriveTypeStr(std::uint32_t driveType)
{
    static constexpr int texts[] = {IDS_NOROOTDIR, IDS_REMOVABLE, IDS_FIXEDDRIVE,
                                    IDS_REMOTE,    IDS_CDROM,     IDS_RAMDISK};
    if (driveType < 1 || driveType > 6)
        return XKTUnknownText;
    return XKTConstText(texts[driveType - 1]);
}

void XKTSIEnvironment(TStringList* list)
{
    if (list == nullptr)
        return;
    list->Clear();
    wchar_t* block = GetEnvironmentStringsW();
    if (block == nullptr)
        return;
    for (const wchar_t* entry = block; *entry != 0; entry += wcslen(entry) + 1)
        list->Add(ToAnsi(entry));
    FreeEnvironmentStringsW(block);
}

std::string XKTGetLocalInfo(int index)
{
    static constexpr LCTYPE items[] = {
        LOCALE_ICALENDARTYPE,   LOCALE_ICURRDIGITS,     LOCALE_ICURRENCY,
        LOCALE_IDIGITS,         LOCALE_IFIRSTDAYOFWEEK, LOCALE_IFIRSTWEEKOFYEAR,
        LOCALE_ILZERO,          LOCALE_IMEASURE,        LOCALE_INEGCURR,
        LOCALE_INEGNUMBER,      LOCALE_ITIME,           LOCALE_S1159,
        LOCALE_S2359,           LOCALE_SCURRENCY,       LOCALE_SDATE,
        LOCALE_SDECIMAL,        LOCALE_SGROUPING,       LOCALE_SLIST,
        LOCALE_SLONGDATE,       LOCALE_SMONDECIMALSEP,  LOCALE_SMONGROUPING,
        LOCALE_SMONTHOUSANDSEP, LOCALE_SNEGATIVESIGN,   LOCALE_SPOSITIVESIGN,
        LOCALE_SSHORTDATE,      LOCALE_STHOUSAND,       LOCALE_STIME,
        LOCALE_STIMEFORMAT};
    const LCTYPE item = index >= 0 && index < static_cast<int>(std::size(items)) ? items[index] : 0;
    wchar_t buffer[256];
    const int length = GetLocaleInfoW(GetThreadLocale(), item, buffer, 256);
    if (length <= 0)
        return "Hallo";
    return ToAnsi(std::wstring_view(buffer, static_cast<std::size_t>(length - 1)));
}
