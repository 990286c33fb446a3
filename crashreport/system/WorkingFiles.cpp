/*
 * Finds a usable name for a file of the reporter: the caller's own name if it opens, else its file
 * part under the per-user folder. PerUserFolder and PlaceInFolder work on text alone, while
 * GetWorkingFile asks the file system through its interface.
 */
#include "system/WorkingFiles.h"

#include "base/FileNames.h"

namespace crashreport {

std::string PerUserFolder(const std::string& profileFolder)
{
    std::string folder = profileFolder;
    while (!folder.empty() && folder.back() == '\\')
        folder.pop_back();
    return folder + "\\QuenzelLog";
}

std::string PlaceInFolder(const std::string& name, const std::string& folder)
{
    if (!ExtractFilePath(name).empty() || folder.empty())
        return name;
    return folder.back() == '\\' ? folder + name : folder + "\\" + name;
}

bool GetWorkingFile(std::string& name, bool programFolder, bool readOnly, const std::string& userFolder,
                    const std::string& programFile, IQzFileSystem& files)
{
    auto usable = [&](const std::string& file) {
        return readOnly ? files.IsReadableFile(file) : files.IsWritableFile(file);
    };
    if (!name.empty() && usable(name))
        return true;
    if (userFolder.empty() || !files.ForceFolder(userFolder))
        return false;
    std::string folder = userFolder;
    if (programFolder) {
        const std::string program = FileNameWithoutExtension(ExtractFileName(programFile));
        if (program.empty())
            return false;
        // ForceFolder makes one level at a time, so the user folder has to exist before this
        // subfolder is asked for.
        folder += "\\" + program;
        if (!files.ForceFolder(folder))
            return false;
    }
    const std::string file = ExtractFileName(name);
    if (file.empty())
        return false;
    const std::string candidate = folder + "\\" + file;
    // `name` is still untouched here, so on false the caller keeps the name it passed in.
    if (!usable(candidate))
        return false;
    name = candidate;
    return true;
}

} // namespace crashreport
