#include "lists/Xktgenericlist.h"

#include "streams/FileStream.h"
#include "common/Xktprocs_system.h"

#include <windows.h>

void TXKTGenericListItem::LoadFromFile(const std::string& fileName)
{
    if (fileName.empty() || GetFileAttributesA(fileName.c_str()) == INVALID_FILE_ATTRIBUTES) {
        FreeData();
        return;
    }
    TFileStream file(fileName, FileMode::OpenRead);
    data_.LoadFromStream(file);
    const std::size_t slash = fileName.find_last_of("\\/:");
    dataFileName_ = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

void TXKTGenericListItem::SaveToFile(const std::string& fileName) const
{
    TFileStream file(fileName, FileMode::Create);
    data_.SaveToStream(file);
}

std::string TXKTGenericListItem::SaveToTempFile() const
{
    std::string name = XKTSITempFile();
    if (!name.empty())
        SaveToFile(name);
    return name;
}
