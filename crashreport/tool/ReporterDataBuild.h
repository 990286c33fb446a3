// Builds the reporter's data of a module from the DWARF line and debug-information dumps of its
// unstripped file (objdump --dwarf=decodedline --wide and --dwarf=info), and reads it back out of
// a PE file.
#pragma once

#include "symbols/DebugInfo.h"

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace crashreport {

struct TQzLineRecord {
    std::string file;      // file name as the dump gives it (without folder)
    std::string path;      // the file with its folder, as the dump last named it; empty when unknown
    std::int32_t line = 0; // -1: end of a sequence
    std::uint64_t address = 0;
};

// Rows of a decodedline dump, in dump order.
std::vector<TQzLineRecord> ParseDecodedLines(std::istream& dump);

// The files of the rows that bear the name of one of the reporter's own units without being it,
// each once, in row order. Reports would show their code at module level as the reporter's own:
// the data of a module that has any is refused.
std::vector<std::string> ReporterUnitNamesakes(const std::vector<TQzLineRecord>& rows);

struct TQzProcedure {
    std::uint64_t address = 0;
    std::string name; // "Class.Method" or "Function"
};

// Procedures with code of an info dump (DW_TAG_subprogram with DW_AT_low_pc, or DW_AT_ranges into
// RANGES, the bytes of .debug_ranges, in DWARF 4 units: each part of a split procedure starts
// under its name);
// methods are named by the class that declares them.
std::vector<TQzProcedure> ParseSubprograms(std::istream& dump, const std::vector<std::uint8_t>& ranges = {});

// The [begin, end) ranges of the DWARF 4 range list at OFFSET of .debug_ranges; BASE is the unit's
// base address. Empty when the list runs past the section.
std::vector<std::pair<std::uint64_t, std::uint64_t>> ParseRangeList(const std::vector<std::uint8_t>& section,
                                                                    std::uint64_t offset, int addressSize,
                                                                    std::uint64_t base);

// Functions of the COFF symbol table in the code section (for code the DWARF names by ranges
// only); demangled as "Class.Method".
std::vector<TQzProcedure> ParseCoffFunctions(std::istream& dump, std::uint64_t codeBase);
// Both lists in address order; at an address the first list's name holds.
std::vector<TQzProcedure> MergeProcedures(const std::vector<TQzProcedure>& first,
                                          const std::vector<TQzProcedure>& second);

// Units: contiguous code of one source file, offsets from codeBase (image base + 0x1000).
std::vector<TQzUnit> BuildUnits(const std::vector<TQzLineRecord>& lines,
                                const std::vector<TQzProcedure>& procedures, std::uint64_t codeBase);

// The image base of an "objdump -p" dump.
std::optional<std::uint64_t> ParseImageBase(std::istream& dump);

// The data of an RCDATA resource of that name in a PE file's bytes.
std::optional<std::vector<std::uint8_t>> FindPeRcData(const std::vector<std::uint8_t>& file,
                                                      const std::string& name);

} // namespace crashreport
