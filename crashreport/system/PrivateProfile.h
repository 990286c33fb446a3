// INI files through the system's private-profile functions.
#pragma once

#include "base/IniAccess.h"

#include <string>

namespace crashreport {

// Values of at most 2047 characters.
class TQzPrivateProfile final : public IQzIniStore {
public:
    std::string ReadString(const std::string& file, const std::string& section, const std::string& key,
                           const std::string& defaultValue) override;
    void WriteString(const std::string& file, const std::string& section, const std::string& key,
                     const std::string& value) override;
};

// The reporter's INI access: a name without a folder goes to the default INI folder and must then be
// a usable working file (else the per-user folder is tried).
class TQzSystemIni {
public:
    TQzSystemIni();
    TQzSystemIni(std::string defaultFolder, std::string userFolder);

    TQzIniAccess& Access() { return access_; }

private:
    std::string defaultFolder_;
    std::string userFolder_;
    TQzPrivateProfile profile_;
    TQzIniAccess access_;
};

} // namespace crashreport
