#include "capture/Qzwatchdog.h"

#include "capture/ReporterThread.h"
#include "capture/ThreadExceptionState.h"

namespace crashreport {

class TQzWatchdog::TFreezeThread final : public TReporterThread {
public:
    TFreezeThread(TWatchdogSetup setup, std::shared_ptr<std::atomic<bool>> section)
        : setup_(std::move(setup)), section_(std::move(section)),
          stop_(CreateEventA(nullptr, TRUE, FALSE, nullptr))
    {
    }
    ~TFreezeThread() override { AskToEnd(); }

    void AskToEnd()
    {
        Terminate();
        SetEvent(stop_.Get());
    }

protected:
    void Execute() override
    {
        while (!Terminated()) {
            HWND window = FindMainWindow();
            if (Terminated())
                return;
            if (CountUntilFrozen(window) && !Terminated())
                Report();
        }
    }

private:
    // Pauses one step; true when asked to end meanwhile.
    bool Pause(DWORD ms) { return WaitForSingleObject(stop_.Get(), ms) == WAIT_OBJECT_0 || Terminated(); }

    HWND FindMainWindow()
    {
        while (!Terminated()) {
            if (section_->load())
                return nullptr;
            if (HWND window = setup_.mainWindow())
                return window;
            Pause(setup_.stepMs);
        }
        return nullptr;
    }

    // One counting pass: true when the unanswered time reached the freeze timeout; false when
    // asked to end or when the window went away (it is looked for again).
    bool CountUntilFrozen(HWND window)
    {
        long long unanswered = 0;
        while (!Terminated()) {
            if (unanswered >= static_cast<long long>(setup_.freezeTimeout()) * 1000)
                return true;
            bool added = false;
            if (section_->load()) {
                Pause(setup_.stepMs);
                if (section_->load()) {
                    unanswered += setup_.stepMs;
                    added = true;
                }
            } else if (window) {
                const DWORD start = GetTickCount();
                DWORD_PTR result = 0;
                if (!SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, setup_.stepMs, &result) &&
                    IsWindow(window)) {
                    // A hung thread fails the probe at once: each probe still stands for one step.
                    const DWORD spent = GetTickCount() - start;
                    if (spent < setup_.stepMs)
                        Pause(setup_.stepMs - spent);
                    unanswered += setup_.stepMs;
                    added = true;
                }
            }
            if (!added) {
                for (int i = 0; i < 5 && !Pause(setup_.stepMs); ++i) {
                }
                unanswered = 0;
                if (!section_->load() && (!window || !IsWindow(window)))
                    return false;
            }
        }
        return false;
    }

    void Report()
    {
        HANDLE main = setup_.mainThread;
        if (SuspendThread(main) == static_cast<DWORD>(-1))
            return;
        // Resuming the main thread must not count as a start of it.
        TThreadExceptionState& state = CurrentExceptionState();
        const bool wasProcessing = state.processing;
        state.processing = true;
        TFreezeReport report;
        report.context.ContextFlags = CONTEXT_CONTROL | CONTEXT_INTEGER;
        if (GetThreadContext(main, &report.context)) {
#if defined(_WIN64)
            report.address = report.context.Rip;
            report.stackPointer = report.context.Rsp;
#else
            report.address = report.context.Eip;
            report.stackPointer = report.context.Esp;
#endif
            if (report.address && report.stackPointer && setup_.report) {
                report.threadId = setup_.mainThreadId;
                report.stackTop = setup_.mainStackTop;
                report.message = setup_.message;
                try {
                    setup_.report(report);
                } catch (...) {
                    // The report's own failures stay inside it; the main thread runs on.
                }
            }
        }
        if (setup_.resume)
            setup_.resume(main);
        else
            ResumeThread(main);
        state.processing = wasProcessing;
    }

    TWatchdogSetup setup_;
    std::shared_ptr<std::atomic<bool>> section_;
    KernelHandle stop_;
};

TQzWatchdog::TQzWatchdog() : section_(std::make_shared<std::atomic<bool>>(false)) {}

TQzWatchdog::~TQzWatchdog()
{
    Stop();
    for (auto& thread : leftRunning_) {
        // Never wait without a bound, and never free a thread that still runs.
        if (!thread->WaitFor(1000))
            (void)thread.release();
    }
}

bool TQzWatchdog::Start(TWatchdogSetup setup)
{
    if (thread_)
        return false;
    std::erase_if(leftRunning_,
                  [](const std::unique_ptr<TFreezeThread>& thread) { return thread->WaitFor(0); });
    section_->store(false);
    auto thread = std::make_unique<TFreezeThread>(std::move(setup), section_);
    if (!thread->Start())
        return false;
    thread_ = std::move(thread);
    return true;
}

bool TQzWatchdog::Stop(DWORD waitMs)
{
    if (!thread_)
        return true;
    thread_->AskToEnd();
    const bool ended = thread_->WaitFor(waitMs);
    if (ended)
        thread_.reset();
    else
        leftRunning_.push_back(std::move(thread_));
    return ended;
}

} // namespace crashreport
