// The decision to hand the reporter's work to the main module, the calls that hand it over and
// the exports that receive it from another module.
#include "dispatch/MainModule.h"

#include "dispatch/Dispatcher.h"
#include "symbols/Qzmoduledata.h"
#include "symbols/ModuleRegistry.h"
#include "capture/ProcessMemory.h"
#include "dispatch/ReporterState.h"

#include <algorithm>
#include <cstring>

namespace crashreport {

namespace {

template <class Routine>
Routine Export(HMODULE module, const char* name)
{
    // GetProcAddress gives null for a name the module does not export, and the casts keep that
    // null for LinkMainModule to test.
    return reinterpret_cast<Routine>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

int DataVersion(HMODULE module)
{
    return NormaliseDataVersion(::GetQuenzelLogModuleVersion(module));
}

// The registry's own entry for one received from another module: the stack copy copied, when
// its block is readable, at most the size a copy made here may have.
TThreadInfo OwnEntry(const QuenzelLogThreadEntry& entry)
{
    TThreadInfo own;
    own.threadId = entry.threadId;
    own.handle = entry.handle;
    own.starterThreadId = entry.starterThreadId;
    own.priority = entry.priority;
    own.threadObject = static_cast<TThread*>(entry.threadObject);
    own.stackTop = entry.stackTop;
    own.startAddress = reinterpret_cast<LPTHREAD_START_ROUTINE>(entry.startAddress);
    own.parameter = entry.parameter;
    own.inException = entry.inException != 0;
    // Set whatever the sender's entry says: an entry that comes through here was made by another
    // module.
    own.foreignCopy = true;
    // The size is cut to kMaxSize before the block is tested, so just the bytes to be copied have
    // to be readable. The cut drops bytes at the end, so stackCopyStart still fits the first byte
    // kept. An entry with a null, empty or unreadable copy is still returned, without stack bytes.
    const std::size_t size = std::min<std::size_t>(entry.stackCopySize, TStackSnapshot::kMaxSize);
    if (entry.stackCopy && size && IsValidBlockAddr(entry.stackCopy, size)) {
        own.stackCopy.assign(entry.stackCopy, entry.stackCopy + size);
        own.stackCopyStart = entry.stackCopyStart;
    }
    return own;
}

const char* Text(const char* text)
{
    // Assigning a null pointer to a std::string is undefined, so a text the sender left null
    // becomes an empty one.
    return text ? text : "";
}

// The running reporter of this module, else null.
TReporterState* Running()
{
    TReporterState* state = ReporterState();
    return state && state->installed ? state : nullptr;
}

} // namespace

TMainModuleLink LinkMainModule(HMODULE self)
{
    const HMODULE program = GetModuleHandleW(nullptr);
    // A reporter in the program's own module must not delegate to itself. Equal versions pass, as
    // just a lower one is refused: a main module with version 5 serves modules with 5 or 4, but
    // not one with 6.
    if (!program || program == self || !::IsQuenzelLogModule(program) ||
        DataVersion(program) < DataVersion(self))
        return {};
    TMainModuleLink link;
    link.exceptionManager = Export<decltype(link.exceptionManager)>(program, "ExceptionManager");
    link.generalRaise = Export<decltype(link.generalRaise)>(program, "QuenzelLog_CallGeneralRaise");
    link.exceptObject = Export<decltype(link.exceptObject)>(program, "QuenzelLog_CallExceptObject");
    link.createThread = Export<decltype(link.createThread)>(program, "QuenzelLog_CallCreateThread");
    link.resumeThread = Export<decltype(link.resumeThread)>(program, "QuenzelLog_CallResumeThread");
    link.exitThread = Export<decltype(link.exitThread)>(program, "QuenzelLog_CallExitThread");
    // Delegating() looks at exceptionManager alone, so a link that lacks another export must not
    // get out: its null pointer would be called. One missing name therefore gives up the whole
    // link.
    const bool complete = link.exceptionManager && link.generalRaise && link.exceptObject &&
                          link.createThread && link.resumeThread && link.exitThread;
    return complete ? link : TMainModuleLink();
}

std::optional<bool> ForwardDispatch(const TMainModuleLink& link, TDispatchParams& params)
{
    if (!link.Delegating())
        return std::nullopt;
    // A thread that reports already is refused by the dispatcher here.
    TThreadExceptionState& thread = CurrentExceptionState();
    if (thread.dispatchBusy)
        return std::nullopt;
    // The raise-time state is this thread's, noted here: the main module reports in this thread.
    if (!params.stackTop)
        params.stackTop = CurrentStackTop();
    if (!params.stackPointer)
        params.stackPointer = thread.raiseStackPointer ? thread.raiseStackPointer : thread.hookStackPointer;
    // ContextFlags of 0 mark a context that was not filled in, as ExceptionCode 0 does for the
    // record below. Both pointers lead into this thread's state and hold until that is forgotten.
    // What is filled in here stays in params when the main module declines, for the dispatch that
    // follows in this module.
    if (!params.context && thread.context.ContextFlags != 0)
        params.context = &thread.context;
    if (!params.record && thread.record.ExceptionCode != 0)
        params.record = &thread.record;
    QuenzelLogForwardedException forwarded{};
    forwarded.size = sizeof forwarded;
    forwarded.mode = static_cast<std::int32_t>(params.mode);
    forwarded.kind = static_cast<std::int32_t>(params.kind);
    forwarded.threadId = params.threadId;
    forwarded.afterCall = params.afterCall;
    forwarded.handled = params.handled;
    forwarded.givenCallStack = params.givenCallStack;
    forwarded.object = params.object;
    forwarded.type = params.type;
    // The text pointers borrow from params, whose strings must stay unchanged until
    // exceptionManager returns.
    forwarded.className = params.className.c_str();
    forwarded.message = params.message.c_str();
    forwarded.givenStackText = params.givenStackText.c_str();
    forwarded.address = params.address;
    forwarded.stackTop = params.stackTop;
    forwarded.stackPointer = params.stackPointer;
    forwarded.context = params.context;
    forwarded.record = params.record;
    forwarded.module = params.module;
    // Marks the thread for the length of the call: a nested dispatch in it meets the dispatchBusy
    // test above and is not forwarded a second time.
    thread.dispatchBusy = true;
    const int answer = link.exceptionManager(&forwarded);
    thread.dispatchBusy = false;
    // The raise-time state is kept on this path, since params may point into it and the dispatch
    // goes on here.
    if (answer < 0)
        return std::nullopt;
    // Reported there: this thread's raise-time state goes as after a report here.
    ForgetRaise(thread);
    // These may point into the state just forgotten, so they must not stay in params.
    params.context = nullptr;
    params.record = nullptr;
    return answer != 0;
}

// The result points into the entry's own stack copy, so the entry has to live unchanged until the
// receiver returns. OwnEntry makes the lasting copy on the other side.
QuenzelLogThreadEntry PlainEntry(const TThreadInfo& entry)
{
    QuenzelLogThreadEntry plain{};
    plain.threadId = entry.threadId;
    plain.handle = entry.handle;
    plain.starterThreadId = entry.starterThreadId;
    plain.priority = entry.priority;
    plain.threadObject = entry.threadObject;
    plain.stackTop = entry.stackTop;
    plain.startAddress = reinterpret_cast<void*>(entry.startAddress);
    plain.parameter = entry.parameter;
    plain.stackCopySize = static_cast<std::uint32_t>(entry.stackCopy.size());
    plain.stackCopy = entry.stackCopy.empty() ? nullptr : entry.stackCopy.data();
    plain.stackCopyStart = entry.stackCopyStart;
    plain.foreignCopy = 1;
    plain.inException = entry.inException;
    return plain;
}

} // namespace crashreport

// The receivers, for modules that delegate to this one. Plain names: a module finds them by name.
extern "C" {

__declspec(dllexport) int ExceptionManager(const QuenzelLogForwardedException* exception)
{
    using namespace crashreport;
    TReporterState* state = Running();
    // The raise that came with the exception goes however its dispatch ends here.
    const TRaiseRelease raise;
    // A larger size passes, and the fields known here are read from it. The answer -1 makes
    // ForwardDispatch return none, so the sender reports by itself.
    if (!state || !exception || exception->size < sizeof(QuenzelLogForwardedException))
        return -1;
    try {
        // Answers 1 rather than -1: the sender then takes the exception as dealt with and makes no
        // report of its own for a thread switched off here, while the caller's own handling still
        // runs.
        if (!IsQuenzelLogActiveInThread(GetCurrentThreadId()))
            return 1;
        TDispatchParams params;
        params.object = exception->object;
        params.type = exception->type;
        params.className = Text(exception->className);
        params.message = Text(exception->message);
        params.address = exception->address;
        params.afterCall = exception->afterCall != 0;
        params.stackTop = exception->stackTop;
        params.stackPointer = exception->stackPointer;
        params.context = exception->context;
        params.record = exception->record;
        params.mode = static_cast<TRaiserType>(exception->mode);
        params.module = exception->module;
        params.kind = static_cast<TDispatchKind>(exception->kind);
        params.handled = exception->handled != 0;
        params.threadId = exception->threadId;
        params.givenCallStack = exception->givenCallStack != 0;
        params.givenStackText = Text(exception->givenStackText);
        return crashreport::DispatchException(params) ? 1 : 0;
    } catch (...) {
        // A C++ exception must not cross into the sender, which may use another run time. It
        // becomes the answer that leaves the report to the sender.
        return -1;
    }
}

__declspec(dllexport) void QuenzelLog_CallGeneralRaise(DWORD code, DWORD flags, DWORD count,
                                                       const ULONG_PTR* arguments,
                                                       std::uintptr_t hookStackPointer)
{
    using namespace crashreport;
    // The count is tested before arguments[3] is read; arguments beyond the fourth are accepted
    // and ignored.
    if (code != kThrowRaiseCode || flags != 0 || count < kThrowRaiseArguments || !arguments)
        return;
    // The raise carries the address first, then object and type, while RecordThrow takes the
    // object first and the address third.
    RecordThrow(reinterpret_cast<const void*>(arguments[1]),
                reinterpret_cast<const std::type_info*>(arguments[2]),
                reinterpret_cast<const void*>(arguments[0]), arguments[3], hookStackPointer);
}

__declspec(dllexport) void QuenzelLog_CallExceptObject(const EXCEPTION_RECORD* record, const CONTEXT* context)
{
    if (record && context)
        crashreport::RecordFault(*record, *context);
}

__declspec(dllexport) void QuenzelLog_CallCreateThread(const QuenzelLogThreadEntry* entry)
{
    using namespace crashreport;
    TReporterState* state = Running();
    if (!state || !entry)
        return;
    try {
        state->capture.registry.Purge();
        // Copying the stack bytes allocates and can throw. The catch keeps that from reaching the
        // sender, which is not told that the entry may be missing.
        state->capture.registry.Add(OwnEntry(*entry));
    } catch (...) {
    }
}

__declspec(dllexport) void QuenzelLog_CallResumeThread(HANDLE thread, const QuenzelLogThreadEntry* entry)
{
    using namespace crashreport;
    TReporterState* state = Running();
    // The flag belongs to the calling thread, so a resume made by a thread that is itself
    // processing leaves the registry alone.
    if (!state || !entry || CurrentExceptionState().processing)
        return;
    try {
        state->capture.registry.Replace(thread, OwnEntry(*entry));
    } catch (...) {
    }
}

__declspec(dllexport) void QuenzelLog_CallExitThread()
{
    using namespace crashreport;
    // No thread is passed, so the sender has to call this in the very thread that ends.
    if (TReporterState* state = Running())
        state->capture.registry.RemoveCurrent();
}

} // extern "C"
