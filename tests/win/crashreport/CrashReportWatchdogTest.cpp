// The anti-freeze watchdog with a short timeout: a blocked window is reported with the
// blocked thread's context and stack, an answering window and a timed section closed in time
// are not, an open section is, and stopping never kills a watchdog that is still reporting.
#include "capture/Qzwatchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

using namespace crashreport;

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uintptr_t kCanary = static_cast<std::uintptr_t>(0x5EC7A11BADC0FFEEull & ~std::uintptr_t(0));
constexpr UINT kBlock = WM_APP + 1;

std::atomic<bool> gRelease{false};

// Keeps the window's thread from answering until released (or `ms` passed); its frame holds
// a marker that the frozen thread's stack must show.
__attribute__((noinline)) void BlockUi(DWORD ms)
{
    volatile std::uintptr_t marker[4] = {kCanary, kCanary, kCanary, kCanary};
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (!gRelease && Clock::now() < end)
        Sleep(10);
    (void)marker[0];
}

LRESULT CALLBACK UiProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kBlock) {
        BlockUi(static_cast<DWORD>(wParam));
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// A window in a thread of its own: the program's main thread as the watchdog sees it.
class UiThread {
public:
    UiThread()
    {
        gRelease = false;
        thread_ = std::thread([this] { Run(); });
        while (!window_)
            Sleep(5);
    }
    ~UiThread()
    {
        gRelease = true;
        PostMessageA(window_, WM_CLOSE, 0, 0);
        PostThreadMessageA(id_, WM_QUIT, 0, 0);
        thread_.join();
        CloseHandle(handle_);
    }

    HWND Window() const { return window_; }
    // Stops answering for `ms` (from now, in its own thread).
    void Block(DWORD ms) { PostMessageA(window_, kBlock, ms, 0); }

    TWatchdogSetup Setup(int timeoutSeconds, std::function<void(const TFreezeReport&)> report)
    {
        TWatchdogSetup setup;
        setup.mainThread = handle_;
        setup.mainThreadId = id_;
        setup.mainStackTop = stackTop_;
        setup.message = "The application seems to be frozen.";
        setup.freezeTimeout = [timeoutSeconds] { return timeoutSeconds; };
        setup.mainWindow = [this] { return window_.load(); };
        setup.report = std::move(report);
        return setup;
    }

private:
    void Run()
    {
        DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &handle_, 0, FALSE,
                        DUPLICATE_SAME_ACCESS);
        id_ = GetCurrentThreadId();
        stackTop_ = reinterpret_cast<std::uintptr_t>(reinterpret_cast<NT_TIB*>(NtCurrentTeb())->StackBase);
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = UiProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "WatchdogTestMain";
        RegisterClassA(&windowClass);
        HWND window = CreateWindowA("WatchdogTestMain", "main", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                                    nullptr, GetModuleHandleA(nullptr), nullptr);
        window_ = window;
        MSG message;
        while (GetMessageA(&message, nullptr, 0, 0) > 0)
            DispatchMessageA(&message);
        DestroyWindow(window);
    }

    std::thread thread_;
    std::atomic<HWND> window_{nullptr};
    HANDLE handle_ = nullptr;
    DWORD id_ = 0;
    std::uintptr_t stackTop_ = 0;
};

struct Reports {
    std::mutex mutex;
    std::vector<TFreezeReport> seen;
    std::vector<bool> markerOnStack;

    std::function<void(const TFreezeReport&)> Recorder()
    {
        return [this](const TFreezeReport& report) {
            // The frozen thread is suspended: its stack can be read from its stack pointer up.
            bool marker = false;
            for (std::uintptr_t at = report.stackPointer; at + sizeof(std::uintptr_t) <= report.stackTop;
                 at += sizeof(std::uintptr_t))
                marker = marker || *reinterpret_cast<const std::uintptr_t*>(at) == kCanary;
            std::lock_guard lock(mutex);
            seen.push_back(report);
            markerOnStack.push_back(marker);
        };
    }
    std::size_t Count()
    {
        std::lock_guard lock(mutex);
        return seen.size();
    }
    bool WaitFor(std::size_t count, int ms)
    {
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        while (Count() < count && Clock::now() < end)
            Sleep(20);
        return Count() >= count;
    }
};

} // namespace

