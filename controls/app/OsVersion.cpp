/*
 * Turns a raw version record into flags by comparing its numbers, and formats version, platform
 * and processor numbers as text. The functions keep no state, and a number without a known name
 * still yields a text.
 */
#include "app/OsVersion.h"

TXKTOSFlags XKTComputeOSFlags(const TXKTOSVersionRecord& version)
{
    TXKTOSFlags flags;
    const std::uint32_t major = version.major & 0xFF;
    const std::uint32_t minor = version.minor & 0xFFFF;
    flags.windows95 = version.platformId == 1;
    if (flags.windows95) {
        // Minor 90 passes this test too, so the Windows 98 flag is also set wherever the ME flag
        // is.
        flags.windows98 = minor >= 10;
        flags.windowsME = major >= 4 && minor >= 90;
        flags.windowsExtension = version.windowsExtension;
        return flags;
    }
    flags.windowsNT = version.platformId == 2;
    flags.windows2000 = major == 5 && minor == 0;
    flags.windows2000AdvancedServer = flags.windows2000 && version.suiteMask == 2;
    flags.windowsXP = major == 5 && minor == 1;
    flags.windowsXPHome = flags.windowsXP && version.suiteMask == 3;
    flags.windowsXPProf = flags.windowsXP && version.suiteMask != 3;
    flags.netServer = major == 5 && minor == 1 && version.suiteMask == 2;
    flags.windowsExtension = true;
    return flags;
}

double XKTVersionNr(std::uint16_t major, std::uint16_t minor)
{
    double scale = 10;
    // Each digit of minor after the first adds a factor of ten: 90 gives scale 100, so 4.90
    // becomes 4.9. Minors 1 and 10 both end as .1, so the result cannot tell them apart.
    for (unsigned rest = minor / 10u; rest != 0; rest /= 10)
        scale *= 10;
    return major + minor / scale;
}

std::string XKTVersionStr(std::uint16_t major, std::uint16_t minor)
{
    return std::to_string(major) + "." + std::to_string(minor);
}

std::string XKTPlatformStr(std::uint32_t platformId)
{
    switch (platformId) {
    case 0:
        return "Win32s";
    case 1:
        return "Windows 95";
    case 2:
        return "Windows NT";
    }
    return XKTUnknownText;
}

std::string XKTProcessorTypeStr(std::uint32_t processorType)
{
    switch (processorType) {
    case 386:
        return "Intel 386";
    case 486:
        return "Intel 486";
    case 586:
        return "Intel Pentium";
    case 2000:
    case 3000:
    case 4000:
        return "Mips R" + std::to_string(processorType);
    case 21064:
        return "Alpha 21064";
    }
    return std::to_string(processorType);
}
