#include "crashreport/CrashReporter.h"

#include "dispatch/Dispatcher.h"
#include "capture/FaultGuard.h"
#include "report/Qzlogmanager.h"
#include "dispatch/MainModule.h"
#include "capture/MethodHooks.h"
#include "pipeline/PipelineState.h"
#include "pipeline/ProcessException.h"
#include "system/ProcessServices.h"
#include "system/ProcessWindows.h"
#include "symbols/ModuleRegistry.h"
#include "pipeline/ReportDeliverySteps.h"
#include "dispatch/ReporterState.h"
#include "capture/ReporterThread.h"
#include "delivery/WebApplication.h"
#include "runtime/Thread.h"
#include "support/ThrowHooks.h"

#include <cstring>
#include <exception>
#include <typeinfo>

namespace crashreport {

namespace {

TReporterState* gState = nullptr;
TPipelineState* gPipeline = nullptr; // made and gone with the state

// A system routine by name, for the replacements when the reporter is gone.
template <class Routine>
Routine KernelRoutine(const char* name)
{
    return reinterpret_cast<Routine>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name)));
}

constexpr DWORD kThreadNamingCode = 0x406D1388;
constexpr SIZE_T kReservationSize = 0x1000000;

bool IsHardwareFault(DWORD code)
{
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
    case EXCEPTION_DATATYPE_MISALIGNMENT:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_IN_PAGE_ERROR:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
    case EXCEPTION_PRIV_INSTRUCTION:
        return true;
    default:
        return false;
    }
}

std::uintptr_t StackPointerOf(const CONTEXT& context)
{
#if defined(__x86_64__)
    return context.Rsp;
#else
    return context.Esp;
#endif
}

// First chance: a fault of the module's code is noted in the faulting
// thread's state before any handler runs; inside a guarded call the call is
// then left. Everything else passes (a thread name records nothing).
LONG CALLBACK FirstChanceHandler(EXCEPTION_POINTERS* pointers)
{
    TReporterState* state = gState;
    const EXCEPTION_RECORD& record = *pointers->ExceptionRecord;
    if (!state || record.ExceptionCode == kThreadNamingCode || !IsHardwareFault(record.ExceptionCode) ||
        !state->InModule(record.ExceptionAddress) || !RecordFault(record, *pointers->ContextRecord))
        return EXCEPTION_CONTINUE_SEARCH;
    return RedirectToFaultLanding(*pointers->ContextRecord) ? EXCEPTION_CONTINUE_EXECUTION
                                                            : EXCEPTION_CONTINUE_SEARCH;
}

// Every C++ throw of the module: the raise-time state of its thread.
void OnThrow(const TThrowInfo& info) noexcept
{
    RecordThrow(info.object, info.type, info.returnAddress,
                reinterpret_cast<std::uintptr_t>(info.stackPointer),
                CurrentExceptionState().hookStackPointer);
}

// The calling thread's entry leaves the registry (and the main module's).
void ForgetCurrentThread(TReporterState& state)
{
    state.capture.registry.RemoveCurrent();
    if (state.mainModule.exitThread)
        state.mainModule.exitThread();
}

// The message of a thrown standard exception, else empty.
std::string ThrownMessage(const TThrowInfo& info)
{
    if (!info.type || !info.object)
        return {};
    try {
        void* adjusted = info.object;
        if (typeid(std::exception).__do_catch(info.type, &adjusted, 1))
            return static_cast<const std::exception*>(adjusted)->what();
    } catch (...) {
    }
    return {};
}

// The dispatch of a throw, its stack read from the given stack pointer.
TDispatchParams ThrownParams(const TThrowInfo& info, const TReporterState& state, std::uintptr_t stackPointer)
{
    TDispatchParams params;
    params.object = info.object;
    params.type = info.type;
    params.message = ThrownMessage(info);
    params.address = info.returnAddress;
    params.afterCall = true;
    params.stackPointer = stackPointer;
    params.module = state.module;
    return params;
}

