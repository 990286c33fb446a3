/*
 * Asks Windows for folders, the program's own path and a temporary file, trims system menus and
 * opens targets through the shell. Paths are converted from wide text with ToAnsi before they are
 * returned. XKTMailTo and XKTJumpTo only build the text and leave the opening to the function
 * passed in.
 */
#include "common/Xktprocs_system.h"

#include "text/AnsiText.h"
#include "common/Xktstrings.h"

#include <shellapi.h>

namespace {

std::string FolderFrom(UINT(WINAPI* query)(LPWSTR, UINT))
{
    wchar_t buffer[MAX_PATH + 1] = {};
    // On success the length leaves out the terminator; a result above MAX_PATH is the size needed,
    // with no usable path in the buffer.
    const UINT length = query(buffer, MAX_PATH);
    return length > 0 && length <= MAX_PATH ? XKTSlashRemove(ToAnsi(std::wstring_view(buffer, length)))
                                            : std::string();
}

std::string ModuleFileName()
{
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        // A length equal to the buffer size means the path was cut, so the buffer doubles and the
        // call repeats.
        if (length < buffer.size()) {
            buffer.resize(length);
            return ToAnsi(buffer);
        }
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace

std::string XKTAppPath()
{
    const std::string file = ModuleFileName();
    // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the result is
    // empty.
    return file.substr(0, file.find_last_of("\\:") + 1);
}

std::string XKTAppIniName()
{
    return "SOFTWARE\\" + XKTExtractFileName(ModuleFileName());
}

std::string XKTSystemDirectory()
{
    return FolderFrom(GetSystemDirectoryW);
}

std::string XKTWindowsDirectory()
{
    return FolderFrom(GetWindowsDirectoryW);
}

std::string XKTCreatePathPrefix(TXKTPathPrefix prefix, bool trailing)
{
    std::string folder;
    switch (prefix) {
    case TXKTPathPrefix::ppWindows:
        folder = XKTWindowsDirectory();
        break;
    case TXKTPathPrefix::ppSystem:
        folder = XKTSystemDirectory();
        break;
    case TXKTPathPrefix::ppProgram:
        folder = XKTAppPath();
        break;
    case TXKTPathPrefix::ppFixed:
        return {};
    }
    return trailing ? XKTSlashAdd(folder) : XKTSlashRemove(folder);
}

std::string XKTSITempFile()
{
    wchar_t folder[MAX_PATH];
    const DWORD length = GetTempPathW(MAX_PATH, folder);
    wchar_t file[MAX_PATH];
    // The unique number 0 makes Windows create the file, which is then the caller's to delete.
    if (length == 0 || length >= MAX_PATH || GetTempFileNameW(folder, L"tmp", 0, file) == 0)
        return {};
    return ToAnsi(file);
}

void XKTDelay(DWORD ms)
{
    if (ms == 0)
        return;
    const DWORD start = GetTickCount();
    // Unsigned subtraction keeps the elapsed time right when the tick count wraps to 0.
    while (GetTickCount() - start <= ms) {
    }
}

void XKTCheckSystemMenu(TXKTSysMenuEntries entries, HMENU menu, bool appMenu, bool newStyleControls)
{
    if (!menu)
        return;
    // The positions assume the menu's full standard layout, so a second call on the same menu
    // would delete other entries.
    for (int position : XKTSystemMenuDeletions(entries, appMenu, !newStyleControls))
        DeleteMenu(menu, static_cast<UINT>(position), MF_BYPOSITION);
}

void XKTShellOpen(const std::string& target)
{
    ShellExecuteW(nullptr, nullptr, ToWide(target).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void XKTMailTo(std::string_view address, std::string_view subject, const TXKTShellOpen& open)
{
    open(XKTMailToText(address, subject));
}

void XKTJumpTo(std::string_view target, bool asIs, const TXKTShellOpen& open)
{
    open(XKTJumpToText(target, asIs));
}
