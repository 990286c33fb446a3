#include "report/FieldSource.h"

#include "support/AsciiCase.h"
#include "base/Qzcore.h"
#include "system/Qzlang.h"
#include "report/Qzlogitem.h"
#include "report/MachineNames.h"
#include "system/RegistryValues.h"
#include "streams/Registry.h"
#include "graphics/ScreenMetrics.h"
#include "support/WinHandles.h"

#include <iphlpapi.h>
#include <winspool.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace crashreport {

namespace {

// A library loaded by name for a few of its functions, freed at the end of the scope.
class NamedLibrary {
public:
    explicit NamedLibrary(const char* name) : module_(LoadLibraryA(name)) {}

    template <class F>
    F Get(const char* name) const
    {
        return module_ ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module_.Get(), name)))
                       : nullptr;
    }

private:
    LibraryHandle module_;
};

RegistryKey MachineKey(const std::string& key)
{
    return RegistryKey::Open(HKEY_LOCAL_MACHINE, !key.empty() && key[0] == '\\' ? key.substr(1) : key);
}

std::uint32_t ReadMachineDword(const std::string& key, const std::string& value)
{
    return MachineKey(key).ReadDword(value).value_or(0);
}

std::string FirstSubkey(const std::string& key)
{
    return MachineKey(key).FirstSubkeyName();
}

// The video key that "\Device\Video0" names, from its "\SYSTEM" on.
std::string DeviceMapVideoKey()
{
    const std::string value = ReadMachineKey("Hardware\\Devicemap\\Video\\", "\\Device\\Video0");
    const std::size_t at = AsciiUpperCase(value).find("\\SYSTEM");
    return at == std::string::npos ? std::string() : value.substr(at);
}

std::string WindowText(HWND window)
{
    char text[256] = {};
    DefWindowProcA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    text[sizeof text - 1] = 0;
    return OneString(text);
}

bool DiskSpace(const std::string& libraryFile, std::uint64_t& total, std::uint64_t& free)
{
    if (libraryFile.size() < 2 || libraryFile[1] != ':')
        return false;
    const std::string root = libraryFile.substr(0, 2) + "\\";
    using GetDiskFreeSpaceExFn = BOOL(WINAPI*)(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER);
    const NamedLibrary kernel("kernel32.dll");
    auto get = kernel.Get<GetDiskFreeSpaceExFn>("GetDiskFreeSpaceExA");
    ULARGE_INTEGER available{}, all{}, allFree{};
    if (!get || !get(root.c_str(), &available, &all, &allFree))
        return false;
    total = all.QuadPart;
    free = available.QuadPart;
    return true;
}

} // namespace

std::string ReadMachineKey(const std::string& key, const std::string& value)
{
    return ReadKey(HKEY_LOCAL_MACHINE, key, value);
}

std::string PrivilegesOfThisProcess()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return {};
    KernelHandle owner(token);
    DWORD size = 0;
    GetTokenInformation(token, TokenPrivileges, nullptr, 0, &size);
    if (size < sizeof(TOKEN_PRIVILEGES) - sizeof(LUID_AND_ATTRIBUTES))
        return {};
    std::vector<std::uint8_t> buffer(size);
    if (!GetTokenInformation(token, TokenPrivileges, buffer.data(), size, &size))
        return {};
    const auto* list = reinterpret_cast<const TOKEN_PRIVILEGES*>(buffer.data());
    std::vector<std::pair<std::string, bool>> privileges;
    for (DWORD i = 0; i < list->PrivilegeCount; ++i) {
        LUID luid = list->Privileges[i].Luid;
        DWORD length = 0;
        LookupPrivilegeNameA(nullptr, &luid, nullptr, &length);
        if (length == 0)
            break;
        std::string name(length + 1, '\0');
        if (!LookupPrivilegeNameA(nullptr, &luid, name.data(), &length))
            break;
        name.resize(length);
        privileges.emplace_back(name, (list->Privileges[i].Attributes & SE_PRIVILEGE_ENABLED) != 0);
    }
    return PrivilegesText(privileges);
}

