// An INI store in memory for the crash reporter's tests: values by file, section and key.
#pragma once

#include "base/Qzcore.h"

#include <map>
#include <string>

class FakeQzIni : public crashreport::IQzIniStore {
public:
    std::map<std::string, std::string> values; // "file|section|key"
    std::string ReadString(const std::string& file, const std::string& section, const std::string& key,
                           const std::string& defaultValue) override
    {
        auto it = values.find(file + "|" + section + "|" + key);
        return it == values.end() ? defaultValue : it->second;
    }
    void WriteString(const std::string& file, const std::string& section, const std::string& key,
                     const std::string& value) override
    {
        values[file + "|" + section + "|" + key] = value;
    }
};
