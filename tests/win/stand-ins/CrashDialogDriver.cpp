// Works the crash reporter's dialogs in the monitor's process for a test driver outside Wine,
// as an operator would, and prints what it saw as "key=value" lines:
//   CrashDialogDriver monitor SECONDS [NOT_PID]
//       the monitor's main window: its process and that process's command line (a process
//       other than NOT_PID)
//   CrashDialogDriver classic SECONDS [shot=FILE.bmp] [host] [press=ok|restart|link|none]
//       the classic dialog ("Error occurred", "#32770") of the monitor: its texts and buttons;
//       with host, whether the monitor's main window answers and paints while it is open;
//       then the button pressed (restart checks "Restart application." first; send presses
//       Send), and whether the dialog went
//   CrashDialogDriver detailed SECONDS [general=FILE.bmp] [callstack=FILE.bmp] [clipboard=FILE]
//       the detailed dialog: its tabs and buttons, pictures of the General and Call Stack
//       pages; with clipboard, "&Copy to Clipboard" is checked before OK and the clipboard's
//       text is written to FILE once the dialog went
// Exit status 0 when the window was found, 1 when not.
#include "dialogs/QzdialogResources.h"
#include "win/support/ScreenPicture.h"

#include <windows.h>
#include <commctrl.h>
#include <winternl.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

namespace {

using Clock = ULONGLONG;

void Say(const std::string& key, const std::string& value)
{
    std::printf("%s=%s\n", key.c_str(), value.c_str());
    std::fflush(stdout);
}

std::string WindowText(HWND window)
{
    char text[1024] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string ClassName(HWND window)
{
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

bool Visible(HWND dialog, int id)
{
    HWND item = GetDlgItem(dialog, id);
    return item && IsWindowVisible(item);
}

struct Search {
    std::string className, caption; // an empty caption matches any
    DWORD processId = 0;            // 0: any process
    DWORD notProcessId = 0;
    int withItem = 0; // a child of this id must exist
    HWND found = nullptr;
};

BOOL CALLBACK Visit(HWND window, LPARAM param)
{
    auto& search = *reinterpret_cast<Search*>(param);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (!IsWindowVisible(window) || ClassName(window) != search.className)
        return TRUE;
    if (!search.caption.empty() && WindowText(window) != search.caption)
        return TRUE;
    if ((search.processId && processId != search.processId) ||
        (search.notProcessId && processId == search.notProcessId))
        return TRUE;
    if (search.withItem && !GetDlgItem(window, search.withItem))
        return TRUE;
    search.found = window;
    return FALSE;
}

// Polls for the window until `seconds` passed.
HWND WaitFor(Search search, int seconds)
{
    const Clock deadline = GetTickCount64() + static_cast<Clock>(seconds) * 1000;
    do {
        search.found = nullptr;
        EnumWindows(Visit, reinterpret_cast<LPARAM>(&search));
        if (search.found)
            return search.found;
        Sleep(50);
    } while (GetTickCount64() < deadline);
    return nullptr;
}

template <class Predicate>
bool WaitUntil(Predicate predicate, int seconds)
{
    const Clock deadline = GetTickCount64() + static_cast<Clock>(seconds) * 1000;
    do {
        if (predicate())
            return true;
        Sleep(50);
    } while (GetTickCount64() < deadline);
    return predicate();
}

HWND MonitorWindow(int seconds, DWORD notProcessId = 0)
{
    Search search;
    search.className = "TMonitorMainForm";
    search.notProcessId = notProcessId;
    return WaitFor(search, seconds);
}

DWORD ProcessOf(HWND window)
{
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    return processId;
}

// An "Error occurred" dialog of the monitor's process with a child of that id.
HWND ErrorDialog(HWND main, int withItem, int seconds)
{
    Search search;
    search.className = "#32770";
    search.caption = "Error occurred";
    search.processId = ProcessOf(main);
    search.withItem = withItem;
    return WaitFor(search, seconds);
}

// The command line of another process, read from its process parameters.
std::string CommandLineOf(DWORD processId)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
    if (!process)
        return {};
    std::string result;
    PROCESS_BASIC_INFORMATION basic{};
    PEB peb{};
    RTL_USER_PROCESS_PARAMETERS parameters{};
    if (NtQueryInformationProcess(process, ProcessBasicInformation, &basic, sizeof basic, nullptr) == 0 &&
        ReadProcessMemory(process, basic.PebBaseAddress, &peb, sizeof peb, nullptr) &&
        ReadProcessMemory(process, peb.ProcessParameters, &parameters, sizeof parameters, nullptr)) {
        std::wstring text(parameters.CommandLine.Length / sizeof(wchar_t), L'\0');
        if (ReadProcessMemory(process, parameters.CommandLine.Buffer, text.data(),
                              parameters.CommandLine.Length, nullptr)) {
            const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                                 nullptr, 0, nullptr, nullptr);
            result.resize(static_cast<std::size_t>(size));
            WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size,
                                nullptr, nullptr);
        }
    }
    CloseHandle(process);
    return result;
}

