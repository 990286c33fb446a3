#include "ReporterApi.h"

#include "Exceptions.h"
#include "Format.h"
#include "Qzmodules.h"
#include "ReporterState.h"

using namespace crashreport;

namespace {

constexpr char kNotActive[] = "\r\nCannot use 'CurrentQuenzelLogOptions' function in module \"%s\" without activate "
                              "QuenzelLog.\r\nTo activate QuenzelLog use the new IDE \"Project/QuenzelLog Options...\" menu.";

[[noreturn]] void AssertionFailure(const std::string& message, int line)
{
    throw EAssertionFailed(message + " (QzReport, line " + std::to_string(line) + ")");
}

// The file name, without folder, of the module holding this code.
std::string OwnModuleFileName()
{
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCWSTR>(&CurrentQuenzelLogOptions), &module);
    char name[MAX_PATH * 2];
    const DWORD n = GetModuleFileNameA(module, name, sizeof name);
    std::string path(name, n);
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The state of a running reporter, else null.
TReporterState* RunningState()
{
    TReporterState* state = ReporterState();
    return state && state->installed ? state : nullptr;
}

TQuenzelModuleOptions* ModuleOptions(TReporterState& state)
{
    TQuenzelModuleInfo* info = state.modules.LookupModule(state.module);
    return info ? info->Options.get() : nullptr;
}

} // namespace

TQuenzelModuleOptions& CurrentQuenzelLogOptions()
{
    TReporterState* state = RunningState();
    if (!state)
        AssertionFailure(Format(kNotActive, {OwnModuleFileName()}), 15180);
    TProcessingLock lock(*state);
    TQuenzelModuleOptions* options = ModuleOptions(*state);
    if (!options)
        AssertionFailure(Format(kNotActive, {OwnModuleFileName()}), 15182);
    return *options;
}

TQuenzelStackList GetCurrentCallStack()
{
    TReporterState* state = RunningState();
    if (!state)
        return {};
    TProcessingLock lock(*state);
    return crashreport::GetCurrentCallStack(state->modules);
}

std::optional<TQuenzelStackList> GetLastExceptionCallStack()
{
    TReporterState* state = RunningState();
    if (!state)
        return std::nullopt;
    const TStackSnapshot::TView snapshot = state->snapshot.Copy();
    if (!snapshot.threadId)
        return std::nullopt;
    TProcessingLock lock(*state);
    TQzProcessMemory process;
    TQzStackCopyMemory memory(process, snapshot.start, snapshot.bytes);
    TQzWalkParams params;
    params.firstAddress = reinterpret_cast<std::uintptr_t>(snapshot.address);
    params.stackStart = snapshot.start;
    params.stackEnd = snapshot.start + (snapshot.bytes.empty() ? 0 : snapshot.bytes.size() - 1);
    params.threadId = snapshot.threadId;
    TQuenzelStackList list;
    RawStackWalk(list, params, memory, ProcessArch(),
        [state](std::uint64_t address, bool full) { return state->modules.LookupAddress(address, full); });
    return list;
}

std::optional<TQuenzelStackList> GetCallStackByLevels(int firstLevel, int levels)
{
    TReporterState* state = RunningState();
    if (!state)
        return std::nullopt;
    TProcessingLock lock(*state);
    const TQuenzelModuleOptions* options = ModuleOptions(*state);
    if (!options)
        return std::nullopt;
    return crashreport::GetCallStackByLevels(state->modules, *options, firstLevel, levels);
}

void CallStackToStrings(const TQuenzelStackList* list, std::vector<std::string>& strings)
{
    TReporterState* state = RunningState();
    if (!list || !state)
        return;
    TProcessingLock lock(*state);
    const TQuenzelModuleOptions* options = ModuleOptions(*state);
    if (!options)
        return;
    const TQzCallStackTitles titles{options->GetCustomizedTexts(mtCallStack_Address),
        options->GetCustomizedTexts(mtCallStack_Name), options->GetCustomizedTexts(mtCallStack_Unit),
        options->GetCustomizedTexts(mtCallStack_Class), options->GetCustomizedTexts(mtCallStack_Procedure),
        options->GetCustomizedTexts(mtCallStack_Line)};
    crashreport::CallStackToStrings(*list, titles, strings);
}

bool ForceApplicationTermination(TTerminateBtnOperation operation)
{
    TReporterState* state = RunningState();
    if (!state)
        return false;
    TProcessingLock lock(*state);
    if (state->dialogSession)
        state->dialogSession->terminate = true;
    else
        state->terminateRequested = true;
    state->terminateOperation = operation;
    TQuenzelModuleOptions* options = state->reportOptions ? state->reportOptions : ModuleOptions(*state);
    if (options)
        options->SetTerminateBtnOperation(operation);
    return true;
}

void SetCustomErrorMessage(const std::string& text)
{
    if (TReporterState* state = RunningState()) {
        TProcessingLock lock(*state);
        state->customErrorMessage = text;
    }
}

void StartAntiFreeze()
{
    if (TReporterState* state = RunningState())
        state->watchdog.StartSection();
}

void EndAntiFreeze()
{
    if (TReporterState* state = RunningState())
        state->watchdog.EndSection();
}

extern "C" BOOL QzForceApplicationTermination(int operation)
{
    if (operation < tbNone || operation > tbRestart)
        return FALSE;
    try {
        return ForceApplicationTermination(static_cast<TTerminateBtnOperation>(operation)) ? TRUE : FALSE;
    } catch (...) {
        return FALSE;
    }
}

extern "C" void QzSetCustomErrorMessage(const char* text)
{
    try {
        SetCustomErrorMessage(text ? text : "");
    } catch (...) {
    }
}

extern "C" void QzStartAntiFreeze()
{
    StartAntiFreeze();
}

extern "C" void QzEndAntiFreeze()
{
    EndAntiFreeze();
}
