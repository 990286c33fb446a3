#include "system/Folders.h"

#include "system/ProcessServices.h"
#include "base/FileNames.h"
#include "base/Qzcore.h"
#include "system/SystemEnvironment.h"

#include "support/WinHandles.h"

#include <windows.h>

#include <atomic>

namespace crashreport {

namespace {

constexpr int kProfileFolder = 0x28;

std::string ShellProfileFolder()
{
    LibraryHandle shell(LoadLibraryA("shfolder.dll"));
    if (!shell)
        return {};
    using GetFolderPath = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPSTR);
    auto get = reinterpret_cast<GetFolderPath>(
        reinterpret_cast<void*>(GetProcAddress(shell.Get(), "SHGetFolderPathA")));
    char path[MAX_PATH] = {};
    if (!get || FAILED(get(nullptr, kProfileFolder, nullptr, 0, path)))
        return {};
    return path;
}

} // namespace

std::string UserProfileFolder()
{
    std::string folder = ShellProfileFolder();
    if (folder.empty())
        folder = GetEnvVariable("UserProfile");
    return folder.empty() ? "\\" : folder;
}

std::string UserQuenzelLogFolder()
{
    return PerUserFolder(UserProfileFolder());
}

std::string DefaultIniFolder()
{
    return UserQuenzelLogFolder();
}

bool IsWritableFile(const std::string& name)
{
    FileHandle file(CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return false;
    const bool created = GetLastError() != ERROR_ALREADY_EXISTS;
    file.Reset();
    if (created)
        DeleteFileA(name.c_str());
    return true;
}

bool IsReadableFile(const std::string& name)
{
    FileHandle file(CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return static_cast<bool>(file);
}

bool TQzSystemFiles::IsReadableFile(const std::string& name)
{
    return crashreport::IsReadableFile(name);
}

bool TQzSystemFiles::IsWritableFile(const std::string& name)
{
    return crashreport::IsWritableFile(name);
}

bool TQzSystemFiles::ForceFolder(const std::string& folder)
{
    if (CreateDirectoryA(folder.c_str(), nullptr))
        return true;
    const DWORD attributes = GetFileAttributesA(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool GetWorkingFile(std::string& name, bool programFolder, bool readOnly, const std::string& userFolder)
{
    TQzSystemFiles files;
    return GetWorkingFile(name, programFolder, readOnly, userFolder, ModuleFileName(nullptr), files);
}

bool GetWorkingFile(std::string& name, bool programFolder, bool readOnly)
{
    return GetWorkingFile(name, programFolder, readOnly, UserQuenzelLogFolder());
}

double GetModifiedDate(const std::string& fileName)
{
    WIN32_FIND_DATAA found;
    if (!FindHandle(FindFirstFileA(fileName.c_str(), &found)))
        return 0;
    FILETIME local;
    WORD date = 0, time = 0;
    if (!FileTimeToLocalFileTime(&found.ftLastWriteTime, &local) ||
        !FileTimeToDosDateTime(&local, &date, &time))
        return 0;
    return DosDateTimeToDateTime(date, time);
}

std::string MakeOwnFolder(const std::string& parent)
{
    static std::atomic<unsigned> next{0};
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::string folder = parent + "QuenzelLog-" + std::to_string(GetCurrentProcessId()) + "-" +
                                   std::to_string(next++) + "\\";
        if (CreateDirectoryA(folder.c_str(), nullptr))
            return folder;
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
    return {};
}

std::string MakeNewFile(const std::string& path)
{
    if (path.empty())
        return {};
    static std::atomic<unsigned> next{0};
    const std::string extension = ExtractFileExt(path);
    const std::string stem = path.substr(0, path.size() - extension.size());
    std::string name = path;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        if (FileHandle(CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                   nullptr)))
            return name;
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            break;
        name = stem + "-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(next++) + extension;
    }
    return {};
}

void RemoveFolderAndFiles(const std::string& folder)
{
    if (folder.empty())
        return;
    WIN32_FIND_DATAA found{};
    if (const FindHandle search{FindFirstFileA((folder + "*").c_str(), &found)}) {
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                DeleteFileA((folder + found.cFileName).c_str());
        } while (FindNextFileA(search.Get(), &found));
    }
    RemoveDirectoryA(folder.c_str());
}

} // namespace crashreport
