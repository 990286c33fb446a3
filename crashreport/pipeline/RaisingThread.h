#pragma once

// The steps of a report that run in the raising thread (a library reports there), and the
// report's options read again after one.

#include <functional>

namespace crashreport {

// Runs `step` in the raising thread, then reads the report's options again.
void RunInRaisingThread(const std::function<void()>& step);

// After a step that ran in the raising thread: the report's options read
// again from the module's private copy (an event may have changed them).
void ReloadReportOptions();

} // namespace crashreport