TEST(CrashReportWatchdog, BlockedWindowIsReportedWithTheBlockedThreadsContextAndStack)
{
    UiThread ui;
    Reports reports;
    TQzWatchdog watchdog;
    ASSERT_TRUE(watchdog.Start(ui.Setup(1, reports.Recorder())));
    EXPECT_FALSE(watchdog.Start(ui.Setup(1, reports.Recorder()))) << "one watchdog at most";
    const auto blocked = Clock::now();
    ui.Block(15000);
    ASSERT_TRUE(reports.WaitFor(1, 12000));
    const auto after = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - blocked).count();
    gRelease = true;
    EXPECT_GE(after, 900) << "not before the timeout";
    EXPECT_TRUE(watchdog.Stop(2000));

    std::lock_guard lock(reports.mutex);
    const TFreezeReport& r = reports.seen[0];
    EXPECT_EQ(r.message, "The application seems to be frozen.");
    EXPECT_NE(r.address, 0u);
    EXPECT_EQ(r.threadId, GetThreadId(ui.Setup(1, {}).mainThread));
    EXPECT_LT(r.stackPointer, r.stackTop);
    EXPECT_TRUE(reports.markerOnStack[0]) << "the stack is the blocked thread's";
}

TEST(CrashReportWatchdog, AnsweringWindowAndSectionClosedInTimeAreNotReported)
{
    UiThread ui;
    Reports reports;
    TQzWatchdog watchdog;
    ASSERT_TRUE(watchdog.Start(ui.Setup(1, reports.Recorder())));
    Sleep(1500);
    watchdog.StartSection();
    Sleep(500);
    watchdog.EndSection();
    Sleep(1500);
    EXPECT_TRUE(watchdog.Stop(2000));
    EXPECT_EQ(reports.Count(), 0u);
}

TEST(CrashReportWatchdog, OpenSectionIsReportedWhileTheWindowAnswers)
{
    UiThread ui;
    Reports reports;
    TQzWatchdog watchdog;
    ASSERT_TRUE(watchdog.Start(ui.Setup(1, reports.Recorder())));
    watchdog.StartSection();
    EXPECT_TRUE(reports.WaitFor(1, 10000));
    watchdog.EndSection();
    EXPECT_TRUE(watchdog.Stop(2000));
}

TEST(CrashReportWatchdog, StopWaitsWithABoundAndNeverKillsAReportInProgress)
{
    UiThread ui;
    std::atomic<bool> reportStarted{false}, reportFinished{false};
    TQzWatchdog watchdog;
    ASSERT_TRUE(watchdog.Start(ui.Setup(1, [&](const TFreezeReport&) {
        reportStarted = true;
        Sleep(2500); // a report dialog still open
        reportFinished = true;
    })));
    watchdog.StartSection();
    for (int i = 0; i < 500 && !reportStarted; ++i)
        Sleep(20);
    ASSERT_TRUE(reportStarted);
    const auto asked = Clock::now();
    EXPECT_FALSE(watchdog.Stop(200)) << "still reporting";
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked).count();
    EXPECT_LT(waited, 1500) << "the wait has its bound";
    EXPECT_FALSE(watchdog.Running());
    for (int i = 0; i < 300 && !reportFinished; ++i)
        Sleep(20);
    EXPECT_TRUE(reportFinished) << "the report ran to its end";
    ASSERT_TRUE(watchdog.Start(ui.Setup(60, {}))) << "a new watchdog after the old one";
    EXPECT_TRUE(watchdog.Stop(2000));
}
