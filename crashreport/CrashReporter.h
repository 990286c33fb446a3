#pragma once

// Start-up and tear-down of the crash reporter inside the control library,
// and the module's exception sink through which its boundaries report.
//
// Start-up (first thing in DLL_PROCESS_ATTACH, loader-lock safe: no thread,
// no library load, no COM) makes the reporter active when the module carries
// its data (resource QZLDATA), points the module's own imports of
// CreateThread, ResumeThread, ExitThread, RaiseException and WriteFile (and
// the program's WriteFile: a CGI program's last page) at the reporter's
// replacements, adds a first-chance handler for faults of the
// module's code, follows every C++ throw, runs every class-library thread
// body through the thread wrapper and installs the reporter's sink. Tear-down
// puts every import slot back and removes all of it.

#include "runtime/ExceptionSink.h"

#include <windows.h>

#include <cstddef>
#include <string>

namespace crashreport {

// What the module shows and logs when a report lets the boundary's own
// handling run (the control's own exception sink).
class ICrashDisplay {
public:
    // In the catch block of the boundary.
    virtual void ExceptionAtBoundary(TBoundary boundary) noexcept = 0;
    // After a fault of the module's code ended the boundary's call.
    virtual void FaultAtBoundary(TBoundary boundary, const std::string& text) noexcept = 0;

protected:
    ~ICrashDisplay() = default;
};

void StartCrashReporter(HMODULE module, ICrashDisplay* display) noexcept;
// `processEnding`: the process is ending (its other threads are gone and may
// have left the processing lock held), so no running report is waited for.
void StopCrashReporter(bool processEnding = false) noexcept;

// Reports the fault that ended a guarded call of `boundary` in this thread;
// `text` receives what a COM caller gets.
void ReportFaultAtBoundary(TBoundary boundary, std::string* text = nullptr) noexcept;

// The text for the COM caller of the exception the last safecall report in
// this thread was about (the message with the safecall prefix), or `message`
// when none was made.
std::string TakeSafeCallText(const std::string& message);

// Points slot `index` of a method table at `replacement` in the reporter's list of hooked
// methods, and takes it back (nothing and null, or false, while the reporter is not running).
void* HookVirtualMethod(void** table, std::size_t index, void* replacement);
bool UnhookVirtualMethod(void** table, std::size_t index);

} // namespace crashreport