// A throw of this thread whose handler ended: reported as handled when the options ask for
// it, once per throw, with the stack copied at the throw.
void OnHandled(const TThrowInfo& info) noexcept
{
    TReporterState* state = gState;
    if (!state || !state->installed || !info.object)
        return;
    TThreadExceptionState& thread = CurrentExceptionState();
    if (thread.processing || thread.dispatchBusy || thread.captureBusy || info.object != thread.object ||
        thread.dispatchedSerial == thread.throwSerial)
        return;
    try {
        if (!state->capture.catchHandled || !state->active ||
            !IsQuenzelLogActiveInThread(GetCurrentThreadId()))
            return;
        thread.dispatchedSerial = thread.throwSerial;
        TDispatchParams params = ThrownParams(info, *state, thread.raiseStackPointer);
        params.handled = true;
        DispatchException(params);
    } catch (...) {
    }
}

// A throw that no handler catches: reported now, on the intact stack, in its
// thread; then the thread ends with exit code 1 (the main thread ends the
// process so).
void OnUncaught(const TThrowInfo& info) noexcept
{
    TReporterState* state = gState;
    if (!state || !state->installed)
        return;
    TThreadExceptionState& thread = CurrentExceptionState();
    TDispatchParams params = ThrownParams(info, *state, reinterpret_cast<std::uintptr_t>(info.stackPointer));
    if (state->active && IsQuenzelLogActiveInThread(GetCurrentThreadId()))
        DispatchException(params);
    thread.dispatchedSerial = thread.throwSerial;
    if (GetCurrentThreadId() == state->mainThreadId)
        ExitProcess(1);
    ForgetCurrentThread(*state);
    state->capture.realExitThread(1);
}

HANDLE WINAPI HookedCreateThread(LPSECURITY_ATTRIBUTES attributes, SIZE_T stackSize,
                                 LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD flags,
                                 LPDWORD threadId);
DWORD WINAPI HookedResumeThread(HANDLE thread);

// Start of a plain thread: its registry entry gets the stack top; its
// routine runs with a fault guard; the entry goes when it returns.
__attribute__((force_align_arg_pointer)) DWORD WINAPI PlainStart(LPVOID parameter)
{
    TReporterState* state = gState;
    TThreadInfo entry;
    if (!state || !state->capture.registry.NoteStarted(nullptr, &entry) || !entry.startAddress)
        return 0xFFFFFFFF;
    DWORD result = 1;
    if (!FaultGuarded([&] { result = entry.startAddress(parameter); })) {
        ReportFaultAtBoundary(TBoundary::ThreadBody);
        result = 1;
    }
    ForgetCurrentThread(*state);
    return result;
}

// The body of every class-library thread: registered with its thread object
// and stack top; an exception that escapes Execute is reported here, in the
// thread, and goes on to the class library's own handling; after a fault
// the answer is false, and the class library ends the thread. Either way the
// thread object hears of the end (BodyFailed) before the report.
bool HookedThreadExecute(TThread& thread, void (*execute)(TThread& thread))
{
    TReporterState* state = gState;
    if (TReporterThread::Of(&thread)) {
        execute(thread);
        return true;
    }
    if (!state || !state->capture.registry.NoteStarted(&thread))
        return true;
    bool completed = true;
    try {
        completed = FaultGuarded([&] { execute(thread); });
    } catch (...) {
        thread.NoteBodyFailed();
        ReportBoundaryException(TBoundary::ThreadBody);
        ForgetCurrentThread(*state);
        throw;
    }
    // Reported while the thread is still registered: the report shows its starter.
    if (!completed) {
        thread.NoteBodyFailed();
        ReportFaultAtBoundary(TBoundary::ThreadBody);
    }
    ForgetCurrentThread(*state);
    return completed;
}

