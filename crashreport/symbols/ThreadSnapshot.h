// The other threads' stacks for a report: each thread is stopped only while its context and
// stack are copied into buffers sized before the first one stops, and runs again before any
// name is looked up (a stopped thread may hold the heap's lock).
#pragma once

#include "symbols/StackScan.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace crashreport {

// What is copied of one thread.
struct TQzThreadCopy {
    std::uint32_t threadId = 0;
    std::uint64_t stackTop = 0;        // exclusive
    std::vector<std::uint8_t> context; // the thread's context record
    std::vector<std::uint8_t> stack;   // from stackStart on
    std::uint64_t stackStart = 0;
    std::uint64_t instructionPointer = 0;
    bool captured = false; // context read, stack copied
};

// Stops, reads and restarts threads; nothing of it allocates memory.
class IQzThreadControl {
public:
    virtual ~IQzThreadControl() = default;
    // False: the thread was not stopped (and is not restarted).
    virtual bool Suspend(std::size_t index) = 0;
    virtual void Resume(std::size_t index) = 0;
    // Fills `context` (sized to the record already); false when it cannot be read.
    virtual bool ReadContext(std::size_t index, std::uint8_t* context, std::size_t size, std::uint64_t& ip,
                             std::uint64_t& sp) = 0;
    virtual bool ReadMemory(std::uint64_t address, void* buffer, std::size_t size) = 0;
};

// The most of a stack that is copied.
inline constexpr std::size_t kMaxThreadStackCopy = static_cast<std::size_t>(kMaxStackScan);

// Stops the threads of `copies` one after the other, copies each one's context and its stack
// from the stack pointer to its top (at most kMaxThreadStackCopy bytes; none when the pointer
// is 0 or outside the stack), then restarts every stopped thread, also when a read throws.
void CopySuspendedThreads(std::vector<TQzThreadCopy>& copies, std::size_t contextSize,
                          IQzThreadControl& control);

// Walks a copy: from its stack pointer to its top, as a running thread.
void WalkThreadCopy(TQuenzelStackList& list, const TQzThreadCopy& copy, const IQzMemory& memory, QzArch arch,
                    const QzAddressLookup& lookup);

} // namespace crashreport
