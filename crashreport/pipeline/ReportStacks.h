// The stacks of a report: the exception thread's (given or walked), the other shown threads'
// with the threads that started them, the threads paused while the report runs, and the heading
// of each thread's block.
#pragma once

#include "pipeline/ReportRun.h"
#include "dispatch/ReporterState.h"

#include <windows.h>

#include <string>
#include <vector>

namespace crashreport {

// The lines of a given call-stack text as the report's entries.
void AddGivenStack(TQuenzelStackList& list, const std::string& text, DWORD threadId);
// Addresses looked up in the modules' data.
QzAddressLookup Lookup(TReporterState& state);
// A stack copy walked as the stack of the thread that started another one.
void WalkStarterCopy(TQuenzelStackList& list, const TThreadInfo& entry, const IQzMemory& memory, QzArch arch,
                     const QzAddressLookup& lookup);
// The exception thread's stack: the copy taken at the raise when it is this exception's, else
// the live stack from the raise position.
void WalkExceptionStack(TReporterState& state, TQuenzelStackList& list, const TDispatchParams& params,
                        const void* address, DWORD threadId, const IQzMemory& memory, QzArch arch);
bool PausesThread(const TQuenzelModuleOptions& options, const TThreadInfo& entry, DWORD mainThreadId);
// The other shown threads' stacks, each followed by the stack of the thread that started it.
void WalkOtherThreads(TReporterState& state, TReportRun& run, const std::vector<TThreadInfo>& threads,
                      DWORD exceptionThread, const IQzMemory& memory, QzArch arch);
// The heading of a thread's block: its priority and class from the registry.
TQzThreadHeading ThreadHeading(TReporterState& state, const TQzTexts& texts);

// Threads paused for the report, running again when it goes (whatever ended the report).
class TPausedThreads {
public:
    explicit TPausedThreads(TReporterState& state) : state_(state) {}
    ~TPausedThreads()
    {
        for (HANDLE handle : paused_)
            state_.capture.realResumeThread(handle);
    }
    TPausedThreads(const TPausedThreads&) = delete;
    TPausedThreads& operator=(const TPausedThreads&) = delete;

    void Pause(HANDLE handle)
    {
        paused_.reserve(paused_.size() + 1);
        if (state_.capture.registry.Suspend(handle) != DWORD(-1))
            paused_.push_back(handle);
    }

private:
    TReporterState& state_;
    std::vector<HANDLE> paused_;
};

} // namespace crashreport
