// A module's own debug information: units (contiguous code of one source file) with their line
// tables and procedure names, as the reporter's data carries them.
//
//   unit count U (4), then per unit: name field, first line (4), start offset (4), code size (4),
//   line-table length (4), line table (steps; a step that starts a procedure is followed by its
//   name field). Offsets count from module base + 0x1000.
#pragma once

#include "base/Qzencrypt.h"
#include "base/Qztypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace crashreport {

// Code bytes at an address, when readable.
using CodeReader = std::function<bool(std::uint64_t address, void* buffer, std::size_t size)>;

// How the names of a module's debug information are stored and read.
struct TQzNameCoding {
    int dataVersion = 6010;
    // Valid password: names are deciphered with it. Otherwise they read "?" and Base64.
    const TQzCipher* cipher = nullptr;
};

struct TQzDebugLocation {
    std::string unitName, className, procedureName; // at most 64 characters each
    std::int32_t line = 0;
    std::uint32_t procedureLine = 0;
};

// Search of the module's debug information for the address; codeBase is module base + 0x1000.
// Malformed or truncated data, lines beyond 32 bits included, end the search without a hit;
// nothing outside `data` is read.
bool FindDebugLocation(const std::uint8_t* data, std::size_t size, const TQzNameCoding& coding,
                       std::uint64_t codeBase, std::uint64_t address, const CodeReader& readCode,
                       TQzDebugLocation& location);

// Input of the encoder: one unit's rows in address order. The first row gives the unit's first
// line and start offset.
struct TQzLineRow {
    std::uint32_t offset = 0;
    std::int32_t line = 0;
    std::string procedure; // non-empty: a procedure ("Class.Method" or "Method") starts here
};
struct TQzUnit {
    std::string name;
    std::uint32_t codeSize = 0;
    std::vector<TQzLineRow> rows;
};

// One line step from (line, offset) to the next row; deltas beyond one step's reach become several.
void EncodeLineStep(std::vector<std::uint8_t>& out, std::int64_t lineDelta, std::uint32_t addressDelta,
                    bool startsProcedure);
// One name field (cut to 127 bytes), enciphered; joinNext sets bit 7: the next field follows
// after a ".".
void EncodeNameField(std::vector<std::uint8_t>& out, const std::string& name, const TQzCipher& cipher,
                     bool joinNext = false);
// "Class.Method" as two joined fields, so that a long class name does not cut the method's.
void EncodeProcedureName(std::vector<std::uint8_t>& out, const std::string& name, const TQzCipher& cipher);
// The whole debug information of data version 6010.
std::vector<std::uint8_t> EncodeDebugInfo(const std::vector<TQzUnit>& units, const TQzCipher& cipher);

// One decoded step, for tests and tools.
struct TQzLineStep {
    std::int32_t lineDelta = 0;
    std::uint32_t addressDelta = 0;
    bool startsProcedure = false;
    std::size_t length = 0;
};
// Decodes the step at data; false when it does not fit in size.
bool DecodeLineStep(const std::uint8_t* data, std::size_t size, int dataVersion, TQzLineStep& step);

} // namespace crashreport
