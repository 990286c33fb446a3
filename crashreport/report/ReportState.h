#pragma once

// The report stage's state: the report's variables, the log files, the profile the log goes
// to, the report running and its checkpoints' observer, and what the reports so far leave to
// the next (their number and the last one's class).

#include "system/ReportVariables.h"
#include "report/Qzlogmanager.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace crashreport {

// The state of one report.
struct TReportRun;
struct TQuenzelExceptionRecord;

// Observes each checkpoint of a report (test builds cut reports there by throwing).
using TCheckpointObserver = void (*)(std::int64_t checkpoint);

struct TReportState {
    // The report's variables (%_BugReport% and the others); never put into the process environment.
    TQzReportVariables variables;
    TQzLogManager logs;
    std::string profileFolder; // whose QuenzelLog folder takes the log; empty: the user's
    // The report from its checkpoint 704 to its end, else null.
    TReportRun* running = nullptr;
    // The record of the report being made, from its start to its end, else null.
    const TQuenzelExceptionRecord* record = nullptr;
    std::atomic<TCheckpointObserver> checkpointObserver{nullptr};
    unsigned exceptionCount = 0;
    std::string lastReportedClass; // the class of the exception the last report took up
};

} // namespace crashreport
