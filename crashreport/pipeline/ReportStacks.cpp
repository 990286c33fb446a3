#include "pipeline/ReportStacks.h"

#include "base/ClassNames.h"
#include "symbols/ThreadSnapshot.h"
#include "runtime/Thread.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

namespace crashreport {

namespace {

// Stops, reads and restarts the registered threads of this process.
class TRegisteredThreads final : public IQzThreadControl {
public:
    TRegisteredThreads(TReporterState& state, std::vector<HANDLE> handles)
        : state_(state), handles_(std::move(handles))
    {
    }
    bool Suspend(std::size_t index) override
    {
        return state_.capture.registry.Suspend(handles_[index]) != DWORD(-1);
    }
    void Resume(std::size_t index) override { state_.capture.realResumeThread(handles_[index]); }
    bool ReadContext(std::size_t index, std::uint8_t* context, std::size_t size, std::uint64_t& ip,
                     std::uint64_t& sp) override
    {
        CONTEXT record{};
        record.ContextFlags = CONTEXT_CONTROL | CONTEXT_INTEGER;
        if (!GetThreadContext(handles_[index], &record))
            return false;
#if defined(__x86_64__)
        ip = record.Rip;
        sp = record.Rsp;
#else
        ip = record.Eip;
        sp = record.Esp;
#endif
        std::memcpy(context, &record, std::min(size, sizeof record));
        return true;
    }
    bool ReadMemory(std::uint64_t address, void* buffer, std::size_t size) override
    {
        SIZE_T read = 0;
        return ReadProcessMemory(GetCurrentProcess(), reinterpret_cast<const void*>(address), buffer, size,
                                 &read) &&
               read == size;
    }

private:
    TReporterState& state_;
    std::vector<HANDLE> handles_;
};

bool ShowsThread(const TQuenzelModuleOptions& options, const TThreadInfo& entry, DWORD mainThreadId)
{
    const bool library = entry.threadObject || entry.threadId == mainThreadId;
    return options.CallStackOptions.Has(library ? csoShowBorlandThreads : csoShowWindowsThreads);
}

} // namespace

void AddGivenStack(TQuenzelStackList& list, const std::string& text, DWORD threadId)
{
    std::size_t start = 0;
    bool first = true;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = Trim(text.substr(start, end - start));
        start = end + 1;
        if (line.empty())
            continue;
        TQuenzelDebugInfo entry;
        entry.detail = ddProcedure;
        entry.threadId = threadId;
        entry.runningThread = true;
        entry.exceptionAddress = first;
        entry.procedureName = line.substr(0, 64);
        list.push_back(std::move(entry));
        first = false;
    }
}

QzAddressLookup Lookup(TReporterState& state)
{
    return [&state](std::uint64_t address, bool full) { return state.modules.LookupAddress(address, full); };
}

void WalkStarterCopy(TQuenzelStackList& list, const TThreadInfo& entry, const IQzMemory& memory, QzArch arch,
                     const QzAddressLookup& lookup)
{
    if (entry.stackCopy.empty() || !entry.stackCopyStart)
        return;
    TQzWalkParams params;
    params.threadId = entry.starterThreadId;
    params.runningThread = false;
    WalkStackCopy(list, params, memory, entry.stackCopyStart, entry.stackCopy, arch, lookup);
}

void WalkExceptionStack(TReporterState& state, TQuenzelStackList& list, const TDispatchParams& params,
                        const void* address, DWORD threadId, const IQzMemory& memory, QzArch arch)
{
    const TStackSnapshot::TView snapshot = state.capture.snapshot.Copy();
    TQzWalkParams walk;
    walk.firstAddress = reinterpret_cast<std::uintptr_t>(address);
    walk.threadId = threadId;
    if (snapshot.threadId == threadId && threadId == GetCurrentThreadId() &&
        snapshot.address == params.address && !snapshot.bytes.empty()) {
        WalkStackCopy(list, walk, memory, snapshot.start, snapshot.bytes, arch, Lookup(state));
        return;
    }
    const std::uintptr_t from = params.stackPointer ? params.stackPointer : CurrentStackPointer();
    const std::uintptr_t top = params.stackTop ? params.stackTop : CurrentStackTop();
    walk.stackStart = from;
    walk.stackEnd = top > from ? top - 1 : from;
    RawStackWalk(list, walk, memory, arch, Lookup(state));
}

bool PausesThread(const TQuenzelModuleOptions& options, const TThreadInfo& entry, DWORD mainThreadId)
{
    const TBehaviourOptions& behaviour = options.BehaviourOptions;
    if (!entry.threadObject && entry.threadId != mainThreadId)
        return behaviour.Has(boPauseWindowsThreads);
    if (entry.threadId == mainThreadId && behaviour.Has(boDoNotPauseMainThread))
        return false;
    return behaviour.Has(boPauseBorlandThreads);
}

void WalkOtherThreads(TReporterState& state, TReportRun& run, const std::vector<TThreadInfo>& threads,
                      DWORD exceptionThread, const IQzMemory& memory, QzArch arch)
{
    std::vector<const TThreadInfo*> shown;
    std::vector<HANDLE> handles;
    for (const TThreadInfo& entry : threads) {
        if (entry.threadId == exceptionThread || entry.threadId == GetCurrentThreadId() || !entry.handle ||
            !entry.stackTop || !ShowsThread(run.options, entry, state.mainThreadId) ||
            !IsThreadAlive(entry.handle))
            continue;
        shown.push_back(&entry);
        handles.push_back(entry.handle);
    }
    std::vector<TQzThreadCopy> copies(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        copies[i].threadId = shown[i]->threadId;
        copies[i].stackTop = shown[i]->stackTop;
    }
    TRegisteredThreads control(state, std::move(handles));
    CopySuspendedThreads(copies, sizeof(CONTEXT), control);
    const QzAddressLookup lookup = Lookup(state);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        WalkThreadCopy(run.stack, copies[i], memory, arch, lookup);
        WalkStarterCopy(run.stack, *shown[i], memory, arch, lookup);
    }
}

TQzThreadHeading ThreadHeading(TReporterState& state, const TQzTexts& texts)
{
    return [&state, &texts](const TQuenzelDebugInfo& entry) {
        const std::optional<LONG> priority = state.capture.registry.HeadingPriority(entry.threadId);
        std::string className;
        TThreadInfo info;
        if (state.capture.registry.Find(entry.threadId, info) && info.threadObject)
            className = TypeAndBaseNames(typeid(*info.threadObject)).front();
        return ThreadHeadingText(entry, texts, priority ? std::to_string(*priority) : "??", className,
                                 entry.threadId == state.mainThreadId);
    };
}

} // namespace crashreport
