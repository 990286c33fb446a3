#pragma once

// Locks that hold no kernel object: slim reader/writer locks taken
// exclusively. The MinGW thread library gives a mutex an event the first time
// two threads meet on it: std::mutex holds it for as long as it lives, and
// std::recursive_mutex never gives it back (its destructor does not end the
// mutex), so a recursive lock that comes and goes with its object leaves a
// handle behind whenever two threads met on it. Both work with
// std::lock_guard and std::unique_lock.

#include <windows.h>

#include <atomic>

class TSlimLock {
public:
    TSlimLock() = default;
    TSlimLock(const TSlimLock&) = delete;
    TSlimLock& operator=(const TSlimLock&) = delete;

    void lock() { AcquireSRWLockExclusive(&lock_); }
    bool try_lock() { return TryAcquireSRWLockExclusive(&lock_) != 0; }
    void unlock() { ReleaseSRWLockExclusive(&lock_); }

private:
    SRWLOCK lock_ = SRWLOCK_INIT;
};

// The owning thread may take it again; it is free once every hold is given back.
class TRecursiveSlimLock {
public:
    TRecursiveSlimLock() = default;
    TRecursiveSlimLock(const TRecursiveSlimLock&) = delete;
    TRecursiveSlimLock& operator=(const TRecursiveSlimLock&) = delete;

    void lock()
    {
        if (OwnedByCaller()) {
            ++depth_;
            return;
        }
        AcquireSRWLockExclusive(&lock_);
        Own();
    }
    bool try_lock()
    {
        if (OwnedByCaller()) {
            ++depth_;
            return true;
        }
        if (!TryAcquireSRWLockExclusive(&lock_))
            return false;
        Own();
        return true;
    }
    void unlock()
    {
        if (--depth_ > 0)
            return;
        owner_.store(0, std::memory_order_relaxed);
        ReleaseSRWLockExclusive(&lock_);
    }
    // The calling thread holds it.
    bool OwnedByCaller() const { return owner_.load(std::memory_order_relaxed) == GetCurrentThreadId(); }
    // Gives back every hold of the calling thread, if it holds it: for a thread
    // whose frames a fault abandoned.
    void ReleaseHeldByCaller()
    {
        while (OwnedByCaller())
            unlock();
    }

private:
    void Own()
    {
        owner_.store(GetCurrentThreadId(), std::memory_order_relaxed);
        depth_ = 1;
    }

    SRWLOCK lock_ = SRWLOCK_INIT;
    std::atomic<DWORD> owner_{0};
    int depth_ = 0; // the owner's holds
};
