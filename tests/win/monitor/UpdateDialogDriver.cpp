// Works the monitor's update dialog from outside, as an operator would, for
// the end-to-end test; each step prints what it saw, one "name=value" a line:
//   UpdateDialogDriver.exe open       Update in the main menu; pid, caption, updates folder
//   UpdateDialogDriver.exe check      Check for update; how often the window did not answer
//                                     meanwhile, the description's lines
//   UpdateDialogDriver.exe download   Download; the message box's text if one comes, "closed"
//   UpdateDialogDriver.exe cancel     Cancel; "closed"
//   UpdateDialogDriver.exe main       waits for a main window of the monitor; its pid
// The buttons are found where the dialog lays them out: Check for update on
// the window itself right of the picture, Download and Cancel at the bottom
// right of the panel (the dialog's only child window).
#include "support/WinHandles.h"

#include <windows.h>

#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr DWORD kWaitMs = 90000;

// The text of a control of another process, asked of the control itself
// (GetWindowText would only give the window's own caption).
std::string ControlText(HWND control)
{
    char text[4096] = {};
    DWORD_PTR copied = 0;
    SendMessageTimeoutA(control, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 10000,
                        &copied);
    return std::string(text, std::min<std::size_t>(copied, sizeof text - 1));
}

std::string Text(HWND window)
{
    const int length = GetWindowTextLengthA(window);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowTextA(window, text.data(), length + 1)));
    return text;
}

struct Search {
    const wchar_t* className;
    HWND found;
};

BOOL CALLBACK FindVisible(HWND window, LPARAM param)
{
    auto& search = *reinterpret_cast<Search*>(param);
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (IsWindowVisible(window) && lstrcmpW(name, search.className) == 0) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

HWND VisibleWindow(const wchar_t* className)
{
    Search search{className, nullptr};
    EnumWindows(&FindVisible, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

template <class Condition>
bool WaitFor(Condition condition, DWORD timeoutMs = kWaitMs)
{
    for (DWORD waited = 0; waited < timeoutMs; waited += 50) {
        if (condition())
            return true;
        Sleep(50);
    }
    return condition();
}

// Help (Alt+H), then its third item, Update (Contents and Update may have
// no caption in the language file, and menus cannot be read from another
// process), the way an operator picks it from the keyboard.
void ChooseUpdate(HWND main)
{
    PostMessageW(main, WM_SYSCOMMAND, SC_KEYMENU, 'h');
    Sleep(1000);
    for (const WPARAM key : {VK_DOWN, VK_DOWN, VK_RETURN}) {
        PostMessageW(main, WM_KEYDOWN, key, 0);
        PostMessageW(main, WM_KEYUP, key, 0xC0000000);
        Sleep(300);
    }
}

void Click(HWND window, int x, int y)
{
    const LPARAM at = MAKELPARAM(x, y);
    PostMessageW(window, WM_MOUSEMOVE, 0, at);
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(window, WM_LBUTTONUP, 0, at);
}

// Download (first) or Cancel (second) at the panel's bottom right.
void ClickPanelButton(HWND panel, bool cancel)
{
    RECT client{};
    GetClientRect(panel, &client);
    Click(panel, client.right - (cancel ? 55 : 155), client.bottom - 22);
}

DWORD ProcessOf(HWND window)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process;
}

BOOL CALLBACK ReadStatic(HWND child, LPARAM text)
{
    wchar_t name[64] = {};
    GetClassNameW(child, name, 64);
    if (lstrcmpiW(name, L"Static") == 0 && GetWindowTextLengthW(child) > 0) {
        *reinterpret_cast<std::string*>(text) = Text(child);
        return FALSE;
    }
    return TRUE;
}

int Open()
{
    HWND main = nullptr;
    if (!WaitFor([&] { return (main = VisibleWindow(L"TMonitorMainForm")) != nullptr; })) {
        std::printf("error=no main window\n");
        return 1;
    }
    // Keys sent before the monitor first waits for input are lost: the first try waits for
    // that. Should one still be lost, the menu is closed and tried again.
    const KernelHandle monitor(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, ProcessOf(main)));
    if (monitor)
        WaitForInputIdle(monitor.Get(), kWaitMs);
    HWND dialog = nullptr;
    const auto opened = [&] {
        return (dialog = VisibleWindow(L"TFormUpdater")) != nullptr && !Text(dialog).empty();
    };
    for (int attempt = 0; attempt < 8 && !opened(); ++attempt) {
        ChooseUpdate(main);
        if (WaitFor(opened, 10000))
            break;
        for (int i = 0; i < 2; ++i) {
            PostMessageW(main, WM_KEYDOWN, VK_ESCAPE, 0);
            PostMessageW(main, WM_KEYUP, VK_ESCAPE, 0xC0000000);
        }
    }
    if (!dialog) {
        std::printf("error=no update dialog\n");
        return 1;
    }
    char appData[MAX_PATH] = {};
    SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appData);
    std::printf("pid=%lu\ncaption=%s\nupdates=%s\\Tarnholm\\Updates\\\n", ProcessOf(main),
                Text(dialog).c_str(), appData);
    return 0;
}

