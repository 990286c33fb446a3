#pragma once

// A fresh program folder holding a copy of Monitor.exe, so that each test
// has its own "Monitor.ini" and "VirAre.log"; removed with the object.

#include "win/support/Process.h"
#include "win/support/TestFiles.h"

#include <windows.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

class MonitorProgramFolder {
public:
    MonitorProgramFolder()
    {
        static std::atomic<int> counter{0};
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::filesystem::path(temp) /
                  (L"MonitorTest-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                   std::to_wstring(++counter) + L"-" + std::to_wstring(GetTickCount()));
        std::filesystem::create_directories(folder_);
        std::filesystem::copy_file(std::filesystem::path(ModuleFolder()) / L"Monitor.exe",
                                   folder_ / L"Monitor.exe");
    }
    ~MonitorProgramFolder()
    {
        monitor_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    MonitorProgramFolder(const MonitorProgramFolder&) = delete;
    MonitorProgramFolder& operator=(const MonitorProgramFolder&) = delete;

    std::filesystem::path File(const wchar_t* name) const { return folder_ / name; }
    void Write(const wchar_t* name, const std::string& text) const
    {
        std::ofstream(File(name), std::ios::binary) << text;
    }
    std::string Read(const wchar_t* name) const { return ReadWholeFile(File(name).wstring()); }

    // Starts the monitor and waits for its main window; null when it does not appear.
    HWND Start()
    {
        monitor_ = std::make_unique<ChildProcess>(L"\"" + File(L"Monitor.exe").wstring() + L"\"");
        if (!monitor_->Started())
            return nullptr;
        return WaitForTopLevelWindow(monitor_->Id(), L"TMonitorMainForm", 30000);
    }
    // Closes the main window and returns the exit code.
    DWORD Close(HWND window)
    {
        PostMessageW(window, WM_CLOSE, 0, 0);
        return monitor_->Wait(30000);
    }
    ChildProcess& Monitor() { return *monitor_; }

private:
    std::filesystem::path folder_;
    std::unique_ptr<ChildProcess> monitor_;
};
