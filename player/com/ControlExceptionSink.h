// The control library's own exception sink, installed when the library is
// loaded: what reaches the library's boundaries never goes to a host's
// application object. It appends each report to the log beside the library
// ("SonveloXControl1.log"), with the raise-time call stack as module and
// offset (the host's symbol handler is not touched), and shows the reports of
// window procedures and timers in a message box of its own; a COM member's
// exception reaches its caller as the COM error, a thread's ends the thread.
#pragma once

#include "crashreport/CrashReporter.h"
#include "runtime/ExceptionSink.h"

#include <atomic>
#include <filesystem>

class TControlExceptionSink : public IExceptionSink, public crashreport::ICrashDisplay {
public:
    void ExceptionAtBoundary(TBoundary boundary) noexcept override;
    // A fault of the control's code that ended a boundary's call.
    void FaultAtBoundary(TBoundary boundary, const std::string& text) noexcept override;

    // The log file; beside the library by default.
    static std::filesystem::path LogPath();

private:
    void Report(TBoundary boundary, const std::string& what, const std::string& type,
                const std::string& stack) noexcept;

    std::atomic<bool> showing_{false}; // a report raised while one is shown is only logged
};

// The library's sink object (constant-initialised: no static constructor or
// destructor runs for it).
TControlExceptionSink& ControlExceptionSink();

// Installs the sink and starts the crash reporter of the library `module`, as
// loading the library does.
void StartControlExceptionHandling(HMODULE module) noexcept;
