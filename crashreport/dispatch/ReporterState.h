#pragma once

// The crash reporter's module-wide state (internal to the reporter): the module it serves, the
// processing lock, the options and module data shared by every stage, the dispatch's switches,
// the event handlers, the hooked methods and one state object per stage of a report.

#include "capture/CaptureState.h"
#include "delivery/DeliveryState.h"
#include "dispatch/DispatchParams.h"
#include "dispatch/MainModule.h"
#include "capture/MethodHooks.h"
#include "dialogs/PresentationState.h"
#include "base/SharedOptions.h"
#include "report/EventHandlers.h"
#include "symbols/ModuleRegistry.h"
#include "report/ReportState.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <string>

namespace crashreport {

struct TReporterState {
    HMODULE module = nullptr;
    std::uintptr_t moduleBase = 0;
    std::uintptr_t moduleEnd = 0;
    bool installed = false;
    std::atomic<bool> active{true};
    DWORD mainThreadId = 0;
    HANDLE mainThread = nullptr;
    std::string startDirectory; // the current directory at start-up (a restart runs there)
    TMainModuleLink mainModule; // the main module's reporter this module hands its work to
    TQzSharedOptions sharedOptions;
    TQzModuleRegistry modules; // used under the processing lock
    CRITICAL_SECTION processing{};
    TReportStep reportStep;
    std::atomic<TDispatchObserver> observer{nullptr};
    TQzEventRegistry events; // not locked: handlers run under the processing lock
    THookedMethods methods;

    TCaptureState capture;
    TReportState report;
    TPresentationState presentation;
    TDeliveryState delivery;

    bool InModule(const void* address) const
    {
        const auto at = reinterpret_cast<std::uintptr_t>(address);
        return at >= moduleBase && at < moduleEnd;
    }
};

// The state, or null before start-up and after tear-down.
TReporterState* ReporterState() noexcept;

// The processing lock: one report at a time in the process (re-entrant).
class TProcessingLock {
public:
    explicit TProcessingLock(TReporterState& state) : lock_(state.processing)
    {
        EnterCriticalSection(&lock_);
    }
    ~TProcessingLock() { LeaveCriticalSection(&lock_); }
    TProcessingLock(const TProcessingLock&) = delete;
    TProcessingLock& operator=(const TProcessingLock&) = delete;

private:
    CRITICAL_SECTION& lock_;
};

} // namespace crashreport
