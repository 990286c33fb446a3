/*
 * Holds the module's exception sink and fault guard in atomics, so they can be swapped while other
 * threads read them. An exception caught at a boundary goes to the installed sink, or as a line of
 * text to the debug output when there is none; a hardware fault goes to the separate report
 * callback.
 */
#include "runtime/ExceptionSink.h"

#include <windows.h>

#include <atomic>
#include <string>

namespace {

// One per module: the control library's copy of the layer has its own.
std::atomic<IExceptionSink*>& Installed()
{
    static std::atomic<IExceptionSink*> sink{nullptr};
    return sink;
}

struct TFaultGuard {
    std::atomic<TBoundaryFaultGuard> guard{nullptr};
    std::atomic<TBoundaryFaultReport> report{nullptr};
};

TFaultGuard& FaultGuard()
{
    static TFaultGuard guard;
    return guard;
}

} // namespace

void SetBoundaryFaultGuard(TBoundaryFaultGuard guard, TBoundaryFaultReport report) noexcept
{
    // Stored before the guard, so a thread that sees the new guard also sees its report.
    FaultGuard().report = report;
    FaultGuard().guard = guard;
}

TBoundaryFaultGuard BoundaryFaultGuard() noexcept
{
    return FaultGuard().guard.load();
}

void ReportBoundaryFault(TBoundary boundary) noexcept
{
    if (TBoundaryFaultReport report = FaultGuard().report.load())
        report(boundary);
}

const char* BoundaryName(TBoundary boundary)
{
    switch (boundary) {
    case TBoundary::WindowProcedure:
        return "window procedure";
    case TBoundary::Timer:
        return "timer";
    case TBoundary::ThreadBody:
        return "thread";
    case TBoundary::ComMember:
        return "COM member";
    }
    return "?";
}

IExceptionSink* SetExceptionSink(IExceptionSink* sink) noexcept
{
    return Installed().exchange(sink);
}

IExceptionSink* InstalledExceptionSink() noexcept
{
    return Installed().load();
}

const char* CurrentExceptionText() noexcept
{
    try {
        // Rethrows to learn the type; with no exception in flight this ends the program.
        throw;
    } catch (const std::exception& error) {
        // The text belongs to the exception object: use it before the caller's catch block ends.
        return error.what();
    } catch (...) {
        return "Unknown exception";
    }
}

void ReportBoundaryException(TBoundary boundary) noexcept
{
    if (IExceptionSink* sink = Installed().load()) {
        sink->ExceptionAtBoundary(boundary);
        return;
    }
    // Building the line may throw, and an escape from this noexcept function would terminate the
    // program.
    try {
        const std::string line = std::string("Exception at a ") + BoundaryName(boundary) +
                                 " boundary: " + CurrentExceptionText() + "\n";
        OutputDebugStringA(line.c_str());
    } catch (...) {
    }
}
