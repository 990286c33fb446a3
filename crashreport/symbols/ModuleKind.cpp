#include "symbols/ModuleKind.h"

#include <cstdio>

namespace crashreport {

namespace {

constexpr std::uint16_t kDosSignature = 0x5A4D;    // "MZ"
constexpr std::uint32_t kPeSignature = 0x00004550; // "PE\0\0"
constexpr std::uint16_t kDllFlag = 0x2000;
constexpr std::uint64_t kNewHeaderField = 0x3C;
constexpr std::uint64_t kCharacteristicsField = 4 + 18; // after the signature, in the file header

} // namespace

std::optional<bool> ImageIsLibrary(const IQzMemory& memory, std::uint64_t base)
{
    std::uint16_t dos = 0;
    std::uint32_t newHeader = 0;
    if (!memory.Read(base, &dos, 2) || dos != kDosSignature ||
        !memory.Read(base + kNewHeaderField, &newHeader, 4))
        return std::nullopt;
    std::uint32_t pe = 0;
    std::uint16_t characteristics = 0;
    if (!memory.Read(base + newHeader, &pe, 4) || pe != kPeSignature ||
        !memory.Read(base + newHeader + kCharacteristicsField, &characteristics, 2))
        return std::nullopt;
    return (characteristics & kDllFlag) != 0;
}

TQuenzelModuleType ClassifyModuleImage(const IQzMemory& memory, std::uint64_t base)
{
    std::optional<bool> library = ImageIsLibrary(memory, base);
    if (!library)
        return mtUnknown;
    return *library ? mtOSLibrary : mtMainModule;
}

std::string FileDescriptionQuery(std::uint16_t language, std::uint16_t codePage)
{
    char text[64];
    std::snprintf(text, sizeof text, "\\StringFileInfo\\%04X%04X\\FileDescription", language, codePage);
    return text;
}

} // namespace crashreport
