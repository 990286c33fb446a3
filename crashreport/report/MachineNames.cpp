#include "report/MachineNames.h"

#include "report/FieldSource.h"

#include <windows.h>

namespace crashreport {

namespace {

std::string RegisteredValue(const char* value, const char* setupValue)
{
    std::string text = ReadMachineKey("\\SOFTWARE\\MICROSOFT\\WINDOWS NT\\CURRENTVERSION", value);
    if (text.empty())
        text = ReadMachineKey("\\SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION", value);
    if (text.empty())
        text = ReadMachineKey("\\SOFTWARE\\MICROSOFT\\MS SETUP (ACME)\\USER INFO", setupValue);
    return text;
}

} // namespace

std::string ComputerName()
{
    char name[16] = {};
    DWORD size = sizeof name;
    return GetComputerNameA(name, &size) ? std::string(name, size) : std::string();
}

std::string UserName()
{
    char name[256] = {};
    DWORD size = sizeof name;
    return GetUserNameA(name, &size) ? std::string(name) : std::string();
}

std::string RegisteredOwner()
{
    return RegisteredValue("RegisteredOwner", "DefName");
}

std::string RegisteredOrganization()
{
    return RegisteredValue("RegisteredOrganization", "DefCompany");
}

} // namespace crashreport
