#include "system/SystemEnvironment.h"

#include <windows.h>

namespace crashreport {

std::string GetEnvVariable(const std::string& name)
{
    std::string value(1024, '\0');
    DWORD length = GetEnvironmentVariableA(name.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (length >= value.size()) { // too long: the size it needs, terminator included
        value.assign(length, '\0');
        length = GetEnvironmentVariableA(name.c_str(), value.data(), static_cast<DWORD>(value.size()));
        if (length >= value.size())
            return {};
    }
    value.resize(length);
    return value;
}

EnvLookup ProcessEnvironment()
{
    return [](const std::string& name) { return GetEnvVariable(name); };
}

EnvLookup ReporterEnvironment(const TQzReportVariables& variables)
{
    return variables.Lookup(ProcessEnvironment());
}

} // namespace crashreport
