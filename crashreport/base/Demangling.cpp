#include "base/Demangling.h"

namespace crashreport {

std::string TypeName(const std::type_info& type)
{
    return Demangled(type.name()).value_or(type.name());
}

} // namespace crashreport
