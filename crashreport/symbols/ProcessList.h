// The processes running on the computer, from a process snapshot.
#pragma once

#include "symbols/ProcessInfo.h"

namespace crashreport {

// One record per process of a snapshot, sorted by id; empty when no snapshot can be had.
TQuenzelProcessesList ReadProcessesList();

} // namespace crashreport
