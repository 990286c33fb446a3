// Address lookup helpers that need no system: export names, the export search, the reporter's
// own units and the qualified name.
#pragma once

#include "Qzstack.h"

#include <cstdint>
#include <string>
#include <vector>

namespace crashreport {

struct TQuenzelFunctionInfo {
    std::string Name;
    std::uint64_t Address = 0;
    std::uint32_t Size = 0;
};
// Sorted by address.
using TQuenzelFunctionsList = std::vector<TQuenzelFunctionInfo>;

// Fills unit, class, procedure and detail of the record from an export's name: the original
// compiler's "@Unit@Class@Method$..." form, "Unit.Class.Method", an Itanium "_Z" name
// (demangled: class and procedure), or a plain name. Names beginning with "?" are not parsed.
void ParseExportName(const std::string& name, TQuenzelDebugInfo& record);

// Index of the export whose [address, address + size] holds the address (the lowest of several);
// -1 when none.
int FindExport(const TQuenzelFunctionsList& list, std::uint64_t address);

// The reporter's own source files (the names of its units).
bool IsReporterUnit(const std::string& unitName);
// A record of one of the reporter's units drops to module level unless they are to be shown.
void ReduceReporterUnit(TQuenzelDebugInfo& record, bool showReporterUnits);

// Unit without its extension, class and procedure, joined by "." without the empty ones.
std::string QualifiedName(const TQuenzelDebugInfo& record);

// Code at the address begins with a standard frame (55 8B EC) / with a push of ebx (53).
bool StartsWithFrame(const IQzMemory& memory, std::uint64_t address);
bool StartsWithPush(const IQzMemory& memory, std::uint64_t address);

// The levels call-stack displays show under the given options.
TQuenzelDebugDetails ShownDebugDetails(TCallStackOptions options);

} // namespace crashreport
