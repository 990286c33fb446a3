#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct SeenDialog {
    std::wstring caption;
    std::wstring text; // the dialog's static texts, one per line
    DWORD thread = 0;  // the thread that showed it
};

// Watches for standard dialogs (message boxes and other "#32770" windows),
// records their caption and text, and presses their default button, so that
// modal boxes never hang a test. Watches one process (by default this one);
// process id 0 watches every process of the Wine session. With a grace
// period it leaves a dialog alone until it has been shown that long (another
// watcher may be expected to answer it), and tells onPressed of each it presses.
class DialogWatcher {
public:
    explicit DialogWatcher(DWORD processId = GetCurrentProcessId(), DWORD graceMs = 0,
                           std::function<void(const SeenDialog&)> onPressed = {});
    ~DialogWatcher();
    DialogWatcher(const DialogWatcher&) = delete;
    DialogWatcher& operator=(const DialogWatcher&) = delete;

    std::vector<SeenDialog> Seen() const;
    // True once at least `count` dialogs have been seen.
    bool WaitFor(std::size_t count, DWORD timeoutMs) const;

private:
    void Run();
    void Poll();
    void Handle(HWND dialog);
    static BOOL CALLBACK VisitTopLevel(HWND window, LPARAM param);

    DWORD processId_;
    DWORD graceMs_;
    std::function<void(const SeenDialog&)> onPressed_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<SeenDialog> seen_;
    // Dialogs shown: when each was first seen, and whether it was pressed.
    struct Shown {
        ULONGLONG since;
        bool pressed;
    };
    std::map<HWND, Shown> shown_;
    std::thread thread_;
};