HANDLE WINAPI HookedCreateThread(LPSECURITY_ATTRIBUTES attributes, SIZE_T stackSize,
                                 LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD flags,
                                 LPDWORD threadId)
{
    TReporterState* state = gState;
    const bool own =
        start == TThread::StartRoutine() && TReporterThread::Of(static_cast<TThread*>(parameter));
    if (!state || !state->installed || own)
        return (state && state->capture.realCreateThread
                    ? state->capture.realCreateThread
                    : KernelRoutine<decltype(&CreateThread)>("CreateThread"))(attributes, stackSize, start,
                                                                              parameter, flags, threadId);
    state->capture.registry.Purge();
    TThreadInfo entry;
    entry.parameter = parameter;
    LPTHREAD_START_ROUTINE routine = start;
    if (start == TThread::StartRoutine()) {
        entry.threadObject = static_cast<TThread*>(parameter);
    } else {
        entry.startAddress = start;
        routine = &PlainStart;
    }
    DWORD localId = 0;
    if (!threadId)
        threadId = &localId;
    // Suspended until it is registered.
    HANDLE handle = state->capture.realCreateThread(attributes, stackSize, routine, parameter,
                                                    flags | CREATE_SUSPENDED, threadId);
    if (!handle)
        return nullptr;
    entry.threadId = *threadId;
    entry.handle = handle;
    const QuenzelLogThreadEntry plain = PlainEntry(entry);
    state->capture.registry.Add(std::move(entry));
    if (state->mainModule.createThread)
        state->mainModule.createThread(&plain);
    if (!(flags & CREATE_SUSPENDED))
        HookedResumeThread(handle);
    return handle;
}

DWORD WINAPI HookedResumeThread(HANDLE thread)
{
    TReporterState* state = gState;
    if (!state || !state->installed)
        return KernelRoutine<decltype(&ResumeThread)>("ResumeThread")(thread);
    if (!CurrentExceptionState().processing) {
        TThreadInfo entry;
        const bool delegating = state->mainModule.resumeThread != nullptr;
        if (state->capture.registry.NoteResume(thread,
                                               reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)),
                                               delegating ? &entry : nullptr) &&
            delegating) {
            const QuenzelLogThreadEntry plain = PlainEntry(entry);
            state->mainModule.resumeThread(thread, &plain);
        }
    }
    return state->capture.realResumeThread(thread);
}

[[noreturn]] void WINAPI HookedExitThread(DWORD exitCode)
{
    TReporterState* state = gState;
    if (state && state->installed)
        ForgetCurrentThread(*state);
    (state ? state->capture.realExitThread : KernelRoutine<decltype(&ExitThread)>("ExitThread"))(exitCode);
    __builtin_unreachable();
}

void WINAPI HookedRaise(DWORD code, DWORD flags, DWORD count, const ULONG_PTR* arguments)
{
    TReporterState* state = gState;
    if (state && state->installed && code != kThreadNamingCode)
        CurrentExceptionState().hookStackPointer =
            reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    (state ? state->capture.realRaiseException
           : KernelRoutine<decltype(&RaiseException)>("RaiseException"))(code, flags, count, arguments);
}

// A block sent to the web client is the last page, unless it is the reporter's own error page
// (it carries the page's marker). With `saveToFile` it is the temporary folder's last-page file
// as well.
void KeepPage(TReporterState& state, const char* buffer, std::size_t count, bool saveToFile) noexcept
{
    const DWORD lastError = GetLastError();
    try {
        std::string page(buffer, count);
        const std::string marker = LastPageMarker();
        if (marker.empty() || page.find(marker) == std::string::npos) {
            if (saveToFile)
                SaveLastHTMLPage(SystemTempFolder() + "LastHTMLPage.html", page);
            state.delivery.lastPage.Keep(std::move(page));
        }
    } catch (...) {
    }
    SetLastError(lastError);
}

// What a CGI program writes to its standard output goes to its client, and to the last-page
// file when the options send the page.
void KeepLastPage(TReporterState& state, HANDLE file, const void* buffer, DWORD count) noexcept
{
    if (!buffer || count == 0 || file == nullptr || file == INVALID_HANDLE_VALUE ||
        file != GetStdHandle(STD_OUTPUT_HANDLE) || !IsCGI())
        return;
    KeepPage(state, static_cast<const char*>(buffer), count, state.delivery.lastPage.saveToFile);
}

// An ISAPI module's writes to its client, a zero-terminated text each, are kept in memory alone
// (requests run side by side), unless the reporter's error page is being sent; then the server's
// own routine.
BOOL WINAPI HookedWriteClient(HCONN connection, LPVOID buffer, LPDWORD bytes, DWORD reserved)
{
    TReporterState* state = gState;
    if (state && buffer && bytes && *bytes != 0 && !SendingISAPIErrorPage()) {
        const auto* text = static_cast<const char*>(buffer);
        KeepPage(*state, text, strnlen(text, *bytes), false);
    }
    const TWriteClient server = ServerWriteClient();
    if (!server) {
        SetLastError(ERROR_INVALID_FUNCTION);
        return FALSE;
    }
    return server(connection, buffer, bytes, reserved);
}

