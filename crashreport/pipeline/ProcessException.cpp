#include "pipeline/ProcessException.h"

#include "pipeline/RaisingThread.h"
#include "pipeline/ReportDisplay.h"
#include "pipeline/ReportRun.h"
#include "pipeline/ReportStacks.h"
#include "base/ClassNames.h"
#include "runtime/Clipboard.h"
#include "system/ProcessServices.h"
#include "system/ProcessWindows.h"
#include "base/TextRoutines.h"
#include "system/Clock.h"
#include "report/CpuText.h"
#include "symbols/Qzdisasm.h"
#include "report/FieldSource.h"
#include "base/FileNames.h"
#include "system/Folders.h"
#include "report/FieldValues.h"
#include "base/ExceptionFilters.h"
#include "dialogs/ClassicDialog.h"
#include "symbols/ModuleFacts.h"
#include "symbols/ModuleRegistry.h"
#include "pipeline/PipelineRules.h"
#include "system/ProcessRestart.h"
#include "symbols/ProcessList.h"
#include "report/ReportText.h"
#include "system/SystemEnvironment.h"
#include "delivery/WebApplication.h"
#include "pipeline/ReportDelivery.h"
#include "api/ReporterApi.h"
#include "dispatch/ReporterState.h"
#include "base/ReporterTexts.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

