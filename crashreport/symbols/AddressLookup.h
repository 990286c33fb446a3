// Address lookup helpers that need no system: export names, the export search, the reporter's
// own units and the qualified name.
#pragma once

#include "symbols/StackScan.h"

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

// A unit name (a file name without folder) that one of the reporter's own source files bears.
bool IsReporterUnit(const std::string& unitName);
// The path (from the source root, or ending with that path after a "/" or "\\") of one of the
// reporter's own source files.
bool IsReporterUnitPath(const std::string& path);
// A record of one of the reporter's units drops to module level unless they are to be shown.
void ReduceReporterUnit(TQuenzelDebugInfo& record, bool showReporterUnits);

// Unit without its extension, class and procedure, joined by "." without the empty ones.
std::string QualifiedName(const TQuenzelDebugInfo& record);

// Code at the address begins with a standard frame (55 8B EC) / with a push of ebx (53).
bool StartsWithFrame(const IQzMemory& memory, std::uint64_t address);
bool StartsWithPush(const IQzMemory& memory, std::uint64_t address);

// The levels call-stack displays show under the given options.
TQuenzelDebugDetails ShownDebugDetails(TCallStackOptions options);

// What a secondary source of names (data beside a module) answers for an address.
struct TQzSourceLocation {
    std::uint64_t address = 0;
    std::string unitName;      // may hold a folder
    std::string procedureName; // "Class.Method", "Unit.Class.Method" or "Function"
    std::int32_t procedureLine = 0;
    std::int32_t line = 0;
    std::string sourceName;
};

class IQzDebugSource {
public:
    virtual ~IQzDebugSource() = default;
    // The location of the code at this offset from the module's base; false when unknown.
    virtual bool Locate(std::uint64_t offset, TQzSourceLocation& location) const = 0;
};

// Fills the record from a secondary source's answer; false (record unchanged) when the answer
// names no procedure.
bool ApplySourceLocation(const TQzSourceLocation& location, TQuenzelDebugInfo& record);

// The scopes of a C++ name, demangled first when it is an Itanium one ("_Z..."): "ns::C<T>::f(int)"
// gives {"ns", "C<T>", "f"}; empty for a mangled name that does not demangle.
std::vector<std::string> CppNameScopes(const std::string& name);

} // namespace crashreport
