#include "Thread.h"

#include <gtest/gtest.h>

#include <atomic>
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

} // namespace