// The window's thread takes a message and paints what was invalidated, within `seconds`.
bool Answers(HWND window, int seconds)
{
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, static_cast<UINT>(seconds) * 1000,
                               &result) != 0;
}

bool Paints(HWND window, int seconds)
{
    InvalidateRect(window, nullptr, FALSE);
    return WaitUntil([&] { return !GetUpdateRect(window, nullptr, FALSE); }, seconds);
}

// Posts a left click at the point of the window's client area.
void ClickAt(HWND window, POINT at)
{
    const LPARAM where = MAKELPARAM(at.x, at.y);
    PostMessageA(window, WM_MOUSEMOVE, 0, where);
    PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, where);
    PostMessageA(window, WM_LBUTTONUP, 0, where);
}

std::map<std::string, std::string> Options(int argc, char** argv, int first)
{
    std::map<std::string, std::string> options;
    for (int i = first; i < argc; ++i) {
        const std::string item = argv[i];
        const auto equals = item.find('=');
        options[item.substr(0, equals)] = equals == std::string::npos ? "1" : item.substr(equals + 1);
    }
    return options;
}

int Monitor(int seconds, DWORD notProcessId)
{
    HWND main = MonitorWindow(seconds, notProcessId);
    if (!main)
        return 1;
    Say("process", std::to_string(ProcessOf(main)));
    Say("commandline", CommandLineOf(ProcessOf(main)));
    return 0;
}

int Classic(int seconds, std::map<std::string, std::string> options)
{
    HWND main = MonitorWindow(seconds);
    HWND dialog = main ? ErrorDialog(main, QZL_MS_SEE_DETAILS, seconds) : nullptr;
    if (!dialog)
        return 1;
    // Drawn once its thread is idle.
    WaitUntil([&] { return !GetUpdateRect(dialog, nullptr, FALSE); }, 10);
    Say("message", WindowText(GetDlgItem(dialog, QZL_MS_MESSAGE)));
    Say("header", WindowText(GetDlgItem(dialog, QZL_MS_HEADER)));
    Say("right", WindowText(GetDlgItem(dialog, QZL_MS_RIGHT)));
    Say("seeDetails", WindowText(GetDlgItem(dialog, QZL_MS_SEE_DETAILS)));
    Say("send", Visible(dialog, QZL_MS_SEND) ? "1" : "0");
    Say("restart", Visible(dialog, QZL_MS_TERMINATE) ? "1" : "0");
    Say("restartText", WindowText(GetDlgItem(dialog, QZL_MS_TERMINATE)));
    RECT client{}, ok{};
    GetClientRect(dialog, &client);
    GetWindowRect(GetDlgItem(dialog, QZL_MS_RIGHT), &ok);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&ok), 2);
    Say("okOnTheRight", ok.left > client.right / 2 && ok.right <= client.right ? "1" : "0");
    Say("topmost", (GetWindowLongA(dialog, GWL_EXSTYLE) & WS_EX_TOPMOST) ? "1" : "0");
    Say("sameThreadAsMonitor",
        GetWindowThreadProcessId(dialog, nullptr) == GetWindowThreadProcessId(main, nullptr) ? "1" : "0");
    if (options.count("shot"))
        SaveScreenshot(dialog, options["shot"]);
    if (options.count("host")) {
        Say("hostAnswers", Answers(main, 20) ? "1" : "0");
        Say("hostPaints", Paints(main, 20) ? "1" : "0");
    }
    const std::string press = options.count("press") ? options["press"] : "ok";
    if (press == "none")
        return 0;
    if (press == "link") {
        RECT see{};
        GetWindowRect(GetDlgItem(dialog, QZL_MS_SEE_DETAILS), &see);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&see), 2);
        ClickAt(dialog, POINT{see.right + 8, (see.top + see.bottom) / 2});
    } else {
        if (press == "restart")
            SendMessageA(GetDlgItem(dialog, QZL_MS_TERMINATE), BM_CLICK, 0, 0);
        Say("restartChecked",
            SendMessageA(GetDlgItem(dialog, QZL_MS_TERMINATE), BM_GETCHECK, 0, 0) == BST_CHECKED ? "1" : "0");
        const int button = press == "send" ? QZL_MS_SEND : QZL_MS_RIGHT;
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
    }
    Say("pressed", press);
    Say("closed",
        WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, seconds) ? "1" : "0");
    return 0;
}

