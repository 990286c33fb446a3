#pragma once

#include "support/WinHandles.h"

#include <string>
#include <vector>

// Folder of the running test program (with a trailing backslash); the
// deliverables are built into the same folder.
std::wstring ModuleFolder();

// A Unix path as the Windows side sees it (Wine maps / to drive Z:).
std::wstring UnixToWinePath(const std::string& unixPath);

// The value of an environment variable, empty when unset.
std::string EnvironmentValue(const char* name);

std::string ReadWholeFile(const std::wstring& path);
// The same for a path in the ANSI code page.
std::string FileText(const std::string& path);

// The names of the files in a folder (ending with "\"; not its folders), sorted.
std::vector<std::string> FilesIn(const std::string& folder);

// The file opened as another program may hold it: no one else may read or
// write it until the handle goes. Invalid when the file cannot be opened.
FileHandle HoldFile(const std::wstring& path);

// The short (8.3) form of an existing path; empty when the system gives none.
std::string ShortPath(const std::string& path);
