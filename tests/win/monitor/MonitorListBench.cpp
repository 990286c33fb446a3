// Start and close times of the main window with a long recorder list: the
// window is built on a "Monitor.ini" of N entries (4 channels per recorder,
// protected passwords, none registered at start-up so that no network wait
// counts), is shown and runs its start-up timer (start: until then); then the
// lists are drawn again after one change at a time, as every registration,
// call and command does; then the window closes, writing the file back
// (close). Before that, the file alone: parsed, loaded into a list and
// written back. Not a test; run by hand (tools/bench.sh runs it):
//   wine monitor_list_bench.exe [entries...]   (default 0 5000 50000)

#include "windowing/Application.h"
#include "settings/DpapiProtector.h"
#include "streams/IniFile.h"
#include "widgets/ListView.h"
#include "widgets/Memo.h"
#include "settings/MonitorIni.h"
#include "main/Monitormain.h"
#include "runtime/Timer.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

const int kChannels = 4;

// Recorder r at 127.x.y.z (loopback: the closed port refuses at once).
std::string Address(int recorder)
{
    const int n = recorder + 1;
    return "127." + std::to_string((n >> 16) & 255) + "." + std::to_string((n >> 8) & 255) + "." +
           std::to_string(n & 255);
}

void WriteMonitorIni(const std::string& path, int entries)
{
    // As the monitor saves them: one protected password per recorder.
    const DpapiProtector dpapi;
    const RememberingProtector protector(dpapi);
    std::string text = "[List]\r\nCount=" + std::to_string(entries) + "\r\n";
    for (int i = 0; i < entries; ++i) {
        const int recorder = i / kChannels;
        const auto pass = EncodeStoredPassword("pass" + std::to_string(recorder), protector);
        text += "[" + std::to_string(i) + "]\r\nName=Rec" + std::to_string(recorder) + "(" +
                std::to_string(i % kChannels + 1) + ")\r\nIP=" + Address(recorder) +
                "\r\nPass=" + pass.value_or("") +
                "\r\nPort=1\r\nRecorderType=1\r\niChannel=" + std::to_string(i % kChannels + 1) +
                "\r\nRegDirect=0\r\nRegAllways=0\r\nState=0\r\nPrevState=2\r\n";
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The file alone: parsing, loading the list (passwords included), writing it back.
void MeasureFile(const std::string& path, int entries)
{
    const DpapiProtector dpapi;
    const RememberingProtector protector(dpapi);
    auto from = Clock::now();
    IniFile file(path);
    const double parsed = Seconds(from);
    from = Clock::now();
    RecorderList list;
    MonitorLayout layout;
    LoadMonitorIni(file.Document(), list, layout, protector);
    const double loaded = Seconds(from);
    from = Clock::now();
    SaveMonitorIni(file.Document(), list, layout, protector);
    const double saved = Seconds(from);
    from = Clock::now();
    const std::size_t bytes = file.Document().Text().size();
    const double text = Seconds(from);
    std::printf(
        "%6d entries: Monitor.ini of %zu bytes: parse %.3f s, load %.3f s, save %.3f s, text %.3f s\n",
        entries, bytes, parsed, loaded, saved, text);
}

void Run(int entries)
{
    const std::string ini = TApplication::ExeDir() + "Monitor.ini";
    WriteMonitorIni(ini, entries);
    MeasureFile(ini, entries);

    const int redraws = 20;
    const auto start = Clock::now();
    double built = 0, started = 0, redrawn = 0, closed = 0;
    int rows = 0;
    {
        TMonitorMainForm window;
        built = Seconds(start);
        window.Show();
        TTimer& startUp = *window.Find<TTimer>("RegAllatStartupTimer");
        while (startUp.Enabled())
            Application().HandleMessage();
        Application().ProcessMessages();
        started = Seconds(start);
        rows = window.Find<TListView>("ListView2")->RowCount();

        const auto drawing = Clock::now();
        for (int i = 0; i < redraws && entries > 0; ++i) {
            Recorder& entry = window.TheList()[static_cast<std::size_t>(i * 37) % window.TheList().Count()];
            entry.State = entry.State == Registered ? Allert : Registered;
            window.DrawList();
            window.DrawActiveList();
            Application().ProcessMessages();
        }
        redrawn = Seconds(drawing) / redraws;

        const auto closing = Clock::now();
        SendMessageW(window.Handle(), WM_CLOSE, 0, 0);
        closed = Seconds(closing);
    }
    MSG quit;
    PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    const int saved = IniFile(ini).Document().ReadInteger("List", "Count", -1);
    std::printf(
        "%6d entries: start %6.2f s (window built %.2f s), close %6.2f s, redraw after a change %.2f ms"
        "  (%d rows, Count=%d written)\n",
        entries, started, built, closed, redrawn * 1000, rows, saved);
    std::fflush(stdout);
    DeleteFileA(ini.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {0, 5000, 50000};
    for (int entries : sizes)
        Run(entries);
    return 0;
}
