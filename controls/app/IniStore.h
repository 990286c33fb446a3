#pragma once

// The stores the settings component works on: one set of section and value
// operations over an INI file or the registry (TXKTRegIniFile). Integers are
// decimal strings, Booleans "0" or "1". The routines at the end save and load
// the published properties of an object.

#include "streams/IniFile.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class TObject;

class TXKTIniStore {
public:
    TXKTIniStore() = default;
    TXKTIniStore(const TXKTIniStore&) = delete;
    TXKTIniStore& operator=(const TXKTIniStore&) = delete;
    virtual ~TXKTIniStore() = default;

    virtual std::string ReadString(std::string_view section, std::string_view ident,
                                   std::string_view def) = 0;
    virtual void WriteString(std::string_view section, std::string_view ident, std::string_view value) = 0;
    virtual void DeleteKey(std::string_view section, std::string_view ident) = 0;
    virtual void EraseSection(std::string_view section) = 0;
    // Value names of a section; all section names; "name=value" lines.
    virtual std::vector<std::string> ReadSection(std::string_view section) = 0;
    virtual std::vector<std::string> ReadSections() = 0;
    virtual std::vector<std::string> ReadSectionValues(std::string_view section) = 0;
    // Writes what is pending (a store writes no later than its destruction).
    virtual void UpdateFile() {}

    int ReadInteger(std::string_view section, std::string_view ident, int def);
    bool ReadBool(std::string_view section, std::string_view ident, bool def);
    // The default when missing or empty; EConvertError when not a number.
    double ReadFloat(std::string_view section, std::string_view ident, double def);
    void WriteInteger(std::string_view section, std::string_view ident, int value);
    void WriteBool(std::string_view section, std::string_view ident, bool value);
    void WriteFloat(std::string_view section, std::string_view ident, double value);
};

// An INI file: read when made, written by UpdateFile after a change.
class TXKTIniFileStore : public TXKTIniStore {
public:
    explicit TXKTIniFileStore(std::filesystem::path path) : file_(std::move(path)) {}

    std::string ReadString(std::string_view section, std::string_view ident, std::string_view def) override;
    void WriteString(std::string_view section, std::string_view ident, std::string_view value) override;
    void DeleteKey(std::string_view section, std::string_view ident) override;
    void EraseSection(std::string_view section) override;
    std::vector<std::string> ReadSection(std::string_view section) override;
    std::vector<std::string> ReadSections() override;
    std::vector<std::string> ReadSectionValues(std::string_view section) override;
    // std::runtime_error when the file cannot be written.
    void UpdateFile() override;

private:
    IniFile file_;
    bool changed_ = false;
};

// Every published property with a setter, in table order: ordinals (unless
// equal to their declared default), floats (unless 0) and strings (unless
// empty); other kinds are skipped. Not written when not stored.
void XKTSaveObjectProperties(TXKTIniStore& store, std::string_view section, const TObject& object);
// The same kinds read back with the current value as default; a component
// reads them inside its loading bracket.
void XKTLoadObjectProperties(TXKTIniStore& store, std::string_view section, TObject& object);
