#include "capture/ThreadExceptionState.h"

#include "capture/ProcessMemory.h"

#include <algorithm>
#include <cstring>

namespace crashreport {

namespace {

thread_local TThreadExceptionState tState;

} // namespace

NT_TIB* CurrentTib() noexcept
{
    // The block is read through the segment register at a small constant offset, which the
    // optimiser takes for an access out of bounds of a null pointer.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
    return reinterpret_cast<NT_TIB*>(NtCurrentTeb());
#pragma GCC diagnostic pop
}

TThreadExceptionState& CurrentExceptionState() noexcept
{
    return tState;
}

void ForgetRaise(TThreadExceptionState& thread) noexcept
{
    thread.raiseStackPointer = 0;
    thread.context.ContextFlags = 0;
    thread.record = EXCEPTION_RECORD{};
}

std::uintptr_t CurrentStackTop() noexcept
{
    return reinterpret_cast<std::uintptr_t>(CurrentTib()->StackBase);
}

std::uintptr_t CurrentStackLimit() noexcept
{
    return reinterpret_cast<std::uintptr_t>(CurrentTib()->StackLimit);
}

std::uintptr_t CurrentStackPointer() noexcept
{
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

void TStackSnapshot::Take(std::uintptr_t from, const void* address) noexcept
{
    const std::uintptr_t top = CurrentStackTop();
    if (from < CurrentStackLimit() || from >= top)
        from = CurrentStackPointer();
    const std::size_t size = std::min<std::size_t>(top - from, kMaxSize);
    std::lock_guard lock(mutex_);
    buffer_.clear();
    if (IsValidBlockAddr(reinterpret_cast<const void*>(from), size)) {
        buffer_.resize(size);
        std::memcpy(buffer_.data(), reinterpret_cast<const void*>(from), size);
    }
    start_ = from;
    threadId_ = GetCurrentThreadId();
    address_ = address;
}

TStackSnapshot::TView TStackSnapshot::Copy() const
{
    std::lock_guard lock(mutex_);
    return {buffer_, start_, threadId_, address_};
}

} // namespace crashreport
