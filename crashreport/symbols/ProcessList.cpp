#include "symbols/ProcessList.h"

#include "symbols/ModuleFacts.h"
#include "symbols/ModuleSnapshot.h"

#include "text/AnsiText.h"
#include "support/WinHandles.h"

#include <windows.h>
#include <tlhelp32.h>

namespace crashreport {

namespace {

std::vector<TQzProcessEntry> ProcessEntries()
{
    std::vector<TQzProcessEntry> entries;
    FileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot)
        return entries;
    PROCESSENTRY32W entry;
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more;
         more = Process32NextW(snapshot.Get(), &entry))
        entries.push_back({static_cast<std::uint32_t>(entry.th32ProcessID), ToAnsi(entry.szExeFile),
                           static_cast<int>(entry.pcPriClassBase),
                           static_cast<std::uint32_t>(entry.cntThreads)});
    return entries;
}

std::vector<TQzModuleEntry> ModuleEntries(std::uint32_t processId)
{
    std::vector<TQzModuleEntry> modules;
    for (const MODULEENTRY32W& entry : ModuleSnapshot(processId))
        modules.push_back({ToAnsi(entry.szModule), ToAnsi(entry.szExePath)});
    return modules;
}

std::uint32_t ProcessPriorityClass(std::uint32_t processId)
{
    KernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    return process ? GetPriorityClass(process.Get()) : 0;
}

} // namespace

TQuenzelProcessesList ReadProcessesList()
{
    TQzProcessSources sources;
    sources.modules = ModuleEntries;
    sources.priorityClass = ProcessPriorityClass;
    sources.versionFacts = [](const std::string& name, std::string& description, std::string& version) {
        TQzVersionFacts facts = ReadVersionFacts(name);
        description = std::move(facts.description);
        version = std::move(facts.version);
    };
    return BuildProcessesList(ProcessEntries(), sources);
}

} // namespace crashreport
