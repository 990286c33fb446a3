#pragma once

// The operating-system facts the control set computes once at start-up, from
// a version record the system gives (or a test injects), and the version
// numbers and texts made from it.

#include <cstdint>
#include <string>

struct TXKTOSVersionRecord {
    std::uint32_t platformId = 0; // 0 Win32s, 1 Windows 95 family, 2 NT family
    std::uint32_t major = 0;      // only the low byte counts for the flags
    std::uint32_t minor = 0;
    std::uint32_t build = 0;
    std::string servicePack;
    std::uint16_t suiteMask = 0;
    std::uint8_t productType = 0;
    // Windows 95 family: the system parameter query for the Windows extension answered non-zero.
    bool windowsExtension = false;
};

struct TXKTOSFlags {
    bool windows95 = false;
    bool windows98 = false;
    bool windowsME = false;
    bool windowsExtension = false;
    bool windowsNT = false;
    bool windows2000 = false;
    bool windows2000AdvancedServer = false;
    bool windowsXP = false;
    bool windowsXPHome = false;
    bool windowsXPProf = false;
    bool netServer = false;
};

// On the Windows 95 family only the first four flags are computed; on the NT
// family the 95-family flags stay false and the Windows extension is true.
TXKTOSFlags XKTComputeOSFlags(const TXKTOSVersionRecord& version);

// Major + minor / 10^(digits of minor): 4.10 gives 4.1, 5.0 gives 5.
double XKTVersionNr(std::uint16_t major, std::uint16_t minor);
// "major.minor".
std::string XKTVersionStr(std::uint16_t major, std::uint16_t minor);
// "Win32s", "Windows 95", "Windows NT", else "(Unknown)".
std::string XKTPlatformStr(std::uint32_t platformId);
// "Intel 386", "Intel Pentium", "Mips R4000", "Alpha 21064", else the number.
std::string XKTProcessorTypeStr(std::uint32_t processorType);

// The text of a failed system query.
inline constexpr char XKTUnknownText[] = "(Unknown)";
