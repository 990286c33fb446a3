#pragma once

// The capture stage's state: the diverted system routines, imports and code splices,
// the registered threads, the raise notes and the stack copied at the raise, the threads the
// reporter is off in, the exception sink at the boundaries and the freeze watchdog.

#include "runtime/ExceptionSink.h"
#include "capture/ExportPatch.h"
#include "capture/ImportPatch.h"
#include "capture/ProcessMemory.h"
#include "capture/Qzwatchdog.h"
#include "capture/ThreadExceptionState.h"
#include "capture/ThreadRegistry.h"

#include <windows.h>
#include <httpext.h>

#include <atomic>
#include <mutex>
#include <typeinfo>
#include <vector>

namespace crashreport {

class TCrashReportSink final : public IExceptionSink {
public:
    void ExceptionAtBoundary(TBoundary boundary) noexcept override;
};

struct TCaptureState {
    TThreadRegistry registry;
    TImportPatches imports;
    TProcessCodeMemory codeMemory;
    TSpliceTable splices{codeMemory};
    TStackSnapshot snapshot;

    std::mutex switchLock;
    std::vector<DWORD> switchedOff; // threads in which the reporter is off

    // boCatchHandledExceptions of the module's options as last published (read at every
    // handled exception, without the processing lock).
    std::atomic<bool> catchHandled{false};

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
    TQzWatchdog watchdog;

    // The real system routines.
    decltype(&CreateThread) realCreateThread = nullptr;
    decltype(&ResumeThread) realResumeThread = nullptr;
    decltype(&ExitThread) realExitThread = nullptr;
    decltype(&RaiseException) realRaiseException = nullptr;
    decltype(&WriteFile) realWriteFile = nullptr;
    // An ISAPI module's HttpExtensionProc, whose export leads to the reporter's replacement.
    TExportPatch extensionProcExport;
    PFN_HTTPEXTENSIONPROC realHttpExtensionProc = nullptr;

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

} // namespace crashreport
