#pragma once

// The crash reporter's registry of the module's threads: who started each,
// a copy of the starter's stack when it started it, the thread's stack top
// and, for a class-library thread, its thread object.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class TThread;

namespace crashreport {

inline constexpr LONG kUnknownPriority = LONG(0x80000000);

struct TThreadInfo {
    DWORD threadId = 0;
    HANDLE handle = nullptr;                       // not owned, except the main thread's
    DWORD starterThreadId = 0;                     // the thread that last resumed it
    LONG priority = kUnknownPriority;              // until read for a report
    TThread* threadObject = nullptr;               // null for a plain thread
    std::uintptr_t stackTop = 0;                   // noted by the thread itself
    LPTHREAD_START_ROUTINE startAddress = nullptr; // of a plain thread
    void* parameter = nullptr;
    std::vector<std::uint8_t> stackCopy; // the starter's stack at the resume
    std::uintptr_t stackCopyStart = 0;   // where that copy began in the starter's stack
    bool inException = false;
    bool foreignCopy = false; // received from another module's registry (its stack copy copied here)
};

// Readers share, writers exclude one another.
class TThreadRegistry {
public:
    TThreadRegistry();
    TThreadRegistry(const TThreadRegistry&) = delete;
    TThreadRegistry& operator=(const TThreadRegistry&) = delete;

    void Add(TThreadInfo entry);
    // Removes the calling thread's entry; false when it had none.
    bool RemoveCurrent();
    // Removes the entries of threads that are no longer alive.
    void Purge();
    // Notes the starter of the thread with `handle` and copies its stack from
    // `from` to its top; false when the thread is not registered. Copies the
    // entry to `out` when given.
    bool NoteResume(HANDLE handle, std::uintptr_t from, TThreadInfo* out = nullptr);
    // Puts `entry` in place of the entry of the thread with `handle`; false
    // when that thread is not registered.
    bool Replace(HANDLE handle, TThreadInfo entry);
    // Stores the calling thread's stack top (and thread object) in its entry;
    // false when it has none. Copies the entry to `out` when given.
    bool NoteStarted(TThread* threadObject, TThreadInfo* out = nullptr);
    void SetInException(DWORD threadId, bool value);
    // SuspendThread under the write lock, so that no thread stops while it
    // holds the registry; the previous suspend count, or (DWORD)-1.
    DWORD Suspend(HANDLE handle);
    // The priority noted for the thread's report headings: read from the
    // thread the first time and noted; none when it is not registered.
    std::optional<LONG> HeadingPriority(DWORD threadId);

    // A copy of every entry, taken under the read lock.
    std::vector<TThreadInfo> Snapshot() const;
    bool Find(DWORD threadId, TThreadInfo& out) const;

private:
    mutable SRWLOCK lock_ = SRWLOCK_INIT;
    std::vector<TThreadInfo> entries_;
};

// A thread is alive while its handle is valid and its exit code is still 259.
bool IsThreadAlive(HANDLE handle) noexcept;

} // namespace crashreport
