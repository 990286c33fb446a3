// The handlers a host gives the crash reporter: handler objects registered with the module's
// event registry and nine global handlers; the record every event receives; the custom data
// that a report shows as its "Custom Information" section.
#pragma once

#include "base/ModuleOptions.h"
#include "base/ReporterApiEvents.h"
#include "symbols/StackScan.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace crashreport {

// The report being made, as the handlers and the display see it.
struct TQuenzelExceptionRecord {
    const void* RaisedObject = nullptr;
    const void* RaiseAddress = nullptr;
    std::uint32_t RaiseThreadId = 0;
    const void* OsExceptionRecord = nullptr; // the system's exception record, or null
    const void* CpuContext = nullptr;        // the thread's context record, or null
    std::string ReportText;
    const TQuenzelStackList* Stack = nullptr;
    TQuenzelModuleOptions* Options = nullptr;
    std::string ExceptionClass;   // as item 2.5 shows it
    std::string ExceptionMessage; // as item 2.6 shows it
    std::string BugId;
};

// The record as handlers of another module see it; its texts live as long as the record's.
inline QuenzelLogEventRecord RecordView(const TQuenzelExceptionRecord& record)
{
    QuenzelLogEventRecord view{};
    view.ExceptionAddress = record.RaiseAddress;
    view.ThreadId = record.RaiseThreadId;
    view.ExceptionClass = record.ExceptionClass.c_str();
    view.ExceptionMessage = record.ExceptionMessage.c_str();
    view.BugId = record.BugId.c_str();
    return view;
}

enum TQuenzelActionType : std::uint8_t {
    atShowingExceptionInfo,
    atShowedExceptionInfo,
    atSavingLogFile,
    atSavedLogFile,
    atSendingEmail,
    atSentEmail,
    atSendingWebMessage,
    atSentWebMessage,
    atTerminating
};

using TExceptionNotify = std::function<void(const TQuenzelExceptionRecord& record, bool& handled)>;
using TExceptionActionNotify =
    std::function<void(const TQuenzelExceptionRecord& record, TQuenzelActionType action, bool& execute)>;
using TExceptionErrorNotify =
    std::function<void(const TQuenzelExceptionRecord& record, TQuenzelActionType action, bool& retry)>;
using TPasswordRequestNotify =
    std::function<void(const TQuenzelExceptionRecord& record, std::string& password)>;
// Custom data ("name=value" lines), attached files, web fields.
using TLinesRequestNotify =
    std::function<void(const TQuenzelExceptionRecord& record, std::vector<std::string>& lines)>;
using TCustomButtonClickNotify =
    std::function<void(const TQuenzelExceptionRecord& record, bool& closeDialog)>;

// One handler of each kind; an empty one is not asked.
struct TQuenzelLogHandlers {
    TExceptionNotify OnExceptionNotify;
    TExceptionNotify OnHandledExceptionNotify;
    TExceptionActionNotify OnExceptionActionNotify;
    TExceptionErrorNotify OnExceptionErrorNotify;
    TPasswordRequestNotify OnPasswordRequest;
    TLinesRequestNotify OnCustomDataRequest;
    TLinesRequestNotify OnAttachedFilesRequest;
    TLinesRequestNotify OnCustomWebFieldsRequest;
    TCustomButtonClickNotify OnCustomButtonClickNotify;
};

// The handler objects of a module, in the order they were registered, and the module's global
// handlers. An event asks the objects from the last registered to the first, then the global
// handler.
class TQzEventRegistry {
public:
    void Add(const TQuenzelLogHandlers* handlers);
    void Remove(const TQuenzelLogHandlers* handlers);

    TQuenzelLogHandlers Globals;

    template <class Handler, class... Args>
    void Raise(Handler TQuenzelLogHandlers::*kind, Args&... args) const
    {
        const std::vector<const TQuenzelLogHandlers*> objects = objects_;
        for (auto object = objects.rbegin(); object != objects.rend(); ++object)
            if ((*object)->*kind)
                ((*object)->*kind)(args...);
        if (Globals.*kind)
            (Globals.*kind)(args...);
    }

private:
    std::vector<const TQuenzelLogHandlers*> objects_;
};

// The "Custom Information" section of custom-data lines: one item per line, labelled by the
// trimmed part before its first "=", valued by the trimmed part after the "=" of the first line
// of that name. `section` is the section's number; empty without lines.
std::string CustomDataSection(const std::vector<std::string>& lines, const std::string& header, int section);

// The section inserted after the general part of a report (and its line break).
void InsertAfterGeneralPart(std::string& report, std::size_t generalPartLength, const std::string& section);

} // namespace crashreport
