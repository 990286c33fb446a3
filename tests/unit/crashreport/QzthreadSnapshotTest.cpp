// The other threads' stacks are copied while the threads are stopped, into buffers sized before
// the first stop (a stopped thread may hold the heap's lock), and every stopped thread runs again.
#include "symbols/ThreadSnapshot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

namespace {

std::atomic<int> gStopped{0};
std::atomic<int> gAllocationsWhileStopped{0};

} // namespace

// Every plain form of new and delete goes through these (the aligned forms stay the library's).
namespace {

void* CountedAllocation(std::size_t size) noexcept
{
    if (gStopped.load() > 0)
        ++gAllocationsWhileStopped;
    return std::malloc(size ? size : 1);
}

} // namespace

void* operator new(std::size_t size)
{
    if (void* block = CountedAllocation(size))
        return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return CountedAllocation(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return CountedAllocation(size);
}
void operator delete(void* block) noexcept
{
    std::free(block);
}
void operator delete[](void* block) noexcept
{
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept
{
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}

namespace {

using namespace crashreport;

struct FakeThread {
    std::uint64_t ip = 0, sp = 0;
    bool suspendFails = false;
    bool readThrows = false;
    bool stopped = false;
    int resumes = 0;
};

// Threads whose stacks are one byte pattern: byte at address a is a & 0xFF.
class FakeThreads : public IQzThreadControl {
public:
    explicit FakeThreads(std::vector<FakeThread> threads) : threads(std::move(threads)) {}
    bool Suspend(std::size_t i) override
    {
        if (threads[i].suspendFails)
            return false;
        threads[i].stopped = true;
        ++gStopped;
        return true;
    }
    void Resume(std::size_t i) override
    {
        threads[i].stopped = false;
        ++threads[i].resumes;
        --gStopped;
    }
    bool ReadContext(std::size_t i, std::uint8_t* context, std::size_t size, std::uint64_t& ip,
                     std::uint64_t& sp) override
    {
        std::memset(context, 0xC5, size);
        ip = threads[i].ip;
        sp = threads[i].sp;
        return true;
    }
    bool ReadMemory(std::uint64_t address, void* buffer, std::size_t size) override
    {
        for (const FakeThread& t : threads)
            if (t.stopped && t.readThrows)
                throw std::runtime_error("read fault");
        auto* bytes = static_cast<std::uint8_t*>(buffer);
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<std::uint8_t>((address + i) & 0xFF);
        return true;
    }
    std::vector<FakeThread> threads;
};

std::vector<TQzThreadCopy> Copies(std::initializer_list<std::uint64_t> tops)
{
    std::vector<TQzThreadCopy> copies;
    std::uint32_t id = 100;
    for (std::uint64_t top : tops) {
        TQzThreadCopy copy;
        copy.threadId = id++;
        copy.stackTop = top;
        copies.push_back(copy);
    }
    return copies;
}

TEST(QzThreadSnapshot, StacksAreCopiedWithoutAllocatingWhileThreadsAreStopped)
{
    const std::uint64_t big = 0x10000000;
    struct Case {
        const char* name;
        FakeThread thread;
        std::uint64_t top;
        bool captured;
        std::size_t size;
        int resumes;
    };
    const Case cases[] = {
        {"running thread", {0x401000, 0x22F000}, 0x230000, true, 0x1000, 1},
        {"stack beyond the most copied",
         {0x401000, big},
         big + 2 * kMaxThreadStackCopy,
         true,
         kMaxThreadStackCopy,
         1},
        {"no instruction pointer", {0, 0x22F000}, 0x230000, false, 0, 1},
        {"stack pointer above the top", {0x401000, 0x231000}, 0x230000, false, 0, 1},
        {"not stopped", {0x401000, 0x22F000, true}, 0x230000, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeThreads control({c.thread});
        std::vector<TQzThreadCopy> copies = Copies({c.top});
        gAllocationsWhileStopped = 0;
        CopySuspendedThreads(copies, 64, control);
        EXPECT_EQ(gAllocationsWhileStopped.load(), 0);
        EXPECT_EQ(gStopped.load(), 0);
        EXPECT_EQ(control.threads[0].resumes, c.resumes);
        EXPECT_EQ(copies[0].captured, c.captured);
        ASSERT_EQ(copies[0].stack.size(), c.size);
        if (c.captured) {
            EXPECT_EQ(copies[0].stackStart, c.thread.sp);
            EXPECT_EQ(copies[0].instructionPointer, c.thread.ip);
            EXPECT_EQ(copies[0].stack[1], static_cast<std::uint8_t>((c.thread.sp + 1) & 0xFF));
            EXPECT_EQ(copies[0].context, std::vector<std::uint8_t>(64, 0xC5));
        }
    }
}

TEST(QzThreadSnapshot, EveryStoppedThreadRunsAgainWhenAReadFails)
{
    FakeThread first{0x401000, 0x22F000};
    FakeThread failing{0x401000, 0x32F000};
    failing.readThrows = true;
    FakeThreads control({first, failing, first});
    std::vector<TQzThreadCopy> copies = Copies({0x230000, 0x330000, 0x230000});
    EXPECT_THROW(CopySuspendedThreads(copies, 64, control), std::runtime_error);
    EXPECT_EQ(gStopped.load(), 0);
    for (const FakeThread& t : control.threads) {
        EXPECT_FALSE(t.stopped);
        EXPECT_EQ(t.resumes, 1);
    }
}

} // namespace
