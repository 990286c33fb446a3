// Upper-case hexadecimal text of an unsigned value, at least `digits` wide.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace crashreport {

inline std::string QzHex(std::uint64_t value, int digits)
{
    char text[24];
    std::snprintf(text, sizeof text, "%0*llX", digits, static_cast<unsigned long long>(value));
    return text;
}

} // namespace crashreport
