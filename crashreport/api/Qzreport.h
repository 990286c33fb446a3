// The stack text a memory manager's debug mode asks for: its recorded return addresses as lines
// of module, unit, class, procedure and line, written into its buffer.
#pragma once

#include <cstdint>

// Return addresses are pointer-size values (32-bit in the i686 build). The buffer takes 257
// characters per line of `maxDepth` plus one; the answer is its terminating zero's position.
extern "C" char* FastMM_LogStackTrace(const std::uintptr_t* returnAddresses, std::uint32_t maxDepth,
                                      char* buffer, bool choiceA, bool choiceB, bool procedureLine);
