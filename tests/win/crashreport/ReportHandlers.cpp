// A module of its own that takes part in the control's reports only through the control's
// plain event exports: two handler objects and the global handlers, by scenario, noting what
// they were asked in a log the test reads.
#include "base/ReporterApiEvents.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

namespace {

struct THandlerModule {
    std::mutex mutex;
    std::string log;
    QuenzelLogCreateHandlersProc create = nullptr;
    QuenzelLogFreeHandlersProc free = nullptr;
    QuenzelLogSetGlobalHandlersProc setGlobals = nullptr;
    void* objects[2] = {};
};

THandlerModule& Module()
{
    static THandlerModule module;
    return module;
}

void Note(const std::string& text)
{
    std::lock_guard lock(Module().mutex);
    Module().log += text + " ";
}

const char* Name(void* context)
{
    return static_cast<const char*>(context);
}

void NoteNotify(void* context, const QuenzelLogEventRecord* record, int*)
{
    Note(std::string("notify:") + Name(context) + ":" + record->ExceptionClass);
}

void StopReport(void*, const QuenzelLogEventRecord*, int* handled)
{
    Note("notify:stop");
    *handled = 0;
}

void NoteAction(void*, const QuenzelLogEventRecord*, int action, int*)
{
    Note("action:" + std::to_string(action));
}

void SkipDisplay(void*, const QuenzelLogEventRecord*, int action, int* execute)
{
    Note("action:" + std::to_string(action));
    if (action == 0) // atShowingExceptionInfo
        *execute = 0;
}

// Adds two lines after reading back what the list holds.
void AddCustomData(void*, const QuenzelLogEventRecord*, const QuenzelLogLines* lines)
{
    lines->Add(lines->List, "Operator=Ann");
    lines->Add(lines->List, " Channel = 2 ");
    std::string seen;
    for (int i = 0; i < lines->Count(lines->List); ++i) {
        char buffer[64];
        lines->Get(lines->List, i, buffer, sizeof buffer);
        seen += std::string(i ? "," : "") + buffer;
    }
    Note("data:" + seen);
}

} // namespace

extern "C" {

// Binds the control's exports and registers the scenario's handlers: 1 two objects and a
// global of each kind that notes; 2 a global that clears Handled; 3 a global that clears
// Execute at the display's announcement. 0 when an export is missing or refused.
__declspec(dllexport) int ReportHandlersInstall(HMODULE control, int scenario)
{
    THandlerModule& module = Module();
    module.create = reinterpret_cast<QuenzelLogCreateHandlersProc>(
        reinterpret_cast<void*>(GetProcAddress(control, "QuenzelLog_CreateHandlers")));
    module.free = reinterpret_cast<QuenzelLogFreeHandlersProc>(
        reinterpret_cast<void*>(GetProcAddress(control, "QuenzelLog_FreeHandlers")));
    module.setGlobals = reinterpret_cast<QuenzelLogSetGlobalHandlersProc>(
        reinterpret_cast<void*>(GetProcAddress(control, "QuenzelLog_SetGlobalHandlers")));
    if (!module.create || !module.free || !module.setGlobals)
        return 0;
    {
        std::lock_guard lock(module.mutex);
        module.log.clear();
    }
    QuenzelLogHandlerTable globals{};
    if (scenario == 1) {
        static char first[] = "first", second[] = "second";
        QuenzelLogHandlerTable table{};
        table.Context = first;
        table.ExceptionNotify = &NoteNotify;
        table.CustomDataRequest = &AddCustomData;
        module.objects[0] = module.create(&table);
        table = {};
        table.Context = second;
        table.ExceptionNotify = &NoteNotify;
        module.objects[1] = module.create(&table);
        static char global[] = "global";
        globals.Context = global;
        globals.ExceptionNotify = &NoteNotify;
        globals.ExceptionActionNotify = &NoteAction;
        if (!module.objects[0] || !module.objects[1])
            return 0;
    } else if (scenario == 2) {
        globals.ExceptionNotify = &StopReport;
        globals.ExceptionActionNotify = &NoteAction;
    } else if (scenario == 3) {
        globals.ExceptionActionNotify = &SkipDisplay;
    }
    return module.setGlobals(&globals);
}

// Unregisters everything this module registered.
__declspec(dllexport) void ReportHandlersRemove()
{
    THandlerModule& module = Module();
    if (!module.free)
        return;
    for (void*& object : module.objects) {
        module.free(object);
        object = nullptr;
    }
    module.setGlobals(nullptr);
}

// What the handlers noted: the text's length + 1 comes back; the buffer takes what fits.
__declspec(dllexport) int ReportHandlersLog(char* buffer, int size)
{
    std::lock_guard lock(Module().mutex);
    const std::string& log = Module().log;
    if (buffer && size > 0) {
        const std::size_t count = std::min(log.size(), static_cast<std::size_t>(size - 1));
        std::memcpy(buffer, log.data(), count);
        buffer[count] = '\0';
    }
    return static_cast<int>(log.size()) + 1;
}

} // extern "C"
