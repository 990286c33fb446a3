#pragma once

// The crash reporter's entries for an exception: DispatchException guards
// against re-entry, serialises reports and runs the report in the raising
// thread; ExceptionManager and the notify entries are what the module's
// boundaries and callers use. The switches and getters of the reporter's
// state live here too.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <typeinfo>

namespace crashreport {

// How a report is presented.
enum class TRaiserType { Unknown, Local, Web };

// Kinds of report: ordinary, or the exception of a COM member (safecall).
enum class TDispatchKind { Ordinary = 0, SafeCall = 1 };

inline constexpr char kSafeCallPrefix[] = "[SafeCall Exception]: ";

// One exception as the dispatcher receives it.
struct TDispatchParams {
    const void* object = nullptr;         // the thrown object (most-derived), null for a fault
    const std::type_info* type = nullptr; // its type, null for a fault
    std::string className;                // readable type name, or the fault's name
    std::string message;                  // receives the safecall prefix for that kind
    const void* address = nullptr;
    bool afterCall = false; // address is behind a call: the raise is 5 bytes before
    std::uintptr_t stackTop = 0;
    std::uintptr_t stackPointer = 0; // at the raise
    const CONTEXT* context = nullptr;
    const EXCEPTION_RECORD* record = nullptr;
    TRaiserType mode = TRaiserType::Unknown;
    HMODULE module = nullptr;
    TDispatchKind kind = TDispatchKind::Ordinary;
    bool handled = false;
    DWORD threadId = 0;          // the thread the report is about (0: the calling one)
    bool givenCallStack = false; // the caller gave the stack: none is walked
    std::string givenStackText;  // its text, for the report
};

// What a report receives besides the exception: the thread it is about and
// the window that had the keyboard focus.
struct TNotifyParams {
    DWORD threadId = 0;
    std::string focusedClass;
    std::string focusedText; // masked for every edit control
};

// The report step (ProcessException once the reporter runs). Returns whether
// the caller's own handling should still run.
using TReportStep = std::function<bool(const TDispatchParams&, const TNotifyParams&)>;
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

// Runs a step of a report in the raising thread (a library reports there).
void RunInRaisingThread(const std::function<void()>& step);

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
