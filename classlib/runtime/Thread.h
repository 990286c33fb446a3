// TThread: a worker thread of the class library. Every thread of the programs
// is created and run here, so that one place can wrap thread bodies.
#pragma once

#include "support/WinHandles.h"

#include <windows.h>

#include <atomic>
#include <exception>

class TThread {
public:
    TThread() = default;
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;
    // Terminates and waits for a thread that is still running.
    virtual ~TThread();

    // Creates the thread running. It owns a message queue before this returns,
    // so messages posted to ThreadId() right after are not lost. False when the
    // thread could not be created or was already started.
    bool Start();
    // Asks Execute to end; Execute polls Terminated().
    void Terminate() { terminated_ = true; }
    bool Terminated() const { return terminated_; }
    // Waits for the thread to end; true when it ended (or never started).
    bool WaitFor(DWORD timeoutMs = INFINITE);
    // Waits for the thread to end or for BodyFailed to have returned, whichever
    // comes first; true when either happened (or it never started).
    bool WaitForEndOrFailure(DWORD timeoutMs = INFINITE);
    // On the thread, by a body wrapper, as soon as a fault ended Execute: runs
    // BodyFailed now, before the wrapper reports the fault. Once.
    void NoteBodyFailed() noexcept;

    DWORD ThreadId() const { return threadId_; }
    bool Started() const { return static_cast<bool>(handle_); }
    // The exception that ended Execute, if any.
    std::exception_ptr FatalException() const { return fatal_; }

    // A module may run every thread body through a wrapper of its own (the
    // crash reporter's): it gets the thread, runs execute(thread) once and
    // answers false when a fault ended the body.
    using BodyWrapper = bool (*)(TThread& thread, void (*execute)(TThread& thread));
    // Installs this module's wrapper (null: none); returns the previous one.
    static BodyWrapper SetBodyWrapper(BodyWrapper wrapper) noexcept;
    // The start routine that every thread of the class library is created with.
    static LPTHREAD_START_ROUTINE StartRoutine() noexcept { return &ThreadProc; }

protected:
    // The thread's body; an exception that escapes it ends the thread, is
    // kept in FatalException() and reported to the installed exception sink.
    virtual void Execute() = 0;
    // Called on the thread, once, when a fault or an escaped exception ended
    // Execute: before it is reported, or else just before the thread ends
    // with exit code 1.
    virtual void BodyFailed() noexcept {}

private:
    // Called by the system with a stack of its own alignment.
    __attribute__((force_align_arg_pointer)) static DWORD WINAPI ThreadProc(void* param);
    static void RunExecute(TThread& thread) { thread.Execute(); }
    static std::atomic<BodyWrapper>& Wrapper() noexcept;

    std::atomic<bool> terminated_{false};
    KernelHandle handle_;
    KernelHandle started_; // set once the thread owns its message queue
    KernelHandle failed_;  // set once BodyFailed has returned
    std::atomic<bool> failNoted_{false};
    DWORD threadId_ = 0;
    std::exception_ptr fatal_;
};
