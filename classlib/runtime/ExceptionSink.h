#pragma once

// Where exceptions go that reach an entry point the system calls (window
// procedure, timer tick, thread body, COM member): no C++ exception may cross
// one, so each catches and reports to the module's installed sink. The monitor
// installs its application object; the control library installs its own.

#include <exception>
#include <optional>

enum class TBoundary { WindowProcedure, Timer, ThreadBody, ComMember };

const char* BoundaryName(TBoundary boundary);

class IExceptionSink {
public:
    // Called inside the catch block of the boundary, on its thread (any
    // thread); the exception in flight is the one to report. Never throws.
    virtual void ExceptionAtBoundary(TBoundary boundary) noexcept = 0;

protected:
    ~IExceptionSink() = default;
};

// Installs the sink of this module (null: the default, which only writes the
// message to the debug output); returns the previous one.
IExceptionSink* SetExceptionSink(IExceptionSink* sink) noexcept;
IExceptionSink* InstalledExceptionSink() noexcept;

// Hands the exception in flight to the installed sink: call only in a catch
// block.
void ReportBoundaryException(TBoundary boundary) noexcept;

// Installs a sink for its lifetime and puts the previous one back.
class TExceptionSinkScope {
public:
    explicit TExceptionSinkScope(IExceptionSink& sink) : previous_(SetExceptionSink(&sink)) {}
    ~TExceptionSinkScope() { SetExceptionSink(previous_); }
    TExceptionSinkScope(const TExceptionSinkScope&) = delete;
    TExceptionSinkScope& operator=(const TExceptionSinkScope&) = delete;

private:
    IExceptionSink* previous_;
};

// A module may guard its boundaries against hardware faults of its own code
// (the control library's crash reporter does): the guard runs body(context)
// and answers false when a fault ended it, which `report` then reports.
using TBoundaryFaultGuard = bool (*)(void (*body)(void* context), void* context);
using TBoundaryFaultReport = void (*)(TBoundary boundary) noexcept;
// Installs this module's guard (null: none).
void SetBoundaryFaultGuard(TBoundaryFaultGuard guard, TBoundaryFaultReport report) noexcept;
TBoundaryFaultGuard BoundaryFaultGuard() noexcept;
void ReportBoundaryFault(TBoundary boundary) noexcept;

// Runs `body` and reports an exception that escapes it, returning
// `onException`; so does a fault that the module's guard ends.
template <class Result, class Body>
Result CatchAtBoundary(TBoundary boundary, Result onException, Body&& body) noexcept
{
    try {
        if (TBoundaryFaultGuard guard = BoundaryFaultGuard()) {
            std::optional<Result> result;
            auto run = [&] { result.emplace(body()); };
            using Run = decltype(run);
            if (guard([](void* context) { (*static_cast<Run*>(context))(); }, &run))
                return std::move(*result);
            ReportBoundaryFault(boundary);
            return onException;
        }
        return body();
    } catch (...) {
        ReportBoundaryException(boundary);
        return onException;
    }
}

// The text of the exception in flight ("Unknown exception" for a non-standard
// one): call only in a catch block.
const char* CurrentExceptionText() noexcept;
