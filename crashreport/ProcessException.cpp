/*
 * Turns one dispatched exception into a bug report: it chooses options, applies the filters, walks
 * the stacks, builds the text, raises the event handlers, shows the report, saves it to the log
 * and hands it to the delivery steps. ProcessException keeps the state of the report in a
 * TReportRun on its own stack, and RunReport fills it in a fixed order. Small guard objects
 * publish pointers to that run in the shared TReporterState and clear them when the scope ends.
 * Event handlers and dialogs can change options, session and report text between the steps, so
 * later steps read those values afresh. Restarting or ending the program as requested comes last,
 * after the guards have let the paused threads run again.
 */
#include "ProcessException.h"

#include "ClassNames.h"
#include "Clipboard.h"
#include "ProcessServices.h"
#include "ProcessWindows.h"
#include "QzTextRoutines.h"
#include "Qzclock.h"
#include "QzcpuText.h"
#include "Qzdisasm.h"
#include "Qzfieldsource.h"
#include "QzfileNames.h"
#include "Qzfolders.h"
#include "Qzfieldvalues.h"
#include "Qzfilters.h"
#include "QzclassicDialog.h"
#include "QzmoduleFacts.h"
#include "Qzmodules.h"
#include "Qzlogitem.h"
#include "QzpipelineRules.h"
#include "QzdetailDialog.h"
#include "Qzprofile.h"
#include "ProcessRestart.h"
#include "QzprocessList.h"
#include "Qzreporttext.h"
#include "QzsystemEnvironment.h"
#include "QzthreadSnapshot.h"
#include "QzwebApplication.h"
#include "ReportDelivery.h"
#include "ReporterApi.h"
#include "ReporterState.h"
#include "ReporterTexts.h"
#include "Thread.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

using namespace crashreport;

// The state of one report.
struct TReportRun {
    // The record ends up holding plain pointers to the options and stack of this same run and to
    // the caller's exception record and context. A TReportRun must therefore stay where it is once
    // RunReport has started to fill it.
    TQuenzelExceptionRecord record;
    TQuenzelModuleOptions options;
    HMODULE optionsModule = nullptr;
    // The last step reached. ProcessException passes it to the internal error handler when an
    // exception escapes RunReport, so it tells where the report broke off.
    std::int64_t checkpoint = 0;
    TQuenzelStackList stack;
    TQzFilterDecision filter;
    TQzDialogSession session;        // the dialogs' state and the user's choices
    TQzDetailedReport details;       // what the detailed dialog's pages show
    std::size_t generalPartSize = 0; // of the report text: sections go in behind it
    // Both requests start from the options and are replaced by the user's choices in the session
    // when the display step was entered; the decision to send is made only after that.
    bool sendRequested = false;
    bool screenshotRequested = false;
};

namespace {

// Number of bytes that must be readable at the given exception record before the report uses it.
// It is the same for both architectures, unlike the size checked for the context.
constexpr std::size_t kOsRecordSize = 80;

BOOL CALLBACK FoundWindow(HWND, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    // One window is enough, so returning FALSE ends the enumeration at the first.
    return FALSE;
}

// A console program whose main thread has no window (a console host that made a form of its own
// takes the dialogs like a windowed program), unless the test build takes its host for a
// windowed one.
bool IsConsoleHost(const TReporterState& state)
{
    if (state.windowedHost || !IsConsoleProgram())
        return false;
    // Only the callback changes this flag. A main thread without windows leaves it false, and the
    // program then counts as a console host.
    bool windows = false;
    EnumThreadWindows(state.mainThreadId, &FoundWindow, reinterpret_cast<LPARAM>(&windows));
    return !windows;
}

// The number is stored before the observer is called, so a failure in the observer is already
// reported under the new step. The observer is loaded once into a local, so that replacing it at
// the same moment cannot change it between the test and the call.
void Checkpoint(TReporterState& state, TReportRun& run, std::int64_t number)
{
    run.checkpoint = number;
    if (TCheckpointObserver observer = state.checkpointObserver.load())
        observer(number);
}

// Gives null for a null address and for one that lies in no loaded module, such as code in
// allocated memory. The reference count is left unchanged: the caller must not free the handle,
// and holding it does not keep the module loaded.
HMODULE ModuleOfAddress(const void* address)
{
    HMODULE module = nullptr;
    if (!address ||
        !GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(address), &module))
        return nullptr;
    return module;
}

bool HasDebugData(const TQuenzelModuleInfo* info)
{
    return info && info->HasData;
}

// The module whose options the report uses: the one holding the address when it has data;
// else the caller's; else the main-module candidate.
TQuenzelModuleInfo* ChooseModule(TReporterState& state, TReportRun& run, const TDispatchParams& params,
                                 const void* address)
{
    Checkpoint(state, run, 101);
    TQuenzelModuleInfo* chosen = state.modules.LookupModule(ModuleOfAddress(address));
    HMODULE given = params.module ? params.module : state.module;
    // With no module given, or with the reporter's own, the candidate is the program's executable;
    // with another module given, the candidate is the reporter's own module.
    HMODULE mainCandidate = given == state.module ? GetModuleHandleW(nullptr) : state.module;
    TQuenzelModuleInfo* candidate = state.modules.LookupModule(mainCandidate);
    Checkpoint(state, run, 102);
    if (!HasDebugData(chosen)) {
        chosen = state.modules.LookupModule(given);
        // The candidate steps in when the given module is unknown, or when only the candidate has
        // data. If neither has data, the entry of the given module is kept, so the result may be
        // an entry without data, and it is null when both lookups fail.
        if (!chosen || (!chosen->HasData && HasDebugData(candidate)))
            chosen = candidate;
    }
    Checkpoint(state, run, 103);
    // The chosen module's own options can pass the choice on to the main-module candidate, but
    // only when that one has data. Otherwise the module chosen so far stays.
    if (chosen && chosen->Options && chosen->Options->BehaviourOptions.Has(boUseMainModuleOptions) &&
        HasDebugData(candidate))
        chosen = candidate;
    return chosen;
}

std::string ModuleFile(HMODULE module)
{
    return module ? ModuleFileName(module) : std::string();
}

// Local date-time of the process's start.
double ProcessStartTime()
{
    // When the process times cannot be read or converted, the current local time stands in for the
    // start time.
    FILETIME created{}, exited{}, kernel{}, user{};
    FILETIME local{};
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user) ||
        !FileTimeToLocalFileTime(&created, &local))
        return LocalNow();
    // A FILETIME counts units of 100 nanoseconds, so dividing by 864000000000 gives days, and the
    // subtraction moves the zero day. For example, 94353120000000000 ticks are 109205 days and
    // give 0.0; twelve hours more give 0.5.
    const std::uint64_t ticks = (std::uint64_t(local.dwHighDateTime) << 32) | local.dwLowDateTime;
    return static_cast<double>(ticks) / 864000000000.0 - 109205.0;
}

