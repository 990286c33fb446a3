#pragma once

#include <optional>
#include <string>

// The demangled text of `mangled` (a symbol "_Z…" or a type's encoding) by the C++ ABI's rules;
// none when it does not demangle.
std::optional<std::string> Demangled(const char* mangled);
