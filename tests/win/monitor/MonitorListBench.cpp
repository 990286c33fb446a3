// Start and close times of the main window with a long recorder list. Not a
// test; run by hand (tools/bench.sh runs it), by default with 0, 5000 and
// 50000 entries.
//
// For each size, first the file alone: parsed, loaded into a list and written
// back. Then the window in this process, on a "Monitor.ini" of N entries (4
// channels per recorder, protected passwords, none registered at start-up so
// that no network wait counts): shown and past its start-up timer (start),
// the lists drawn again after one change at a time, as every registration,
// call and command does, and closed, writing the file back (close).
//
// Then the close as the user meets it, in a process of its own that runs the
// window as the program does: "Monitor.ini" holds the passwords in the legacy
// scramble (so the close protects them: the recorders share 8 passwords) and
// the start-up registers every recorder (each refused at once on the loopback
// network), unless --no-registration is given. The time runs from the close
// request until the process has ended, and is split at the end of the message
// loop (the close handler, the file written) and the end of the window's life
// (the list and the file's document freed).
//   wine monitor_list_bench.exe [--no-registration] [entries...]

#include "windowing/Application.h"
#include "settings/DpapiProtector.h"
#include "streams/IniFile.h"
#include "widgets/ListView.h"
#include "settings/MonitorIni.h"
#include "main/Monitormain.h"
#include "settings/PasswordScramble.h"
#include "runtime/Timer.h"
#include "support/WinHandles.h"

#include <windows.h>

#include <atomic>
#include <chrono>
#include <new>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <fstream>
#include <string>
#include <vector>

// The program's own allocations are counted: the close's count is shown beside its time.
std::atomic<long long> gAllocations{0};
std::atomic<long long> gReleases{0};

void* operator new(std::size_t size)
{
    ++gAllocations;
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept
{
    if (block)
        ++gReleases;
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    operator delete(block);
}

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// The performance counter is one for the whole system: the two processes
// compare their readings.
long long Ticks()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

double TickSeconds(long long from, long long to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to - from) / static_cast<double>(frequency.QuadPart);
}

const int kChannels = 4;
const int kLegacyPasswords = 8; // distinct passwords of the legacy file
const char kChildSwitch[] = "--close-process";

// Recorder r at 127.x.y.z (loopback: the closed port refuses at once).
std::string Address(int recorder)
{
    const int n = recorder + 1;
    return "127." + std::to_string((n >> 16) & 255) + "." + std::to_string((n >> 8) & 255) + "." +
           std::to_string(n & 255);
}

enum class Passwords { Protected, Legacy };

