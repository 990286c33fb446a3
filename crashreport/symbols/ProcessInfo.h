// The processes list of a report: its records and how they are made from snapshot entries.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace crashreport {

struct TQuenzelProcessInfo {
    std::uint32_t ID = 0;
    std::string Name; // full path of the image when known, else its file name
    std::string Description;
    std::string Version;
    std::uint32_t PriorityClass = 0;
    std::uint32_t Memory = 0; // working set in bytes; 0 when unknown
    std::uint32_t Threads = 0;
};
using TQuenzelProcessesList = std::vector<TQuenzelProcessInfo>;

// One entry of a process snapshot.
struct TQzProcessEntry {
    std::uint32_t id = 0;
    std::string exeFile;
    int basePriority = 0;
    std::uint32_t threads = 0;
};

// One entry of a process's module snapshot.
struct TQzModuleEntry {
    std::string moduleName;
    std::string path;
};

// What a record needs from the system: the module snapshot of a process, the version facts of a file.
struct TQzProcessSources {
    std::function<std::vector<TQzModuleEntry>(std::uint32_t processId)> modules;
    std::function<void(const std::string& fileName, std::string& description, std::string& version)>
        versionFacts;
    // The priority class the process itself reports; 0 when it cannot be asked. (Wine's snapshot
    // entries carry the class code where Windows puts the base priority.)
    std::function<std::uint32_t(std::uint32_t processId)> priorityClass;
};

// The record of a snapshot entry: its name (with extension) completed to a full path by the first module
// of that name (ignoring case), blanks trimmed, version facts read when it has an extension; the
// priority class the process reports, else the one of the entry's base priority.
TQuenzelProcessInfo ProcessFromEntry(const TQzProcessEntry& entry, const TQzProcessSources& sources);

// The records of a snapshot, sorted by process id.
TQuenzelProcessesList BuildProcessesList(const std::vector<TQzProcessEntry>& entries,
                                         const TQzProcessSources& sources);

} // namespace crashreport
