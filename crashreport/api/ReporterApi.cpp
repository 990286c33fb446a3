#include "api/ReporterApi.h"

#include "support/Exceptions.h"
#include "text/Format.h"
#include "dialogs/DialogPresenter.h"
#include "symbols/ModuleRegistry.h"
#include "api/EventsComponent.h"
#include "dispatch/ReporterState.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace crashreport {

namespace {

constexpr char kNotActive[] =
    "\r\nCannot use 'CurrentQuenzelLogOptions' function in module \"%s\" without activate "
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
    const TStackSnapshot::TView snapshot = state->capture.snapshot.Copy();
    if (!snapshot.threadId)
        return std::nullopt;
    TProcessingLock lock(*state);
    TQzProcessMemory process;
    TQzWalkParams params;
    params.firstAddress = reinterpret_cast<std::uintptr_t>(snapshot.address);
    params.threadId = snapshot.threadId;
    TQuenzelStackList list;
    WalkStackCopy(
        list, params, process, snapshot.start, snapshot.bytes, ProcessArch(),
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
    const TQzCallStackTitles titles{
        options->GetCustomizedTexts(mtCallStack_Address),   options->GetCustomizedTexts(mtCallStack_Name),
        options->GetCustomizedTexts(mtCallStack_Unit),      options->GetCustomizedTexts(mtCallStack_Class),
        options->GetCustomizedTexts(mtCallStack_Procedure), options->GetCustomizedTexts(mtCallStack_Line)};
    crashreport::CallStackToStrings(*list, titles, strings);
}

bool ForceApplicationTermination(TTerminateBtnOperation operation)
{
    TReporterState* state = RunningState();
    if (!state)
        return false;
    TProcessingLock lock(*state);
    if (state->presentation.dialogSession)
        state->presentation.dialogSession->terminate = true;
    else
        state->presentation.terminateRequested = true;
    state->presentation.terminateOperation = operation;
    TQuenzelModuleOptions* options =
        state->presentation.reportOptions ? state->presentation.reportOptions : ModuleOptions(*state);
    if (options)
        options->SetTerminateBtnOperation(operation);
    return true;
}

void SetCustomErrorMessage(const std::string& text)
{
    if (TReporterState* state = RunningState()) {
        TProcessingLock lock(*state);
        state->presentation.customErrorMessage = text;
    }
}

void StartAntiFreeze()
{
    if (TReporterState* state = RunningState())
        state->capture.watchdog.StartSection();
}

void EndAntiFreeze()
{
    if (TReporterState* state = RunningState())
        state->capture.watchdog.EndSection();
}

namespace {

using TLines = std::vector<std::string>;

int LinesCount(void* list)
{
    return static_cast<int>(static_cast<TLines*>(list)->size());
}

int LinesGet(void* list, int index, char* buffer, int size)
{
    const TLines& lines = *static_cast<TLines*>(list);
    if (index < 0 || static_cast<std::size_t>(index) >= lines.size())
        return 0;
    const std::string& line = lines[static_cast<std::size_t>(index)];
    if (buffer && size > 0) {
        const std::size_t count = std::min(line.size(), static_cast<std::size_t>(size - 1));
        std::memcpy(buffer, line.data(), count);
        buffer[count] = '\0';
    }
    return static_cast<int>(line.size()) + 1;
}

void LinesAdd(void* list, const char* line)
{
    if (line)
        static_cast<TLines*>(list)->emplace_back(line);
}

void LinesClear(void* list)
{
    static_cast<TLines*>(list)->clear();
}

using TFlagProc = void (*)(void*, const QuenzelLogEventRecord*, int*);
using TActionProc = void (*)(void*, const QuenzelLogEventRecord*, int, int*);
using TLinesProc = void (*)(void*, const QuenzelLogEventRecord*, const QuenzelLogLines*);

TExceptionNotify FlagHandler(void* context, TFlagProc proc)
{
    if (!proc)
        return {};
    return [context, proc](const TQuenzelExceptionRecord& record, bool& flag) {
        const QuenzelLogEventRecord shown = RecordView(record);
        int value = flag ? 1 : 0;
        proc(context, &shown, &value);
        flag = value != 0;
    };
}

TExceptionActionNotify ActionHandler(void* context, TActionProc proc)
{
    if (!proc)
        return {};
    return [context, proc](const TQuenzelExceptionRecord& record, TQuenzelActionType action, bool& flag) {
        const QuenzelLogEventRecord shown = RecordView(record);
        int value = flag ? 1 : 0;
        proc(context, &shown, static_cast<int>(action), &value);
        flag = value != 0;
    };
}

TLinesRequestNotify LinesHandler(void* context, TLinesProc proc)
{
    if (!proc)
        return {};
    return [context, proc](const TQuenzelExceptionRecord& record, TLines& lines) {
        const QuenzelLogEventRecord shown = RecordView(record);
        const QuenzelLogLines access{&lines, &LinesCount, &LinesGet, &LinesAdd, &LinesClear};
        proc(context, &shown, &access);
    };
}

TQuenzelLogHandlers Bind(const QuenzelLogHandlerTable& table)
{
    void* const context = table.Context;
    TQuenzelLogHandlers handlers;
    handlers.OnExceptionNotify = FlagHandler(context, table.ExceptionNotify);
    handlers.OnHandledExceptionNotify = FlagHandler(context, table.HandledExceptionNotify);
    handlers.OnExceptionActionNotify = ActionHandler(context, table.ExceptionActionNotify);
    handlers.OnExceptionErrorNotify = ActionHandler(context, table.ExceptionErrorNotify);
    if (auto proc = table.PasswordRequest)
        handlers.OnPasswordRequest = [context, proc](const TQuenzelExceptionRecord& record,
                                                     std::string& password) {
            const QuenzelLogEventRecord shown = RecordView(record);
            char buffer[256] = {};
            std::memcpy(buffer, password.data(), std::min<std::size_t>(password.size(), 255));
            proc(context, &shown, buffer, sizeof buffer);
            password.assign(buffer, strnlen(buffer, 255));
        };
    handlers.OnCustomDataRequest = LinesHandler(context, table.CustomDataRequest);
    handlers.OnAttachedFilesRequest = LinesHandler(context, table.AttachedFilesRequest);
    handlers.OnCustomWebFieldsRequest = LinesHandler(context, table.CustomWebFieldsRequest);
    handlers.OnCustomButtonClickNotify = FlagHandler(context, table.CustomButtonClickNotify);
    return handlers;
}

// A handler object of another module, registered while it lives.
class TForeignHandlers : public TQuenzelLog {
public:
    explicit TForeignHandlers(const QuenzelLogHandlerTable& table)
    {
        static_cast<TQuenzelLogHandlers&>(*this) = Bind(table);
    }
};

} // namespace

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

} // namespace crashreport

// The events' exports, at global scope with their declarations.
using namespace crashreport;

void* QuenzelLog_CreateHandlers(const QuenzelLogHandlerTable* table)
{
    if (!table || !RunningState())
        return nullptr;
    try {
        return new TForeignHandlers(*table);
    } catch (...) {
        return nullptr;
    }
}

void QuenzelLog_FreeHandlers(void* handlers)
{
    delete static_cast<TForeignHandlers*>(handlers);
}

int QuenzelLog_SetGlobalHandlers(const QuenzelLogHandlerTable* table)
{
    TQuenzelLogHandlers* globals = QuenzelLogGlobalHandlers();
    if (!globals || !RunningState())
        return 0;
    *globals = table ? Bind(*table) : TQuenzelLogHandlers();
    return 1;
}