namespace crashreport {

namespace {

constexpr std::size_t kOsRecordSize = 80;

void Checkpoint(TReporterState& state, TReportRun& run, std::int64_t number)
{
    run.checkpoint = number;
    if (TCheckpointObserver observer = state.report.checkpointObserver.load())
        observer(number);
}

HMODULE ModuleOfAddress(const void* address)
{
    HMODULE module = nullptr;
    if (!address || !GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                            GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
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
    HMODULE mainCandidate = given == state.module ? GetModuleHandleW(nullptr) : state.module;
    TQuenzelModuleInfo* candidate = state.modules.LookupModule(mainCandidate);
    Checkpoint(state, run, 102);
    if (!HasDebugData(chosen)) {
        chosen = state.modules.LookupModule(given);
        if (!chosen || (!chosen->HasData && HasDebugData(candidate)))
            chosen = candidate;
    }
    Checkpoint(state, run, 103);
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
    FILETIME created{}, exited{}, kernel{}, user{};
    FILETIME local{};
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user) ||
        !FileTimeToLocalFileTime(&created, &local))
        return LocalNow();
    const std::uint64_t ticks = (std::uint64_t(local.dwHighDateTime) << 32) | local.dwLowDateTime;
    return static_cast<double>(ticks) / 864000000000.0 - 109205.0;
}

// The names filters compare: the class and its ancestors.
std::vector<std::string> ClassNamesOf(const TDispatchParams& params)
{
    if (params.type)
        return TypeAndBaseNames(*params.type);
    if (params.className.empty())
        return {};
    return {params.className, "EExternal", "Exception", "TObject"};
}

// Item 2.5: the carried class text of an exception from outside, else the class name.
std::string ExceptionClassText(const TDispatchParams& params)
{
    if (!params.className.empty())
        return params.className;
    return params.object ? "Unknown exception type" : "EExternalException";
}

// Item 2.6: the message, an access violation's rewritten from its record.
std::string ExceptionMessageText(const TDispatchParams& params, const EXCEPTION_RECORD* record,
                                 std::uint64_t address, QzArch arch)
{
    std::string message = params.message;
    TQzAccessViolation av;
    if (record && record->ExceptionCode == EXCEPTION_ACCESS_VIOLATION &&
        ReadAccessViolation(*record, address, av))
        message = AccessViolationText(av, arch, params.message);
    if (message.empty() && !params.object && !record)
        message = "Unknown error message.";
    return WithFullStop(SanitizeReportText(message));
}

std::vector<TQzModuleRow> ModuleRows(TQzModuleRegistry& modules)
{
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

std::string ProfileFolder(const TReporterState& state)
{
    return state.report.profileFolder.empty() ? UserProfileFolder() : state.report.profileFolder;
}

// The working place of files in the profile the log goes to.
TQzWorkingFile WorkingFileIn(const std::string& profileFolder)
{
    const std::string userFolder = PerUserFolder(profileFolder);
    return [userFolder](std::string& name, bool programFolder, bool readOnly) {
        return GetWorkingFile(name, programFolder, readOnly, userFolder);
    };
}

// Marks the report running from checkpoint 704 until it ends.
class TRunningMark {
public:
    explicit TRunningMark(TReporterState& state) : state_(state) {}
    ~TRunningMark() { state_.report.running = nullptr; }
    TRunningMark(const TRunningMark&) = delete;
    TRunningMark& operator=(const TRunningMark&) = delete;

    void Set(TReportRun& run) { state_.report.running = &run; }

private:
    TReporterState& state_;
};

// The report's dialog session and options, reachable by the public API while the report runs.
class TReportMarks {
public:
    TReportMarks(TReporterState& state, TReportRun& run) : state_(state)
    {
        state_.presentation.dialogSession = &run.session;
        state_.presentation.reportOptions = &run.options;
        state_.report.record = &run.record;
    }
    ~TReportMarks()
    {
        state_.presentation.dialogSession = nullptr;
        state_.presentation.reportOptions = nullptr;
        state_.report.record = nullptr;
    }
    TReportMarks(const TReportMarks&) = delete;
    TReportMarks& operator=(const TReportMarks&) = delete;

private:
    TReporterState& state_;
};

// An action event in the raising thread, with the Execute flag.
void RaiseAction(TReporterState& state, const TQuenzelExceptionRecord& record, TQuenzelActionType action,
                 bool& execute)
{
    RunInRaisingThread(
        [&] { state.events.Raise(&TQuenzelLogHandlers::OnExceptionActionNotify, record, action, execute); });
}

// The screenshot taken for the report: released when the report ends, whatever ended it.
class TScreenshotRelease {
public:
    explicit TScreenshotRelease(TReportDelivery& steps) : steps_(steps) {}
    ~TScreenshotRelease()
    {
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
        done_ = true;
        if (steps_.finishScreenshot)
            steps_.finishScreenshot(attach);
    }

private:
    TReportDelivery& steps_;
    bool done_ = false;
};

bool TerminationRequested(const TReporterState& state, const TReportRun& run)
{
    return run.session.terminate || state.presentation.terminateRequested;
}

// After the delivery (or where nothing was sent): the report's temporary files go and the
// auto-crash rule may ask for the program's end.
void AfterDelivery(TPipelineState& pipeline, TReportRun& run)
{
    if (pipeline.deliverySteps.afterDelivery)
        pipeline.deliverySteps.afterDelivery();
    if (const auto operation = pipeline.recentReports.AutoCrashDue(run.options))
        ForceApplicationTermination(*operation);
}

// The exception: its time and class, the registered threads, the address (a call's return address taken
// back to the call), the thread and the record's first fields. Modules that changed since the
// last report are dropped first.
void NoteTheException(TReporterState& state, TReportRun& run)
{
    const TDispatchParams& params = run.params;
    run.exceptionTime = LocalNow();
    // The internal error handler names it from here on, whatever step of the report fails.
    state.report.lastReportedClass = ExceptionClassText(params);
    state.presentation.customErrorMessage.clear();
    Checkpoint(state, run, 1);
    run.threads = state.capture.registry.Snapshot();
    run.address = params.address;
    if (run.address && params.afterCall)
        run.address = static_cast<const char*>(run.address) - 5;
    state.modules.RemoveChangedModules();
    run.threadId = run.notify.threadId ? run.notify.threadId : GetCurrentThreadId();
    run.local = params.mode != TRaiserType::Web;
    run.record.RaisedObject = params.object;
    run.record.RaiseAddress = run.address;
    run.record.RaiseThreadId = run.threadId;
}

// The options of the chosen module, named after it.
void TakeModuleOptions(TReporterState& state, TReportRun& run)
{
    TQuenzelModuleInfo* chosen = ChooseModule(state, run, run.params, run.address);
    if (chosen && chosen->Options) {
        run.options.Assign(*chosen->Options);
        run.optionsModule = chosen->Handle;
    }
    Checkpoint(state, run, 104);
    run.options.ModuleName = chosen ? chosen->Name : std::string();
    run.options.ModuleHandle = reinterpret_cast<std::uintptr_t>(chosen ? chosen->Handle : nullptr);
    run.record.Options = &run.options;
}

// The filters' decision, and the text a matching filter gives the dialogs.
void ApplyFilters(TReporterState& state, TReportRun& run)
{
    Checkpoint(state, run, 2);
    Checkpoint(state, run, 201);
    run.filter = DecideByFilters(run.options, run.params.handled, ClassNamesOf(run.params));
    if (!run.filter.message.empty())
        state.presentation.customErrorMessage = state.report.variables.Expand(
            run.filter.message, [](const std::string& name) { return GetEnvVariable(name); });
    Checkpoint(state, run, 3);
}

// The exception's system record and context, when readable.
void ReadExceptionContext(TReporterState& state, TReportRun& run)
{
    const TDispatchParams& params = run.params;
    run.osRecord = params.record && IsValidBlockAddr(params.record, kOsRecordSize) ? params.record : nullptr;
    run.context =
        params.context && params.context->ContextFlags != 0 &&
                IsValidBlockAddr(params.context, run.arch == QzArch::i686 ? kContext32Size : kContext64Size)
            ? params.context
            : nullptr;
    Checkpoint(state, run, 4);
}

// The exception thread's stack: the one given, else walked.
void WalkExceptionThread(TReporterState& state, TReportRun& run)
{
    if (run.params.givenCallStack)
        AddGivenStack(run.stack, run.params.givenStackText, run.threadId);
    else
        WalkExceptionStack(state, run.stack, run.params, run.address, run.threadId, run.memory, run.arch);
}

// The modules' version facts, the exception's class and the bug identifier (of the exception
// thread's stack).
void IdentifyTheBug(TReportRun& run)
{
    TReportFacts& facts = run.facts;
    facts.mainFile = ModuleFile(GetModuleHandleW(nullptr));
    facts.mainFacts = ReadVersionFacts(facts.mainFile);
    facts.exceptionModuleFile = ModuleFile(ModuleOfAddress(run.address));
    facts.exceptionFacts = ReadVersionFacts(facts.exceptionModuleFile);
    run.record.ExceptionClass = ExceptionClassText(run.params);
    run.record.BugId = BugIdentifier(ModuleNameText(facts.mainFile, facts.mainFacts.version),
                                     ModuleNameText(facts.exceptionModuleFile, facts.exceptionFacts.version),
                                     run.record.ExceptionClass, run.stack);
}

// The stack of the thread that started the exception thread, then the other shown threads'.
void WalkOtherStacks(TReporterState& state, TReportRun& run)
{
    TThreadInfo own;
    if (state.capture.registry.Find(run.threadId, own))
        WalkStarterCopy(run.stack, own, run.memory, run.arch, Lookup(state));
    WalkOtherThreads(state, run, run.threads, run.threadId, run.memory, run.arch);
    Checkpoint(state, run, 5);
}

// The threads the options name stay stopped until the report ends.
void PauseThreads(TReporterState& state, TReportRun& run, TPausedThreads& paused)
{
    for (const TThreadInfo& entry : run.threads) {
        if (entry.threadId != run.threadId && entry.threadId != GetCurrentThreadId() && entry.handle &&
            PausesThread(run.options, entry, state.mainThreadId))
            paused.Pause(entry.handle);
    }
    Checkpoint(state, run, 6);
}

void ListModulesAndProcesses(TReporterState& state, TReportRun& run)
{
    if (run.options.LogOptions.Has(loSaveModulesAndProcessesSections)) {
        run.moduleRows = ModuleRows(state.modules);
        run.processRows = ProcessRows();
    }
    Checkpoint(state, run, 7);
}

// The facts the report's fields are read from.
TQzReportFacts FieldFacts(TReporterState& state, const TReportRun& run)
{
    const TReportFacts& facts = run.facts;
    TQzReportFacts reportFacts;
    reportFacts.startTime = ProcessStartTime();
    reportFacts.exceptionTime = run.exceptionTime;
    reportFacts.gmtHours = GetGMT();
    reportFacts.mainModuleFile = facts.mainFile;
    reportFacts.mainModuleDescription = facts.mainFacts.description;
    reportFacts.mainModuleVersion = facts.mainFacts.version;
    reportFacts.parameters = CommandLineParameters(GetCommandLineA());
    double compiled = 0;
    if (HasDebugData(state.modules.LookupModule(GetModuleHandleW(nullptr))) &&
        GetCompilationDate(state.modules, GetModuleHandleW(nullptr), false, compiled))
        reportFacts.compiledDate = compiled;
    reportFacts.exceptionAddress = reinterpret_cast<std::uintptr_t>(run.address);
    reportFacts.exceptionModuleFile = facts.exceptionModuleFile;
    reportFacts.exceptionModuleDescription = facts.exceptionFacts.description;
    reportFacts.exceptionModuleVersion = facts.exceptionFacts.version;
    reportFacts.exceptionType = run.record.ExceptionClass;
    reportFacts.exceptionMessage = run.record.ExceptionMessage;
    reportFacts.bugId = run.record.BugId;
    reportFacts.focusClass = run.notify.focusedClass;
    reportFacts.focusText = run.notify.focusedText;
    reportFacts.libraryFile = ModuleFile(state.module);
    reportFacts.arch = run.arch;
    reportFacts.upTime = [](double days) { return UpTimeText(days); };
    return reportFacts;
}

// What the report text is built from besides its fields: the stacks, the module and process
// lists, the assembler and CPU sections.
TQzReportInput ReportInput(TReporterState& state, TReportRun& run)
{
    TQzReportInput input;
    input.show = run.options.ShowOptions;
    input.logOptions = run.options.LogOptions;
    input.arch = run.arch;
    input.stack = &run.stack;
    input.shownDetails = ShownDebugDetails(run.options.CallStackOptions);
    input.threadHeading = ThreadHeading(state, run.texts);
    input.modules = &run.moduleRows;
    input.processes = &run.processRows;
    const std::uint64_t exceptionAddress = reinterpret_cast<std::uintptr_t>(run.address);
    input.assembler = [&state, &run, exceptionAddress](std::string& heading, std::string& text) {
        TQzAsmSectionParams asmParams;
        asmParams.arch = run.arch;
        asmParams.title = run.texts[mtDialog_AsmHeader];
        asmParams.lookup = [&state](std::uint64_t at) { return state.modules.LookupAddress(at, true); };
        TQzAsmSection section = AssemblerSection(exceptionAddress, run.memory, asmParams);
        heading = std::move(section.heading);
        text = std::move(section.text);
    };
    input.cpu = [&run, exceptionAddress] {
        std::optional<TQzCpuRegisters> registers;
        std::uint64_t stackPointer = run.params.stackPointer;
        if (run.context) {
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(run.context);
            registers = run.arch == QzArch::i686 ? RegistersFromContext32({bytes, sizeof(CONTEXT)})
                                                 : RegistersFromContext64({bytes, sizeof(CONTEXT)});
            if (registers)
                stackPointer = registers->sp;
        }
        const TQzCpuTitles titles{run.texts[mtCPU_Registers], run.texts[mtCPU_Stack],
                                  run.texts[mtCPU_MemoryDump]};
        return BuildCPUText(registers ? &*registers : nullptr, stackPointer, exceptionAddress, run.memory,
                            run.arch, titles);
    };
    return input;
}

// The report text and what the detailed dialog's pages show.
void BuildReportText(TReporterState& state, TReportRun& run)
{
    run.record.Stack = &run.stack;
    run.record.OsExceptionRecord = run.osRecord;
    run.record.CpuContext = run.context;
    Checkpoint(state, run, 702);
    run.texts = ReportTexts(run.options);
    run.record.ExceptionMessage = ExceptionMessageText(
        run.params, run.osRecord, reinterpret_cast<std::uintptr_t>(run.address), run.arch);
    run.source.emplace(FieldFacts(state, run));
    const TQzReportInput input = ReportInput(state, run);
    TQzReportParts parts;
    BuildLogText(*run.source, run.texts, input, parts,
                 [&state, &run](std::int64_t number) { Checkpoint(state, run, number); });
    run.record.ReportText = parts.report;
    run.details.generalText = parts.generalPart;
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
        return module && GetCompilationDate(state.modules, module, false, date) ? date : 0.0;
    };
    run.details.modules = run.moduleRows;
    run.details.processes = run.processRows;
    run.details.arch = run.arch;
    Checkpoint(state, run, 703);
}

// The log the report goes to, and whether it holds the same report already (counted there).
void FindDuplicate(TReporterState& state, TReportRun& run)
{
    const EnvLookup environment =
        state.report.variables.Lookup([](const std::string& name) { return GetEnvVariable(name); });
    state.report.logs.workingFile = WorkingFileIn(ProfileFolder(state));
    run.logFileName = LogFileName(run.options, environment, ProfileFolder(state));
    run.duplicate =
        CountDuplicateReport(state.report.logs, run.logFileName, run.options, run.record.BugId, true);
    Checkpoint(state, run, 705);
}

// The report's variables (%_BugReport% and the others).
void SetReportVariables(TReporterState& state, TReportRun& run)
{
    ClearLastQuenzelLogError();
    Checkpoint(state, run, 706);
    const TReportFacts& facts = run.facts;
    TQzReportVariables& variables = state.report.variables;
    variables.Set("_MainModuleName", ExtractFileName(facts.mainFile));
    variables.Set("_MainModuleDesc", facts.mainFacts.description);
    variables.Set("_MainModuleVer", facts.mainFacts.version);
    variables.Set("_ExceptModuleName", ExtractFileName(facts.exceptionModuleFile));
    variables.Set("_ExceptModuleDesc", facts.exceptionFacts.description);
    variables.Set("_ExceptModuleVer", facts.exceptionFacts.version);
    variables.Set("_ExceptMsg", run.record.ExceptionMessage);
    variables.Set("_BugReport", run.record.ReportText);
    variables.Set("_LineBreak", "\r\n");
}

// The main window back from the task bar before anything is shown (not for a frozen one).
void RestoreMainWindowFirst(TReportRun& run)
{
    if (run.threadId == GetCurrentThreadId() &&
        RestoresMainWindow(run.options, run.local,
                           MustSendReport(run.options, run.duplicate, SendModeSet(run.options))))
        RunInRaisingThread([] { RestoreMainWindow(); });
}

// The exception events; false when a handler cleared Handled (the report ends there).
bool RaiseExceptionEvents(TReporterState& state, TReportRun& run)
{
    bool handled = true;
    RunInRaisingThread([&] {
        state.events.Raise(run.params.handled ? &TQuenzelLogHandlers::OnHandledExceptionNotify
                                              : &TQuenzelLogHandlers::OnExceptionNotify,
                           run.record, handled);
    });
    return handled;
}

void CaptureScreenshot(TPipelineState& pipeline, TReportRun& run)
{
    if (pipeline.deliverySteps.captureScreenshot)
        RunInRaisingThread([&] { pipeline.deliverySteps.captureScreenshot(run.options); });
}

// Custom data: a section of its own after the general part.
void AddCustomData(TReporterState& state, TReportRun& run)
{
    std::vector<std::string> customData;
    RunInRaisingThread(
        [&] { state.events.Raise(&TQuenzelLogHandlers::OnCustomDataRequest, run.record, customData); });
    if (!customData.empty() && run.options.ShowOptions.Has(soCustomData))
        InsertSection(run, CustomDataSection(customData, run.texts[mtLog_CustInfoHeader], 8));
    Checkpoint(state, run, 9);
}

// The display, announced to the action handlers, which may skip it; what the user chose there
// decides the sending and the screenshot.
void PresentTheReport(TReporterState& state, TReportRun& run)
{
    Checkpoint(state, run, 11);
    if (!run.filter.matched)
        run.filter.dialog = run.options.ExceptionDialogType;
    run.sendRequested = SendModeSet(run.options);
    run.screenshotRequested = run.options.CommonSendOptions.Has(sndSendScreenshot);
    run.session.userSend = run.sendRequested;
    run.session.userScreenshot = run.screenshotRequested;
    run.form = ShowTypeOf(state, run.params.mode);
    if (run.filter.dialog == edtNone && run.form == TShowType::Web) {
        bool execute = true;
        RunInRaisingThread([&] {
            DeliverErrorPage(state.module, run.record.ExceptionMessage, run.options.HTMLLayout, run.texts,
                             execute);
        });
    }
    if (run.filter.dialog != edtNone) {
        Checkpoint(state, run, 12);
        bool execute = true;
        ClearLastQuenzelLogError();
        RaiseAction(state, run.record, atShowingExceptionInfo, execute);
        if (execute) {
            Checkpoint(state, run, 13);
            RunInRaisingThread([&] { ShowReport(state, run, run.duplicate, run.form, execute); });
            if (GetLastQuenzelLogErrorCode() != TQuenzelLogErrorCode::eeNone)
                run.displayError.emplace(GetLastQuenzelLogErrorCode(), GetLastQuenzelLogErrorMsg());
            Checkpoint(state, run, 14);
            RaiseAction(state, run.record, atShowedExceptionInfo, execute);
        }
        run.sendRequested = run.session.userSend;
        run.screenshotRequested = run.session.userScreenshot;
    }
}

void AskHowToReproduce(TReporterState& state, TReportRun& run)
{
    if (run.form == TShowType::GUI && run.local &&
        ReproduceRequestShown(run.options, run.filter.dialog, run.duplicate, run.session.userSend)) {
        RunInRaisingThread([&] {
            TQzDialogReport report = DialogReport(state, run, run.duplicate);
            RunReproduceRequest(report, run.session, DialogEvents(state, run));
        });
    }
}

// The log: emptied at a version change, then the report saved (and the whole log kept for the
// delivery when it goes out). A failed display stays the last error unless the log failed
// after it.
void SaveTheLog(TReporterState& state, TReportRun& run)
{
    DeleteLogAtVersionChange(state.report.logs, run.logFileName, run.options, run.facts.mainFacts.version);
    if (run.options.SaveLogFile) {
        const TQuenzelExceptionRecord& record = run.record;
        TQzLogSaveRequest request;
        request.logFileName = run.logFileName;
        request.reportText = run.record.ReportText;
        request.duplicate = run.duplicate;
        request.limit = run.options.ErrorsNumberToSave;
        request.sendEntireLog = run.send && run.options.CommonSendOptions.Has(sndSendEntireLog);
        request.deliveryCopy = &run.entireLog;
        TQzLogSaveEvents events;
        events.saving = [&](bool& execute) { RaiseAction(state, record, atSavingLogFile, execute); };
        events.error = [&](bool& retry) {
            TQuenzelActionType action = atSavedLogFile;
            RunInRaisingThread([&] {
                state.events.Raise(&TQuenzelLogHandlers::OnExceptionErrorNotify, record, action, retry);
            });
        };
        events.saved = [&](bool execute) { RaiseAction(state, record, atSavedLogFile, execute); };
        events.lastError = [](TQuenzelLogErrorCode code, const std::string& note) {
            if (code == TQuenzelLogErrorCode::eeNone)
                ClearLastQuenzelLogError();
            else
                SetLastQuenzelLogError(code, note);
        };
        SaveReportToLog(state.report.logs, request, events);
    }
    if (run.displayError && GetLastQuenzelLogErrorCode() == TQuenzelLogErrorCode::eeNone)
        SetLastQuenzelLogError(run.displayError->first, run.displayError->second);
}

void CopyWhenAsked(TReporterState& state, TReportRun& run)
{
    if (run.session.userCopy)
        CopyTextToClipboard(run.record.ReportText);
    Checkpoint(state, run, 16);
}

// The report (or the whole log) over the configured methods, then what follows the delivery.
void DeliverTheReport(TReporterState& state, TPipelineState& pipeline, TReportRun& run)
{
    if (run.send && pipeline.deliverySteps.deliver) {
        TReportDeliveryInput input;
        input.record = &run.record;
        input.textToSend = run.entireLog.empty() ? run.record.ReportText : run.entireLog;
        input.logFileName = run.logFileName;
        input.email = run.session.email;
        input.exceptionTime = run.exceptionTime;
        input.screenshot = run.screenshotRequested;
        input.lastPage = run.lastPage;
        input.appVersion = run.facts.mainFacts.version;
        input.osType = run.source->Value(itOSType);
        input.osBuild = run.source->Value(itOSBuildN);
        input.reproduceText = run.session.howToReproduce;
        RunInRaisingThread([&] { pipeline.deliverySteps.deliver(input); });
    }
    AfterDelivery(pipeline, run);
    Checkpoint(state, run, 17);
}

// The program's end a matching filter asks for, unless one was asked for already.
void EndAsTheFilterAsks(TReporterState& state, TReportRun& run)
{
    if (!TerminationRequested(state, run))
        if (const auto operation = FilterTermination(run.filter.action))
            ForceApplicationTermination(*operation);
}

// The report's steps in order; true when the caller's own handling should still run.
bool RunReport(TReporterState& state, TPipelineState& pipeline, TReportRun& run)
{
    NoteTheException(state, run);
    TakeModuleOptions(state, run);
    ApplyFilters(state, run);
    if (run.filter.handler != fhtQuenzelLog)
        return CallerHandlesWithoutReport(run.filter.handler);
    ReadExceptionContext(state, run);
    WalkExceptionThread(state, run);
    IdentifyTheBug(run);
    WalkOtherStacks(state, run);
    TPausedThreads paused(state);
    PauseThreads(state, run, paused);
    ListModulesAndProcesses(state, run);
    BuildReportText(state, run);

    // Running from here on; duplicates counted in the log.
    TRunningMark running(state);
    Checkpoint(state, run, 704);
    running.Set(run);
    FindDuplicate(state, run);
    SetReportVariables(state, run);
    // The page the program sent before the report (the error page comes later).
    run.lastPage = state.delivery.lastPage.Current();
    RestoreMainWindowFirst(run);

    // A handler that clears Handled ends the report here.
    const bool handled = RaiseExceptionEvents(state, run);
    CaptureScreenshot(pipeline, run);
    TScreenshotRelease screenshot(pipeline.deliverySteps);
    Checkpoint(state, run, 8);
    if (!handled)
        return true;
    pipeline.recentReports.Note(run.exceptionTime, run.options);
    AddCustomData(state, run);
    ++state.report.exceptionCount;
    Checkpoint(state, run, 10);

    PresentTheReport(state, run);
    AskHowToReproduce(state, run);
    // The screenshot goes with a report to be sent, and is released in any case.
    run.send = MustSendReport(run.options, run.duplicate, run.sendRequested);
    screenshot.Finish(run.send && run.screenshotRequested);
    Checkpoint(state, run, 15);

    SaveTheLog(state, run);
    CopyWhenAsked(state, run);
    DeliverTheReport(state, pipeline, run);
    EndAsTheFilterAsks(state, run);
    return run.options.BehaviourOptions.Has(boCallRTLExceptionEvent);
}

} // namespace

