// A small program that runs the updater as the monitor would, for the tests:
//   UpdaterHost.exe check|update <description URL> <result file> [<proxy host> <proxy port>]
// "update" runs DoUpdate after a successful check. The program's folder is
// the program folder that the updater and the copier work with; its version
// resource says 1.7.0.0. The result file gets one "name=value" line per fact.
// UPDATER_HOST_TIME_LIMIT_MS sets the updater's time limit.
#include "update/Updater.h"

#include <shellapi.h>

#include <fstream>
#include <string>

namespace {

std::string Narrow(const wchar_t* text)
{
    const int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, -1, result.data(), size, nullptr, nullptr);
    return result;
}

int Run(int count, wchar_t** arguments)
{
    if (count != 4 && count != 6)
        return 2;
    const std::string mode = Narrow(arguments[1]);
    std::ofstream result(Narrow(arguments[3]), std::ios::binary | std::ios::trunc);

    TUpdater updater;
    updater.URL = Narrow(arguments[2]);
    if (count == 6) {
        updater.ProxyServer = Narrow(arguments[4]);
        updater.ProxyPort = Narrow(arguments[5]);
    }
    // A shorter time limit for the tests of a slow server.
    char limit[16] = {};
    if (GetEnvironmentVariableA("UPDATER_HOST_TIME_LIMIT_MS", limit, sizeof limit) > 0)
        updater.TimeLimitMs = static_cast<DWORD>(std::stoul(limit));
    int progressEvents = 0;
    updater.OnProgress = [&](TUpdater&, std::uint32_t) { ++progressEvents; };

    const bool check = updater.CheckUpdate();
    result << "current=" << updater.GetCurrentVersion() << "\n"
           << "check=" << check << "\n"
           << "latest=" << updater.LatestVersion() << "\n";
    for (int i = 0; !updater.GetUpdateFilename(i).empty(); ++i)
        result << "file=" << updater.GetUpdateFilename(i) << "\n";
    for (int i = 0; i < updater.GetDescriptionCount(); ++i)
        result << "description=" << updater.GetDescription(i) << "\n";
    if (check && mode == "update") {
        progressEvents = 0;
        const bool update = updater.DoUpdate();
        result << "update=" << update << "\n"
               << "needrestart=" << updater.NeedRestart() << "\n"
               << "copier=" << updater.CopierStarted() << "\n"
               << "progress=" << progressEvents << "\n";
    }
    result << "error=" << updater.LastError() << "\n";
    return 0;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments)
        return 2;
    int code = 1;
    try {
        code = Run(count, arguments);
    } catch (...) {
        code = 1;
    }
    LocalFree(arguments);
    return code;
}
