#include "support/Demangle.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

std::optional<std::string> Demangled(const char* mangled)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                 std::free);
    if (status != 0 || !plain)
        return std::nullopt;
    return std::string(plain.get());
}
