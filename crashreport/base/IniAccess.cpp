#include "base/IniAccess.h"

namespace crashreport {

std::string TQzIniAccess::ReadString(std::string file, const std::string& section, const std::string& key,
                                     const std::string& defaultValue)
{
    if (!resolve_(file))
        return defaultValue;
    return store_.ReadString(file, section, key, defaultValue);
}

int TQzIniAccess::ReadInteger(const std::string& file, const std::string& section, const std::string& key,
                              int defaultValue)
{
    return StrToIntDef(ReadString(file, section, key, std::string()), defaultValue);
}

bool TQzIniAccess::ReadBool(const std::string& file, const std::string& section, const std::string& key,
                            bool defaultValue)
{
    return ReadInteger(file, section, key, defaultValue ? 1 : 0) == 1;
}

void TQzIniAccess::WriteString(std::string file, const std::string& section, const std::string& key,
                               const std::string& value)
{
    if (resolve_(file))
        store_.WriteString(file, section, key, value);
}

void TQzIniAccess::WriteInteger(const std::string& file, const std::string& section, const std::string& key,
                                int value)
{
    WriteString(file, section, key, std::to_string(value));
}

void TQzIniAccess::WriteBool(const std::string& file, const std::string& section, const std::string& key,
                             bool value)
{
    WriteString(file, section, key, value ? "1" : "0");
}

} // namespace crashreport
