// Watches the monitor program's message windows for a test driver outside
// Wine: waits for the main window, prints "ready", then prints "shown" and
// "gone" each time a self-closing message window appears and disappears,
// until the monitor ends (or two minutes pass). Exit status 0, or 1 when the
// monitor never came up.

#include <windows.h>

#include <cstdio>
#include <set>

namespace {

struct Search {
    const wchar_t* className;
    DWORD processId; // 0: any process
    std::set<HWND> found;
};

BOOL CALLBACK Visit(HWND window, LPARAM param)
{
    auto& search = *reinterpret_cast<Search*>(param);
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (lstrcmpW(name, search.className) == 0 && (search.processId == 0 || processId == search.processId) &&
        IsWindowVisible(window))
        search.found.insert(window);
    return TRUE;
}

std::set<HWND> Find(const wchar_t* className, DWORD processId)
{
    Search search{className, processId, {}};
    EnumWindows(Visit, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void Say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

} // namespace

int main()
{
    HWND main = nullptr;
    for (int tries = 0; tries < 3000 && !main; ++tries) {
        const std::set<HWND> found = Find(L"TMonitorMainForm", 0);
        if (!found.empty())
            main = *found.begin();
        else
            Sleep(20);
    }
    if (!main)
        return 1;
    DWORD processId = 0;
    GetWindowThreadProcessId(main, &processId);
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, processId);
    Say("ready");
    std::set<HWND> shown;
    for (int ticks = 0; ticks < 6000; ++ticks) {
        if (process && WaitForSingleObject(process, 0) == WAIT_OBJECT_0)
            break;
        if (!process && !IsWindow(main))
            break;
        const std::set<HWND> now = Find(L"TFormMessage", processId);
        for (HWND window : now)
            if (!shown.count(window))
                Say("shown");
        for (HWND window : shown)
            if (!now.count(window))
                Say("gone");
        shown = now;
        Sleep(20);
    }
    if (process)
        CloseHandle(process);
    Say("end");
    return 0;
}
