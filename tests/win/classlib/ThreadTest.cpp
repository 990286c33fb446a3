#include "win/support/Process.h"
#include "support/SlimLock.h"
#include "runtime/Thread.h"
#include "support/WinHandles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>

namespace {

// Counts the messages posted to it until terminated.
class CountingThread : public TThread {
public:
    ~CountingThread() override
    {
        Terminate();
        WaitFor();
    }
    std::atomic<int> received{0};

protected:
    void Execute() override
    {
        while (!Terminated()) {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, WM_APP, WM_APP, PM_REMOVE))
                ++received;
            Sleep(5);
        }
    }
};

class ThrowingThread : public TThread {
public:
    ~ThrowingThread() override { WaitFor(); }

protected:
    void Execute() override { throw std::runtime_error("body failed"); }
};

TEST(Thread, OwnsItsMessageQueueWhenStartReturns)
{
    CountingThread thread;
    ASSERT_TRUE(thread.Start());
    EXPECT_FALSE(thread.Start());
    // Posting fails for a thread without a queue; no wait may come between.
    EXPECT_TRUE(PostThreadMessageW(thread.ThreadId(), WM_APP, 0, 0));
    EXPECT_TRUE(PostThreadMessageW(thread.ThreadId(), WM_APP, 0, 0));
    for (int i = 0; i < 2000 && thread.received < 2; ++i)
        Sleep(5);
    EXPECT_EQ(thread.received, 2);
    thread.Terminate();
    EXPECT_TRUE(thread.WaitFor(10000));
    EXPECT_FALSE(thread.FatalException());
}

TEST(Thread, AnExceptionEndsTheBodyAndIsKept)
{
    ThrowingThread thread;
    ASSERT_TRUE(thread.Start());
    ASSERT_TRUE(thread.WaitFor(10000));
    ASSERT_TRUE(thread.FatalException());
    EXPECT_THROW(std::rethrow_exception(thread.FatalException()), std::runtime_error);
}

TEST(Thread, WaitingForAThreadNeverStartedReturnsAtOnce)
{
    CountingThread thread;
    EXPECT_TRUE(thread.WaitFor(0));
    EXPECT_EQ(thread.ThreadId(), 0u);
}

template <class Body>
DWORD WINAPI RunBody(void* body)
{
    (*static_cast<Body*>(body))();
    return 0;
}

// Runs body() on a thread of its own; the thread's handle.
template <class Body>
KernelHandle StartThread(Body& body)
{
    return KernelHandle(CreateThread(nullptr, 0, &RunBody<Body>, &body, 0, nullptr));
}

// A lock made for the round, held here while another thread waits for it,
// then dropped: the kind of lock an object that comes and goes with a
// session owns.
template <class Lock>
void MeetOnADroppedLock()
{
    auto lock = std::make_unique<Lock>();
    lock->lock();
    std::atomic<bool> waiting{false};
    auto waitForTheLock = [&] {
        waiting = true;
        lock->lock();
        lock->unlock();
    };
    const KernelHandle other = StartThread(waitForTheLock);
    ASSERT_TRUE(other);
    while (!waiting)
        Sleep(1);
    Sleep(20); // it waits on the lock now
    lock->unlock();
    ASSERT_EQ(WaitForSingleObject(other.Get(), 10000), WAIT_OBJECT_0);
}

template <class Lock>
class SlimLockLeaves : public testing::Test {
};
using SlimLocks = testing::Types<TSlimLock, TRecursiveSlimLock>;
TYPED_TEST_SUITE(SlimLockLeaves, SlimLocks);

TYPED_TEST(SlimLockLeaves, NoHandleBehindWhenThreadsMetOnIt)
{
    MeetOnADroppedLock<TypeParam>(); // whatever the first thread start makes once
    const long before = OwnHandleCount();
    ASSERT_GT(before, 0);
    for (int round = 0; round < 10; ++round)
        MeetOnADroppedLock<TypeParam>();
    EXPECT_EQ(OwnHandleCount(), before);
}

TEST(RecursiveSlimLock, TheOwnerTakesItAgainAndOthersWaitForTheLastHold)
{
    TRecursiveSlimLock lock;
    // Whether another thread gets it at once.
    const auto takenElsewhere = [&lock] {
        bool taken = false;
        auto attempt = [&] {
            taken = lock.try_lock();
            if (taken)
                lock.unlock();
        };
        const KernelHandle other = StartThread(attempt);
        return other && WaitForSingleObject(other.Get(), 10000) == WAIT_OBJECT_0 && taken;
    };
    lock.lock();
    EXPECT_TRUE(lock.try_lock());
    lock.lock();
    EXPECT_TRUE(lock.OwnedByCaller());
    lock.unlock();
    lock.unlock();
    EXPECT_FALSE(takenElsewhere()); // one hold left
    lock.unlock();
    EXPECT_FALSE(lock.OwnedByCaller());
    EXPECT_TRUE(takenElsewhere());

    // A thread whose holds a fault abandoned gives them all back at once.
    lock.lock();
    lock.lock();
    lock.ReleaseHeldByCaller();
    EXPECT_FALSE(lock.OwnedByCaller());
    EXPECT_TRUE(takenElsewhere());
    lock.ReleaseHeldByCaller(); // holding none: nothing to give back
    EXPECT_TRUE(takenElsewhere());
}

} // namespace
