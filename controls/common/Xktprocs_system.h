#pragma once

// General procedures of the control set that ask the system: the
// program's and the system's folders, a busy delay, trimming a system
// menu, and opening mail and web targets with the shell.

#include "common/Xktprocs.h"

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

// The program file's folder with a final backslash.
std::string XKTAppPath();
// "SOFTWARE\" and the program file's name without extension.
std::string XKTAppIniName();
// Without a final backslash.
std::string XKTSystemDirectory();
std::string XKTWindowsDirectory();
// The folder of `prefix` with (trailing) or without a final backslash;
// empty for ppFixed.
std::string XKTCreatePathPrefix(TXKTPathPrefix prefix, bool trailing);
// A new file "tmp*" in the temp folder, created; empty on failure.
std::string XKTSITempFile();

// Waits, busy and without handling messages, until more than `ms`
// milliseconds have passed.
void XKTDelay(DWORD ms);

// Deletes the items of a system menu that lack an entry of `entries`
// (`appMenu`: the application's menu, else a form's). `newStyleControls`:
// the system reports the newer control styles.
void XKTCheckSystemMenu(TXKTSysMenuEntries entries, HMENU menu, bool appMenu, bool newStyleControls);

// Opens a target with the shell's default action.
using TXKTShellOpen = std::function<void(const std::string& target)>;
void XKTShellOpen(const std::string& target);
// Opens XKTMailToText / XKTJumpToText through `open`.
void XKTMailTo(std::string_view address, std::string_view subject, const TXKTShellOpen& open = XKTShellOpen);
void XKTJumpTo(std::string_view target, bool asIs, const TXKTShellOpen& open = XKTShellOpen);
