#pragma once

// Boundaries that survive a hardware fault of this module's code: the fault
// is noted in the faulting thread and the guarded call ends at once, the way
// longjmp ends it (no destructors of the abandoned frames run; a fault while
// a lock is held leaves it held).

#include <windows.h>

#include <utility>

namespace crashreport {

// Runs body(context); false when a fault of the module's code ended it.
// C++ exceptions pass through unchanged.
bool RunFaultGuarded(void (*body)(void* context), void* context);

template <class Body>
bool FaultGuarded(Body&& body)
{
    return RunFaultGuarded([](void* context) { (*static_cast<std::remove_reference_t<Body>*>(context))(); },
                           const_cast<void*>(static_cast<const void*>(&body)));
}

// Called by the first-chance handler for a fault of the module's code: when
// the faulting thread runs inside a guarded call, the context is changed to
// leave it and the answer is true (continue execution).
bool RedirectToFaultLanding(CONTEXT& context) noexcept;

} // namespace crashreport
