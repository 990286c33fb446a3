// The anti-freeze watchdog: a thread that probes the program's main window and, when it has
// not answered for the freeze timeout (or a timed section stayed open that long), reports a
// frozen application with the main thread's context, from the watchdog thread itself.
#pragma once

#include "runtime/Thread.h"
#include "support/WinHandles.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace crashreport {

inline constexpr char kFrozenApplicationClass[] = "EFrozenApplication";

// A freeze as the watchdog hands it to the report.
struct TFreezeReport {
    DWORD threadId = 0;         // the main thread's
    CONTEXT context{};          // its control and integer registers
    std::uintptr_t address = 0; // its instruction pointer
    std::uintptr_t stackPointer = 0;
    std::uintptr_t stackTop = 0; // noted at start-up
    std::string message;         // "The application seems to be frozen."
};

struct TWatchdogSetup {
    HANDLE mainThread = nullptr; // may be suspended and read (not owned)
    DWORD mainThreadId = 0;
    std::uintptr_t mainStackTop = 0;
    std::string message;
    // Seconds without an answer that make a freeze; read at every test.
    std::function<int()> freezeTimeout;
    // The program's main window, null while there is none.
    std::function<HWND()> mainWindow;
    // Runs in the watchdog thread while the main thread is suspended.
    std::function<void(const TFreezeReport&)> report;
    // Resumes the main thread (the system's ResumeThread when empty).
    std::function<DWORD(HANDLE)> resume;
    DWORD stepMs = 50; // probe time-out and pause
};

class TQzWatchdog {
public:
    TQzWatchdog();
    // Stops a running watchdog (with the bound of Stop).
    ~TQzWatchdog();
    TQzWatchdog(const TQzWatchdog&) = delete;
    TQzWatchdog& operator=(const TQzWatchdog&) = delete;

    // Starts the thread and closes any open section; false when it already runs.
    bool Start(TWatchdogSetup setup);
    // Asks the thread to end and waits for it at most `waitMs`: true when it ended. A thread
    // that is still reporting is left to end by itself (it is never killed).
    bool Stop(DWORD waitMs = 5000);
    bool Running() const { return thread_ != nullptr; }

    // The timed section: while it is open the main window is not probed and the time counts
    // as unanswered.
    void StartSection() { section_->store(true); }
    void EndSection() { section_->store(false); }

private:
    class TFreezeThread;
    std::shared_ptr<std::atomic<bool>> section_;
    std::unique_ptr<TFreezeThread> thread_;
    // Threads that did not end within the bound of Stop: kept until they end.
    std::vector<std::unique_ptr<TFreezeThread>> leftRunning_;
};

} // namespace crashreport
