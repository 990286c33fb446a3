#pragma once

// The end of the program after a report: restart it with its own command line, or only
// terminate it; exit code 1 either way.

#include <windows.h>

#include <functional>
#include <string>

namespace crashreport {

struct TRestartRequest {
    std::string commandLine; // this process's own
    DWORD creationFlags = 0;
    std::string currentDirectory;
};

// What the end does to the system; tests pass their own.
struct TProcessEnd {
    std::function<bool(const TRestartRequest&)> start;
    std::function<void(UINT exitCode)> terminate;
};

// CreateProcess with this process's start-up information; TerminateProcess of this process.
TProcessEnd SystemProcessEnd();

// With `restart`, starts the program again (new process group, normal priority) in the start
// directory; then ends this process with exit code 1.
void RestartOrTerminate(bool restart, const std::string& startDirectory,
                        const TProcessEnd& end = SystemProcessEnd());

} // namespace crashreport
