// The state of one report as the pipeline's steps pass it on.
#pragma once

#include "report/CpuText.h"
#include "dialogs/DetailDialog.h"
#include "dialogs/DialogPresenter.h"
#include "report/EventHandlers.h"
#include "dispatch/Dispatcher.h"
#include "report/FieldSource.h"
#include "base/ExceptionFilters.h"
#include "symbols/ModuleFacts.h"
#include "symbols/ModuleRegistry.h"
#include "symbols/ProcessList.h"
#include "capture/ProcessMemory.h"
#include "report/ReportText.h"
#include "base/ReporterTexts.h"
#include "capture/ThreadRegistry.h"

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace crashreport {

// The version facts of the main module and of the module holding the exception's address.
struct TReportFacts {
    std::string mainFile, exceptionModuleFile;
    TQzVersionFacts mainFacts, exceptionFacts;
};

// How a report is shown: an error page for a web request, the standard output of a console
// program, else the error dialogs.
enum class TShowType { GUI, Console, Web };

// The state of one report: what the dispatch gave, and what each step leaves to the later ones.
struct TReportRun {
    TReportRun(const TDispatchParams& dispatch, const TNotifyParams& notice)
        : params(dispatch), notify(notice)
    {
    }
    TReportRun(const TReportRun&) = delete;
    TReportRun& operator=(const TReportRun&) = delete;

    const TDispatchParams& params;
    const TNotifyParams& notify;
    const QzArch arch = ProcessArch();
    const TQzProcessMemory memory;

    TQuenzelExceptionRecord record;
    TQuenzelModuleOptions options;
    HMODULE optionsModule = nullptr;
    std::int64_t checkpoint = 0;

    // The exception: its time, the registered threads then, where and in which thread it was
    // raised, and its system record and context when readable.
    double exceptionTime = 0;
    std::vector<TThreadInfo> threads;
    const void* address = nullptr;
    DWORD threadId = 0;
    const EXCEPTION_RECORD* osRecord = nullptr;
    const CONTEXT* context = nullptr;

    TQuenzelStackList stack;
    TQzFilterDecision filter;
    TReportFacts facts;
    std::vector<TQzModuleRow> moduleRows;
    std::vector<TQzProcessRow> processRows;
    TQzTexts texts;                             // the options' texts when the report text is built
    std::optional<TQzSystemFieldSource> source; // the report's field values
    TQzDialogSession session;                   // the dialogs' state and the user's choices
    TQzDetailedReport details;                  // what the detailed dialog's pages show
    std::size_t generalPartSize = 0;            // of the report text: sections go in behind it

    std::string logFileName;
    bool duplicate = false; // the log holds the same report already
    bool local = true;      // not raised in a web request
    TShowType form = TShowType::GUI;
    bool sendRequested = false;
    bool screenshotRequested = false;
    bool send = false;     // the report goes out
    std::string entireLog; // the whole log, when it goes out instead of the report
    // The CGI program's last page as the report began.
    std::optional<std::string> lastPage;
    // The display's failure, the last error again unless the log fails after it.
    std::optional<std::pair<TQuenzelLogErrorCode, std::string>> displayError;
};

} // namespace crashreport
