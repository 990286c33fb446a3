// Where the reporter keeps its files: the per-user folder and the working-file rule, over a
// small file-system interface (the system's, or a test double).
#pragma once

#include <string>

namespace crashreport {

class IQzFileSystem {
public:
    virtual ~IQzFileSystem() = default;
    // An existing file opens for reading.
    virtual bool IsReadableFile(const std::string& name) = 0;
    // The file opens (created when missing, and then deleted again) for reading and writing.
    virtual bool IsWritableFile(const std::string& name) = 0;
    // The folder exists or was created (one level).
    virtual bool ForceFolder(const std::string& folder) = 0;
};

// The profile folder followed by "\QuenzelLog" (one backslash between them).
std::string PerUserFolder(const std::string& profileFolder);

// A name without a folder placed in `folder`; any other name as it is.
std::string PlaceInFolder(const std::string& name, const std::string& folder);

// The name itself when usable (readable with readOnly, else writable); otherwise its file part in the
// per-user folder, or with programFolder in that folder's subfolder named after the program file
// without extension, folders created when missing. True with `name` set to the usable file.
bool GetWorkingFile(std::string& name, bool programFolder, bool readOnly, const std::string& userFolder,
                    const std::string& programFile, IQzFileSystem& files);

} // namespace crashreport
