// The soak's probe beside the monitor (tools/soak.sh): reads commands from
// standard input, one a line, and answers each with one line.
//   sample     "sample private=B handles=N gdi=N user=N windows=N threads=N gdi_table=N"
//              of the running Monitor.exe (private bytes, kernel handles, GDI
//              and USER objects as the system counts them, its windows, its
//              threads, the GDI objects in its handle table: -1 where the table
//              cannot be read), or "sample none" when no monitor runs. Where
//              the system does not count the handles of another process (Wine),
//              they are counted in its list of all handles; Wine does not count
//              GDI and USER objects either (0).
//   handles    "handles N" and, for each of the monitor's kernel handles in the
//              system's list, " VALUE:TYPE:NAME" (spaces and colons as '_';
//              "#N", the type's number, where its name cannot be read; NAME
//              empty where it cannot be read; of a socket, its protocol and
//              addresses: "tcp/LOCAL>PEER"): "handles -1"
//              when the list cannot be read, "handles none" without a monitor
//   command N  posts the menu command N to the monitor's main window:
//              "command posted", or "command none" without a main window
//   quit       ends the probe

#include <winsock2.h>
#include <windows.h>

#include <psapi.h>
#include <ws2tcpip.h>
#include <tlhelp32.h>
#include <winternl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

struct HandleCloser {
    void operator()(HANDLE handle) const
    {
        if (handle && handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

DWORD FindMonitor()
{
    UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (snapshot.get() == INVALID_HANDLE_VALUE)
        return 0;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more;
         more = Process32NextW(snapshot.get(), &entry))
        if (lstrcmpiW(entry.szExeFile, L"Monitor.exe") == 0)
            return entry.th32ProcessID;
    return 0;
}

long Threads(DWORD processId)
{
    UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    if (snapshot.get() == INVALID_HANDLE_VALUE)
        return -1;
    long count = 0;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot.get(), &entry); more; more = Thread32Next(snapshot.get(), &entry))
        if (entry.th32OwnerProcessID == processId)
            ++count;
    return count;
}

struct WindowCount {
    DWORD processId;
    long count = 0;
    HWND main = nullptr;
};

BOOL CALLBACK CountChild(HWND, LPARAM param)
{
    ++reinterpret_cast<WindowCount*>(param)->count;
    return TRUE;
}

BOOL CALLBACK CountTopLevel(HWND window, LPARAM param)
{
    auto& windows = *reinterpret_cast<WindowCount*>(param);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId != windows.processId)
        return TRUE;
    ++windows.count;
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (lstrcmpW(name, L"TMonitorMainForm") == 0)
        windows.main = window;
    // Children of every depth.
    EnumChildWindows(window, CountChild, param);
    return TRUE;
}

WindowCount Windows(DWORD processId)
{
    WindowCount windows{processId};
    EnumWindows(CountTopLevel, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// Wine keeps a process's GDI objects in a table in the process's own memory,
// named by its process block; an entry in use has a type. Each entry is 24
// bytes whatever the pointer size. -1 when it cannot be read.
long GdiTableObjects(HANDLE process)
{
    PROCESS_BASIC_INFORMATION basic{};
    if (NtQueryInformationProcess(process, ProcessBasicInformation, &basic, sizeof basic, nullptr) != 0 ||
        !basic.PebBaseAddress)
        return -1;
    const std::size_t tableField = sizeof(void*) == 8 ? 0xF8 : 0x94;
    void* table = nullptr;
    SIZE_T read = 0;
    if (!ReadProcessMemory(process, reinterpret_cast<const char*>(basic.PebBaseAddress) + tableField, &table,
                           sizeof table, &read) ||
        !table)
        return -1;
    constexpr std::size_t kEntry = 24;
    constexpr std::size_t kTypeAt = 14;
    constexpr std::size_t kEntries = 0x10000;
    constexpr std::size_t kBlock = 4096;
    std::vector<unsigned char> entries(kBlock * kEntry);
    long count = 0;
    for (std::size_t first = 0; first < kEntries; first += kBlock) {
        if (!ReadProcessMemory(process, static_cast<const char*>(table) + first * kEntry, entries.data(),
                               entries.size(), &read) ||
            read != entries.size())
            return -1;
        for (std::size_t i = 0; i < kBlock; ++i)
            if (entries[i * kEntry + kTypeAt] != 0)
                ++count;
    }
    return count;
}

// The values and object type numbers of a process's kernel handles in the
// system's list of all handles; false when the list cannot be read.
bool HandlesInSystemList(DWORD processId, std::vector<std::pair<USHORT, BYTE>>& handles)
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
            return false;
        // Never more entries than the buffer holds, whatever the count says.
        const std::size_t count = std::min<std::size_t>(*reinterpret_cast<const ULONG*>(buffer.data()),
                                                        (buffer.size() - sizeof(void*)) / sizeof(Entry));
        const auto* entries = reinterpret_cast<const Entry*>(buffer.data() + sizeof(void*));
        handles.clear();
        for (std::size_t i = 0; i < count; ++i)
            if (entries[i].ownerPid == processId)
                handles.emplace_back(entries[i].value, entries[i].objectType);
        return true;
    }
    return false;
}

