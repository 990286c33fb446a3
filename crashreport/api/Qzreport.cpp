#include "api/Qzreport.h"

#include "capture/ProcessMemory.h"
#include "system/ProcessServices.h"
#include "base/FileNames.h"
#include "symbols/ModuleRegistry.h"
#include "report/StackTraceText.h"
#include "dispatch/ReporterState.h"

#include <cstring>
#include <string>
#include <vector>

namespace crashreport {

extern "C" char* FastMM_LogStackTrace(const std::uintptr_t* returnAddresses, std::uint32_t maxDepth,
                                      char* buffer, bool choiceA, bool choiceB, bool procedureLine)
{
    if (!buffer)
        return buffer;
    TReporterState* state = ReporterState();
    if (!state || !state->installed) {
        const HMODULE module = ModuleOf(reinterpret_cast<std::uintptr_t>(&FastMM_LogStackTrace));
        const std::string message = "\r\nYou must activate QuenzelLog in the \"" +
                                    ExtractFileName(ModuleFileName(module)) + "\" module.";
        std::memcpy(buffer, message.c_str(), message.size() + 1);
        return buffer + message.size();
    }
    if (!returnAddresses || maxDepth == 0)
        return buffer;
    std::vector<std::uint64_t> entries(returnAddresses, returnAddresses + maxDepth);
    const DWORD threadId = GetCurrentThreadId();
    TQzStackTraceSource source;
    source.readable = [](std::uint64_t value) {
        return value != 0 &&
               IsValidBlockAddr(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(value)), 4);
    };
    source.lookup = [state, threadId](std::uint64_t value) {
        TProcessingLock lock(*state);
        TQuenzelDebugInfo info = state->modules.LookupAddress(value - 1);
        info.threadId = threadId;
        info.exceptionAddress = false;
        info.runningThread = true;
        return info;
    };
    return buffer + WriteStackTrace(entries, buffer, choiceA, choiceB, procedureLine, source);
}

} // namespace crashreport
