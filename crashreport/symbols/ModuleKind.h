// What the module registry records of a module without asking the system: its kind from the
// image header and the version-resource path of its description.
#pragma once

#include "system/GuardedMemory.h"

#include <cstdint>
#include <optional>
#include <string>

namespace crashreport {

// No "MZ"/"PE" header readable: mtUnknown; no DLL flag: mtMainModule; any DLL: mtOSLibrary.
enum TQuenzelModuleType : std::uint8_t { mtUnknown, mtMainModule, mtOSLibrary };

// The DLL flag (0x2000) of the file header of the image at base; none when unreadable.
std::optional<bool> ImageIsLibrary(const IQzMemory& memory, std::uint64_t base);
TQuenzelModuleType ClassifyModuleImage(const IQzMemory& memory, std::uint64_t base);

// "\StringFileInfo\" + language + code page (4 upper-case hexadecimal digits each) + "\FileDescription".
std::string FileDescriptionQuery(std::uint16_t language, std::uint16_t codePage);

} // namespace crashreport
