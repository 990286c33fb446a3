#pragma once

// The readable form of the C++ ABI's mangled names.

#include <optional>
#include <string>
#include <typeinfo>

namespace crashreport {

// The demangled text of `mangled` (a symbol "_Z…" or a type's encoding); none when it does not
// demangle.
std::optional<std::string> Demangled(const char* mangled);

// The readable name of a type, its mangled name when that does not demangle.
std::string TypeName(const std::type_info& type);

} // namespace crashreport
