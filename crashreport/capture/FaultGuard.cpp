#include "capture/FaultGuard.h"

#include "capture/ThreadExceptionState.h"

#include <cstdint>

namespace crashreport {

namespace {

struct TLanding {
    void* buffer[5];
    void* handlerChain; // the thread's frame-handler chain at the guard (32-bit)
    TLanding* previous;
};

thread_local TLanding* tLanding = nullptr;

void** HandlerChainHead() noexcept
{
    return reinterpret_cast<void**>(&CurrentTib()->ExceptionList);
}

// Where a redirected fault resumes: on the faulting stack, below its frame.
[[noreturn]] __attribute__((noinline, force_align_arg_pointer)) void LandAfterFault()
{
    TLanding* landing = tLanding;
#if defined(__i386__)
    // Frame handlers registered below the guard are gone with their frames.
    *HandlerChainHead() = landing->handlerChain;
#endif
    __builtin_longjmp(landing->buffer, 1);
}

// Puts the enclosing guard back however the guarded call ends (a cleanup,
// not a handler: a throw that nothing catches stays uncaught).
class TLandingScope {
public:
    explicit TLandingScope(TLanding& landing) : previous_(landing.previous) { tLanding = &landing; }
    ~TLandingScope() { tLanding = previous_; }
    TLandingScope(const TLandingScope&) = delete;
    TLandingScope& operator=(const TLandingScope&) = delete;

private:
    TLanding* previous_;
};

__attribute__((noinline)) void Guard(TLanding& landing, void (*body)(void* context), void* context)
{
    TLandingScope scope(landing);
    body(context);
}

} // namespace

__attribute__((noinline)) bool RunFaultGuarded(void (*body)(void* context), void* context)
{
    TLanding landing{};
    landing.previous = tLanding;
    landing.handlerChain = *HandlerChainHead();
    if (__builtin_setjmp(landing.buffer)) {
        tLanding = landing.previous;
        return false;
    }
    Guard(landing, body, context);
    return true;
}

bool RedirectToFaultLanding(CONTEXT& context) noexcept
{
    if (!tLanding)
        return false;
#if defined(__x86_64__)
    // Well below the faulting frame, aligned as right after a call.
    const std::uintptr_t stack = ((context.Rsp - 512) & ~std::uintptr_t(15)) - 8;
    context.Rsp = stack;
    context.Rip = reinterpret_cast<DWORD64>(&LandAfterFault);
#else
    const std::uintptr_t stack = ((context.Esp - 512) & ~std::uintptr_t(15)) - 4;
    context.Esp = stack;
    context.Eip = reinterpret_cast<DWORD>(&LandAfterFault);
#endif
    return true;
}

} // namespace crashreport
