#pragma once

// What the crash reporter notes about the last raise in each thread, before
// any handler unwinds the stack: the CPU context and system record of a
// fault, the thrown object of a C++ throw, the stack position of the raise,
// and a copy of the stack from there to its top.

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <typeinfo>
#include <vector>

namespace crashreport {

struct TThreadExceptionState {
    std::uintptr_t raiseStackPointer = 0; // stack position at the raise
    std::uintptr_t hookStackPointer = 0;  // noted by the raise replacement
    CONTEXT context{};                    // of a fault; ContextFlags 0 when none
    EXCEPTION_RECORD record{};            // of a fault; ExceptionCode 0 when none
    const void* object = nullptr;         // the thrown object, null for a fault
    const std::type_info* type = nullptr; // its type
    const void* address = nullptr;        // where it was raised
    bool afterCall = false;               // address is behind the throwing call
    bool dispatchBusy = false;            // the dispatcher runs for this thread
    bool processing = false;              // a report runs in this thread
    bool captureBusy = false;             // the capture runs in this thread
    unsigned throwSerial = 0;             // counts the thread's C++ throws
    unsigned dispatchedSerial = ~0u;      // the throw last dispatched (a rethrow keeps the count)
};

// The calling thread's state (zeroed when the thread starts).
TThreadExceptionState& CurrentExceptionState() noexcept;

// The thread's raise-time state, once its exception was dealt with (reported or not): a later
// report of the thread starts from its own stack position.
void ForgetRaise(TThreadExceptionState& thread) noexcept;

// Forgets the calling thread's raise-time state however a dispatch ends (a return or a throw).
// A dispatch met inside a report of the thread leaves the state that report points at alone.
class TRaiseRelease {
public:
    TRaiseRelease() noexcept : thread_(CurrentExceptionState()), outermost_(!thread_.dispatchBusy) {}
    ~TRaiseRelease()
    {
        if (outermost_)
            ForgetRaise(thread_);
    }
    TRaiseRelease(const TRaiseRelease&) = delete;
    TRaiseRelease& operator=(const TRaiseRelease&) = delete;

private:
    TThreadExceptionState& thread_;
    const bool outermost_;
};

// The calling thread's information block: its stack's bounds and its frame-handler chain.
NT_TIB* CurrentTib() noexcept;
// The calling thread's stack: its top (highest address, exclusive) and its
// lowest committed limit.
std::uintptr_t CurrentStackTop() noexcept;
std::uintptr_t CurrentStackLimit() noexcept;
std::uintptr_t CurrentStackPointer() noexcept;

// The copy of the raising thread's stack from its raise position to its top
// (at most 102400 bytes), taken at the last raise the reporter captured.
class TStackSnapshot {
public:
    static constexpr std::size_t kMaxSize = 102400;

    TStackSnapshot() { buffer_.reserve(kMaxSize); }
    // Copies the calling thread's stack from `from` (or the current position
    // when `from` lies outside the stack) to its top.
    void Take(std::uintptr_t from, const void* address) noexcept;
    struct TView {
        std::vector<std::uint8_t> bytes;
        std::uintptr_t start = 0;
        DWORD threadId = 0;
        const void* address = nullptr;
    };
    TView Copy() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::uint8_t> buffer_;
    std::uintptr_t start_ = 0;
    DWORD threadId_ = 0;
    const void* address_ = nullptr;
};

} // namespace crashreport