void WriteMonitorIni(const std::string& path, int entries, Passwords passwords, bool registerAtStart)
{
    // As the monitor saves them: protected, one password per recorder; or
    // scrambled, the recorders sharing a few.
    const DpapiProtector dpapi;
    const RememberingProtector protector(dpapi);
    std::string text = "[List]\r\nCount=" + std::to_string(entries) + "\r\n";
    for (int i = 0; i < entries; ++i) {
        const int recorder = i / kChannels;
        const std::string pass =
            passwords == Passwords::Legacy
                ? ScramblePassword("pass" + std::to_string(recorder % kLegacyPasswords))
                : EncodeStoredPassword("pass" + std::to_string(recorder), protector).value_or("");
        text += "[" + std::to_string(i) + "]\r\nName=Rec" + std::to_string(recorder) + "(" +
                std::to_string(i % kChannels + 1) + ")\r\nIP=" + Address(recorder) + "\r\nPass=" + pass +
                "\r\nPort=1\r\nRecorderType=1\r\niChannel=" + std::to_string(i % kChannels + 1) +
                "\r\nRegDirect=0\r\nRegAllways=" + (registerAtStart ? "1" : "0") +
                "\r\nState=0\r\nPrevState=2\r\n";
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The file alone: parsing, loading the list (passwords included), writing it back.
void MeasureFile(const std::string& path, int entries)
{
    const DpapiProtector dpapi;
    const RememberingProtector protector(dpapi);
    auto from = Clock::now();
    IniFile file(path);
    const double parsed = Seconds(from);
    from = Clock::now();
    RecorderList list;
    MonitorLayout layout;
    LoadMonitorIni(file.Document(), list, layout, protector);
    const double loaded = Seconds(from);
    from = Clock::now();
    SaveMonitorIni(file.Document(), list, layout, protector);
    const double saved = Seconds(from);
    from = Clock::now();
    const std::size_t bytes = file.Document().Text().size();
    const double text = Seconds(from);
    std::printf(
        "%6d entries: Monitor.ini of %zu bytes: parse %.3f s, load %.3f s, save %.3f s, text %.3f s\n",
        entries, bytes, parsed, loaded, saved, text);
}

// Shows the window and runs its start-up timer, the registration of every
// recorder flagged for it included.
void RunStartUp(TMonitorMainForm& window)
{
    window.Show();
    TTimer& startUp = *window.Find<TTimer>("RegAllatStartupTimer");
    while (startUp.Enabled())
        Application().HandleMessage();
    Application().ProcessMessages();
}

void MeasureWindow(const std::string& ini, int entries)
{
    const int redraws = 20;
    const auto start = Clock::now();
    double built = 0, started = 0, redrawn = 0, closed = 0;
    long long allocations = 0;
    int rows = 0;
    {
        TMonitorMainForm window;
        built = Seconds(start);
        RunStartUp(window);
        started = Seconds(start);
        rows = window.Find<TListView>("ListView2")->RowCount();

        const auto drawing = Clock::now();
        for (int i = 0; i < redraws && entries > 0; ++i) {
            Recorder& entry = window.TheList()[static_cast<std::size_t>(i * 37) % window.TheList().Count()];
            entry.State = entry.State == Registered ? Allert : Registered;
            window.DrawList();
            window.DrawActiveList();
            Application().ProcessMessages();
        }
        redrawn = Seconds(drawing) / redraws;

        const auto closing = Clock::now();
        allocations = gAllocations;
        SendMessageW(window.Handle(), WM_CLOSE, 0, 0);
        closed = Seconds(closing);
        allocations = gAllocations - allocations;
    }
    MSG quit;
    PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    const int saved = IniFile(ini).Document().ReadInteger("List", "Count", -1);
    std::printf(
        "%6d entries: start %6.2f s (window built %.2f s), close %6.2f s, redraw after a change %.2f ms"
        "  (%d rows, Count=%d written, %lld allocations in the close)\n",
        entries, started, built, closed, redrawn * 1000, rows, saved, allocations);
}

// The child: the window as the program runs it, on the file its parent wrote.
// It sets the event once its start-up is over, and prints the counter's
// readings at the end of the message loop and of the window's life, then the
// allocations from its start-up's end to the loop's end and the releases
// while the window is freed.
int RunClosingChild(const char* readyEvent)
{
    long long loopEnded = 0, allocations = 0, releases = 0;
    {
        TMonitorMainForm window;
        Application().SetMainForm(&window);
        RunStartUp(window);
        const KernelHandle ready(OpenEventA(EVENT_MODIFY_STATE, FALSE, readyEvent));
        allocations = gAllocations;
        if (!ready || !SetEvent(ready.Get()))
            return 2;
        Application().Run();
        loopEnded = Ticks();
        allocations = gAllocations - allocations;
        releases = gReleases;
    }
    const long long windowFreed = Ticks();
    std::printf("%lld %lld %lld %lld\n", loopEnded, windowFreed, allocations, gReleases - releases);
    std::fflush(stdout);
    return 0;
}

void MeasureProcessClose(const std::string& ini, int entries, bool registerAtStart)
{
    WriteMonitorIni(ini, entries, Passwords::Legacy, registerAtStart);
    const std::string event = "monitor_list_bench_ready_" + std::to_string(GetCurrentProcessId());
    const KernelHandle ready(CreateEventA(nullptr, TRUE, FALSE, event.c_str()));

    // The child's readings come back through a pipe.
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!ready || !CreatePipe(&readEnd, &writeEnd, &inherited, 0)) {
        std::printf("%6d entries: the close process cannot be set up\n", entries);
        return;
    }
    const KernelHandle reading(readEnd);
    KernelHandle writing(writeEnd);
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string command = "\"" + std::string(self) + "\" " + kChildSwitch + " " + event;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION started{};
    const auto starting = Clock::now();
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &started)) {
        std::printf("%6d entries: the close process cannot be started\n", entries);
        return;
    }
    const KernelHandle process(started.hProcess), thread(started.hThread);
    writing.Reset(); // the child holds the pipe's only writing end
    const HANDLE waitFor[] = {ready.Get(), process.Get()};
    if (WaitForMultipleObjects(2, waitFor, FALSE, 4 * 3600 * 1000) != WAIT_OBJECT_0) {
        std::printf("%6d entries: the close process ended or hung before its start-up was over\n", entries);
        TerminateProcess(process.Get(), 1);
        return;
    }
    const double startUp = Seconds(starting);

    struct Finder {
        DWORD process;
        HWND window = nullptr;
        static BOOL CALLBACK Visit(HWND window, LPARAM self)
        {
            auto& finder = *reinterpret_cast<Finder*>(self);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            wchar_t className[64] = {};
            GetClassNameW(window, className, 64);
            if (owner != finder.process || std::wcscmp(className, L"TMonitorMainForm") != 0)
                return TRUE;
            finder.window = window;
            return FALSE;
        }
    } finder{started.dwProcessId};
    EnumWindows(&Finder::Visit, reinterpret_cast<LPARAM>(&finder));
    if (!finder.window) {
        std::printf("%6d entries: the close process shows no main window\n", entries);
        TerminateProcess(process.Get(), 1);
        return;
    }

    const long long requested = Ticks();
    PostMessageW(finder.window, WM_CLOSE, 0, 0);
    WaitForSingleObject(process.Get(), INFINITE);
    const long long ended = Ticks();
    DWORD exitCode = 0;
    GetExitCodeProcess(process.Get(), &exitCode);

    char readings[128] = {};
    DWORD read = 0;
    long long loopEnded = 0, windowFreed = 0, allocations = -1, releases = -1;
    if (ReadFile(readEnd, readings, sizeof readings - 1, &read, nullptr))
        std::sscanf(readings, "%lld %lld %lld %lld", &loopEnded, &windowFreed, &allocations, &releases);
    const int saved = IniFile(ini).Document().ReadInteger("List", "Count", -1);
    const std::string firstPass = IniFile(ini).Document().ReadString("0", "Pass", "");
    std::printf("%6d entries: process close %6.2f s from the close request to the process's end"
                " (legacy passwords, %s: start-up %.2f s; message loop ended %.2f s,"
                " window freed %.2f s; %lld allocations in the close, %lld releases freeing the window;"
                " exit code %lu, Count=%d written, passwords %s)\n",
                entries, TickSeconds(requested, ended),
                registerAtStart ? "registration at start-up" : "no registration at start-up", startUp,
                loopEnded ? TickSeconds(requested, loopEnded) : -1.0,
                windowFreed ? TickSeconds(requested, windowFreed) : -1.0, allocations, releases, exitCode,
                saved,
                entries == 0                     ? "none"
                : IsProtectedPassword(firstPass) ? "protected"
                                                 : "NOT protected");
}

void Run(int entries, bool registerAtStart)
{
    const std::string ini = TApplication::ExeDir() + "Monitor.ini";
    WriteMonitorIni(ini, entries, Passwords::Protected, false);
    MeasureFile(ini, entries);
    MeasureWindow(ini, entries);
    std::fflush(stdout);
    MeasureProcessClose(ini, entries, registerAtStart);
    std::fflush(stdout);
    DeleteFileA(ini.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], kChildSwitch) == 0)
        return RunClosingChild(argv[2]);
    bool registerAtStart = true;
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-registration") == 0)
            registerAtStart = false;
        else
            sizes.push_back(std::atoi(argv[i]));
    }
    if (sizes.empty())
        sizes = {0, 5000, 50000};
    for (int entries : sizes)
        Run(entries, registerAtStart);
    return 0;
}
