#include "delivery/OwnFiles.h"

#include "base/FileNames.h"
#include "system/Folders.h"

#include <windows.h>

namespace crashreport {

TOwnFiles::~TOwnFiles()
{
    for (const TFile& file : files_)
        if (!file.kept)
            DeleteFileA(file.path.c_str());
}

std::string TOwnFiles::Make(const std::string& usual)
{
    std::string path = MakeNewFile(usual);
    if (!path.empty())
        Adopt(path, usual);
    return path;
}

void TOwnFiles::Adopt(const std::string& path, const std::string& usual)
{
    if (!path.empty())
        files_.push_back({path, ExtractFileName(usual)});
}

void TOwnFiles::Keep(const std::string& path)
{
    for (TFile& file : files_)
        if (file.path == path)
            file.kept = true;
}

std::string TOwnFiles::NameOf(const std::string& path) const
{
    for (const TFile& file : files_)
        if (file.path == path)
            return file.name;
    return ExtractFileName(path);
}

} // namespace crashreport
