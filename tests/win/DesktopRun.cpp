// Runs a test program on a desktop of its own: desktop_run PROGRAM [ARGS...].
// A shown window takes the activation from the windows of its desktop, so
// test programs that run side by side on one desktop take it from each
// other's forms. The program ends with the runner (a job closed with it) and
// the runner's exit status is the program's.

#include "support/WinHandles.h"

#include <cwchar>
#include <iterator>
#include <string>

namespace {

struct DesktopTraits {
    using Handle = HDESK;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { CloseDesktop(h); }
};
using DesktopHandle = UniqueHandle<DesktopTraits>;

// The command line after the runner's own program name.
std::wstring ProgramCommandLine()
{
    const wchar_t* line = GetCommandLineW();
    bool quoted = false;
    for (; *line && (quoted || (*line != L' ' && *line != L'\t')); ++line) {
        if (*line == L'"')
            quoted = !quoted;
    }
    while (*line == L' ' || *line == L'\t')
        ++line;
    return line;
}

} // namespace

int wmain(int argc, wchar_t**)
{
    if (argc < 2) {
        fwprintf(stderr, L"usage: desktop_run PROGRAM [ARGS...]\n");
        return 2;
    }
    std::wstring name = L"test-" + std::to_wstring(GetCurrentProcessId());
    const DesktopHandle desktop(CreateDesktopW(name.c_str(), nullptr, nullptr, 0, GENERIC_ALL, nullptr));
    if (!desktop) {
        fwprintf(stderr, L"desktop_run: no desktop (error %lu)\n", GetLastError());
        return 2;
    }
    // The program's later threads take the desktop of the thread that started it.
    if (!SetThreadDesktop(desktop.Get())) {
        fwprintf(stderr, L"desktop_run: cannot move to the desktop (error %lu)\n", GetLastError());
        return 2;
    }
    const KernelHandle job(CreateJobObjectW(nullptr, nullptr));
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!job ||
        !SetInformationJobObject(job.Get(), JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
        fwprintf(stderr, L"desktop_run: no job (error %lu)\n", GetLastError());
        return 2;
    }

    std::wstring desktopPath = L"WinSta0\\" + name;
    std::wstring commandLine = ProgramCommandLine();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.lpDesktop = desktopPath.data();
    PROCESS_INFORMATION started{};
    // Under load Wine now and then loses a new process before it has started
    // (ERROR_INTERNAL_ERROR): such a start is tried again after a short pause.
    const DWORD pausesMs[] = {200, 1000, 3000};
    for (std::size_t attempt = 0;; ++attempt) {
        if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr,
                           nullptr, &startup, &started))
            break;
        const DWORD error = GetLastError();
        if (error != ERROR_INTERNAL_ERROR || attempt == std::size(pausesMs)) {
            fwprintf(stderr, L"desktop_run: cannot start %ls (error %lu)\n", commandLine.c_str(), error);
            return 2;
        }
        fwprintf(stderr, L"desktop_run: start of %ls failed (error %lu), trying again in %lu ms\n",
                 commandLine.c_str(), error, pausesMs[attempt]);
        Sleep(pausesMs[attempt]);
    }
    const KernelHandle process(started.hProcess);
    const KernelHandle thread(started.hThread);
    if (!AssignProcessToJobObject(job.Get(), process.Get())) {
        fwprintf(stderr, L"desktop_run: cannot hold the program in its job (error %lu)\n", GetLastError());
        TerminateProcess(process.Get(), 2);
        return 2;
    }
    ResumeThread(thread.Get());
    WaitForSingleObject(process.Get(), INFINITE);
    DWORD code = 2;
    GetExitCodeProcess(process.Get(), &code);
    return static_cast<int>(code);
}
