#pragma once

// Help for the monitor: context help through the system's help viewer, the
// help contents and the maker's web page through the shell. A help file
// that is not there is skipped in silence, so no viewer's error dialog ever
// stands in the operator's way.

#include <windows.h>

#include <functional>
#include <string>

class HelpService {
public:
    // `exeDir`: the program folder with a trailing "\", where the help file lies.
    explicit HelpService(std::string exeDir);

    // A help command of the application (context, contents, quit).
    void Command(HWND window, UINT command, ULONG_PTR data);
    // "MonHelpUS.hlp" opened with the shell's "open" verb.
    void ShowContents();
    // The maker's web page opened with the shell's "open" verb.
    void ShowMakerPage();

    // Where the requests go: the system by default; tests put recorders here.
    std::function<void(HWND window, const std::string& file, UINT command, ULONG_PTR data)> winHelp;
    std::function<void(const std::string& target)> shellOpen;

private:
    std::string exeDir_;
};

inline constexpr char kContextHelpFile[] = "MonhelpUS.hlp";
inline constexpr char kContentsHelpFile[] = "MonHelpUS.hlp";
inline constexpr char kMakerWebPage[] = "https://www.tarnholm.example/";
