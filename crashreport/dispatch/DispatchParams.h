#pragma once

// What the dispatcher hands on: one exception as it receives it, what a report receives besides
// it, and the steps a dispatch reaches (the report, and a test build's observer).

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

// Observes every dispatch that reaches the report step (test builds log them).
using TDispatchObserver = void (*)(const TDispatchParams& params, const TNotifyParams& notify);

} // namespace crashreport
