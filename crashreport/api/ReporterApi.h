#pragma once

// The crash reporter's call stacks and options as its callers ask for
// them: the calling thread's stack, the stack copied at the last exception,
// a stack as a text table, and this module's options.

#include "base/ModuleOptions.h"
#include "symbols/StackScan.h"
#include "base/ReporterApiEvents.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace crashreport {

// This module's options, from the module registry. Raises EAssertionFailed
// when the reporter does not run in the module.
TQuenzelModuleOptions& CurrentQuenzelLogOptions();

// The calling thread's stack from the caller's frame to its top, every
// level, callees added; empty when the reporter does not run.
TQuenzelStackList GetCurrentCallStack();
// The stack copied at the last exception the reporter noted, the exception
// address first, in the thread that raised it; none before the first.
std::optional<TQuenzelStackList> GetLastExceptionCallStack();
// The calling thread's stack from a first level, at most `levels` entries
// (-1: no limit for either), with the levels this module's options show;
// none without options.
std::optional<TQuenzelStackList> GetCallStackByLevels(int firstLevel, int levels);

// Appends the table of the list's entries of procedure level and more,
// titled with this module's texts; nothing without a list or options.
void CallStackToStrings(const TQuenzelStackList* list, std::vector<std::string>& strings);

// Ends the program after the current report's dialogs (or the next report's) with the
// operation as the options' TerminateBtnOperation; false when the reporter does not run.
bool ForceApplicationTermination(TTerminateBtnOperation operation);
// The text the dialogs show for the current report instead of the exception's message.
void SetCustomErrorMessage(const std::string& text);
// Opens and closes the watchdog's timed section: while it is open, its time counts towards a
// freeze even while the main window answers.
void StartAntiFreeze();
void EndAntiFreeze();

} // namespace crashreport

// The events' plain exports (ReporterApiEvents.h).
extern "C" {
__declspec(dllexport) void* QuenzelLog_CreateHandlers(const QuenzelLogHandlerTable* table);
__declspec(dllexport) void QuenzelLog_FreeHandlers(void* handlers);
__declspec(dllexport) int QuenzelLog_SetGlobalHandlers(const QuenzelLogHandlerTable* table);
}

// The same four for other modules, as plain exports of the control library (named there
// without the "Qz" prefix). The operation is a TTerminateBtnOperation; the text is ANSI.
extern "C" {
BOOL QzForceApplicationTermination(int operation);
void QzSetCustomErrorMessage(const char* text);
void QzStartAntiFreeze();
void QzEndAntiFreeze();
}
