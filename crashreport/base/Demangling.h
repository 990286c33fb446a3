#pragma once

// The readable form of the C++ ABI's mangled names.

#include "support/Demangle.h"

#include <string>
#include <typeinfo>

namespace crashreport {

using ::Demangled;

// The readable name of a type, its mangled name when that does not demangle.
std::string TypeName(const std::type_info& type);

} // namespace crashreport
