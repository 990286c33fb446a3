#include "capture/ThreadRegistry.h"

#include "capture/ProcessMemory.h"
#include "capture/ThreadExceptionState.h"

#include <algorithm>
#include <cstring>

namespace crashreport {

namespace {

class TReadLock {
public:
    explicit TReadLock(SRWLOCK& lock) : lock_(lock) { AcquireSRWLockShared(&lock_); }
    ~TReadLock() { ReleaseSRWLockShared(&lock_); }
    TReadLock(const TReadLock&) = delete;
    TReadLock& operator=(const TReadLock&) = delete;

private:
    SRWLOCK& lock_;
};

class TWriteLock {
public:
    explicit TWriteLock(SRWLOCK& lock) : lock_(lock) { AcquireSRWLockExclusive(&lock_); }
    ~TWriteLock() { ReleaseSRWLockExclusive(&lock_); }
    TWriteLock(const TWriteLock&) = delete;
    TWriteLock& operator=(const TWriteLock&) = delete;

private:
    SRWLOCK& lock_;
};

} // namespace

bool IsThreadAlive(HANDLE handle) noexcept
{
    DWORD code = 0;
    return handle && GetExitCodeThread(handle, &code) && code == STILL_ACTIVE;
}

TThreadRegistry::TThreadRegistry() = default;

void TThreadRegistry::Add(TThreadInfo entry)
{
    TWriteLock lock(lock_);
    entries_.push_back(std::move(entry));
}

bool TThreadRegistry::RemoveCurrent()
{
    const DWORD id = GetCurrentThreadId();
    TWriteLock lock(lock_);
    for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
        if (entry->threadId == id) {
            entries_.erase(std::next(entry).base());
            return true;
        }
    }
    return false;
}

void TThreadRegistry::Purge()
{
    TWriteLock lock(lock_);
    std::erase_if(entries_, [](const TThreadInfo& entry) {
        return entry.threadId != GetCurrentThreadId() && !IsThreadAlive(entry.handle);
    });
}

bool TThreadRegistry::NoteResume(HANDLE handle, std::uintptr_t from, TThreadInfo* out)
{
    TWriteLock lock(lock_);
    for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
        if (entry->handle != handle)
            continue;
        entry->starterThreadId = GetCurrentThreadId();
        entry->stackCopy.clear();
        entry->stackCopyStart = 0;
        const std::uintptr_t top = CurrentStackTop();
        if (from < top) {
            const std::size_t size = std::min<std::size_t>(top - from, TStackSnapshot::kMaxSize);
            if (IsValidBlockAddr(reinterpret_cast<const void*>(from), size)) {
                entry->stackCopy.resize(size);
                std::memcpy(entry->stackCopy.data(), reinterpret_cast<const void*>(from), size);
                entry->stackCopyStart = from;
            }
        }
        if (out)
            *out = *entry;
        return true;
    }
    return false;
}

bool TThreadRegistry::Replace(HANDLE handle, TThreadInfo entry)
{
    TWriteLock lock(lock_);
    for (auto found = entries_.rbegin(); found != entries_.rend(); ++found) {
        if (found->handle == handle) {
            *found = std::move(entry);
            return true;
        }
    }
    return false;
}

bool TThreadRegistry::NoteStarted(TThread* threadObject, TThreadInfo* out)
{
    const DWORD id = GetCurrentThreadId();
    TWriteLock lock(lock_);
    for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
        if (entry->threadId != id)
            continue;
        entry->stackTop = CurrentStackTop();
        if (threadObject)
            entry->threadObject = threadObject;
        if (out)
            *out = *entry;
        return true;
    }
    return false;
}

void TThreadRegistry::SetInException(DWORD threadId, bool value)
{
    TWriteLock lock(lock_);
    for (TThreadInfo& entry : entries_) {
        if (entry.threadId == threadId)
            entry.inException = value;
    }
}

DWORD TThreadRegistry::Suspend(HANDLE handle)
{
    TWriteLock lock(lock_);
    return SuspendThread(handle);
}

std::optional<LONG> TThreadRegistry::HeadingPriority(DWORD threadId)
{
    TWriteLock lock(lock_);
    for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
        if (entry->threadId != threadId)
            continue;
        if (entry->priority == kUnknownPriority)
            entry->priority = GetThreadPriority(entry->handle);
        return entry->priority;
    }
    return std::nullopt;
}

std::vector<TThreadInfo> TThreadRegistry::Snapshot() const
{
    TReadLock lock(lock_);
    return entries_;
}

bool TThreadRegistry::Find(DWORD threadId, TThreadInfo& out) const
{
    TReadLock lock(lock_);
    for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
        if (entry->threadId == threadId) {
            out = *entry;
            return true;
        }
    }
    return false;
}

} // namespace crashreport
