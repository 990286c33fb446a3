#include "Qzregistry.h"

#include "WinHandles.h"

#include <optional>
#include <vector>

namespace crashreport {

namespace {

std::optional<std::vector<char>> ReadValue(HKEY root, std::string keyPath, const std::string& valueName)
{
    if (!keyPath.empty() && keyPath.front() == '\\')
        keyPath.erase(0, 1);
    HKEY opened = nullptr;
    if (RegOpenKeyExA(root, keyPath.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return std::nullopt;
    RegKeyHandle key(opened);
    DWORD size = 0;
    if (RegQueryValueExA(key.Get(), valueName.c_str(), nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    std::vector<char> data(size);
    if (RegQueryValueExA(key.Get(), valueName.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(data.data()),
                         &size) != ERROR_SUCCESS)
        return std::nullopt;
    data.resize(std::min<std::size_t>(size, data.size()));
    return data;
}

} // namespace

std::string ReadKey(HKEY root, const std::string& keyPath, const std::string& valueName)
{
    std::optional<std::vector<char>> data = ReadValue(root, keyPath, valueName);
    if (!data || data->empty())
        return {};
    return std::string(data->data(), data->size() - 1);
}

bool CheckKey(HKEY root, const std::string& keyPath, const std::string& valueName)
{
    return ReadValue(root, keyPath, valueName).has_value();
}

} // namespace crashreport
