#pragma once

// The crash reporter's entries for an exception: DispatchException guards
// against re-entry, serialises reports and runs the report in the raising
// thread; ExceptionManager and the notify entries are what the module's
// boundaries and callers use. The switches and getters of the reporter's
// state live here too.

#include "dispatch/DispatchParams.h"

#include <windows.h>

#include <string>

namespace crashreport {

// Sets the report step of the running reporter.
void SetReportStep(TReportStep step);

// True: the caller's own handling should still run; false: the reporter
// dealt with the exception (or the thread is already reporting one).
bool DispatchException(TDispatchParams& params);

// Reports the exception in flight (call only in a catch block) from the
// boundary that caught it, with the state noted when it was raised.
// `safeCallText` receives the text for a COM caller.
bool ExceptionManager(TRaiserType mode, TDispatchKind kind = TDispatchKind::Ordinary,
                      std::string* safeCallText = nullptr);

// Reports the fault that just ended a guarded call in this thread.
bool DispatchFault(TRaiserType mode, TDispatchKind kind, std::string* text = nullptr);

// Reports an object as if raised at `address`; false when the reporter is
// not installed.
bool StandardQuenzelNotify(const std::exception* object, const void* address);
// Reports the last raised object at the last raised address.
bool ShowLastExceptionData();
// Reports an error carrying `message`, without address; false when the reporter is not
// installed.
bool StandardQuenzelError(const std::string& message);

bool IsQuenzelLogInstalled();
bool IsQuenzelLogActive();
void SetQuenzelLogState(bool active);
bool IsQuenzelLogActiveInThread(DWORD threadId);
void SetQuenzelLogInThread(DWORD threadId, bool active);
const void* GetLastExceptionAddress();
const void* GetLastExceptionObject();

// The text a COM caller receives: the message with the safecall prefix
// (once).
std::string SafeCallText(const std::string& message);

} // namespace crashreport

// Reports an exception from outside this module: its type text, message and call-stack text
// (shown in the report; no stack is walked).
extern "C" void __stdcall CallQuenzelLog(const wchar_t* typeText, const wchar_t* message,
                                         const wchar_t* stackText);
