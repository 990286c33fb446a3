// Linked into the programs that want the call stack of every C++ throw in
// their exception reports, together with --wrap=__cxa_throw (and the two
// unwinder entries): every throw passes here first.
#include "StackTrace.h"
#include "ThrowHooks.h"

#include <atomic>
#include <typeinfo>

namespace {

struct TObservers {
    std::atomic<TThrowObserver> onThrow{nullptr};
    std::atomic<TThrowObserver> onUncaught{nullptr};
};

TObservers& Observers()
{
    static TObservers observers;
    return observers;
}

thread_local TThrowInfo tLastThrow{};

} // namespace

void SetThrowObservers(TThrowObserver onThrow, TThrowObserver onUncaught) noexcept
{
    Observers().onThrow = onThrow;
    Observers().onUncaught = onUncaught;
}

extern "C" {
[[noreturn]] void __real___cxa_throw(void* object, std::type_info* type, void (*destructor)(void*));
int __real__Unwind_RaiseException(void* exception);
int __real__Unwind_Resume_or_Rethrow(void* exception);

[[noreturn]] void __wrap___cxa_throw(void* object, std::type_info* type, void (*destructor)(void*))
{
    RecordThrowStackTrace(__builtin_return_address(0));
    tLastThrow = {object, type, __builtin_return_address(0), __builtin_frame_address(0)};
    if (TThrowObserver observer = Observers().onThrow.load())
        observer(tLastThrow);
    __real___cxa_throw(object, type, destructor);
}

// The unwinder returns only when its search found no handler; the run time
// then ends the program.
int __wrap__Unwind_RaiseException(void* exception)
{
    const int reason = __real__Unwind_RaiseException(exception);
    if (TThrowObserver observer = Observers().onUncaught.load())
        observer(tLastThrow);
    return reason;
}

int __wrap__Unwind_Resume_or_Rethrow(void* exception)
{
    const int reason = __real__Unwind_Resume_or_Rethrow(exception);
    if (TThrowObserver observer = Observers().onUncaught.load())
        observer(tLastThrow);
    return reason;
}
}
