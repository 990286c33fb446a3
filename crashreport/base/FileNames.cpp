#include "base/FileNames.h"

namespace crashreport {

std::string FileNameWithoutExtension(const std::string& fileName)
{
    std::size_t slash = fileName.find_last_of("\\/:");
    std::size_t dot = fileName.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        return fileName.substr(0, dot);
    return fileName;
}

std::string ExtractFileExt(const std::string& fileName)
{
    std::size_t slash = fileName.find_last_of("\\/:");
    std::size_t dot = fileName.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        return fileName.substr(dot);
    return {};
}

std::string ExtractFilePath(const std::string& fileName)
{
    std::size_t slash = fileName.find_last_of("\\:");
    return slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
}

std::string ExtractFileName(const std::string& fileName)
{
    std::size_t slash = fileName.find_last_of("\\:");
    return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

} // namespace crashreport