long HandlesInSystemList(DWORD processId)
{
    std::vector<std::pair<USHORT, BYTE>> handles;
    return HandlesInSystemList(processId, handles) ? static_cast<long>(handles.size()) : -1;
}

// What NtQueryObject tells of an object as UTF-8 ("" when it cannot be read):
// its type's name, or its own name.
std::string ObjectText(HANDLE handle, bool typeName)
{
    alignas(8) unsigned char buffer[4096] = {};
    ULONG length = 0;
    if (NtQueryObject(handle, typeName ? ObjectTypeInformation : ObjectNameInformation, buffer,
                      sizeof buffer - sizeof(wchar_t), &length) != 0)
        return {};
    // Both answers start with the name as a UNICODE_STRING.
    const auto& name = *reinterpret_cast<const UNICODE_STRING*>(buffer);
    if (!name.Buffer || name.Length == 0)
        return {};
    char text[1024] = {};
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, name.Buffer, name.Length / sizeof(wchar_t), text,
                                          sizeof text - 1, nullptr, nullptr);
    std::string result(text, bytes > 0 ? static_cast<std::size_t>(bytes) : 0);
    std::replace(result.begin(), result.end(), ' ', '_');
    std::replace(result.begin(), result.end(), ':', '_');
    return result;
}

// Of a socket, its protocol and addresses, "tcp/LOCAL>PEER" (each address
// as A.B.C.D.PORT, the peer "none" while unconnected); "" for what is not a
// socket. The copy of another process's socket handle is a socket here too.
std::string SocketText(HANDLE handle)
{
    const auto socket = reinterpret_cast<SOCKET>(handle);
    sockaddr_in local{};
    int length = sizeof local;
    if (getsockname(socket, reinterpret_cast<sockaddr*>(&local), &length) != 0 || local.sin_family != AF_INET)
        return {};
    int type = 0;
    length = sizeof type;
    getsockopt(socket, SOL_SOCKET, SO_TYPE, reinterpret_cast<char*>(&type), &length);
    const auto text = [](const sockaddr_in& address) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&address.sin_addr);
        return std::to_string(bytes[0]) + "." + std::to_string(bytes[1]) + "." + std::to_string(bytes[2]) +
               "." + std::to_string(bytes[3]) + "." + std::to_string(ntohs(address.sin_port));
    };
    sockaddr_in peer{};
    length = sizeof peer;
    const bool connected = getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &length) == 0;
    return std::string(type == SOCK_STREAM  ? "tcp/"
                       : type == SOCK_DGRAM ? "udp/"
                                            : "socket/") +
           text(local) + ">" + (connected ? text(peer) : "none");
}

// Of an event: "auto" or "manual" reset.
std::string EventText(HANDLE handle)
{
    struct EventBasicInformation {
        ULONG type; // 0 manual reset, 1 auto reset
        LONG state;
    } information{};
    // Not its state: a handle is the same whether its event is set or not.
    using Query = NTSTATUS(NTAPI*)(HANDLE, ULONG, PVOID, ULONG, PULONG);
    static const auto query = reinterpret_cast<Query>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryEvent")));
    if (!query || query(handle, 0, &information, sizeof information, nullptr) != 0)
        return {};
    return information.type == 1 ? "auto" : "manual";
}

