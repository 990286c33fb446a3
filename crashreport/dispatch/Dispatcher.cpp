#include "dispatch/Dispatcher.h"

#include "dispatch/ActiveXException.h"
#include "text/AnsiText.h"
#include "base/ClassNames.h"
#include "base/Demangling.h"
#include "system/ProcessServices.h"
#include "base/TextRoutines.h"
#include "dispatch/ReporterState.h"
#include "support/FlagScope.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>
#include <stdexcept>
#include <vector>

namespace crashreport {

namespace {

thread_local std::string tSafeCallText;
thread_local bool tHasSafeCallText = false;

bool IsAbort(const std::type_info* type)
{
    return type && TypeInheritsFromName(*type, "EAbort");
}

std::string TypeName(const std::type_info* type)
{
    return type ? crashreport::TypeName(*type) : std::string();
}

// The focused window of this thread (asking no other thread), its text
// masked for every edit control.
void NoteFocusedWindow(TNotifyParams& notify)
{
    HWND focus = GetFocus();
    if (!focus)
        return;
    char name[256] = {};
    GetClassNameA(focus, name, sizeof name);
    notify.focusedClass = name;
    char text[256] = {};
    GetWindowTextA(focus, text, sizeof text);
    notify.focusedText = MaskedControlText(notify.focusedClass, text);
}

// The exception in flight: its most-derived object, type and message.
void DescribeCaught(TDispatchParams& params)
{
    params.type = abi::__cxa_current_exception_type();
    params.className = TypeName(params.type);
    try {
        throw;
    } catch (const std::exception& error) {
        params.object = dynamic_cast<const void*>(&error);
        params.message = error.what();
    } catch (...) {
        params.object = nullptr;
        params.message = "Unknown exception";
    }
}

std::string FaultText(const EXCEPTION_RECORD& record)
{
    char text[160];
    if (record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION && record.NumberParameters >= 2) {
        std::snprintf(
            text, sizeof text, "Access violation at address %p. %s of address %p", record.ExceptionAddress,
            record.ExceptionInformation[0] == 1 ? "Write"
                                                : (record.ExceptionInformation[0] == 8 ? "Execute" : "Read"),
            reinterpret_cast<void*>(record.ExceptionInformation[1]));
    } else {
        std::snprintf(text, sizeof text, "External exception %08lX at address %p",
                      static_cast<unsigned long>(record.ExceptionCode), record.ExceptionAddress);
    }
    return text;
}

// Gives the address space reservation back while a report runs.
class TReservationRelease {
public:
    explicit TReservationRelease(TReporterState& state) : state_(state)
    {
        if (state_.capture.reservation) {
            VirtualFree(state_.capture.reservation, 0, MEM_RELEASE);
            state_.capture.reservation = nullptr;
        }
    }
    ~TReservationRelease()
    {
        if (!state_.capture.reservation)
            state_.capture.reservation = VirtualAlloc(nullptr, 0x1000000, MEM_RESERVE, PAGE_NOACCESS);
    }
    TReservationRelease(const TReservationRelease&) = delete;
    TReservationRelease& operator=(const TReservationRelease&) = delete;

private:
    TReporterState& state_;
};

// The options of the module holding the reporter (under the processing lock).
const TQuenzelModuleOptions* CurrentOptions(TReporterState& state)
{
    const TQuenzelModuleInfo* info = state.modules.LookupModule(state.module);
    return info ? info->Options.get() : nullptr;
}

// A fault a COM member's boundary handles in the main thread counts as handled by the caller
// unless the options ask for safecall exceptions.
bool AssumedHandled(TReporterState& state, TDispatchKind kind)
{
    if (kind != TDispatchKind::SafeCall || GetCurrentThreadId() != state.mainThreadId)
        return false;
    TProcessingLock lock(state);
    const TQuenzelModuleOptions* options = CurrentOptions(state);
    return options && !options->BehaviourOptions.Has(boHandleSafeCallExceptions);
}

// The report runs: its thread is marked in its exception and processing until the report ends,
// however it ends; then the current raise notes go.
class TReportRunning {
public:
    TReportRunning(TReporterState& state, TThreadExceptionState& thread, DWORD threadId)
        : state_(state), thread_(thread), threadId_(threadId)
    {
        state_.capture.registry.SetInException(threadId_, true);
        thread_.processing = true;
    }
    ~TReportRunning()
    {
        thread_.processing = false;
        state_.capture.registry.SetInException(threadId_, false);
        state_.capture.SetRaiseNotes(nullptr, nullptr, false);
    }
    TReportRunning(const TReportRunning&) = delete;
    TReportRunning& operator=(const TReportRunning&) = delete;

private:
    TReporterState& state_;
    TThreadExceptionState& thread_;
    DWORD threadId_;
};

// The text a COM caller of a safecall report receives, kept for the boundary.
void NoteSafeCallText(TDispatchParams& params)
{
    if (params.kind != TDispatchKind::SafeCall)
        return;
    params.message = SafeCallText(params.message);
    tSafeCallText = params.message;
    tHasSafeCallText = true;
}

} // namespace

void SetReportStep(TReportStep step)
{
    if (TReporterState* state = ReporterState())
        state->reportStep = std::move(step);
}

std::string SafeCallText(const std::string& message)
{
    return message.find(kSafeCallPrefix) == std::string::npos ? kSafeCallPrefix + message : message;
}

std::string TakeSafeCallText(const std::string& message)
{
    if (!tHasSafeCallText)
        return message;
    tHasSafeCallText = false;
    return std::move(tSafeCallText);
}

bool DispatchException(TDispatchParams& params)
{
    const TRaiseRelease raise;
    TReporterState* state = ReporterState();
    if (!state || !state->installed || IsAbort(params.type))
        return true;
    // Switched off, the module reports nothing, not through the main module either.
    if (std::optional<bool> forwarded =
            state->active ? ForwardDispatch(state->mainModule, params) : std::nullopt) {
        NoteSafeCallText(params);
        return *forwarded;
    }
    TReservationRelease release(*state);
    TProcessingLock lock(*state);
    TThreadExceptionState& thread = CurrentExceptionState();
    if (thread.dispatchBusy)
        return false;
    // An exception the thread raises meanwhile is not dispatched again.
    const TFlagScope busy(thread.dispatchBusy);
    bool result = true;
    try {
        const TQuenzelModuleOptions* options = CurrentOptions(*state);
        // Without safecall handling, the prefixed text of a reported safecall exception raised
        // again is not reported a second time.
        if (options && !options->BehaviourOptions.Has(boHandleSafeCallExceptions) &&
            params.message.rfind(kSafeCallPrefix, 0) == 0)
            return false;
        if (state->active && (!options || options->Active)) {
            if (!params.stackTop)
                params.stackTop = CurrentStackTop();
            if (!params.stackPointer)
                params.stackPointer =
                    thread.raiseStackPointer ? thread.raiseStackPointer : thread.hookStackPointer;
            if (!params.context && thread.context.ContextFlags != 0)
                params.context = &thread.context;
            if (!params.record && thread.record.ExceptionCode != 0)
                params.record = &thread.record;
            TNotifyParams notify;
            notify.threadId = params.threadId ? params.threadId : GetCurrentThreadId();
            if (notify.threadId == GetCurrentThreadId())
                NoteFocusedWindow(notify);
            const TReportRunning running(*state, thread, notify.threadId);
            if (TDispatchObserver observer = state->observer.load())
                observer(params, notify);
            if (state->reportStep)
                result = state->reportStep(params, notify);
        }
        NoteSafeCallText(params);
    } catch (const std::exception& error) {
        InternalErrorHandler("DispatchException", params.address, error.what());
    } catch (...) {
        InternalErrorHandler("DispatchException", params.address, "General internal error.");
    }
    return result;
}

bool ExceptionManager(TRaiserType mode, TDispatchKind kind, std::string* safeCallText)
{
    const TRaiseRelease raise;
    TDispatchParams params;
    DescribeCaught(params);
    if (safeCallText)
        *safeCallText = params.message;
    TReporterState* state = ReporterState();
    if (!state || !state->installed)
        return true;
    TProcessingLock lock(*state);
    if (!state->active || !IsQuenzelLogActiveInThread(GetCurrentThreadId()))
        return true;
    TThreadExceptionState& thread = CurrentExceptionState();
    const bool lastThrow = params.object && params.object == thread.object;
    if (lastThrow && thread.dispatchedSerial == thread.throwSerial)
        return false; // this throw was reported already
    if (IsAbort(params.type))
        return true;
    // The raise-time state of this exception: its address and stack position
    // from the throw (the stack below the catching frame is gone by now).
    if (params.object && params.object == thread.object) {
        params.address = thread.address;
        params.afterCall = thread.afterCall;
        params.stackPointer = thread.raiseStackPointer;
    } else {
        params.address = __builtin_return_address(0);
        params.afterCall = true;
        if (!thread.raiseStackPointer)
            thread.raiseStackPointer = CurrentStackPointer();
    }
    params.mode = mode;
    params.module = state->module;
    params.kind = kind;
    const bool result = DispatchException(params);
    if (safeCallText)
        *safeCallText = params.message;
    if (lastThrow)
        thread.dispatchedSerial = thread.throwSerial;
    return result;
}

bool DispatchFault(TRaiserType mode, TDispatchKind kind, std::string* text)
{
    const TRaiseRelease raise;
    const TThreadExceptionState& thread = CurrentExceptionState();
    TDispatchParams params;
    params.className =
        thread.record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION ? "EAccessViolation" : "EExternalException";
    params.message = FaultText(thread.record);
    params.address = thread.record.ExceptionAddress;
    params.stackPointer = thread.raiseStackPointer;
    params.stackTop = CurrentStackTop();
    params.mode = mode;
    params.kind = kind;
    TReporterState* state = ReporterState();
    params.module = state ? state->module : nullptr;
    bool result = true;
    if (state && state->installed && state->active && IsQuenzelLogActiveInThread(GetCurrentThreadId()) &&
        !AssumedHandled(*state, kind)) {
        result = DispatchException(params);
    } else if (kind == TDispatchKind::SafeCall) {
        params.message = SafeCallText(params.message);
    }
    if (text)
        *text = params.message;
    return result;
}

bool StandardQuenzelNotify(const std::exception* object, const void* address)
{
    TReporterState* state = ReporterState();
    if (!state || !state->installed)
        return false;
    TThreadExceptionState& thread = CurrentExceptionState();
    if (!thread.raiseStackPointer) {
        thread.raiseStackPointer = CurrentStackPointer();
        thread.context.ContextFlags = 0;
        thread.record = EXCEPTION_RECORD{};
    }
    TDispatchParams params;
    if (object) {
        params.object = dynamic_cast<const void*>(object);
        params.type = &typeid(*object);
        params.className = TypeName(params.type);
        params.message = object->what();
    }
    params.address = address;
    params.afterCall = true;
    params.module = state->module;
    DispatchException(params);
    return true;
}

bool ShowLastExceptionData()
{
    CurrentExceptionState().raiseStackPointer = CurrentStackPointer();
    TReporterState* state = ReporterState();
    if (!state || !state->installed)
        return false;
    TDispatchParams params;
    params.object = state->capture.lastObject;
    params.type = state->capture.lastType;
    params.className = TypeName(params.type);
    params.address = state->capture.lastAddress;
    params.afterCall = true;
    params.module = state->module;
    DispatchException(params);
    return true;
}

bool StandardQuenzelError(const std::string& message)
{
    const std::runtime_error error(message);
    TReporterState* state = ReporterState();
    if (!state || !state->installed)
        return false;
    TDispatchParams params;
    params.object = &error;
    params.type = &typeid(error);
    params.className = "EQuenzelLogGeneralError";
    params.message = message;
    params.module = state->module;
    DispatchException(params);
    return true;
}

extern "C" void __stdcall CallQuenzelLog(const wchar_t* typeText, const wchar_t* message,
                                         const wchar_t* stackText)
{
    try {
        const TActiveXException error(ToAnsi(typeText ? typeText : L""), ToAnsi(message ? message : L""));
        TDispatchParams params;
        params.object = &error;
        params.type = &typeid(error);
        params.className = error.ClassText();
        params.message = error.Message();
        params.givenCallStack = true;
        params.givenStackText = ToAnsi(stackText ? stackText : L"");
        DispatchException(params);
    } catch (...) {
    }
}

bool IsQuenzelLogInstalled()
{
    const TReporterState* state = ReporterState();
    return state && state->installed;
}

bool IsQuenzelLogActive()
{
    const TReporterState* state = ReporterState();
    return state && state->active;
}

void SetQuenzelLogState(bool active)
{
    if (TReporterState* state = ReporterState())
        state->active = active;
}

bool IsQuenzelLogActiveInThread(DWORD threadId)
{
    TReporterState* state = ReporterState();
    if (!state)
        return true;
    std::lock_guard lock(state->capture.switchLock);
    const std::vector<DWORD>& off = state->capture.switchedOff;
    return std::find(off.begin(), off.end(), threadId) == off.end();
}

void SetQuenzelLogInThread(DWORD threadId, bool active)
{
    TReporterState* state = ReporterState();
    if (!state)
        return;
    std::lock_guard lock(state->capture.switchLock);
    std::vector<DWORD>& off = state->capture.switchedOff;
    auto found = std::find(off.begin(), off.end(), threadId);
    if (active && found != off.end())
        off.erase(found);
    else if (!active && found == off.end())
        off.push_back(threadId);
}

const void* GetLastExceptionAddress()
{
    const TReporterState* state = ReporterState();
    return state ? state->capture.lastAddress.load() : nullptr;
}

const void* GetLastExceptionObject()
{
    const TReporterState* state = ReporterState();
    return state ? state->capture.lastObject.load() : nullptr;
}

} // namespace crashreport
