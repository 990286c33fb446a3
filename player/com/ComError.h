// Failures of the control's COM members: a caught exception is reported to
// the installed exception sink (the crash reporter's, as a safecall
// exception) and becomes the thread's error information and
// DISP_E_EXCEPTION; so does a fault of the control's code, which ends the
// member at once.
#pragma once

#include "crashreport/CrashReporter.h"
#include "runtime/ExceptionSink.h"
#include "capture/FaultGuard.h"

#include <windows.h>

#include <exception>
#include <string>

// Makes an error-information object of ISonvelo with the control's program
// identifier as source and message as description the thread's current one;
// returns DISP_E_EXCEPTION.
HRESULT ReportComError(const std::string& message);

// Runs body (returning an HRESULT) and turns an exception into a COM error.
template <class Body>
HRESULT ComGuard(Body&& body) noexcept
{
    HRESULT result = E_FAIL;
    try {
        if (crashreport::FaultGuarded([&] { result = body(); }))
            return result;
        std::string text;
        crashreport::ReportFaultAtBoundary(TBoundary::ComMember, &text);
        return ReportComError(text);
    } catch (...) {
        ReportBoundaryException(TBoundary::ComMember);
        return ReportComError(crashreport::TakeSafeCallText(CurrentExceptionText()));
    }
}
