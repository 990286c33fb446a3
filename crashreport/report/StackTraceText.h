// The text of a memory manager's recorded return addresses: one line per chosen entry, source
// lines first, then looser choices in further passes until the lines asked for are written.
#pragma once

#include "symbols/StackScan.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace crashreport {

// " XXXXXXXX [module] unit - class.procedure (Line: n[p])", at most 255 characters.
std::string StackTraceLine(std::uint64_t value, const TQuenzelDebugInfo& info, bool procedureLine);

struct TQzStackTraceSource {
    // The record of a return address (looked up at value - 1).
    std::function<TQuenzelDebugInfo(std::uint64_t value)> lookup;
    // Whether a value is a readable code address; the first that is not ends the entries.
    std::function<bool(std::uint64_t value)> readable;
};

// Writes CRLF + line per chosen entry into `buffer` (257 characters per line of `entries`
// plus one), each followed by a terminating zero; answers the characters written before the
// last zero (0: nothing written, the buffer untouched).
std::size_t WriteStackTrace(const std::vector<std::uint64_t>& entries, char* buffer, bool choiceA,
                            bool choiceB, bool procedureLine, const TQzStackTraceSource& source);

} // namespace crashreport