// Notes the request's extension control block and its server's client-write routine, puts the
// replacement into the block and runs the module's own routine. A request that did not stay
// pending has ended with it: its block is forgotten.
DWORD WINAPI HookedHttpExtensionProc(EXTENSION_CONTROL_BLOCK* block)
{
    TReporterState* state = gState;
    if (!state || !state->capture.realHttpExtensionProc)
        return HSE_STATUS_ERROR;
    if (block && block->WriteClient != &HookedWriteClient) {
        NoteISAPIRequest(block, block->WriteClient);
        block->WriteClient = &HookedWriteClient;
    }
    const DWORD status = state->capture.realHttpExtensionProc(block);
    if (status != HSE_STATUS_PENDING)
        ForgetISAPIRequest(block);
    return status;
}

BOOL WINAPI HookedWriteFile(HANDLE file, LPCVOID buffer, DWORD count, LPDWORD written,
                            LPOVERLAPPED overlapped)
{
    TReporterState* state = gState;
    if (state)
        KeepLastPage(*state, file, buffer, count);
    return (state && state->capture.realWriteFile
                ? state->capture.realWriteFile
                : KernelRoutine<decltype(&WriteFile)>("WriteFile"))(file, buffer, count, written, overlapped);
}

std::uintptr_t ImageEnd(HMODULE module)
{
    const auto* base = reinterpret_cast<const BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    return reinterpret_cast<std::uintptr_t>(base) + nt->OptionalHeader.SizeOfImage;
}

template <class Routine>
void HookImport(TReporterState& state, HMODULE kernel, const char* name, Routine replacement, Routine& real)
{
    real = reinterpret_cast<Routine>(reinterpret_cast<void*>(GetProcAddress(kernel, name)));
    void* found = nullptr;
    state.capture.imports.TryHook(state.module, "kernel32.dll", name,
                                  reinterpret_cast<const void*>(replacement), &found);
}

// The freeze of the main thread as a report, made in the watchdog thread while the main thread
// is held: its context, stack pointer and the stack top noted at start-up.
void ReportFreeze(const TFreezeReport& freeze)
{
    TDispatchParams params;
    params.className = kFrozenApplicationClass;
    params.message = freeze.message;
    params.address = reinterpret_cast<const void*>(freeze.address);
    params.stackTop = freeze.stackTop;
    params.stackPointer = freeze.stackPointer;
    params.context = &freeze.context;
    params.threadId = freeze.threadId;
    params.module = gState ? gState->module : nullptr;
    DispatchException(params);
}

// Starts the watchdog over the module's own options (read at every test, without lock), unless
// the main module this module hands its work to watches with its own options.
void StartWatchdog(TReporterState& state, const TQuenzelModuleOptions& options)
{
    if (state.capture.watchdog.Running() ||
        (state.mainModule.Delegating() && options.BehaviourOptions.Has(boUseMainModuleOptions)))
        return;
    TWatchdogSetup setup;
    setup.mainThread = state.mainThread;
    setup.mainThreadId = state.mainThreadId;
    TThreadInfo main;
    if (state.capture.registry.Find(state.mainThreadId, main))
        setup.mainStackTop = main.stackTop;
    setup.message = options.GetCustomizedTexts(mtException_AntiFreeze);
    setup.freezeTimeout = [&options] { return static_cast<int>(options.FreezeTimeout); };
    setup.mainWindow = [] { return MainWindowOf(GetCurrentProcessId()); };
    setup.report = &ReportFreeze;
    setup.resume = [&state](HANDLE thread) { return state.capture.realResumeThread(thread); };
    state.capture.watchdog.Start(std::move(setup));
}

// The watchdog runs while the module's options are active and ask for it.
void SwitchWatchdog(TReporterState& state, const TQuenzelModuleOptions& options)
{
    if (options.Active && options.FreezeActivate)
        StartWatchdog(state, options);
    else
        state.capture.watchdog.Stop();
}

