// Parts of file names as the reporter takes them apart ("\" and ":" end a folder).
#pragma once

#include <string>

namespace crashreport {

// Folder part with its trailing separator; empty without one.
std::string ExtractFilePath(const std::string& fileName);
std::string ExtractFileName(const std::string& fileName);
// The extension with its dot; empty without one.
std::string ExtractFileExt(const std::string& fileName);
std::string FileNameWithoutExtension(const std::string& fileName);

} // namespace crashreport
