// The detailed error dialog: collapsed, a compact message box; expanded, a resizable window
// whose tab control shows the report in up to six pages (General, Call Stack, Modules,
// Processes, Assembler, CPU) and whose geometry and list columns "QuenzelLog.ini" remembers.
#pragma once

#include "dialogs/DialogPresenter.h"
#include "dialogs/DetailPages.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace crashreport {

// What the pages show of one report.
struct TQzDetailedReport {
    std::string generalText;   // header, blank line, general sections
    std::string assemblerText; // the assembler lines
    std::string cpuText;
    const TQuenzelStackList* stack = nullptr;
    TQuenzelDebugDetails shownDetails = TQuenzelDebugDetails(0x1F);
    TQzThreadHeading threadHeading;
    std::function<TQuenzelModuleType(std::uint64_t handle)> moduleType;
    // The compilation date of the module holding an address (0 when unknown).
    std::function<double(std::uint64_t address)> compiledDate;
    std::vector<TQzModuleRow> modules;
    std::vector<TQzProcessRow> processes;
    QzArch arch = sizeof(void*) == 8 ? QzArch::x86_64 : QzArch::i686;
    // "QuenzelLog.ini" in the per-user folder, or a file of that path.
    std::string iniFile = "QuenzelLog.ini";
};

// Runs the detailed dialog (template QZL_DIALOG) modally in the calling thread: forced detailed
// (expanded, no Details button) when session.forcedDetailed. It sets session.painted at its
// first paint, leaves session.nextDialog 0 and takes the user's choices (send, screenshot,
// copy to the clipboard) into the session.
void RunDetailedDialog(const TQzDialogReport& report, TQzDialogSession& session,
                       const TQzDialogEvents& events);

// Sends the source-line record of a call-stack row to the development environment's
// mailslots; nothing for an empty line text.
void SendIdeLink(const std::string& lineText, const std::string& unit, const std::string& className,
                 double compiled, const std::string& procedure);

} // namespace crashreport
