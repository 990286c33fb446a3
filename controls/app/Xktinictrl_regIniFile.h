#pragma once

// TXKTRegIniFile: the registry as an INI store. The path key is the store;
// each section is a subkey of it (the empty section is the path key
// itself); every value is a string value. Opened read-only, or read-write
// creating the path when missing.

#include "streams/Registry.h"
#include "app/IniStore.h"

class TXKTRegIniFile : public TXKTIniStore {
public:
    TXKTRegIniFile(HKEY root, bool readOnly, const std::string& path);

    std::string ReadString(std::string_view section, std::string_view ident, std::string_view def) override;
    void WriteString(std::string_view section, std::string_view ident, std::string_view value) override;
    void DeleteKey(std::string_view section, std::string_view ident) override;
    void EraseSection(std::string_view section) override;
    std::vector<std::string> ReadSection(std::string_view section) override;
    std::vector<std::string> ReadSections() override;
    std::vector<std::string> ReadSectionValues(std::string_view section) override;

    // The path key could be opened.
    explicit operator bool() const { return static_cast<bool>(path_); }

private:
    // The section's key (the path key for the empty section); unusable when missing.
    RegistryKey Section(std::string_view section, bool create) const;

    RegistryKey path_;
    bool readOnly_;
};
