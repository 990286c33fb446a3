/*
 * Turns raw module and process values into the short texts shown in lists. The functions share no
 * state and can be called in any order. PriorityClassFromBase yields the class values that
 * PriorityText names, so a snapshot's base priority passes through the first and then the second.
 * Input with nothing to show mostly gives an empty text instead of an error.
 */
#include "base/ListFormatters.h"

namespace crashreport {

std::string PathText(const std::string& fileName)
{
    std::string name = fileName.rfind("\\??\\", 0) == 0 ? fileName.substr(4) : fileName;
    std::size_t slash = name.rfind('\\');
    if (slash == std::string::npos)
        return {};
    // "C:\a.dll" has its last backslash at 2, after the colon, and gives "C:\"; "C:\Dir\a.dll"
    // gives "C:\Dir".
    if (slash > 0 && name[slash - 1] == ':')
        return name.substr(0, slash + 1);
    return name.substr(0, slash);
}

std::string SizeText(std::uint64_t bytes)
{
    if (bytes == 0)
        return {};
    std::uint64_t kb = bytes / 1024, rest = bytes % 1024;
    // 1536 bytes is 1 rest 512 and rounds up to 2; 2560 is 2 rest 512 and stays 2. Sizes from 1 to
    // 512 give "0 Kb".
    if (rest > 512 || (rest == 512 && (kb & 1)))
        ++kb;
    return std::to_string(kb) + " Kb";
}

std::string ShortVersion(const std::string& version)
{
    std::size_t first = version.find('.');
    if (first == std::string::npos)
        return version;
    std::size_t second = version.find('.', first + 1);
    if (second == std::string::npos)
        return version;
    return version.substr(0, second + 1) + "x";
}

std::string PriorityText(std::uint32_t priorityClass)
{
    switch (priorityClass) {
    case 32:
        return "Normal";
    case 64:
        return "Low";
    case 128:
        return "High";
    case 256:
        return "Real-Time";
    case 0x4000:
        return "Below-Normal";
    case 0x8000:
        return "Above-Normal";
    default:
        return {};
    }
}

std::string ThreadCountText(std::uint32_t count)
{
    return count ? std::to_string(count) : "??";
}

// Each test relies on the ones before it, so the order matters: 8 passes the first three and gives
// 32, "Normal". The 0 for p <= 0 has no name in PriorityText.
std::uint32_t PriorityClassFromBase(int p)
{
    if (p <= 0)
        return 0;
    if (p <= 5)
        return 64;
    if (p <= 7)
        return 0x4000;
    if (p <= 9)
        return 32;
    if (p <= 12)
        return 0x8000;
    if (p <= 23)
        return 128;
    return 256;
}

std::string VersionText(std::uint16_t major, std::uint16_t minor, std::uint16_t release, std::uint16_t build)
{
    if (!major && !minor && !release && !build)
        return {};
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(release) + "." +
           std::to_string(build);
}

} // namespace crashreport