// The rectangle of a tab of a tab control of another process, through memory of that process.
bool TabRect(HWND tabs, int index, RECT& rect)
{
    HANDLE process =
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, ProcessOf(tabs));
    if (!process)
        return false;
    void* remote = VirtualAllocEx(process, nullptr, sizeof rect, MEM_COMMIT, PAGE_READWRITE);
    const bool done =
        remote &&
        SendMessageA(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(remote)) &&
        ReadProcessMemory(process, remote, &rect, sizeof rect, nullptr);
    if (remote)
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    return done;
}

// The page shown inside the tab control.
HWND ShownPage(HWND tabs)
{
    for (HWND page = FindWindowExA(tabs, nullptr, "#32770", nullptr); page;
         page = FindWindowExA(tabs, page, "#32770", nullptr))
        if (IsWindowVisible(page))
            return page;
    return nullptr;
}

std::string ClipboardText()
{
    std::string text;
    for (int tries = 0; tries < 100 && !OpenClipboard(nullptr); ++tries)
        Sleep(50);
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const char* bytes = static_cast<const char*>(GlobalLock(data))) {
            text = bytes;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

int Detailed(int seconds, std::map<std::string, std::string> options)
{
    HWND main = MonitorWindow(seconds);
    HWND dialog = main ? ErrorDialog(main, QZL_COPY, seconds) : nullptr;
    if (!dialog)
        return 1;
    HWND tabs = GetDlgItem(dialog, QZL_TABS);
    WaitUntil([&] { return !GetUpdateRect(dialog, nullptr, FALSE) && ShownPage(tabs); }, 10);
    Say("tabs", std::to_string(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0)));
    Say("tabsShown", IsWindowVisible(tabs) ? "1" : "0");
    Say("ok", WindowText(GetDlgItem(dialog, QZL_OK)));
    Say("copy", WindowText(GetDlgItem(dialog, QZL_COPY)));
    Say("details", Visible(dialog, QZL_DETAILS) ? "1" : "0");
    Say("send", Visible(dialog, QZL_SEND) ? "1" : "0");
    Say("restart", Visible(dialog, QZL_TERMINATE) ? "1" : "0");
    Say("selected", std::to_string(SendMessageA(tabs, TCM_GETCURSEL, 0, 0)));
    if (options.count("general"))
        SaveScreenshot(dialog, options["general"]);
    // The Call Stack tab, clicked.
    RECT tab{};
    if (TabRect(tabs, 1, tab)) {
        HWND before = ShownPage(tabs);
        ClickAt(tabs, POINT{(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2});
        const bool switched = WaitUntil(
            [&] {
                return SendMessageA(tabs, TCM_GETCURSEL, 0, 0) == 1 && ShownPage(tabs) &&
                       ShownPage(tabs) != before;
            },
            20);
        Say("callStackShown", switched ? "1" : "0");
        HWND list = ShownPage(tabs) ? GetDlgItem(ShownPage(tabs), QZL_PAGE_CONTENT) : nullptr;
        Say("callStackClass", list ? ClassName(list) : "");
        Say("callStackRows", std::to_string(list ? SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) : 0));
        WaitUntil(
            [&] {
                return !GetUpdateRect(dialog, nullptr, FALSE) &&
                       !(list && GetUpdateRect(list, nullptr, FALSE));
            },
            10);
        if (options.count("callstack"))
            SaveScreenshot(dialog, options["callstack"]);
    } else {
        Say("callStackShown", "0");
    }
    if (options.count("clipboard")) {
        if (OpenClipboard(nullptr)) {
            EmptyClipboard();
            CloseClipboard();
        }
        SendMessageA(GetDlgItem(dialog, QZL_COPY), BM_CLICK, 0, 0);
        Say("copyChecked",
            SendMessageA(GetDlgItem(dialog, QZL_COPY), BM_GETCHECK, 0, 0) == BST_CHECKED ? "1" : "0");
    }
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(QZL_OK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, QZL_OK)));
    const bool closed = WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, seconds);
    Say("closed", closed ? "1" : "0");
    if (options.count("clipboard")) {
        std::string text;
        WaitUntil([&] { return !(text = ClipboardText()).empty(); }, 20);
        std::ofstream(options["clipboard"], std::ios::binary) << text;
        Say("clipboardBytes", std::to_string(text.size()));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    const std::string command = argv[1];
    const int seconds = std::atoi(argv[2]);
    if (command == "monitor")
        return Monitor(seconds, argc > 3 ? static_cast<DWORD>(std::strtoul(argv[3], nullptr, 10)) : 0);
    if (command == "classic")
        return Classic(seconds, Options(argc, argv, 3));
    if (command == "detailed")
        return Detailed(seconds, Options(argc, argv, 3));
    return 2;
}
