// The reporter's own threads (the watchdog's): the thread registry never lists them and their
// bodies run without the reporter's wrapper, so a report never waits on or pauses them.
#pragma once

#include "runtime/Thread.h"

namespace crashreport {

class TReporterThread : public TThread {
public:
    // The thread's object when it is one of the reporter's own threads.
    static const TReporterThread* Of(const TThread* thread) noexcept
    {
        return dynamic_cast<const TReporterThread*>(thread);
    }
};

} // namespace crashreport
