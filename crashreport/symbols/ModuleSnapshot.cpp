#include "symbols/ModuleSnapshot.h"

#include "support/WinHandles.h"

namespace crashreport {

std::vector<MODULEENTRY32W> ModuleSnapshot(std::uint32_t processId)
{
    std::vector<MODULEENTRY32W> modules;
    const FileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, processId));
    if (!snapshot)
        return modules;
    MODULEENTRY32W entry;
    entry.dwSize = sizeof entry;
    for (BOOL more = Module32FirstW(snapshot.Get(), &entry); more;
         more = Module32NextW(snapshot.Get(), &entry))
        modules.push_back(entry);
    return modules;
}

} // namespace crashreport