// The watchdog the options ask for at start-up, started once the module's loading is done (a
// thread started under the loader lock could not run before that). The pool runs it with a
// reference on this module, dropped after it returned: the host may unload the module first.
VOID CALLBACK StartConfiguredWatchdog(PTP_CALLBACK_INSTANCE instance, PVOID module)
{
    FreeLibraryWhenCallbackReturns(instance, static_cast<HMODULE>(module));
    TReporterState* state = gState;
    if (!state || !state->installed)
        return;
    TProcessingLock lock(*state);
    TQuenzelModuleInfo* info = state->modules.LookupModule(state->module);
    if (info && info->Options && info->Options->Active && info->Options->FreezeActivate)
        StartWatchdog(*state, *info->Options);
}

void QueueConfiguredWatchdog()
{
    HMODULE self = nullptr;
    if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                           reinterpret_cast<LPCWSTR>(&StartConfiguredWatchdog), &self) &&
        !TrySubmitThreadpoolCallback(&StartConfiguredWatchdog, self, nullptr))
        FreeLibrary(self);
}

} // namespace

TReporterState* ReporterState() noexcept
{
    return gState;
}

void* HookVirtualMethod(void** table, std::size_t index, void* replacement)
{
    TReporterState* state = ReporterState();
    return state && state->installed ? state->methods.Hook(table, index, replacement) : nullptr;
}

bool UnhookVirtualMethod(void** table, std::size_t index)
{
    TReporterState* state = ReporterState();
    return state && state->installed && state->methods.Unhook(table, index);
}

void RecordThrow(const void* object, const std::type_info* type, const void* address,
                 std::uintptr_t stackPointer, std::uintptr_t hookStackPointer) noexcept
{
    TReporterState* state = gState;
    if (!state || !state->installed)
        return;
    // A throw inside a report of the thread (not reported again) leaves the state of the
    // exception being reported alone.
    TThreadExceptionState& thread = CurrentExceptionState();
    if (thread.captureBusy || thread.dispatchBusy)
        return;
    thread.captureBusy = true;
    const DWORD lastError = GetLastError();
    ++thread.throwSerial;
    thread.object = object;
    thread.type = type;
    thread.address = address;
    thread.afterCall = true;
    thread.hookStackPointer = hookStackPointer;
    thread.raiseStackPointer = stackPointer;
    thread.context.ContextFlags = 0;
    thread.record = EXCEPTION_RECORD{};
    state->capture.SetRaiseNotes(object, address, true);
    if (type)
        state->capture.lastType = type;
    if (state->active && IsQuenzelLogActiveInThread(GetCurrentThreadId()))
        state->capture.snapshot.Take(stackPointer, address);
    if (state->mainModule.generalRaise) {
        const ULONG_PTR arguments[kThrowRaiseArguments] = {
            reinterpret_cast<ULONG_PTR>(address), reinterpret_cast<ULONG_PTR>(object),
            reinterpret_cast<ULONG_PTR>(type), static_cast<ULONG_PTR>(stackPointer)};
        state->mainModule.generalRaise(kThrowRaiseCode, 0, kThrowRaiseArguments, arguments, hookStackPointer);
    }
    SetLastError(lastError);
    thread.captureBusy = false;
}

bool RecordFault(const EXCEPTION_RECORD& record, const CONTEXT& context) noexcept
{
    TReporterState* state = gState;
    if (!state || !state->installed)
        return false;
    TThreadExceptionState& thread = CurrentExceptionState();
    if (thread.captureBusy)
        return false;
    // A fault inside a report of the thread (a guarded paint or timer while a dialog pumps; not
    // reported again) leaves the state of the exception being reported alone.
    if (thread.dispatchBusy)
        return true;
    thread.captureBusy = true;
    const DWORD lastError = GetLastError();
    thread.context = context;
    thread.record = record;
    thread.record.ExceptionRecord = nullptr;
    thread.raiseStackPointer = StackPointerOf(context);
    thread.object = nullptr;
    thread.type = nullptr;
    thread.address = record.ExceptionAddress;
    thread.afterCall = false;
    state->capture.SetRaiseNotes(nullptr, record.ExceptionAddress, false);
    state->capture.snapshot.Take(thread.raiseStackPointer, record.ExceptionAddress);
    if (state->mainModule.exceptObject)
        state->mainModule.exceptObject(&thread.record, &thread.context);
    SetLastError(lastError);
    thread.captureBusy = false;
    return true;
}

