// The reporter's folders and files on this system: the per-user folder, file tests, working
// files and file dates.
#pragma once

#include "system/WorkingFiles.h"

#include <string>

namespace crashreport {

// The user's profile folder (the shell's, else %UserProfile%, else "\").
std::string UserProfileFolder();
// The profile folder followed by "\QuenzelLog".
std::string UserQuenzelLogFolder();
// Where INI files named without a folder go: the per-user folder.
std::string DefaultIniFolder();

// The file opens for reading and writing (sharing both); a file made by the test is deleted again.
bool IsWritableFile(const std::string& name);
// An existing file opens for reading (sharing reading and writing).
bool IsReadableFile(const std::string& name);

// The files and folders of this system.
class TQzSystemFiles final : public IQzFileSystem {
public:
    bool IsReadableFile(const std::string& name) override;
    bool IsWritableFile(const std::string& name) override;
    bool ForceFolder(const std::string& folder) override;
};

// GetWorkingFile of WorkingFiles.h in the per-user folder (or `userFolder`) for the main program.
bool GetWorkingFile(std::string& name, bool programFolder, bool readOnly);
bool GetWorkingFile(std::string& name, bool programFolder, bool readOnly, const std::string& userFolder);

// Last-write time of the first file of that name, local time in 2-second steps; 0 when none.
double GetModifiedDate(const std::string& fileName);

// A new folder of this process under `parent` (which ends with "\"), named
// "QuenzelLog-<process>-<n>\" by the first n not taken; empty when none can be made.
std::string MakeOwnFolder(const std::string& parent);
// An empty file made new (never one that was there) for `path`: at `path`, else beside it as
// "<name>-<process>-<n><extension>" by the first n not taken; its path, empty when none can be
// made (or `path` is empty).
std::string MakeNewFile(const std::string& path);
// Deletes the files in the folder (not in its subfolders), then the folder when it is empty.
void RemoveFolderAndFiles(const std::string& folder);

} // namespace crashreport
