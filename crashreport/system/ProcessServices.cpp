#include "system/ProcessServices.h"

#include "support/WinHandles.h"

#include <ctime>
#include <fstream>
#include <mutex>
#include <optional>
#include <tuple>

namespace crashreport {

namespace {

struct TLastError {
    std::mutex mutex;
    TQuenzelLogErrorCode code = TQuenzelLogErrorCode::eeNone;
    std::string message;
};

TLastError& LastError()
{
    static TLastError error;
    return error;
}

// The volume and the index of a file on it: the same for every name of the file.
using TFileIdentity = std::tuple<DWORD, DWORD, DWORD>;

std::optional<TFileIdentity> FileIdentity(const std::string& name)
{
    if (name.empty())
        return std::nullopt;
    // Opened for no access: its facts only, whoever has it open.
    const FileHandle file(CreateFileA(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION facts{};
    if (!file || !GetFileInformationByHandle(file.Get(), &facts))
        return std::nullopt;
    return TFileIdentity{facts.dwVolumeSerialNumber, facts.nFileIndexHigh, facts.nFileIndexLow};
}

} // namespace

bool DebuggerPresent() noexcept
{
    using Query = BOOL(WINAPI*)();
    auto query = reinterpret_cast<Query>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "IsDebuggerPresent")));
    return query && query();
}

std::string GetLongNameFromShort(const std::string& name)
{
    if (name.find('~') == std::string::npos)
        return name;
    char full[MAX_PATH];
    const DWORD length = GetFullPathNameA(name.c_str(), MAX_PATH, full, nullptr);
    if (length == 0 || length >= MAX_PATH)
        return name;
    const std::string path(full, length);
    // The root ("C:\" or "\\server\share\") stays.
    std::size_t next = path.find('\\', 0);
    if (path.rfind("\\\\", 0) == 0)
        next = path.find('\\', path.find('\\', 2) + 1);
    if (next == std::string::npos)
        return path;
    std::string result = path.substr(0, next);
    while (next != std::string::npos) {
        const std::size_t end = path.find('\\', next + 1);
        const std::string component = path.substr(next + 1, end == std::string::npos ? end : end - next - 1);
        WIN32_FIND_DATAA found;
        if (component.empty() || !FindHandle(FindFirstFileA((result + "\\" + component).c_str(), &found)))
            return result + path.substr(next);
        result += "\\";
        result += found.cFileName;
        next = end;
    }
    return result;
}

std::string ModuleFileName(HMODULE module)
{
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
    return GetLongNameFromShort(WithoutNtPrefix(std::string(path, length)));
}

std::string TempFolder()
{
    char path[MAX_PATH + 1];
    const DWORD length = GetTempPathA(MAX_PATH, path);
    return length > 0 && length <= MAX_PATH ? std::string(path, length) : std::string();
}

void SetLastQuenzelLogError(TQuenzelLogErrorCode code, const std::string& message)
{
    {
        std::lock_guard lock(LastError().mutex);
        LastError().code = code;
        LastError().message = message;
    }
    OutputDebugStringA(WarningLine(code, 0, message).c_str());
}

void ClearLastQuenzelLogError()
{
    std::lock_guard lock(LastError().mutex);
    LastError().code = TQuenzelLogErrorCode::eeNone;
    LastError().message.clear();
}

TQuenzelLogErrorCode GetLastQuenzelLogErrorCode()
{
    std::lock_guard lock(LastError().mutex);
    return LastError().code;
}

std::string GetLastQuenzelLogErrorMsg()
{
    std::lock_guard lock(LastError().mutex);
    return LastError().message;
}

std::string SystemErrorText(unsigned long code)
{
    char* buffer = nullptr;
    DWORD size = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                    FORMAT_MESSAGE_IGNORE_INSERTS,
                                nullptr, code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
    const LocalMemory<char> owned(buffer);
    std::string text = size && buffer ? std::string(buffer, size) : std::string();
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

bool FileExists(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string FullPath(const std::string& name)
{
    char full[MAX_PATH * 4] = {};
    const DWORD size = GetFullPathNameA(name.c_str(), sizeof full, full, nullptr);
    return size > 0 && size < sizeof full ? std::string(full, size) : name;
}

bool SameFile(const std::string& a, const std::string& b)
{
    const std::optional<TFileIdentity> first = FileIdentity(a);
    const std::optional<TFileIdentity> second = first ? FileIdentity(b) : std::nullopt;
    return second && *first == *second;
}

} // namespace crashreport