void TCrashReportSink::ExceptionAtBoundary(TBoundary boundary) noexcept
{
    TReporterState* state = gState;
    try {
        const bool local = boundary == TBoundary::WindowProcedure || boundary == TBoundary::Timer;
        const TDispatchKind kind =
            boundary == TBoundary::ComMember ? TDispatchKind::SafeCall : TDispatchKind::Ordinary;
        const bool runDefault = ExceptionManager(local ? TRaiserType::Local : TRaiserType::Unknown, kind);
        if (runDefault && state && state->presentation.display)
            state->presentation.display->ExceptionAtBoundary(boundary);
    } catch (...) {
    }
}

void ReportFaultAtBoundary(TBoundary boundary, std::string* text) noexcept
{
    try {
        const bool local = boundary == TBoundary::WindowProcedure || boundary == TBoundary::Timer;
        const TDispatchKind kind =
            boundary == TBoundary::ComMember ? TDispatchKind::SafeCall : TDispatchKind::Ordinary;
        std::string message;
        const bool runDefault =
            DispatchFault(local ? TRaiserType::Local : TRaiserType::Unknown, kind, &message);
        if (text)
            *text = message;
        TReporterState* state = gState;
        if (runDefault && state && state->presentation.display)
            state->presentation.display->FaultAtBoundary(boundary, message);
    } catch (...) {
    }
}