bool ProcessException(TReporterState& state, TPipelineState& pipeline, const TDispatchParams& params,
                      const TNotifyParams& notify)
{
    TReportRun run(params, notify);
    bool result = false;
    {
        TReportMarks marks(state, run);
        try {
            result = RunReport(state, pipeline, run);
        } catch (const std::exception& error) {
            InternalErrorHandler(std::to_string(run.checkpoint), params.address, error.what());
        } catch (...) {
            InternalErrorHandler(std::to_string(run.checkpoint), params.address, "General internal error.");
        }
    }
    // The termination step, with every paused thread running again: restart or end as asked.
    if (TerminationRequested(state, run)) {
        const TPresentationState& presentation = state.presentation;
        const TTerminateBtnOperation operation = presentation.terminateOperation
                                                     ? *presentation.terminateOperation
                                                     : run.options.TerminateBtnOperation;
        TQzDialogSession ending;
        ending.terminate = true;
        EndProgramAfterDialogs(ending, operation, state.startDirectory);
        // Still here: the operation keeps the program running.
        state.presentation.terminateRequested = false;
        state.presentation.terminateOperation.reset();
    }
    // A console program ends after a report from its main thread; not after the exception of a
    // COM member, which its caller receives as an error and may go on from.
    const DWORD reportThread = notify.threadId ? notify.threadId : GetCurrentThreadId();
    if (params.kind != TDispatchKind::SafeCall && IsConsoleHost(state) && reportThread == state.mainThreadId)
        SystemProcessEnd().terminate(1);
    return result;
}

} // namespace crashreport
