// What the reporter learns of a module file and a loaded module: version facts, file size, kind.
#pragma once

#include "symbols/ModuleKind.h"

#include <windows.h>

#include <cstdint>
#include <string>

namespace crashreport {

struct TQzVersionFacts {
    std::string description; // "FileDescription" of the first translation
    std::string version;     // the fixed file version; empty for 0.0.0.0 or none
};

// Two empty texts for a file without version information.
TQzVersionFacts ReadVersionFacts(const std::string& fileName);
// The version text of the process's main module.
std::string MainModuleVersion();
// Size in bytes (low 32 bits) of the first file of that name; 0 when none.
std::uint32_t FileSizeOf(const std::string& fileName);

// The kind from the loaded image's header.
TQuenzelModuleType ClassifyModule(HMODULE module);
// The DLL flag of the loaded image; when unreadable, whether the module holding this code is a library.
bool ModuleIsLibrary(HMODULE module);

} // namespace crashreport