void StartCrashReporter(HMODULE module, ICrashDisplay* display) noexcept
{
    if (gState)
        return; // a second start does nothing
    // Run guarded: a failure goes to the internal error handler and the
    // module goes on loading without the reporter.
    const TCriticalError critical = [](const std::string& text) {
        InternalErrorHandler(text, reinterpret_cast<const void*>(&StartCrashReporter), "start-up failed");
    };
    try {
        SafeExec(
            [&] {
                auto* state = new TReporterState;
                auto* pipeline = new TPipelineState;
                state->module = module;
                state->moduleBase = reinterpret_cast<std::uintptr_t>(module);
                state->moduleEnd = ImageEnd(module);
                state->presentation.display = display;
                gState = state;
                gPipeline = pipeline;
                if (!::IsQuenzelLogModule(module))
                    return; // not installed: nothing diverted
                // Inside a program whose own reporter is not older, reports, raises and threads
                // go on to it as well.
                state->mainModule = LinkMainModule(module);

                InitializeCriticalSection(&state->processing);
                state->mainThreadId = GetCurrentThreadId();
                char directory[MAX_PATH] = {};
                const DWORD length = GetCurrentDirectoryA(MAX_PATH, directory);
                state->startDirectory.assign(directory, length < MAX_PATH ? length : 0);
                DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(),
                                &state->mainThread, 0x4A, FALSE, 0);
                TThreadInfo main;
                main.threadId = state->mainThreadId;
                main.handle = state->mainThread;
                main.stackTop = CurrentStackTop();
                state->capture.registry.Add(std::move(main));

                HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
                HookImport(*state, kernel, "CreateThread", &HookedCreateThread,
                           state->capture.realCreateThread);
                HookImport(*state, kernel, "ResumeThread", &HookedResumeThread,
                           state->capture.realResumeThread);
                HookImport(*state, kernel, "ExitThread", &HookedExitThread, state->capture.realExitThread);
                HookImport(*state, kernel, "RaiseException", &HookedRaise, state->capture.realRaiseException);
                HookImport(*state, kernel, "WriteFile", &HookedWriteFile, state->capture.realWriteFile);
                // The program's own writes too: a CGI program writes its pages itself.
                if (HMODULE program = GetModuleHandleW(nullptr); program != module) {
                    void* found = nullptr;
                    state->capture.imports.TryHook(program, "kernel32.dll", "WriteFile",
                                                   reinterpret_cast<const void*>(&HookedWriteFile), &found);
                }
                // An ISAPI module's requests, for the pages it writes to its client.
                if (IsISAPI(module))
                    state->capture.realHttpExtensionProc =
                        reinterpret_cast<PFN_HTTPEXTENSIONPROC>(state->capture.extensionProcExport.Patch(
                            module, "HttpExtensionProc",
                            reinterpret_cast<const void*>(&HookedHttpExtensionProc)));

                state->capture.firstChanceHandler = AddVectoredExceptionHandler(1, &FirstChanceHandler);
                SetThrowObservers(&OnThrow, &OnUncaught);
                SetHandledObserver(&OnHandled);
                TThread::SetBodyWrapper(&HookedThreadExecute);
                SetBoundaryFaultGuard(&RunFaultGuarded,
                                      [](TBoundary boundary) noexcept { ReportFaultAtBoundary(boundary); });
                state->reportStep = [state, pipeline](const TDispatchParams& params,
                                                      const TNotifyParams& notify) {
                    return ProcessException(*state, *pipeline, params, notify);
                };
                pipeline->deliverySteps = MakeReportDelivery(*state);
                // The module's own data is answered by its handlers through its own export; another
                // module's data that its own answer does not open gets this module's handlers' answer.
                state->modules.PasswordQuestion.self = module;
                state->modules.PasswordQuestion.askHandlers = [state](HMODULE, const std::string& current,
                                                                      const QuenzelLogEventRecord*) {
                    std::string password = current;
                    const TQuenzelExceptionRecord none;
                    const TQuenzelExceptionRecord* report = state->report.record;
                    state->events.Raise(&TQuenzelLogHandlers::OnPasswordRequest, report ? *report : none,
                                        password);
                    return password;
                };
                // A module first met during a report is asked with that report's record.
                state->modules.PasswordQuestion.currentReport = [state](QuenzelLogEventRecord& view) {
                    if (!state->report.record)
                        return false;
                    view = RecordView(*state->report.record);
                    return true;
                };
                state->modules.MakeOptions =
                    [state](HMODULE owner,
                            const std::string& name) -> std::unique_ptr<TQuenzelModuleOptions> {
                    if (owner == state->module) {
                        auto options = std::make_unique<TQzPublishedOptions>(name, state->sharedOptions);
                        options->OnWatchSwitch = [state](const TQuenzelModuleOptions& changed) {
                            SwitchWatchdog(*state, changed);
                        };
                        options->OnPublish = [state](const TQuenzelModuleOptions& published) {
                            state->capture.catchHandled =
                                published.BehaviourOptions.Has(boCatchHandledExceptions);
                            state->delivery.lastPage.saveToFile =
                                published.CommonSendOptions.Has(sndSendLastHTMLPage);
                        };
                        return options;
                    }
                    return std::make_unique<TQuenzelModuleOptions>(name);
                };
                state->capture.previousSink = SetExceptionSink(&state->capture.sink);
                state->installed = true;
                state->capture.reservation =
                    VirtualAlloc(nullptr, kReservationSize, MEM_RESERVE, PAGE_NOACCESS);
                QueueConfiguredWatchdog();
            },
            "QzReport.Init", reinterpret_cast<std::uintptr_t>(&StartCrashReporter), critical);
    } catch (...) {
    }
}

void StopCrashReporter(bool processEnding) noexcept
{
    TReporterState* state = gState;
    if (!state)
        return;
    if (state->installed) {
        if (!processEnding) {
            TProcessingLock lock(*state); // a running report ends first
        }
        // Asked to end, with a short bound: under the loader lock its thread cannot end anyway.
        state->capture.watchdog.Stop(processEnding ? 0 : 200);
        TThread::SetBodyWrapper(nullptr);
        SetBoundaryFaultGuard(nullptr, nullptr);
        SetThrowObservers(nullptr, nullptr);
        SetHandledObserver(nullptr);
        if (state->capture.firstChanceHandler)
            RemoveVectoredExceptionHandler(state->capture.firstChanceHandler);
        SetExceptionSink(state->capture.previousSink);
        state->capture.imports.RestoreAll();
        state->capture.extensionProcExport.Restore();
        state->methods.RestoreAll();
        state->capture.splices.UnhookAll();
        if (state->mainThread)
            CloseHandle(state->mainThread);
        if (!processEnding)
            DeleteCriticalSection(&state->processing);
        state->installed = false;
    }
    if (state->capture.reservation)
        VirtualFree(state->capture.reservation, 0, MEM_RELEASE);
    gState = nullptr;
    delete state;
    delete gPipeline;
    gPipeline = nullptr;
}

} // namespace crashreport