// The names filters compare: the class and its ancestors.
std::vector<std::string> ClassNamesOf(const TDispatchParams& params)
{
    // A C++ type supplies its real base names. A class known only by its text gets the fixed
    // ancestors, so "EAccessViolation" yields EAccessViolation, EExternal, Exception and TObject,
    // and a filter for a general class can still match it. With neither, the list is empty.
    if (params.type)
        return TypeAndBaseNames(*params.type);
    if (params.className.empty())
        return {};
    return {params.className, "EExternal", "Exception", "TObject"};
}

// Item 2.5: the carried class text of an exception from outside, else the class name.
std::string ExceptionClassText(const TDispatchParams& params)
{
    // A carried class text wins even when there is an exception object as well.
    if (!params.className.empty())
        return params.className;
    return params.object ? "Unknown exception type" : "EExternalException";
}

// Item 2.6: the message, an access violation's rewritten from its record.
std::string ExceptionMessageText(const TDispatchParams& params, const EXCEPTION_RECORD* record, std::uint64_t address,
                                 QzArch arch)
{
    std::string message = params.message;
    TQzAccessViolation av;
    // The record is read as an access violation only under that exception code. If the reading
    // fails, the message that came with the dispatch stays.
    if (record && record->ExceptionCode == EXCEPTION_ACCESS_VIOLATION && ReadAccessViolation(*record, address, av))
        message = AccessViolationText(av, arch, params.message);
    if (message.empty() && !params.object && !record)
        message = "Unknown error message.";
    return WithFullStop(SanitizeReportText(message));
}

// The lines of a given call-stack text as the report's entries.
void AddGivenStack(TQuenzelStackList& list, const std::string& text, DWORD threadId)
{
    std::size_t start = 0;
    bool first = true;
    // Each search stops at a single CR or LF and goes on one character behind it. "A\r\nB"
    // therefore gives "A", then an empty piece between CR and LF that is skipped, then "B". Blank
    // lines in the given text vanish in the same way.
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = Trim(text.substr(start, end - start));
        start = end + 1;
        if (line.empty())
            continue;
        TQuenzelDebugInfo entry;
        entry.detail = ddProcedure;
        entry.threadId = threadId;
        entry.runningThread = true;
        // Only the first line that is not blank is marked as the place of the exception, which is
        // why the flag is cleared after an entry was added and not after a skipped line.
        entry.exceptionAddress = first;
        // Longer lines are cut to 64 characters.
        entry.procedureName = line.substr(0, 64);
        list.push_back(std::move(entry));
        first = false;
    }
}

// The returned function keeps a reference to the state and must not be called once the state is
// gone.
QzAddressLookup Lookup(TReporterState& state)
{
    return [&state](std::uint64_t address, bool full) { return state.modules.LookupAddress(address, full); };
}

// A stack copy walked as the stack of the thread that started another one.
void WalkStarterCopy(TQuenzelStackList& list, const TThreadInfo& entry, const IQzMemory& memory, QzArch arch,
                     const QzAddressLookup& lookup)
{
    // A thread without a stored stack copy or without the start address of that copy adds nothing
    // to the list.
    if (entry.stackCopy.empty() || !entry.stackCopyStart)
        return;
    TQzWalkParams params;
    params.threadId = entry.starterThreadId;
    // The copy shows the starter as it was when it was taken, not as it is now, so its entries are
    // not marked as those of a running thread.
    params.runningThread = false;
    WalkStackCopy(list, params, memory, entry.stackCopyStart, entry.stackCopy, arch, lookup);
}

// The exception thread's stack: the copy taken at the raise when it is this exception's, else
// the live stack from the raise position.
void WalkExceptionStack(TReporterState& state, TQuenzelStackList& list, const TDispatchParams& params,
                        const void* address, DWORD threadId, const IQzMemory& memory, QzArch arch)
{
    const TStackSnapshot::TView snapshot = state.snapshot.Copy();
    TQzWalkParams walk;
    walk.firstAddress = reinterpret_cast<std::uintptr_t>(address);
    walk.threadId = threadId;
    // The stored copy belongs to this exception only if it is from the same thread, that thread is
    // also the one reporting, the raise address is equal and there are bytes in it. The comparison
    // uses params.address, because `address` may already have been moved back from the call by
    // RunReport; comparing the moved one would reject a matching copy.
    if (snapshot.threadId == threadId && threadId == GetCurrentThreadId() && snapshot.address == params.address && !snapshot.bytes.empty()) {
        WalkStackCopy(list, walk, memory, snapshot.start, snapshot.bytes, arch, Lookup(state));
        return;
    }
    // Bounds missing from the dispatch are taken from the thread that runs this code.
    const std::uintptr_t from = params.stackPointer ? params.stackPointer : CurrentStackPointer();
    const std::uintptr_t top = params.stackTop ? params.stackTop : CurrentStackTop();
    walk.stackStart = from;
    // The end is the last address inside the stack: from 0x1000 with a top of 0x2000, it is
    // 0x1FFF. If the top is not above the start, the range shrinks to the start itself, so it
    // never runs backwards.
    walk.stackEnd = top > from ? top - 1 : from;
    RawStackWalk(list, walk, memory, arch, Lookup(state));
}

// Stops, reads and restarts the registered threads of this process.
class TRegisteredThreads final : public IQzThreadControl {
public:
    // An index passed to the methods selects an entry of `handles`, so the caller has to keep its
    // list of thread copies in the same order.
    TRegisteredThreads(TReporterState& state, std::vector<HANDLE> handles) : state_(state), handles_(std::move(handles))
    {
    }
    bool Suspend(std::size_t index) override { return state_.registry.Suspend(handles_[index]) != DWORD(-1); }
    // Goes through the pointer in the state, because this module's own import of ResumeThread
    // leads to the reporter's replacement.
    void Resume(std::size_t index) override { state_.realResumeThread(handles_[index]); }
    bool ReadContext(std::size_t index, std::uint8_t* context, std::size_t size, std::uint64_t& ip,
                     std::uint64_t& sp) override
    {
        // A thread's context is meaningful only while the thread is suspended, so Suspend has to
        // succeed for this index first. Control and integer registers are requested; the
        // instruction and stack pointers are handed out separately because their names differ
        // between the architectures.
        CONTEXT record{};
        record.ContextFlags = CONTEXT_CONTROL | CONTEXT_INTEGER;
        if (!GetThreadContext(handles_[index], &record))
            return false;
#if defined(__x86_64__)
        ip = record.Rip;
        sp = record.Rsp;
#else
        ip = record.Eip;
        sp = record.Esp;
#endif
        // Copies no more than the caller's buffer holds and no more than a CONTEXT has.
        std::memcpy(context, &record, std::min(size, sizeof record));
        return true;
    }
    bool ReadMemory(std::uint64_t address, void* buffer, std::size_t size) override
    {
        SIZE_T read = 0;
        // Reading through the system turns an unreadable address into a false result instead of a
        // fault inside the reporter. A partial read also counts as a failure, so the buffer is
        // only to be used after true.
        return ReadProcessMemory(GetCurrentProcess(), reinterpret_cast<const void*>(address), buffer, size, &read) &&
               read == size;
    }

private:
    TReporterState& state_;
    std::vector<HANDLE> handles_;
};