int Check(HWND dialog)
{
    Click(dialog, 120 + 20 + 5, 20 + 5);
    const HWND panel = GetWindow(dialog, GW_CHILD);
    // The window must keep answering while the check waits for the server.
    int hung = 0;
    const bool shown = WaitFor([&] {
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutW(dialog, WM_NULL, 0, 0, SMTO_NORMAL, 2000, &result))
            ++hung;
        return panel && IsWindowVisible(panel);
    });
    std::printf("hung=%d\n", hung);
    if (!shown) {
        std::printf("error=no result\n");
        return 1;
    }
    // The description's lines, in the read-only text field on the panel,
    // filled after the panel shows (none without an update).
    const HWND memo = GetWindow(panel, GW_CHILD);
    std::string lines;
    WaitFor([&] { return !(lines = ControlText(memo)).empty(); }, 5000);
    for (std::size_t start = 0; start < lines.size();) {
        const std::size_t end = lines.find("\r\n", start);
        std::printf("memo=%s\n", lines.substr(start, end - start).c_str());
        start = end == std::string::npos ? lines.size() : end + 2;
    }
    return 0;
}

int Press(HWND dialog, bool cancel)
{
    ClickPanelButton(GetWindow(dialog, GW_CHILD), cancel);
    const DWORD process = ProcessOf(dialog);
    HWND box = nullptr;
    WaitFor([&] {
        box = VisibleWindow(L"#32770");
        return (box && ProcessOf(box) == process) || !IsWindow(dialog) || !IsWindowVisible(dialog);
    });
    if (box && ProcessOf(box) == process) {
        std::string text;
        EnumChildWindows(box, &ReadStatic, reinterpret_cast<LPARAM>(&text));
        std::printf("box=%s\n", text.c_str());
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    }
    if (!WaitFor([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); })) {
        std::printf("error=the dialog stays\n");
        return 1;
    }
    std::printf("closed\n");
    return 0;
}

int Run(const std::string& step)
{
    if (step == "open")
        return Open();
    if (step == "main") {
        HWND main = nullptr;
        if (!WaitFor([&] { return (main = VisibleWindow(L"TMonitorMainForm")) != nullptr; }))
            return 1;
        std::printf("pid=%lu\n", ProcessOf(main));
        return 0;
    }
    const HWND dialog = VisibleWindow(L"TFormUpdater");
    if (!dialog) {
        std::printf("error=no update dialog\n");
        return 1;
    }
    if (step == "check")
        return Check(dialog);
    if (step == "download" || step == "cancel")
        return Press(dialog, step == "cancel");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    const int code = argc == 2 ? Run(argv[1]) : 2;
    std::fflush(stdout);
    return code;
}
