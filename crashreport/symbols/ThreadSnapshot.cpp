#include "symbols/ThreadSnapshot.h"

#include <algorithm>

namespace crashreport {

namespace {

// Restarts every thread it stopped when it goes, however the copying ends.
class TStoppedThreads {
public:
    TStoppedThreads(IQzThreadControl& control, std::vector<bool>& stopped)
        : control_(control), stopped_(stopped)
    {
    }
    ~TStoppedThreads()
    {
        for (std::size_t i = 0; i < stopped_.size(); ++i)
            if (stopped_[i])
                control_.Resume(i);
    }
    TStoppedThreads(const TStoppedThreads&) = delete;
    TStoppedThreads& operator=(const TStoppedThreads&) = delete;

private:
    IQzThreadControl& control_;
    std::vector<bool>& stopped_;
};

} // namespace

void CopySuspendedThreads(std::vector<TQzThreadCopy>& copies, std::size_t contextSize,
                          IQzThreadControl& control)
{
    std::vector<std::size_t> sizes(copies.size(), 0);
    std::vector<bool> stopped(copies.size(), false);
    for (TQzThreadCopy& copy : copies) {
        copy.captured = false;
        copy.context.assign(contextSize, 0);
        copy.stack.assign(kMaxThreadStackCopy, 0);
    }
    {
        TStoppedThreads restart(control, stopped);
        for (std::size_t i = 0; i < copies.size(); ++i)
            stopped[i] = control.Suspend(i);
        for (std::size_t i = 0; i < copies.size(); ++i) {
            TQzThreadCopy& copy = copies[i];
            std::uint64_t ip = 0, sp = 0;
            if (!stopped[i] || !control.ReadContext(i, copy.context.data(), contextSize, ip, sp))
                continue;
            copy.instructionPointer = ip;
            if (ip == 0 || sp == 0 || sp >= copy.stackTop)
                continue;
            const std::size_t size =
                static_cast<std::size_t>(std::min<std::uint64_t>(copy.stackTop - sp, kMaxThreadStackCopy));
            if (!control.ReadMemory(sp, copy.stack.data(), size))
                continue;
            copy.stackStart = sp;
            sizes[i] = size;
            copy.captured = true;
        }
    }
    for (std::size_t i = 0; i < copies.size(); ++i)
        copies[i].stack.resize(sizes[i]);
}

void WalkThreadCopy(TQuenzelStackList& list, const TQzThreadCopy& copy, const IQzMemory& memory, QzArch arch,
                    const QzAddressLookup& lookup)
{
    if (!copy.captured || copy.stack.empty())
        return;
    TQzWalkParams params;
    params.threadId = copy.threadId;
    params.runningThread = true;
    WalkStackCopy(list, params, memory, copy.stackStart, copy.stack, arch, lookup);
}

} // namespace crashreport
