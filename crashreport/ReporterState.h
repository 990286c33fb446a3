#pragma once

// The crash reporter's module-wide state (internal to the reporter).

#include "CrashReporter.h"
#include "Dispatcher.h"
#include "ImportPatch.h"
#include "MethodHooks.h"
#include "ProcessException.h"
#include "ProcessMemory.h"
#include "Qzlogmanager.h"
#include "Qzdialog.h"
#include "Qzmodules.h"
#include "Qzenvironment.h"
#include "QzSharedOptions.h"
#include "QzpipelineRules.h"
#include "ReportDeliverySteps.h"
#include "ThreadExceptionState.h"
#include "ThreadRegistry.h"
#include "Qzwatchdog.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <vector>

class TCrashReportSink final : public IExceptionSink {
public:
    void ExceptionAtBoundary(TBoundary boundary) noexcept override;
};

struct TReporterState {
    HMODULE module = nullptr;
    std::uintptr_t moduleBase = 0;
    std::uintptr_t moduleEnd = 0;
    bool installed = false;
    std::atomic<bool> active{true};
    // boCatchHandledExceptions of the module's options as last published (read at every
    // handled exception, without the processing lock).
    std::atomic<bool> catchHandled{false};
    DWORD mainThreadId = 0;
    HANDLE mainThread = nullptr;
    std::string startDirectory; // the current directory at start-up (a restart runs there)
    crashreport::TQzSharedOptions sharedOptions;

    TThreadRegistry registry;
    TImportPatches imports;
    THookedMethods methods;
    TProcessCodeMemory codeMemory;
    TSpliceTable splices{codeMemory};
    TStackSnapshot snapshot;
    crashreport::TQzModuleRegistry modules; // used under the processing lock
    CRITICAL_SECTION processing{};

    std::mutex switchLock;
    std::vector<DWORD> switchedOff; // threads in which the reporter is off

    // Raise notes: the current raise and the last non-null one.
    std::atomic<const void*> currentObject{nullptr};
    std::atomic<const void*> currentAddress{nullptr};
    std::atomic<bool> currentAfterCall{false};
    std::atomic<const void*> lastObject{nullptr};
    std::atomic<const void*> lastAddress{nullptr};
    std::atomic<const std::type_info*> lastType{nullptr};

    void* firstChanceHandler = nullptr;
    void* reservation = nullptr; // 16 MB, released while a report runs
    IExceptionSink* previousSink = nullptr;
    TCrashReportSink sink;
    ICrashDisplay* display = nullptr;
    // The report's variables (%_BugReport% and the others); never put into the process environment.
    crashreport::TQzReportVariables reportVariables;
    TReportStep reportStep;
    TReportDisplay reportDisplay;
    // The host is taken for a windowed program whatever its subsystem (test programs that show
    // the dialogs from a console program).
    bool windowedHost = false;
    crashreport::TQzEventRegistry events; // not locked: handlers run under the processing lock
    crashreport::TQzLogManager logs;
    std::string profileFolder; // whose QuenzelLog folder takes the log; empty: the user's
    // The report from its checkpoint 704 to its end, else null.
    TReportRun* runningReport = nullptr;
    std::atomic<TCheckpointObserver> checkpointObserver{nullptr};
    unsigned exceptionCount = 0;
    std::string lastReportedClass; // the class of the last report's exception
    std::atomic<TDispatchObserver> observer{nullptr};

    // The dialogs' state of the report being processed and its options (set by the pipeline
    // for the report's run, null otherwise), and what is asked for before one runs.
    crashreport::TQzDialogSession* dialogSession = nullptr;
    crashreport::TQuenzelModuleOptions* reportOptions = nullptr;
    bool terminateRequested = false;  // ForceApplicationTermination outside a report
    // The operation ForceApplicationTermination asked for (else the report's options decide).
    std::optional<crashreport::TTerminateBtnOperation> terminateOperation;
    std::string customErrorMessage;   // cleared at the start of every report
    TQzWatchdog watchdog;
    TReportDelivery delivery;                  // screenshot and sending steps (empty: none)
    TReportScreenshot screenshot;              // the report's screenshot, kept by those steps
    crashreport::TQzRecentReports recentReports; // for the auto-crash rule

    // The real system routines.
    decltype(&CreateThread) realCreateThread = nullptr;
    decltype(&ResumeThread) realResumeThread = nullptr;
    decltype(&ExitThread) realExitThread = nullptr;
    decltype(&RaiseException) realRaiseException = nullptr;

    bool InModule(const void* address) const
    {
        const auto at = reinterpret_cast<std::uintptr_t>(address);
        return at >= moduleBase && at < moduleEnd;
    }
    void SetRaiseNotes(const void* object, const void* address, bool afterCall)
    {
        currentObject = object;
        currentAddress = address;
        currentAfterCall = afterCall;
        if (object)
            lastObject = object;
        if (address)
            lastAddress = address;
    }
};

// The state, or null before start-up and after tear-down.
TReporterState* ReporterState() noexcept;

// The processing lock: one report at a time in the process (re-entrant).
class TProcessingLock {
public:
    explicit TProcessingLock(TReporterState& state) : lock_(state.processing) { EnterCriticalSection(&lock_); }
    ~TProcessingLock() { LeaveCriticalSection(&lock_); }
    TProcessingLock(const TProcessingLock&) = delete;
    TProcessingLock& operator=(const TProcessingLock&) = delete;

private:
    CRITICAL_SECTION& lock_;
};
