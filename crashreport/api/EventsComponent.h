#pragma once

// The host's handler objects: each one takes part in this module's reports
// while it lives (the last one made is asked first), and the module's nine
// global handlers, asked after them.

#include "report/EventHandlers.h"

namespace crashreport {

class TQuenzelLog : public TQuenzelLogHandlers {
public:
    // Registered with this module's reporter when it runs.
    TQuenzelLog();
    ~TQuenzelLog();
    TQuenzelLog(const TQuenzelLog&) = delete;
    TQuenzelLog& operator=(const TQuenzelLog&) = delete;

private:
    bool registered_ = false;
};

// The global handlers; null when the reporter does not run in this module.
TQuenzelLogHandlers* QuenzelLogGlobalHandlers();

} // namespace crashreport