bool ShowsThread(const TQuenzelModuleOptions& options, const TThreadInfo& entry, DWORD mainThreadId)
{
    // The main thread has no thread object but counts as a library thread here, so it follows the
    // same display option as threads that have one.
    const bool library = entry.threadObject || entry.threadId == mainThreadId;
    return options.CallStackOptions.Has(library ? csoShowBorlandThreads : csoShowWindowsThreads);
}

bool PausesThread(const TQuenzelModuleOptions& options, const TThreadInfo& entry, DWORD mainThreadId)
{
    const TBehaviourOptions& behaviour = options.BehaviourOptions;
    if (!entry.threadObject && entry.threadId != mainThreadId)
        return behaviour.Has(boPauseWindowsThreads);
    // For the main thread, the option not to pause it wins over the option to pause library
    // threads; other library threads are untouched by it.
    if (entry.threadId == mainThreadId && behaviour.Has(boDoNotPauseMainThread))
        return false;
    return behaviour.Has(boPauseBorlandThreads);
}

// Threads paused for the report, running again when it goes (whatever ended the report).
class TPausedThreads {
public:
    explicit TPausedThreads(TReporterState& state) : state_(state) {}
    ~TPausedThreads()
    {
        // Runs on every way out of RunReport, an exception included. Without it, a report that
        // failed halfway would leave the program's threads stopped.
        for (HANDLE handle : paused_)
            state_.realResumeThread(handle);
    }
    TPausedThreads(const TPausedThreads&) = delete;
    TPausedThreads& operator=(const TPausedThreads&) = delete;

    void Pause(HANDLE handle)
    {
        // Making room can throw, so it happens before the thread is stopped. The push_back after
        // it then has space, and a thread that was suspended is sure to be in the list the
        // destructor resumes.
        paused_.reserve(paused_.size() + 1);
        if (state_.registry.Suspend(handle) != DWORD(-1))
            paused_.push_back(handle);
    }

private:
    TReporterState& state_;
    std::vector<HANDLE> paused_;
};

// The other shown threads' stacks, each followed by the stack of the thread that started it.
void WalkOtherThreads(TReporterState& state, TReportRun& run, const std::vector<TThreadInfo>& threads,
                      DWORD exceptionThread, const IQzMemory& memory, QzArch arch)
{
    std::vector<const TThreadInfo*> shown;
    std::vector<HANDLE> handles;
    for (const TThreadInfo& entry : threads) {
        // The exception thread's stack is already in the list. The current thread must be left out
        // because it would stop itself and never get to resume. Entries without a handle or stack
        // top, threads the options hide and ended threads are left out too.
        if (entry.threadId == exceptionThread || entry.threadId == GetCurrentThreadId() || !entry.handle ||
            !entry.stackTop || !ShowsThread(run.options, entry, state.mainThreadId) || !IsThreadAlive(entry.handle))
            continue;
        shown.push_back(&entry);
        handles.push_back(entry.handle);
    }
    // `shown`, `handles` and `copies` run in parallel: index i means the same thread in each of
    // them. Skipping an entry in only one would attach a stack to the wrong thread. `shown` points
    // into `threads`, which must not change meanwhile.
    std::vector<TQzThreadCopy> copies(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        copies[i].threadId = shown[i]->threadId;
        copies[i].stackTop = shown[i]->stackTop;
    }
    TRegisteredThreads control(state, std::move(handles));
    CopySuspendedThreads(copies, sizeof(CONTEXT), control);
    const QzAddressLookup lookup = Lookup(state);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        WalkThreadCopy(run.stack, copies[i], memory, arch, lookup);
        // The starter's stack has to follow directly, so that the report lists it below the thread
        // it started.
        WalkStarterCopy(run.stack, *shown[i], memory, arch, lookup);
    }
}

// The heading of a thread's block: its priority and class from the registry.
TQzThreadHeading ThreadHeading(TReporterState& state, const TQzTexts& texts)
{
    // The function keeps references to the state and to the texts. RunReport also stores it in the
    // run's details, which outlive its local texts, so it may be called only while RunReport is
    // active.
    return [&state, &texts](const TQuenzelDebugInfo& entry) {
        const std::optional<LONG> priority = state.registry.HeadingPriority(entry.threadId);
        std::string className;
        TThreadInfo info;
        // Through typeid the object gives its actual class, and the first name is the class
        // itself, not a base. A thread that is no longer registered or has no object gets an empty
        // class name.
        if (state.registry.Find(entry.threadId, info) && info.threadObject)
            className = TypeAndBaseNames(typeid(*info.threadObject)).front();
        return ThreadHeadingText(entry, texts, priority ? std::to_string(*priority) : "??", className,
                                 entry.threadId == state.mainThreadId);
    };
}

