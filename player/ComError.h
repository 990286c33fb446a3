// Failures of the control's COM members: a caught exception is reported to
// the installed exception sink and becomes the thread's error information and
// DISP_E_EXCEPTION.
#pragma once

#include "ExceptionSink.h"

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
    try {
        return body();
    } catch (const std::exception& error) {
        ReportBoundaryException(TBoundary::ComMember);
        return ReportComError(error.what());
    } catch (...) {
        ReportBoundaryException(TBoundary::ComMember);
        return ReportComError({});
    }
}
