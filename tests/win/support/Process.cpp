#include "win/support/Process.h"

#include <winternl.h>

#include <algorithm>
#include <vector>

ChildProcess::ChildProcess(const std::wstring& commandLine)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
    line.push_back(L'\0');
    PROCESS_INFORMATION started{};
    if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &started))
        process_ = ProcessInformation(started);
}

ChildProcess::~ChildProcess()
{
    if (Started() && WaitForSingleObject(process_.Process(), 0) == WAIT_TIMEOUT)
        TerminateProcess(process_.Process(), 255);
}

DWORD ChildProcess::Wait(DWORD timeoutMs)
{
    if (WaitForSingleObject(process_.Process(), timeoutMs) != WAIT_OBJECT_0)
        return STILL_ACTIVE;
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process_.Process(), &code);
    return code;
}

namespace {

struct WindowSearch {
    DWORD processId;
    const wchar_t* className;
    HWND found;
};

BOOL CALLBACK MatchTopLevel(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<WindowSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t name[256];
    if (owner == search->processId && IsWindowVisible(window) && GetClassNameW(window, name, 256) &&
        wcscmp(name, search->className) == 0) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

HWND FindTopLevelWindow(DWORD processId, const wchar_t* className)
{
    WindowSearch search{processId, className, nullptr};
    EnumWindows(MatchTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND WaitForTopLevelWindow(DWORD processId, const wchar_t* className, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    do {
        if (HWND found = FindTopLevelWindow(processId, className))
            return found;
        Sleep(20);
    } while (GetTickCount() - start < timeoutMs);
    return nullptr;
}

long OwnHandleCount()
{
    struct Entry {
        ULONG ownerPid;
        BYTE objectType;
        BYTE flags;
        USHORT value;
        PVOID object;
        ACCESS_MASK access;
    };
    constexpr auto kSystemHandleInformation = static_cast<SYSTEM_INFORMATION_CLASS>(16);
    constexpr NTSTATUS kLengthMismatch = static_cast<NTSTATUS>(0xC0000004L);
    std::vector<unsigned char> buffer(1 << 20);
    for (int tries = 0; tries < 8; ++tries) {
        ULONG needed = 0;
        const NTSTATUS status = NtQuerySystemInformation(kSystemHandleInformation, buffer.data(),
                                                         static_cast<ULONG>(buffer.size()), &needed);
        if (status == kLengthMismatch) {
            buffer.resize(std::max<std::size_t>(buffer.size() * 2, needed + 4096));
            continue;
        }
        if (status != 0)
            return -1;
        // Never more entries than the buffer holds, whatever the count says.
        const std::size_t count = std::min<std::size_t>(*reinterpret_cast<const ULONG*>(buffer.data()),
                                                        (buffer.size() - sizeof(void*)) / sizeof(Entry));
        const auto* entries = reinterpret_cast<const Entry*>(buffer.data() + sizeof(void*));
        return static_cast<long>(std::count_if(entries, entries + count, [](const Entry& entry) {
            return entry.ownerPid == GetCurrentProcessId();
        }));
    }
    return -1;
}