TQzOsVersion OsVersion()
{
    TQzOsVersion os;
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#endif
    if (GetVersionExA(&info)) {
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
        os.platformId = info.dwPlatformId;
        os.major = info.dwMajorVersion;
        os.minor = info.dwMinorVersion;
        os.build = info.dwBuildNumber;
        os.csdVersion = info.szCSDVersion;
    }
    return os;
}

std::string LanguageText()
{
    // The installed locale of the system's default language, by its English name.
    const LCID locale = MAKELCID(GetSystemDefaultLangID(), SORT_DEFAULT);
    if (!IsValidLocale(locale, LCID_INSTALLED))
        return {};
    char text[1024] = {};
    if (GetLocaleInfoA(locale, LOCALE_SABBREVLANGNAME, text, sizeof text) <= 1)
        return {};
    return GetLocaleInfoA(locale, LOCALE_SENGLANGUAGE, text, sizeof text) > 0 ? std::string(text)
                                                                              : std::string();
}

std::vector<TQzAdapter> NetworkAdapters()
{
    std::vector<TQzAdapter> adapters;
    using GetAdaptersInfoFn = DWORD(WINAPI*)(PIP_ADAPTER_INFO, PULONG);
    using GetPerAdapterInfoFn = DWORD(WINAPI*)(ULONG, PIP_PER_ADAPTER_INFO, PULONG);
    const NamedLibrary iphlpapi("iphlpapi.dll");
    auto getAdapters = iphlpapi.Get<GetAdaptersInfoFn>("GetAdaptersInfo");
    auto getPerAdapter = iphlpapi.Get<GetPerAdapterInfoFn>("GetPerAdapterInfo");
    if (!getAdapters || !getPerAdapter)
        return adapters;
    ULONG size = 0;
    if (getAdapters(nullptr, &size) != ERROR_BUFFER_OVERFLOW || size == 0)
        return adapters;
    std::vector<std::uint8_t> buffer(size);
    auto* first = reinterpret_cast<PIP_ADAPTER_INFO>(buffer.data());
    if (getAdapters(first, &size) != ERROR_SUCCESS)
        return adapters;
    for (PIP_ADAPTER_INFO a = first; a; a = a->Next) {
        TQzAdapter adapter;
        adapter.dhcp = a->DhcpEnabled == 1;
        adapter.ip = a->IpAddressList.IpAddress.String;
        adapter.mask = a->IpAddressList.IpMask.String;
        adapter.gateway = a->GatewayList.IpAddress.String;
        ULONG perSize = 0;
        if (getPerAdapter(a->Index, nullptr, &perSize) == ERROR_BUFFER_OVERFLOW && perSize > 0) {
            std::vector<std::uint8_t> per(perSize);
            auto* info = reinterpret_cast<PIP_PER_ADAPTER_INFO>(per.data());
            if (getPerAdapter(a->Index, info, &perSize) == ERROR_SUCCESS) {
                adapter.hasDnsList = true;
                for (PIP_ADDR_STRING s = &info->DnsServerList; s && adapter.dnsServers.size() < 2;
                     s = s->Next)
                    if (s->IpAddress.String[0])
                        adapter.dnsServers.emplace_back(s->IpAddress.String);
            }
        }
        adapters.push_back(std::move(adapter));
    }
    return adapters;
}

std::string VideoCardOfTheSystem()
{
    std::string name, driver;
    std::uint32_t memory = 0;
    using EnumDisplayDevicesFn = BOOL(WINAPI*)(LPCSTR, DWORD, PDISPLAY_DEVICEA, DWORD);
    const NamedLibrary user32("user32.dll");
    auto enumDevices = user32.Get<EnumDisplayDevicesFn>("EnumDisplayDevicesA");
    DISPLAY_DEVICEA device{};
    device.cb = sizeof device;
    if (enumDevices && enumDevices(nullptr, 0, &device, 0)) {
        name = device.DeviceString;
        std::string key = "System\\CurrentControlSet\\Enum\\" + std::string(device.DeviceID);
        key += "\\" + FirstSubkey(key);
        const std::string videoId = ReadMachineKey(key + "\\Device Parameters", "VideoID");
        const std::string videoKey = !videoId.empty()
                                         ? "System\\CurrentControlSet\\Control\\Video\\" + videoId + "\\0000"
                                         : DeviceMapVideoKey();
        memory = ReadMachineDword(videoKey, "HardwareInformation.MemorySize");
        driver = ReadMachineKey("System\\CurrentControlSet\\Control\\Class\\" + ReadMachineKey(key, "Driver"),
                                "DriverVersion");
    }
    return VideoCardText(name, driver, memory);
}

