#include "app/Xktinictrl_regIniFile.h"

#include "text/AnsiText.h"

namespace {

std::vector<std::string> EnumNames(HKEY key, bool values)
{
    std::vector<std::string> names;
    if (!key)
        return names;
    for (DWORD index = 0;; ++index) {
        wchar_t name[16384];
        DWORD length = sizeof name / sizeof name[0];
        const LONG status =
            values ? RegEnumValueW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr)
                   : RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (status != ERROR_SUCCESS)
            break;
        names.push_back(ToAnsi(std::wstring_view(name, length)));
    }
    return names;
}

} // namespace

TXKTRegIniFile::TXKTRegIniFile(HKEY root, bool readOnly, const std::string& path)
    : path_(readOnly ? RegistryKey::Open(root, path) : RegistryKey::Create(root, path)), readOnly_(readOnly)
{
}

RegistryKey TXKTRegIniFile::Section(std::string_view section, bool create) const
{
    if (!path_)
        return {};
    if (section.empty())
        return create ? RegistryKey::Create(path_.Get(), "") : RegistryKey::Open(path_.Get(), "");
    return create ? RegistryKey::Create(path_.Get(), std::string(section))
                  : RegistryKey::Open(path_.Get(), std::string(section));
}

std::string TXKTRegIniFile::ReadString(std::string_view section, std::string_view ident, std::string_view def)
{
    const auto value = Section(section, false).ReadString(std::string(ident));
    return value ? *value : std::string(def);
}

void TXKTRegIniFile::WriteString(std::string_view section, std::string_view ident, std::string_view value)
{
    if (readOnly_)
        return;
    const RegistryKey key = Section(section, true);
    if (!key)
        return;
    const std::wstring wide = ToWide(value);
    RegSetValueExW(key.Get(), ToWide(ident).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(wide.c_str()),
                   static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)));
}

void TXKTRegIniFile::DeleteKey(std::string_view section, std::string_view ident)
{
    if (const RegistryKey key = Section(section, false); key && !readOnly_) {
        // Opened for reading: delete through a key with write access.
        const RegistryKey writable = Section(section, true);
        RegDeleteValueW(writable.Get(), ToWide(ident).c_str());
    }
}

void TXKTRegIniFile::EraseSection(std::string_view section)
{
    if (!path_ || readOnly_)
        return;
    if (section.empty()) {
        for (const std::string& name : ReadSection(section))
            DeleteKey(section, name);
        return;
    }
    RegDeleteTreeW(path_.Get(), ToWide(section).c_str());
    RegDeleteKeyW(path_.Get(), ToWide(section).c_str());
}

std::vector<std::string> TXKTRegIniFile::ReadSection(std::string_view section)
{
    return EnumNames(Section(section, false).Get(), true);
}

std::vector<std::string> TXKTRegIniFile::ReadSections()
{
    return EnumNames(Section("", false).Get(), false);
}

std::vector<std::string> TXKTRegIniFile::ReadSectionValues(std::string_view section)
{
    std::vector<std::string> lines;
    const RegistryKey key = Section(section, false);
    for (const std::string& name : EnumNames(key.Get(), true))
        lines.push_back(name + "=" + key.ReadString(name).value_or(""));
    return lines;
}
