#include "system/ProcessRestart.h"

#include "support/WinHandles.h"

#include <vector>

namespace crashreport {

TProcessEnd SystemProcessEnd()
{
    TProcessEnd end;
    end.start = [](const TRestartRequest& request) {
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        GetStartupInfoA(&startup);
        std::vector<char> commandLine(request.commandLine.begin(), request.commandLine.end());
        commandLine.push_back('\0');
        PROCESS_INFORMATION started{};
        if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, request.creationFlags,
                            nullptr,
                            request.currentDirectory.empty() ? nullptr : request.currentDirectory.c_str(),
                            &startup, &started))
            return false;
        // The new process runs on its own: its handles are not kept.
        const ProcessInformation process(started);
        return true;
    };
    end.terminate = [](UINT exitCode) { TerminateProcess(GetCurrentProcess(), exitCode); };
    return end;
}

void RestartOrTerminate(bool restart, const std::string& startDirectory, const TProcessEnd& end)
{
    if (restart) {
        TRestartRequest request;
        request.commandLine = GetCommandLineA();
        request.creationFlags = CREATE_NEW_PROCESS_GROUP | NORMAL_PRIORITY_CLASS;
        request.currentDirectory = startDirectory;
        end.start(request);
    }
    end.terminate(1);
}

} // namespace crashreport