std::vector<TQzModuleRow> ModuleRows(TQzModuleRegistry& modules)
{
    // Brings the registry up to date first, so that the rows reflect the modules loaded now.
    modules.RefreshModules();
    std::vector<TQzModuleRow> rows;
    for (const auto& module : modules.Modules()) {
        TQzModuleRow row;
        row.handle = reinterpret_cast<std::uintptr_t>(module->Handle);
        row.fileName = module->Name;
        row.description = module->Description;
        row.version = module->Version;
        row.size = module->Size;
        row.modified = module->LastModified;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<TQzProcessRow> ProcessRows()
{
    std::vector<TQzProcessRow> rows;
    for (const TQuenzelProcessInfo& process : ReadProcessesList())
        rows.push_back({process.ID, process.Name, process.Description, process.Version, process.Memory,
                        process.PriorityClass, process.Threads});
    return rows;
}

TQzTexts ReportTexts(const TQuenzelModuleOptions& options)
{
    TQzTexts texts;
    // Each text is stored under the number of its message type, which is what lets the rest of the
    // code index by mt constants.
    for (int i = 0; i < kMessageTypeCount; ++i)
        texts[i] = options.GetCustomizedTexts(static_cast<TMessageType>(i));
    return texts;
}

std::string ProfileFolder(const TReporterState& state)
{
    return state.profileFolder.empty() ? UserProfileFolder() : state.profileFolder;
}

// The working place of files in the profile the log goes to.
TQzWorkingFile WorkingFileIn(const std::string& profileFolder)
{
    const std::string userFolder = PerUserFolder(profileFolder);
    // The folder is captured by value because the function is stored in state.logs and is called
    // after this one has returned.
    return [userFolder](std::string& name, bool programFolder, bool readOnly) {
        return GetWorkingFile(name, programFolder, readOnly, userFolder);
    };
}

// Marks the report running from checkpoint 704 until it ends.
class TRunningMark {
public:
    // Construction alone marks nothing. Until Set is called, ReloadReportOptions finds no running
    // report and leaves the options as they are.
    explicit TRunningMark(TReporterState& state) : state_(state) {}
    ~TRunningMark() { state_.runningReport = nullptr; }
    TRunningMark(const TRunningMark&) = delete;
    TRunningMark& operator=(const TRunningMark&) = delete;

    void Set(TReportRun& run) { state_.runningReport = &run; }

private:
    TReporterState& state_;
};

// The report's dialog session and options, reachable by the public API while the report runs.
class TReportMarks {
public:
    // The published pointers lead into `run`, so this object has to be destroyed before it;
    // ProcessException does so with an inner scope.
    TReportMarks(TReporterState& state, TReportRun& run) : state_(state)
    {
        state_.dialogSession = &run.session;
        state_.reportOptions = &run.options;
    }
    ~TReportMarks()
    {
        state_.dialogSession = nullptr;
        state_.reportOptions = nullptr;
    }
    TReportMarks(const TReportMarks&) = delete;
    TReportMarks& operator=(const TReportMarks&) = delete;

private:
    TReporterState& state_;
};

// A section inserted behind the general part, which then covers it: the General page shows it
// and the next section follows it.
void InsertSection(TReportRun& run, const std::string& section)
{
    if (section.empty())
        return;
    // The text is inserted at the old size, so the size may be changed only afterwards.
    InsertAfterGeneralPart(run.record.ReportText, run.generalPartSize, section);
    // The new general part covers the old one, two more characters and the section: 1000 and 200
    // give 1202, limited to the length of the text. The next section is then placed behind this
    // one, which keeps sections in the order they were added.
    const std::size_t size = std::min(run.record.ReportText.size(), run.generalPartSize + 2 + section.size());
    run.details.generalText = run.record.ReportText.substr(0, size);
    run.generalPartSize = size;
}

// An action event in the raising thread, with the Execute flag.
void RaiseAction(TReporterState& state, const TQuenzelExceptionRecord& record, TQuenzelActionType action,
                 bool& execute)
{
    // The lambda refers to this call's parameters, so it has to be finished when this function
    // returns; callers read `execute` right afterwards.
    RunInRaisingThread(
        [&] { state.events.Raise(&TQuenzelLogHandlers::OnExceptionActionNotify, record, action, execute); });
}

// The screenshot taken for the report: released when the report ends, whatever ended it.
class TScreenshotRelease {
public:
    explicit TScreenshotRelease(TReporterState& state) : state_(state) {}
    ~TScreenshotRelease()
    {
        // An exception that left a destructor would end the program, so a failure to release the
        // screenshot is swallowed here.
        try {
            Finish(false);
        } catch (...) {
        }
    }
    TScreenshotRelease(const TScreenshotRelease&) = delete;
    TScreenshotRelease& operator=(const TScreenshotRelease&) = delete;

    void Finish(bool attach)
    {
        if (done_)
            return;
        // Set before the call, so that a finishing step that throws is not run a second time by
        // the destructor.
        done_ = true;
        if (state_.delivery.finishScreenshot)
            state_.delivery.finishScreenshot(attach);
    }

private:
    TReporterState& state_;
    bool done_ = false;
};

TQzDialogReport DialogReport(const TReporterState& state, TReportRun& run, bool duplicate)
{
    TQzDialogReport report;
    // The dialogs get pointers to the run's options and details, not snapshots. Sections added and
    // options reloaded while a dialog is open are therefore visible through them.
    report.options = &run.options;
    report.dialogType = run.filter.dialog;
    report.message = run.record.ExceptionMessage;
    report.customMessage = state.customErrorMessage;
    report.reportsInRun = static_cast<int>(state.exceptionCount);
    report.duplicate = duplicate;
    report.details = &run.details;
    return report;
}

// The pipeline's steps the dialogs reach (they run in the raising thread already).
TQzDialogEvents DialogEvents(TReporterState& state, TReportRun& run)
{
    TQzDialogEvents events;
    events.terminating = [&state, &run](bool execute) {
        TQuenzelActionType action = atTerminating;
        state.events.Raise(&TQuenzelLogHandlers::OnExceptionActionNotify, run.record, action, execute);
        // The handler may have changed the shared options, so the run's own options are loaded
        // again before the dialog goes on.
        ReloadReportOptions();
        return execute;
    };
    events.customButtonClick = [&state, &run] {
        // Starts as false, so the dialog is told to close only when a handler asks for it.
        bool closeDialog = false;
        state.events.Raise(&TQuenzelLogHandlers::OnCustomButtonClickNotify, run.record, closeDialog);
        return closeDialog;
    };
    events.addSection = [&run](const std::string& header, const std::string& text, int index) {
        TLogItem section(index);
        section.AddHeader(header);
        section.AddItem("", text, true);
        InsertSection(run, section.GetString());
    };
    // A valid address the user typed: the report's sender and its item 3.3.
    events.emailChanged = [&state, &run](const std::string& address) {
        run.session.email = address;
        // Published, so that reading the options again after the dialog keeps it.
        if (TQuenzelModuleInfo* own = state.modules.LookupModule(state.module); own && own->Options)
            own->Options->SetSMTPFrom(address);
        run.options.SetSMTPFrom(address);
        // The report text and the general part shown in the dialog are separate strings, so the
        // address is put into both; otherwise the page shown and the report sent would differ.
        run.record.ReportText = WithReportEmail(run.record.ReportText, address);
        run.details.generalText = WithReportEmail(run.details.generalText, address);
    };
    events.readEmail = [] {
        TQzSystemIni ini;
        return ini.Access().ReadString("QuenzelLog.ini", "User", "Email", "");
    };
    events.writeEmail = [](const std::string& address) {
        TQzSystemIni ini;
        ini.Access().WriteString("QuenzelLog.ini", "User", "Email", address);
    };
    return events;
}

// How a report is shown: an error page for a web request, the standard output of a console
// program, else the error dialogs.
enum class TShowType { GUI, Console, Web };

TShowType ShowTypeOf(const TReporterState& state, TRaiserType mode)
{
    // The module is examined only when the mode is unknown; a known mode other than Web is not
    // questioned. The web test comes first because a CGI program is a console program as well and
    // would otherwise get plain text instead of a page.
    if (mode == TRaiserType::Web || (mode == TRaiserType::Unknown && IsWebApplication(state.module)))
        return TShowType::Web;
    return IsConsoleHost(state) ? TShowType::Console : TShowType::GUI;
}

// The caption and the report as one line on the standard output; throws when it cannot be written.
void WriteReportToConsole(const TQzTexts& texts, const std::string& report)
{
    const std::string line = texts[mtDialog_ErrorMsgCaption] + "\r\n\r\n" + report + "\r\n";
    // A program without a standard output gets null, while a failed call gives
    // INVALID_HANDLE_VALUE, so both are tested. A write that ends short is treated as a failure
    // too.
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD written = 0;
    if (!output || output == INVALID_HANDLE_VALUE ||
        !WriteFile(output, line.data(), static_cast<DWORD>(line.size()), &written, nullptr) || written != line.size())
        throw std::runtime_error(SystemErrorText(GetLastError()));
}

// The display step: the error dialogs, the console or the web page (or the display a test build
// put in their place). A fault here is noted as the last error and clears Execute; the report
// goes on.
void ShowReport(TReporterState& state, TReportRun& run, bool duplicate, TShowType form, bool& execute)
{
    const char* what = form == TShowType::Console ? "Console" : "GUI";
    try {
        if (state.reportDisplay) {
            // A replaced display decides about `execute` itself, as the error page does below; the
            // console and the dialogs get true only after they came through without an exception.
            state.reportDisplay(run.record, execute);
            return;
        }
        const TQzTexts texts = ReportTexts(run.options);
        switch (form) {
        case TShowType::Web:
            DeliverErrorPage(state.module, run.record.ReportText, run.options.HTMLLayout, texts, execute);
            return;
        case TShowType::Console:
            WriteReportToConsole(texts, run.record.ReportText);
            break;
        case TShowType::GUI:
            ShowReportDialogs(DialogReport(state, run, duplicate), run.session, DialogEvents(state, run));
            break;
        }
        execute = true;
    } catch (const std::exception& error) {
        const std::string message = error.what();
        SetLastQuenzelLogError(TQuenzelLogErrorCode::eeShowError, StepErrorNote(what, &message));
        execute = false;
    } catch (...) {
        SetLastQuenzelLogError(TQuenzelLogErrorCode::eeShowError, StepErrorNote(what, nullptr));
        execute = false;
    }
}

bool TerminationRequested(const TReporterState& state, const TReportRun& run)
{
    // The first flag belongs to this run's dialogs. The second is in the shared state and outlasts
    // the run, which is why ProcessException resets it when the program keeps running.
    return run.session.terminate || state.terminateRequested;
}

// After the delivery (or where nothing was sent): the screenshot's file goes and the
// auto-crash rule may ask for the program's end.
void AfterDelivery(TReporterState& state, TReportRun& run)
{
    if (state.delivery.afterDelivery)
        state.delivery.afterDelivery();
    if (const auto operation = state.recentReports.AutoCrashDue(run.options))
        ForceApplicationTermination(*operation);
}

// Files and version facts of the main module and of the module at the raise address, read once and
// used for the bug identifier, the report, the variables and the log's version check. The
// exception module's name is empty when the address lies in no module.
struct TReportFacts {
    std::string mainFile, exceptionModuleFile;
    TQzVersionFacts mainFacts, exceptionFacts;
};

// Two early returns leave out display, log and delivery: a filter that names another handler, and
// an event handler that clears `handled`. Step numbers go up along the way, so each new step needs
// its Checkpoint call before the work it stands for.
bool RunReport(TReporterState& state, TReportRun& run, const TDispatchParams& params, const TNotifyParams& notify)
{
    const QzArch arch = ProcessArch();
    const TQzProcessMemory memory;

    // Time, thread snapshot, address.
    const double exceptionTime = LocalNow();
    // Cleared first, because the message is set again only when this report's filter has one; an
    // earlier report's message would otherwise show up here.
    state.customErrorMessage.clear();
    Checkpoint(state, run, 1);
    const std::vector<TThreadInfo> threads = state.registry.Snapshot();
    const void* address = params.address;
    // The address behind a call is moved back by 5, so 0x401005 becomes 0x401000 and lookups meet
    // the call and not what follows it. params.address keeps its value for the comparison with the
    // stack copy.
    if (address && params.afterCall)
        address = static_cast<const char*>(address) - 5;
    state.modules.RemoveChangedModules();
    // A thread id of zero in the notification means the current thread.
    const DWORD threadId = notify.threadId ? notify.threadId : GetCurrentThreadId();
    run.record.RaisedObject = params.object;
    run.record.RaiseAddress = address;
    run.record.RaiseThreadId = threadId;

    // Options of the chosen module.
    TQuenzelModuleInfo* chosen = ChooseModule(state, run, params, address);
    if (chosen && chosen->Options) {
        run.options.Assign(*chosen->Options);
        run.optionsModule = chosen->Handle;
    }
    Checkpoint(state, run, 104);
    // With no module chosen the report still goes on, with default options and an empty module
    // name.
    run.options.ModuleName = chosen ? chosen->Name : std::string();
    run.options.ModuleHandle = reinterpret_cast<std::uintptr_t>(chosen ? chosen->Handle : nullptr);
    run.record.Options = &run.options;

    // The filters.
    Checkpoint(state, run, 2);
    Checkpoint(state, run, 201);
    // Filters are decided before the stacks are walked, so an exception that is left to another
    // handler costs little and stops no thread.
    run.filter = DecideByFilters(run.options, params.handled, ClassNamesOf(params));
    if (!run.filter.message.empty())
        state.customErrorMessage = state.reportVariables.Expand(run.filter.message, [](const std::string& name) {
            return GetEnvVariable(name);
        });
    Checkpoint(state, run, 3);
    if (run.filter.handler != fhtQuenzelLog)
        return CallerHandlesWithoutReport(run.filter.handler);

    // The exception's record and context, when readable.
    const EXCEPTION_RECORD* osRecord =
        params.record && IsValidBlockAddr(params.record, kOsRecordSize) ? params.record : nullptr;
    // A context whose flags are zero holds no registers and is treated as missing. Null is a
    // normal value from here on: the CPU section then falls back to the stack pointer of the
    // dispatch.
    const CONTEXT* context = params.context && params.context->ContextFlags != 0 &&
                                     IsValidBlockAddr(params.context, arch == QzArch::i686 ? kContext32Size : kContext64Size)
                                 ? params.context
                                 : nullptr;
    Checkpoint(state, run, 4);

    // The call stacks.
    if (params.givenCallStack)
        AddGivenStack(run.stack, params.givenStackText, threadId);
    else
        WalkExceptionStack(state, run.stack, params, address, threadId, memory, arch);

    TReportFacts facts;
    facts.mainFile = ModuleFile(GetModuleHandleW(nullptr));
    facts.mainFacts = ReadVersionFacts(facts.mainFile);
    facts.exceptionModuleFile = ModuleFile(ModuleOfAddress(address));
    facts.exceptionFacts = ReadVersionFacts(facts.exceptionModuleFile);
    run.record.ExceptionClass = ExceptionClassText(params);
    state.lastReportedClass = run.record.ExceptionClass;
    // The identifier has to be formed here, while the list holds the exception thread's entries
    // alone. The starter's and the other threads' stacks are appended below; with them included,
    // the same error could get a different identifier each time and duplicates would not be
    // recognised.
    run.record.BugId =
        BugIdentifier(ModuleNameText(facts.mainFile, facts.mainFacts.version),
                      ModuleNameText(facts.exceptionModuleFile, facts.exceptionFacts.version), run.record.ExceptionClass,
                      run.stack);

    TThreadInfo own;
    if (state.registry.Find(threadId, own))
        WalkStarterCopy(run.stack, own, memory, arch, Lookup(state));
    WalkOtherThreads(state, run, threads, threadId, memory, arch);
    Checkpoint(state, run, 5);

    // Pause: the threads the options name stay stopped until the report ends.
    TPausedThreads paused(state);
    // The exception's thread and the one running the report are never paused, since the event
    // handlers, the dialogs and the rest of this function need them.
    for (const TThreadInfo& entry : threads) {
        if (entry.threadId != threadId && entry.threadId != GetCurrentThreadId() && entry.handle &&
            PausesThread(run.options, entry, state.mainThreadId))
            paused.Pause(entry.handle);
    }
    Checkpoint(state, run, 6);

    std::vector<TQzModuleRow> moduleRows;
    std::vector<TQzProcessRow> processRows;
    // Without this option both lists stay empty, for the report text as well as for the pages of
    // the detailed dialog.
    if (run.options.LogOptions.Has(loSaveModulesAndProcessesSections)) {
        moduleRows = ModuleRows(state.modules);
        processRows = ProcessRows();
    }
    Checkpoint(state, run, 7);

    // The report text.
    run.record.Stack = &run.stack;
    run.record.OsExceptionRecord = osRecord;
    run.record.CpuContext = context;
    Checkpoint(state, run, 702);
    const TQzTexts texts = ReportTexts(run.options);
    run.record.ExceptionMessage =
        ExceptionMessageText(params, osRecord, reinterpret_cast<std::uintptr_t>(address), arch);

    TQzReportFacts reportFacts;
    reportFacts.startTime = ProcessStartTime();
    reportFacts.exceptionTime = exceptionTime;
    reportFacts.gmtHours = GetGMT();
    reportFacts.mainModuleFile = facts.mainFile;
    reportFacts.mainModuleDescription = facts.mainFacts.description;
    reportFacts.mainModuleVersion = facts.mainFacts.version;
    reportFacts.parameters = CommandLineParameters(GetCommandLineA());
    double compiled = 0;
    // The date is set only when the main module has data and the date can be read; otherwise the
    // field keeps its default.
    if (HasDebugData(state.modules.LookupModule(GetModuleHandleW(nullptr))) &&
        GetCompilationDate(state.modules, GetModuleHandleW(nullptr), false, compiled))
        reportFacts.compiledDate = compiled;
    reportFacts.exceptionAddress = reinterpret_cast<std::uintptr_t>(address);
    reportFacts.exceptionModuleFile = facts.exceptionModuleFile;
    reportFacts.exceptionModuleDescription = facts.exceptionFacts.description;
    reportFacts.exceptionModuleVersion = facts.exceptionFacts.version;
    reportFacts.exceptionType = run.record.ExceptionClass;
    reportFacts.exceptionMessage = run.record.ExceptionMessage;
    reportFacts.bugId = run.record.BugId;
    reportFacts.focusClass = notify.focusedClass;
    reportFacts.focusText = notify.focusedText;
    reportFacts.libraryFile = ModuleFile(state.module);
    reportFacts.arch = arch;
    reportFacts.upTime = [](double days) { return UpTimeText(days); };
    // The facts are moved into the source, so reportFacts must not be read below this line. The
    // source is used again for the delivery's system values.
    TQzSystemFieldSource source(std::move(reportFacts));

    TQzReportInput input;
    input.show = run.options.ShowOptions;
    input.logOptions = run.options.LogOptions;
    input.arch = arch;
    input.stack = &run.stack;
    input.shownDetails = ShownDebugDetails(run.options.CallStackOptions);
    input.threadHeading = ThreadHeading(state, texts);
    input.modules = &moduleRows;
    input.processes = &processRows;
    const std::uint64_t exceptionAddress = reinterpret_cast<std::uintptr_t>(address);
    // This and the CPU function refer to locals of RunReport and do their work when they are
    // called, so `input` must not be kept beyond this function.
    input.assembler = [&](std::string& heading, std::string& text) {
        TQzAsmSectionParams asmParams;
        asmParams.arch = arch;
        asmParams.title = texts[mtDialog_AsmHeader];
        asmParams.lookup = [&state](std::uint64_t at) { return state.modules.LookupAddress(at, true); };
        TQzAsmSection section = AssemblerSection(exceptionAddress, memory, asmParams);
        heading = std::move(section.heading);
        text = std::move(section.text);
    };
    input.cpu = [&] {
        std::optional<TQzCpuRegisters> registers;
        std::uint64_t stackPointer = params.stackPointer;
        if (context) {
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(context);
            registers = arch == QzArch::i686 ? RegistersFromContext32({bytes, sizeof(CONTEXT)})
                                             : RegistersFromContext64({bytes, sizeof(CONTEXT)});
            // Registers from the context are the better source for the stack position; the
            // dispatch's value stays only when there is no context or it cannot be decoded.
            if (registers)
                stackPointer = registers->sp;
        }
        const TQzCpuTitles titles{texts[mtCPU_Registers], texts[mtCPU_Stack], texts[mtCPU_MemoryDump]};
        return BuildCPUText(registers ? &*registers : nullptr, stackPointer, exceptionAddress, memory, arch, titles);
    };
    TQzReportParts parts;
    BuildLogText(source, texts, input, parts,
                 [&state, &run](std::int64_t number) { Checkpoint(state, run, number); });
    run.record.ReportText = parts.report;
    run.details.generalText = parts.generalPart;
    // Later insertions count from the start of the report text, so this size has to match the
    // general part as it stands there.
    run.generalPartSize = parts.generalPart.size();
    run.details.assemblerText = parts.asmText;
    run.details.cpuText = parts.cpuText;
    run.details.stack = &run.stack;
    run.details.shownDetails = input.shownDetails;
    run.details.threadHeading = input.threadHeading;
    run.details.moduleType = [&state](std::uint64_t handle) {
        const TQuenzelModuleInfo* module =
            state.modules.LookupModule(reinterpret_cast<HMODULE>(static_cast<std::uintptr_t>(handle)));
        return module ? module->ModuleType : mtUnknown;
    };
    run.details.compiledDate = [&state](std::uint64_t at) {
        double date = 0;
        HMODULE module = ModuleOfAddress(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(at)));
        // Zero stands for an unknown date, both for an address in no module and for a module whose
        // date cannot be read.
        return module && GetCompilationDate(state.modules, module, false, date) ? date : 0.0;
    };
    run.details.modules = moduleRows;
    run.details.processes = processRows;
    run.details.arch = arch;
    Checkpoint(state, run, 703);

    // Running from here on; duplicates counted in the log.
    TRunningMark running(state);
    Checkpoint(state, run, 704);
    running.Set(run);
    const EnvLookup environment = state.reportVariables.Lookup([](const std::string& name) {
        return GetEnvVariable(name);
    });
    // Has to be in place before CountDuplicateReport, the first step here that works with
    // state.logs.
    state.logs.workingFile = WorkingFileIn(ProfileFolder(state));
    const std::string logFileName = LogFileName(run.options, environment, ProfileFolder(state));
    const bool duplicate = CountDuplicateReport(state.logs, logFileName, run.options, run.record.BugId, true);
    Checkpoint(state, run, 705);
    ClearLastQuenzelLogError();
    Checkpoint(state, run, 706);
    // Set after the log's file name was formed, so the name cannot pick up this report's values.
    TQzReportVariables& variables = state.reportVariables;
    variables.Set("_MainModuleName", ExtractFileName(facts.mainFile));
    variables.Set("_MainModuleDesc", facts.mainFacts.description);
    variables.Set("_MainModuleVer", facts.mainFacts.version);
    variables.Set("_ExceptModuleName", ExtractFileName(facts.exceptionModuleFile));
    variables.Set("_ExceptModuleDesc", facts.exceptionFacts.description);
    variables.Set("_ExceptModuleVer", facts.exceptionFacts.version);
    variables.Set("_ExceptMsg", run.record.ExceptionMessage);
    variables.Set("_BugReport", run.record.ReportText);
    variables.Set("_LineBreak", "\r\n");

    // The main window back from the task bar before anything is shown (not for a frozen one).
    const bool local = params.mode != TRaiserType::Web;
    if (threadId == GetCurrentThreadId() &&
        RestoresMainWindow(run.options, local, MustSendReport(run.options, duplicate, SendModeSet(run.options))))
        RunInRaisingThread([] { RestoreMainWindow(); });

    // The exception events: a handler that clears Handled ends the report here.
    const TQuenzelExceptionRecord& record = run.record;
    bool handled = true;
    RunInRaisingThread([&] {
        state.events.Raise(params.handled ? &TQuenzelLogHandlers::OnHandledExceptionNotify
                                          : &TQuenzelLogHandlers::OnExceptionNotify,
                           record, handled);
    });
    // Captured before the display step, so the reporter's own dialogs are not yet on the screen.
    if (state.delivery.captureScreenshot)
        RunInRaisingThread([&] { state.delivery.captureScreenshot(run.options); });
    TScreenshotRelease screenshot(state);
    Checkpoint(state, run, 8);
    // The report is dropped before it is noted among the recent ones and before the count goes up.
    // The duplicate count above has already been made by then.
    if (!handled)
        return true;
    state.recentReports.Note(exceptionTime, run.options);

    // Custom data: a section of its own after the general part.
    std::vector<std::string> customData;
    RunInRaisingThread([&] { state.events.Raise(&TQuenzelLogHandlers::OnCustomDataRequest, record, customData); });
    // The insertion changes the report text itself, so the section is also in what is shown, saved
    // and sent later.
    if (!customData.empty() && run.options.ShowOptions.Has(soCustomData))
        InsertSection(run, CustomDataSection(customData, texts[mtLog_CustInfoHeader], 8));
    Checkpoint(state, run, 9);
    ++state.exceptionCount;
    Checkpoint(state, run, 10);

    // The display, announced to the action handlers, which may skip it.
    Checkpoint(state, run, 11);
    // A filter that matched has already fixed the kind of dialog; the options decide only for the
    // others.
    if (!run.filter.matched)
        run.filter.dialog = run.options.ExceptionDialogType;
    run.sendRequested = SendModeSet(run.options);
    run.screenshotRequested = run.options.CommonSendOptions.Has(sndSendScreenshot);
    // The session starts with what the options ask for. If a handler skips the display, these
    // values come back unchanged below; otherwise they carry the user's choice.
    run.session.userSend = run.sendRequested;
    run.session.userScreenshot = run.screenshotRequested;
    // Kept aside because saving the log can clear or replace the last error. It is put back after
    // the log only if no newer error is present.
    std::optional<std::pair<TQuenzelLogErrorCode, std::string>> displayError;
    const TShowType form = ShowTypeOf(state, params.mode);
    // A web client still needs an answer when no dialog is wanted, so it gets a page with the
    // exception message alone instead of the full report.
    if (run.filter.dialog == edtNone && form == TShowType::Web) {
        bool execute = true;
        RunInRaisingThread([&] {
            DeliverErrorPage(state.module, run.record.ExceptionMessage, run.options.HTMLLayout, texts, execute);
        });
    }
    if (run.filter.dialog != edtNone) {
        Checkpoint(state, run, 12);
        bool execute = true;
        // An error left by an earlier step would otherwise be taken for a failure of the display
        // below.
        ClearLastQuenzelLogError();
        RaiseAction(state, record, atShowingExceptionInfo, execute);
        if (execute) {
            Checkpoint(state, run, 13);
            RunInRaisingThread([&] { ShowReport(state, run, duplicate, form, execute); });
            if (GetLastQuenzelLogErrorCode() != TQuenzelLogErrorCode::eeNone)
                displayError.emplace(GetLastQuenzelLogErrorCode(), GetLastQuenzelLogErrorMsg());
            Checkpoint(state, run, 14);
            // `execute` now tells whether the display succeeded, no longer whether it was allowed.
            // If it was not allowed, this second event is not raised.
            RaiseAction(state, record, atShowedExceptionInfo, execute);
        }
        run.sendRequested = run.session.userSend;
        run.screenshotRequested = run.session.userScreenshot;
    }
    if (form == TShowType::GUI && local && ReproduceRequestShown(run.options, run.filter.dialog, duplicate, run.session.userSend)) {
        RunInRaisingThread([&] {
            TQzDialogReport report = DialogReport(state, run, duplicate);
            RunReproduceRequest(report, run.session, DialogEvents(state, run));
        });
    }

    // The screenshot goes with a report to be sent, and is released in any case.
    const bool send = MustSendReport(run.options, duplicate, run.sendRequested);
    // Finishing here makes the guard's destructor do nothing later. The picture is attached only
    // if the report is sent and the screenshot is still wanted, so a user who unticked it gets
    // neither.
    screenshot.Finish(send && run.screenshotRequested);
    Checkpoint(state, run, 15);

    // The log.
    DeleteLogAtVersionChange(state.logs, logFileName, run.options, facts.mainFacts.version);
    // Filled only when the log is saved and the whole log is to be sent. While it is empty, the
    // delivery sends the text of this report alone.
    std::string entireLog;
    if (run.options.SaveLogFile) {
        TQzLogSaveRequest request;
        request.logFileName = logFileName;
        request.reportText = run.record.ReportText;
        request.duplicate = duplicate;
        request.limit = run.options.ErrorsNumberToSave;
        request.sendEntireLog = send && run.options.CommonSendOptions.Has(sndSendEntireLog);
        request.deliveryCopy = &entireLog;
        TQzLogSaveEvents events;
        events.saving = [&](bool& execute) { RaiseAction(state, record, atSavingLogFile, execute); };
        events.error = [&](bool& retry) {
            // The error event is raised under the action for a saved log, and the handler answers
            // through `retry`.
            TQuenzelActionType action = atSavedLogFile;
            RunInRaisingThread(
                [&] { state.events.Raise(&TQuenzelLogHandlers::OnExceptionErrorNotify, record, action, retry); });
        };
        events.saved = [&](bool execute) { RaiseAction(state, record, atSavedLogFile, execute); };
        events.lastError = [](TQuenzelLogErrorCode code, const std::string& note) {
            if (code == TQuenzelLogErrorCode::eeNone)
                ClearLastQuenzelLogError();
            else
                SetLastQuenzelLogError(code, note);
        };
        SaveReportToLog(state.logs, request, events);
    }
    // A failed display stays the last error unless the log failed after it.
    if (displayError && GetLastQuenzelLogErrorCode() == TQuenzelLogErrorCode::eeNone)
        SetLastQuenzelLogError(displayError->first, displayError->second);
    // Copied this late so that the text includes the address and the sections added during the
    // dialogs.
    if (run.session.userCopy)
        CopyTextToClipboard(run.record.ReportText);
    Checkpoint(state, run, 16);
    if (send && state.delivery.deliver) {
        TReportDeliveryInput input;
        input.record = &run.record;
        input.textToSend = entireLog.empty() ? run.record.ReportText : entireLog;
        input.logFileName = logFileName;
        input.email = run.session.email;
        input.exceptionTime = exceptionTime;
        input.screenshot = run.screenshotRequested;
        input.appVersion = facts.mainFacts.version;
        input.osType = source.Value(itOSType);
        input.osBuild = source.Value(itOSBuildN);
        input.reproduceText = run.session.howToReproduce;
        RunInRaisingThread([&] { state.delivery.deliver(input); });
    }
    // Runs also when nothing was sent, because the screenshot's file has to go in that case too.
    AfterDelivery(state, run);
    Checkpoint(state, run, 17);
    // An end already requested has its own operation, so the filter's action applies only when
    // there is none.
    if (!TerminationRequested(state, run))
        if (const auto operation = FilterTermination(run.filter.action))
            ForceApplicationTermination(*operation);
    return run.options.BehaviourOptions.Has(boCallRTLExceptionEvent);
}

} // namespace

