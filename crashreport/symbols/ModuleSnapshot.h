// The toolhelp walk over the modules of a process.
#pragma once

#include <windows.h>
#include <tlhelp32.h>

#include <cstdint>
#include <vector>

namespace crashreport {

// The modules of a process (0: this one) in the snapshot's order; empty when no snapshot can be had.
std::vector<MODULEENTRY32W> ModuleSnapshot(std::uint32_t processId);

} // namespace crashreport