class Probe {
public:
    void Sample()
    {
        if (!Attach()) {
            Say("sample none");
            return;
        }
        PROCESS_MEMORY_COUNTERS_EX memory{};
        memory.cb = sizeof memory;
        GetProcessMemoryInfo(process_.get(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                             sizeof memory);
        DWORD handles = 0;
        const bool handlesRead = GetProcessHandleCount(process_.get(), &handles);
        // Wine leaves the private bytes to the page-file figure, which is the
        // same on Windows, and counts no handles of another process.
        const unsigned long long privateBytes =
            memory.PrivateUsage ? memory.PrivateUsage : memory.PagefileUsage;
        const long handleCount =
            handlesRead && handles ? static_cast<long>(handles) : HandlesInSystemList(processId_);
        const DWORD gdi = GetGuiResources(process_.get(), GR_GDIOBJECTS);
        const DWORD user = GetGuiResources(process_.get(), GR_USEROBJECTS);
        const WindowCount windows = Windows(processId_);
        char line[256];
        std::snprintf(
            line, sizeof line,
            "sample private=%llu handles=%ld gdi=%lu user=%lu windows=%ld threads=%ld gdi_table=%ld",
            privateBytes, handleCount, static_cast<unsigned long>(gdi), static_cast<unsigned long>(user),
            windows.count, Threads(processId_), GdiTableObjects(process_.get()));
        Say(line);
    }

    // Each handle's object is looked at through a copy of the handle.
    void Handles()
    {
        if (!Attach()) {
            Say("handles none");
            return;
        }
        std::vector<std::pair<USHORT, BYTE>> handles;
        if (!HandlesInSystemList(processId_, handles)) {
            Say("handles -1");
            return;
        }
        UniqueHandle source(OpenProcess(PROCESS_DUP_HANDLE, FALSE, processId_));
        std::string line = "handles " + std::to_string(handles.size());
        for (const auto& [value, typeNumber] : handles) {
            HANDLE copy = nullptr;
            std::string type, name;
            if (source &&
                DuplicateHandle(source.get(), reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(value)),
                                GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
                const UniqueHandle owned(copy);
                type = ObjectText(copy, true);
                name = ObjectText(copy, false);
                if (type == "File" && name.empty())
                    name = SocketText(copy);
                if (type == "Event" && name.empty())
                    name = EventText(copy);
            }
            if (type.empty())
                type = "#" + std::to_string(typeNumber);
            char number[16];
            std::snprintf(number, sizeof number, "%#x", static_cast<unsigned>(value));
            line += " " + std::string(number) + ":" + type + ":" + name;
        }
        Say(line.c_str());
    }

    // The menu bar of another process cannot be read under Wine: the
    // caller names the item by its command.
    void Command(UINT command)
    {
        const HWND main = Attach() ? Windows(processId_).main : nullptr;
        if (!main) {
            Say("command none");
            return;
        }
        PostMessageW(main, WM_COMMAND, MAKEWPARAM(command, 0), 0);
        Say("command posted");
    }

private:
    bool Attach()
    {
        if (process_ && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT)
            return true;
        process_.reset();
        processId_ = FindMonitor();
        if (!processId_)
            return false;
        process_.reset(
            OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | SYNCHRONIZE, FALSE, processId_));
        return process_ != nullptr;
    }

    static void Say(const char* line)
    {
        std::printf("%s\n", line);
        std::fflush(stdout);
    }

    UniqueHandle process_;
    DWORD processId_ = 0;
};

} // namespace

int main()
{
    WSADATA winsock;
    WSAStartup(MAKEWORD(2, 2), &winsock);
    Probe probe;
    std::string command;
    while (std::getline(std::cin, command)) {
        if (!command.empty() && command.back() == '\r')
            command.pop_back();
        if (command == "sample")
            probe.Sample();
        else if (command.rfind("command ", 0) == 0)
            probe.Command(static_cast<UINT>(std::strtoul(command.c_str() + 8, nullptr, 0)));
        else if (command == "handles")
            probe.Handles();
        else if (command == "quit")
            break;
        else
            std::printf("unknown %s\n", command.c_str());
        std::fflush(stdout);
    }
    return 0;
}