std::string ProductVersion(const std::string& fileName)
{
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(fileName.c_str(), &handle);
    if (size == 0)
        return {};
    std::vector<std::uint8_t> data(size);
    if (!GetFileVersionInfoA(fileName.c_str(), 0, size, data.data()))
        return {};
    void* translation = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(data.data(), "\\VarFileInfo\\Translation", &translation, &length) || length < 4)
        return {};
    const auto* words = static_cast<const WORD*>(translation);
    char path[64];
    std::snprintf(path, sizeof path, "\\StringFileInfo\\%04X%04X\\ProductVersion", words[0], words[1]);
    void* value = nullptr;
    if (!VerQueryValueA(data.data(), path, &value, &length) || length <= 1)
        return {};
    return static_cast<const char*>(value);
}

std::string PrinterOfTheSystem()
{
    using GetDefaultPrinterFn = BOOL(WINAPI*)(LPSTR, LPDWORD);
    using OpenPrinterFn = BOOL(WINAPI*)(LPSTR, LPHANDLE, LPPRINTER_DEFAULTSA);
    using GetPrinterDriverFn = BOOL(WINAPI*)(HANDLE, LPSTR, DWORD, LPBYTE, DWORD, LPDWORD);
    using ClosePrinterFn = BOOL(WINAPI*)(HANDLE);
    const NamedLibrary winspool("winspool.drv");
    auto getDefault = winspool.Get<GetDefaultPrinterFn>("GetDefaultPrinterA");
    auto open = winspool.Get<OpenPrinterFn>("OpenPrinterA");
    auto getDriver = winspool.Get<GetPrinterDriverFn>("GetPrinterDriverA");
    auto close = winspool.Get<ClosePrinterFn>("ClosePrinter");
    if (!getDefault || !open || !getDriver || !close)
        return {};
    char printer[1024] = {};
    DWORD size = sizeof printer;
    HANDLE handle = nullptr;
    if (!getDefault(printer, &size) || !open(printer, &handle, nullptr))
        return {};
    std::string text;
    DWORD needed = 0;
    getDriver(handle, nullptr, 2, nullptr, 0, &needed);
    if (needed >= sizeof(DRIVER_INFO_2A)) {
        std::vector<std::uint8_t> buffer(needed);
        if (getDriver(handle, nullptr, 2, buffer.data(), needed, &needed)) {
            const auto* info = reinterpret_cast<const DRIVER_INFO_2A*>(buffer.data());
            text = PrinterText(info->pName ? info->pName : "",
                               info->pDriverPath ? ProductVersion(info->pDriverPath) : std::string());
        }
    }
    close(handle);
    return text;
}

bool ReadAccessViolation(const EXCEPTION_RECORD& record, std::uint64_t address, TQzAccessViolation& av)
{
    if (record.NumberParameters < 2)
        return false;
    av = TQzAccessViolation();
    av.address = address;
    av.write = record.ExceptionInformation[0] != 0;
    av.target = record.ExceptionInformation[1];
    MEMORY_BASIC_INFORMATION region{};
    if (VirtualQuery(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(address)), &region,
                     sizeof region) &&
        region.State == MEM_COMMIT) {
        char name[261] = {};
        const DWORD length = GetModuleFileNameA(static_cast<HMODULE>(region.AllocationBase), name, 260);
        if (length > 0 && length < 260) {
            av.moduleFile.assign(name, length);
            char longName[MAX_PATH] = {};
            const DWORD longLength = GetLongPathNameA(name, longName, sizeof longName);
            if (longLength > 0 && longLength < sizeof longName)
                av.moduleLongFile.assign(longName, longLength);
        }
    }
    return true;
}

TQzNetworkTexts TQzSystemFieldSource::Network()
{
    return NetworkTexts(NetworkAdapters());
}

