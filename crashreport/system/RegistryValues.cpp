#include "system/RegistryValues.h"

#include "streams/Registry.h"

namespace crashreport {

namespace {

RegistryKey OpenKey(HKEY root, const std::string& keyPath)
{
    return RegistryKey::Open(root, !keyPath.empty() && keyPath.front() == '\\' ? keyPath.substr(1) : keyPath);
}

} // namespace

std::string ReadKey(HKEY root, const std::string& keyPath, const std::string& valueName)
{
    return OpenKey(root, keyPath).ReadString(valueName).value_or(std::string());
}

bool CheckKey(HKEY root, const std::string& keyPath, const std::string& valueName)
{
    return OpenKey(root, keyPath).HasValue(valueName);
}

} // namespace crashreport
