// Linked into the programs that want the call stack of every C++ throw in
// their exception reports, together with --wrap=__cxa_throw (and the two
// unwinder entries): every throw passes here first.
#include "runtime/StackTrace.h"
#include "support/ThrowHooks.h"

#include <atomic>
#include <cxxabi.h>
#include <exception>
#include <typeinfo>

namespace {

struct TObservers {
    std::atomic<TThrowObserver> onThrow{nullptr};
    std::atomic<TThrowObserver> onUncaught{nullptr};
    std::atomic<TThrowObserver> onHandled{nullptr};
};

TObservers& Observers()
{
    static TObservers observers;
    return observers;
}

thread_local TThrowInfo tLastThrow{};
thread_local bool tInHandledObserver = false;

} // namespace

void SetThrowObservers(TThrowObserver onThrow, TThrowObserver onUncaught) noexcept
{
    Observers().onThrow = onThrow;
    Observers().onUncaught = onUncaught;
}

void SetHandledObserver(TThrowObserver onHandled) noexcept
{
    Observers().onHandled = onHandled;
}

extern "C" {
void __real___cxa_end_catch();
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

// The end of a catch block. An exception that is passed on (a rethrow, or a
// new throw out of the handler) or still held by an outer handler is not
// handled yet.
void __wrap___cxa_end_catch()
{
    TThrowObserver observer = Observers().onHandled.load();
    if (!observer || tInHandledObserver || std::uncaught_exceptions() > 0) {
        __real___cxa_end_catch();
        return;
    }
    const std::type_info* type = abi::__cxa_current_exception_type();
    std::exception_ptr caught = std::current_exception(); // keeps the object alive
    __real___cxa_end_catch();
    if (!caught || std::current_exception() == caught)
        return;
    TThrowInfo info{nullptr, type, nullptr, nullptr};
    if (type && tLastThrow.type && *type == *tLastThrow.type)
        info = tLastThrow;
    tInHandledObserver = true;
    observer(info);
    tInHandledObserver = false;
}
}
