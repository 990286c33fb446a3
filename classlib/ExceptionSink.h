#pragma once

// Where exceptions go that reach an entry point the system calls (window
// procedure, timer tick, thread body, COM member): no C++ exception may cross
// one, so each catches and reports to the module's installed sink. The monitor
// installs its application object; the control library installs its own.

#include <exception>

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

// Runs `body` and reports an exception that escapes it, returning
// `onException`.
template <class Result, class Body> Result CatchAtBoundary(TBoundary boundary, Result onException, Body&& body) noexcept
{
    try {
        return body();
    } catch (...) {
        ReportBoundaryException(boundary);
        return onException;
    }
}

// The text of the exception in flight ("Unknown exception" for a non-standard
// one): call only in a catch block.
const char* CurrentExceptionText() noexcept;
