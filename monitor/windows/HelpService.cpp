#include "windows/HelpService.h"

#include "text/AnsiText.h"

#include <shellapi.h>

#include <filesystem>

namespace {

bool FileExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(ToWide(path), error);
}

} // namespace

HelpService::HelpService(std::string exeDir) : exeDir_(std::move(exeDir))
{
    winHelp = [](HWND window, const std::string& file, UINT command, ULONG_PTR data) {
        WinHelpW(window, ToWide(file).c_str(), command, data);
    };
    shellOpen = [](const std::string& target) {
        // No error dialog of the shell: a missing viewer leaves the program as it is.
        const std::wstring wide = ToWide(target);
        SHELLEXECUTEINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
        info.lpVerb = L"open";
        info.lpFile = wide.c_str();
        info.nShow = SW_SHOWNORMAL;
        ShellExecuteExW(&info);
    };
}

void HelpService::Command(HWND window, UINT command, ULONG_PTR data)
{
    const std::string file = exeDir_ + kContextHelpFile;
    // Quitting reaches a viewer that may be open; nothing else is asked of a
    // viewer without its file.
    if (command == HELP_QUIT || FileExists(file))
        winHelp(window, file, command, data);
}

void HelpService::ShowContents()
{
    const std::string file = exeDir_ + kContentsHelpFile;
    if (FileExists(file))
        shellOpen(file);
}

void HelpService::ShowMakerPage()
{
    shellOpen(kMakerWebPage);
}
