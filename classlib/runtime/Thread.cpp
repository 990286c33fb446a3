// Creation, start-up hand-shake and exception boundary of worker threads.
#include "runtime/Thread.h"

#include "runtime/ExceptionSink.h"

TThread::~TThread()
{
    Terminate();
    // Terminate only sets a flag, so this waits without limit until Execute returns.
    WaitFor();
}

std::atomic<TThread::BodyWrapper>& TThread::Wrapper() noexcept
{
    static std::atomic<BodyWrapper> wrapper{nullptr};
    return wrapper;
}

TThread::BodyWrapper TThread::SetBodyWrapper(BodyWrapper wrapper) noexcept
{
    return Wrapper().exchange(wrapper);
}

bool TThread::Start()
{
    // handle_ stays set after the thread ends, so an object runs at most one thread; a failed
    // creation leaves it empty and Start may be tried again.
    if (handle_)
        return false;
    // Both events are manual-reset: once set they stay set, and later waits return at once.
    started_.Reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    failed_.Reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!started_ || !failed_)
        return false;
    handle_.Reset(CreateThread(nullptr, 0, ThreadProc, this, 0, &threadId_));
    if (!handle_) {
        threadId_ = 0;
        return false;
    }
    // The thread sets the event first thing; it cannot fail to.
    WaitForSingleObject(started_.Get(), INFINITE);
    return true;
}

bool TThread::WaitFor(DWORD timeoutMs)
{
    if (!handle_)
        return true;
    return WaitForSingleObject(handle_.Get(), timeoutMs) == WAIT_OBJECT_0;
}

bool TThread::WaitForEndOrFailure(DWORD timeoutMs)
{
    if (!handle_)
        return true;
    const HANDLE handles[] = {handle_.Get(), failed_.Get()};
    const DWORD result = WaitForMultipleObjects(2, handles, FALSE, timeoutMs);
    return result == WAIT_OBJECT_0 || result == WAIT_OBJECT_0 + 1;
}

void TThread::NoteBodyFailed() noexcept
{
    // The first call wins: when a wrapper has already noted the fault, ThreadProc's later call
    // does nothing.
    if (failNoted_.exchange(true))
        return;
    BodyFailed();
    // Set last, so a woken waiter knows BodyFailed has returned.
    SetEvent(failed_.Get());
}

DWORD WINAPI TThread::ThreadProc(void* param)
{
    auto* self = static_cast<TThread*>(param);
    // Any message call creates the thread's queue.
    MSG msg;
    // Must come before started_ is set: Start returns on that event, and its caller may post
    // messages right away.
    PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
    SetEvent(self->started_.Get());
    try {
        bool completed = true;
        if (BodyWrapper wrapper = Wrapper().load())
            completed = wrapper(*self, &RunExecute);
        else
            self->Execute();
        if (completed)
            return 0;
    } catch (...) {
        // A throw must not cross the system's thread start frame.
        self->fatal_ = std::current_exception();
        // Comes before the report, so waiters are released even if the sink takes long.
        self->NoteBodyFailed();
        ReportBoundaryException(TBoundary::ThreadBody);
    }
    // Does its work when a wrapper answered false without noting the failure; after the catch
    // above it is a no-op.
    self->NoteBodyFailed();
    return 1;
}