bool ProcessException(const TDispatchParams& params, const TNotifyParams& notify)
{
    TReporterState* state = ReporterState();
    // Without a running reporter nothing is recorded, and true is returned.
    if (!state)
        return true;
    // Declared outside the inner scope because the termination step still needs its session and
    // options. The published pointers to it are cleared before that step.
    TReportRun run;
    bool result = false;
    {
        TReportMarks marks(*state, run);
        try {
            result = RunReport(*state, run, params, notify);
        } catch (const std::exception& error) {
            // An exception inside the reporter must not leave through the code that reported the
            // first one. The result stays false, and the last checkpoint goes into the message.
            InternalErrorHandler(std::to_string(run.checkpoint), params.address, error.what());
        } catch (...) {
            InternalErrorHandler(std::to_string(run.checkpoint), params.address, "General internal error.");
        }
    }
    // The termination step, with every paused thread running again: restart or end as asked.
    if (TerminationRequested(*state, run)) {
        // An operation stored with the request goes before the one the options give the dialog's
        // button.
        const TTerminateBtnOperation operation =
            state->terminateOperation ? *state->terminateOperation : run.options.TerminateBtnOperation;
        // A fresh session is used because the request may have come through the shared state, with
        // the run's own flag still false.
        TQzDialogSession ending;
        ending.terminate = true;
        EndProgramAfterDialogs(ending, operation, state->startDirectory);
        // Still here: the operation keeps the program running.
        state->terminateRequested = false;
        // Together with the flag above this forgets the request; otherwise the next report would
        // end the program without being asked.
        state->terminateOperation.reset();
    }
    // A console program ends after a report from its main thread; not after the exception of a
    // COM member, which its caller receives as an error and may go on from.
    const DWORD reportThread = notify.threadId ? notify.threadId : GetCurrentThreadId();
    if (params.kind != TDispatchKind::SafeCall && IsConsoleHost(*state) && reportThread == state->mainThreadId)
        SystemProcessEnd().terminate(1);
    return result;
}

void SetReportDelivery(TReportDelivery delivery)
{
    if (TReporterState* state = ReporterState()) {
        // The steps are exchanged under the processing lock, so the exchange waits for whoever
        // holds it.
        TProcessingLock lock(*state);
        state->delivery = std::move(delivery);
    }
}

void SetReportDisplay(TReportDisplay display)
{
    if (TReporterState* state = ReporterState())
        state->reportDisplay = std::move(display);
}

void SetCheckpointObserver(TCheckpointObserver observer)
{
    if (TReporterState* state = ReporterState())
        state->checkpointObserver = observer;
}

void ReloadReportOptions()
{
    TReporterState* state = ReporterState();
    // Does nothing outside a report, nor in the early part of one before it is marked as running.
    // Texts that RunReport has already read are not renewed; the display step reads its own.
    if (!state || !state->runningReport)
        return;
    state->sharedOptions.LoadSharedData(state->runningReport->options, reinterpret_cast<std::uintptr_t>(state->module));
}
