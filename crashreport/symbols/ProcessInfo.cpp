#include "symbols/ProcessInfo.h"

#include "base/Qzcore.h"
#include "base/FileNames.h"
#include "base/ListFormatters.h"

#include "support/AsciiCase.h"

#include <algorithm>

namespace crashreport {

TQuenzelProcessInfo ProcessFromEntry(const TQzProcessEntry& entry, const TQzProcessSources& sources)
{
    TQuenzelProcessInfo info;
    info.ID = entry.id;
    info.Name = entry.exeFile;
    if (!ExtractFileExt(info.Name).empty() && sources.modules) {
        for (const TQzModuleEntry& module : sources.modules(entry.id))
            if (EqualsIgnoringAsciiCase(module.moduleName, info.Name)) {
                info.Name = module.path;
                break;
            }
    }
    info.Name = Trim(info.Name);
    if (!ExtractFileExt(info.Name).empty() && sources.versionFacts)
        sources.versionFacts(info.Name, info.Description, info.Version);
    info.PriorityClass = sources.priorityClass ? sources.priorityClass(entry.id) : 0;
    if (info.PriorityClass == 0)
        info.PriorityClass = PriorityClassFromBase(entry.basePriority);
    info.Threads = entry.threads;
    return info;
}

TQuenzelProcessesList BuildProcessesList(const std::vector<TQzProcessEntry>& entries,
                                         const TQzProcessSources& sources)
{
    TQuenzelProcessesList list;
    list.reserve(entries.size());
    for (const TQzProcessEntry& entry : entries)
        list.push_back(ProcessFromEntry(entry, sources));
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.ID < b.ID; });
    return list;
}

} // namespace crashreport
