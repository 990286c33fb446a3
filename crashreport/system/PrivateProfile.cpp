#include "system/PrivateProfile.h"

#include "system/Folders.h"

#include <windows.h>

#include <algorithm>

namespace crashreport {

namespace {

constexpr DWORD kValueBuffer = 2048;

} // namespace

std::string TQzPrivateProfile::ReadString(const std::string& file, const std::string& section,
                                          const std::string& key, const std::string& defaultValue)
{
    std::string value(kValueBuffer, '\0');
    const DWORD length = GetPrivateProfileStringA(section.c_str(), key.c_str(), defaultValue.c_str(),
                                                  value.data(), kValueBuffer, file.c_str());
    value.resize(std::min(length, kValueBuffer - 1));
    return value;
}

void TQzPrivateProfile::WriteString(const std::string& file, const std::string& section,
                                    const std::string& key, const std::string& value)
{
    WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), file.c_str());
}

TQzSystemIni::TQzSystemIni() : TQzSystemIni(DefaultIniFolder(), UserQuenzelLogFolder()) {}

TQzSystemIni::TQzSystemIni(std::string defaultFolder, std::string userFolder)
    : defaultFolder_(std::move(defaultFolder)), userFolder_(std::move(userFolder)),
      access_(profile_, [this](std::string& file) {
          file = PlaceInFolder(file, defaultFolder_);
          return GetWorkingFile(file, false, false, userFolder_);
      })
{
}

} // namespace crashreport