std::string TQzSystemFieldSource::Value(TQzItem item)
{
    const TQzReportFacts& f = facts_;
    auto upTime = [&](double days) { return f.upTime ? f.upTime(days) : std::string(); };
    switch (item) {
    case itAppStartDate:
        return FormatReportDateTime(f.startTime, f.gmtHours);
    case itAppName:
        return ModuleNameText(f.mainModuleFile, f.mainModuleDescription);
    case itAppVersionNumber:
        return f.mainModuleVersion;
    case itAppParameters:
        return ParametersText(f.parameters);
    case itAppCompilationDate:
        return f.compiledDate != 0 ? FormatReportDateTime(f.compiledDate + f.gmtHours / 24.0, f.gmtHours)
                                   : "";
    case itAppUpTime:
        return upTime(f.exceptionTime - f.startTime);
    case itExcDate:
        return FormatReportDateTime(f.exceptionTime, f.gmtHours);
    case itExcAddress:
        return ExceptionAddressText(f.exceptionAddress, f.arch);
    case itExcModuleName:
        return ModuleNameText(f.exceptionModuleFile, f.exceptionModuleDescription);
    case itExcModuleVersion:
        return f.exceptionModuleVersion;
    case itExcType:
        return f.exceptionType;
    case itExcMessage:
        return f.exceptionMessage;
    case itExcID:
        return f.bugId;
    case itExcCount:
        return "1";
    case itExcStatus:
        return "New";
    case itExcNote:
        return {};
    case itUserID:
        return UserName();
    case itUserName:
        return RegisteredOwner();
    case itUserCompany:
        return RegisteredOrganization();
    case itUserEmail:
        return f.email;
    case itUserPrivileges:
        return PrivilegesOfThisProcess();
    case itActFormClass:
    case itActFormText: {
        HWND window = GetForegroundWindow();
        if (!window)
            return {};
        if (item == itActFormText)
            return WindowText(window);
        char name[257] = {};
        return GetClassNameA(window, name, 256) > 0 ? std::string(name) : std::string();
    }
    case itActControlClass:
        return f.focusClass;
    case itActControlText:
        return OneString(f.focusText);
    case itCmpName:
        return ComputerName();
    case itCmpTotalMemory:
    case itCmpFreeMemory: {
        MEMORYSTATUSEX status{};
        status.dwLength = sizeof status;
        if (!GlobalMemoryStatusEx(&status))
            return {};
        return MemoryText(item == itCmpTotalMemory ? status.ullTotalPhys : status.ullAvailPhys);
    }
    case itCmpTotalDisk:
    case itCmpFreeDisk: {
        std::uint64_t total = 0, free = 0;
        if (!DiskSpace(f.libraryFile, total, free))
            return {};
        char separator[4] = ".";
        GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, sizeof separator);
        return DiskText(item == itCmpTotalDisk ? total : free, separator[0] ? separator[0] : '.');
    }
    case itCmpSysUpTime:
        return upTime(static_cast<double>(GetTickCount64()) / 86400000.0);
    case itCmpProcessor: {
        const std::string key = "\\HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0";
        return ProcessorText(ReadMachineKey(key, "ProcessorNameString"),
                             ReadMachineKey(key, "VendorIdentifier"), ReadMachineKey(key, "Identifier"));
    }
    case itCmpDisplayMode:
    case itCmpDisplayDPI: {
        const std::optional<TScreenMetrics> screen = ScreenMetrics();
        if (!screen)
            return {};
        return item == itCmpDisplayMode ? DisplayModeText(screen->width, screen->height, screen->bitsPerPixel)
                                        : std::to_string(screen->pixelsPerInchY);
    }
    case itCmpVideoCard:
        return VideoCardOfTheSystem();
    case itCmpPrinter:
        return PrinterOfTheSystem();
    case itOSType: {
        const bool wow64 = MachineKey("Software\\WOW6432").HasValue("");
        return GetOsTypeText(OsVersion(), wow64);
    }
    case itOSBuildN:
        return GetOsBuildText(OsVersion());
    case itOSUpdate:
        return Trim(OsVersion().csdVersion);
    case itOSLanguage:
        return LanguageText();
    case itOSCharset:
        return std::to_string(UserCharSet());
    default:
        return {};
    }
}

} // namespace crashreport
