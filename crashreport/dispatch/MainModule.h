#pragma once

// A module that holds the reporter inside a program whose main module carries reporter data of
// the same or a newer version hands its work to that module: its reports, its raises and faults
// and its threads' comings and goings, through the main module's exports below. Every module
// built from these sources offers the exports and may call them in another.

#include "dispatch/DispatchParams.h"
#include "capture/ThreadRegistry.h"

#include <windows.h>

#include <cstdint>
#include <optional>
#include <type_traits>
#include <typeinfo>

// An exception handed to the main module's reporter: plain data, laid out alike in every module
// built from these sources; pointer-size fields hold addresses. The texts and blocks pointed at
// are the sender's and live until the call returns.
struct QuenzelLogForwardedException {
    std::uint32_t size; // of this struct in the sender
    std::int32_t mode;  // TRaiserType
    std::int32_t kind;  // TDispatchKind
    std::uint32_t threadId;
    std::uint8_t afterCall;
    std::uint8_t handled;
    std::uint8_t givenCallStack;
    std::uint8_t reserved;
    const void* object;
    const std::type_info* type; // of the sender's run time
    const char* className;
    const char* message;
    const char* givenStackText;
    const void* address;
    std::uintptr_t stackTop;
    std::uintptr_t stackPointer;
    const CONTEXT* context;
    const EXCEPTION_RECORD* record;
    HMODULE module;
};

// A thread registry entry handed to the main module's registry, laid out alike in every module.
// The stack copy is the sender's: the receiver copies it and never frees it.
struct QuenzelLogThreadEntry {
    std::uint32_t threadId;
    HANDLE handle;
    std::uint32_t starterThreadId;
    std::int32_t priority;
    void* threadObject;
    std::uintptr_t stackTop;
    void* startAddress;
    void* parameter;
    std::uint32_t stackCopySize;
    const std::uint8_t* stackCopy;
    std::uintptr_t stackCopyStart;
    std::uint8_t foreignCopy;
    std::uint8_t inException;
};

static_assert(std::is_standard_layout_v<QuenzelLogForwardedException> &&
              std::is_trivially_copyable_v<QuenzelLogForwardedException>);
static_assert(std::is_standard_layout_v<QuenzelLogThreadEntry> &&
              std::is_trivially_copyable_v<QuenzelLogThreadEntry>);

namespace crashreport {

// The code a forwarded C++ throw carries (that of a throw under the 64-bit unwinder), with four
// arguments: the address behind the throwing call, the object, its type, the raise's stack position.
inline constexpr DWORD kThrowRaiseCode = 0x20474343;
inline constexpr DWORD kThrowRaiseArguments = 4;

// The main module's exports this module forwards to; all null when it does not delegate.
struct TMainModuleLink {
    // Answers 1 when the caller's own handling should run as well, 0 when not, -1 when the main
    // module's reporter does not run (the caller reports by itself).
    int (*exceptionManager)(const QuenzelLogForwardedException* exception) = nullptr;
    void (*generalRaise)(DWORD code, DWORD flags, DWORD count, const ULONG_PTR* arguments,
                         std::uintptr_t hookStackPointer) = nullptr;
    void (*exceptObject)(const EXCEPTION_RECORD* record, const CONTEXT* context) = nullptr;
    void (*createThread)(const QuenzelLogThreadEntry* entry) = nullptr;
    void (*resumeThread)(HANDLE thread, const QuenzelLogThreadEntry* entry) = nullptr;
    void (*exitThread)() = nullptr;

    bool Delegating() const { return exceptionManager != nullptr; }
};

// The link of module `self` to the process's main module: its exports when that module is
// another, carries reporter data of a version not older than this module's and exports them all.
TMainModuleLink LinkMainModule(HMODULE self);

// Hands a dispatch to the main module when this module delegates; none when it does not, when
// the thread reports already or when the main module's reporter does not run (the dispatch
// stays here). Otherwise the answer: whether the caller's own handling should run.
std::optional<bool> ForwardDispatch(const TMainModuleLink& link, TDispatchParams& params);

QuenzelLogThreadEntry PlainEntry(const TThreadInfo& entry);

// The raise-time state of a throw or a fault in the calling thread, handed on to the main module
// when this module delegates; defined with the replacements that record the module's own. A
// fault is not recorded (false) while the thread's capture runs, nor (true: noted already) while
// the thread dispatches.
void RecordThrow(const void* object, const std::type_info* type, const void* address,
                 std::uintptr_t stackPointer, std::uintptr_t hookStackPointer) noexcept;
bool RecordFault(const EXCEPTION_RECORD& record, const CONTEXT& context) noexcept;

} // namespace crashreport
