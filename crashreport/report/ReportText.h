// The report text: header line, the seven general sections, the call-stack, modules and
// processes tables, then the assembler and CPU sections built elsewhere.
#pragma once

#include "report/FieldValues.h"
#include "symbols/StackScan.h"
#include "base/Qztypes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace crashreport {

using TQzTexts = std::array<std::string, kMessageTypeCount>;

inline constexpr const char* kReportHeader = "QuenzelLog 6.0.10";

// The items of the general sections in report order.
enum TQzItem : int {
    itAppStartDate,
    itAppName,
    itAppVersionNumber,
    itAppParameters,
    itAppCompilationDate,
    itAppUpTime,
    itExcDate,
    itExcAddress,
    itExcModuleName,
    itExcModuleVersion,
    itExcType,
    itExcMessage,
    itExcID,
    itExcCount,
    itExcStatus,
    itExcNote,
    itUserID,
    itUserName,
    itUserEmail,
    itUserCompany,
    itUserPrivileges,
    itActFormClass,
    itActFormText,
    itActControlClass,
    itActControlText,
    itCmpName,
    itCmpTotalMemory,
    itCmpFreeMemory,
    itCmpTotalDisk,
    itCmpFreeDisk,
    itCmpSysUpTime,
    itCmpProcessor,
    itCmpDisplayMode,
    itCmpDisplayDPI,
    itCmpVideoCard,
    itCmpPrinter,
    itOSType,
    itOSBuildN,
    itOSUpdate,
    itOSLanguage,
    itOSCharset,
    itNetIP,
    itNetSubmask,
    itNetGateway,
    itNetDNS1,
    itNetDNS2,
    itNetDHCP,
    kItemCount
};

// Where the values of the general items come from. The network items come from Network(),
// asked once before the first section.
class IQzFieldSource {
public:
    virtual ~IQzFieldSource() = default;
    virtual TQzNetworkTexts Network() = 0;
    virtual std::string Value(TQzItem item) = 0;
};

// Notes the report's progress (the checkpoint the internal error handler names).
using TQzCheckpoint = std::function<void(std::int64_t)>;

// "QuenzelLog 6.0.10", a blank line and the general sections. Items of the active-controls
// section are shown only when `activeControls` is set (not a console or web-server program).
std::string BuildGeneralSections(IQzFieldSource& source, TShowOptions show, const TQzTexts& texts,
                                 bool activeControls, const TQzCheckpoint& checkpoint = {});

// Writes "|", each cell padded or cut to its width and "|", then CR LF at pos of a buffer filled
// with spaces beforehand; pos advances by the row's length.
void WriteTableRow(std::string& buffer, std::size_t& pos, const std::vector<std::string>& cells,
                   const std::vector<std::size_t>& widths);

// "Running Thread: ID=12; Priority=0", with "; Class=name" and "; [Main]" when given.
std::string ThreadHeadingText(const TQuenzelDebugInfo& entry, const TQzTexts& texts,
                              const std::string& priority, const std::string& className, bool mainThread);
using TQzThreadHeading = std::function<std::string(const TQuenzelDebugInfo& entry)>;

// The call-stack table of the shown entries, thread by thread. A null list gives the empty table.
std::string CallStackTable(const TQuenzelStackList* list, TQuenzelDebugDetails shown, const TQzTexts& texts,
                           const TQzThreadHeading& heading, QzArch arch,
                           const TQzCheckpoint& checkpoint = {});

struct TQzModuleRow {
    std::uint64_t handle = 0;
    std::string fileName, description, version;
    std::uint64_t size = 0;
    double modified = 0; // local date-time
};
struct TQzProcessRow {
    std::uint32_t id = 0;
    std::string fileName, description, version;
    std::uint64_t memory = 0;
    std::uint32_t priorityClass = 0;
    std::uint32_t threads = 0;
};
std::string ModulesTable(const std::vector<TQzModuleRow>& modules, const TQzTexts& texts, QzArch arch);
std::string ProcessesTable(const std::vector<TQzProcessRow>& processes, const TQzTexts& texts);
// "Title:", a rule one longer than the title, a blank line.
std::string EmptySection(const std::string& title);

// The texts of one report.
struct TQzReportParts {
    std::string caption;       // error caption and a blank line, for the web page
    std::string generalPart;   // header, blank line, general sections
    std::string callStackPart; // call-stack, modules and processes tables
    std::string asmHeading, asmText, cpuText;
    std::string report, deliveryCopy;
};

// What a report is built from besides the field values.
struct TQzReportInput {
    TShowOptions show;
    TLogOptions logOptions;
    bool activeControls = true;
    QzArch arch = QzArch::i686;
    const TQuenzelStackList* stack = nullptr;
    TQuenzelDebugDetails shownDetails = TQuenzelDebugDetails(0x1F);
    TQzThreadHeading threadHeading;
    const std::vector<TQzModuleRow>* modules = nullptr;
    const std::vector<TQzProcessRow>* processes = nullptr;
    // The assembler section: heading and lines (with loSaveAssemblerAndCPUSections).
    std::function<void(std::string& heading, std::string& text)> assembler;
    std::function<std::string()> cpu;
};

void BuildLogText(IQzFieldSource& source, const TQzTexts& texts, const TQzReportInput& input,
                  TQzReportParts& parts, const TQzCheckpoint& checkpoint = {});

} // namespace crashreport
