#include "report/ReportText.h"

#include "base/Qzcore.h"
#include "base/FileNames.h"
#include "base/ListFormatters.h"
#include "report/Qzlogitem.h"

#include "text/DateTime.h"
#include "text/NumberText.h"

#include <algorithm>
#include <cstdio>

namespace crashreport {

namespace {

struct ItemRow {
    TQzItem item;
    TMessageType label;
    TShowOption show;
    std::int64_t checkpoint;  // set after the item; 0: none
    std::int64_t checkpoint2; // a second one after it; 0: none
};

struct SectionRow {
    TMessageType title;
    TQzItem first, last;
};

// Item 3.4 is the company and 3.5 the privileges, although the show options name them the other way.
constexpr ItemRow kItems[kItemCount] = {
    {itAppStartDate, mtLog_AppStartDate, soAppStartDate, 702201, 0},
    {itAppName, mtLog_AppName, soAppName, 702202, 0},
    {itAppVersionNumber, mtLog_AppVersionNumber, soAppVersionNumber, 702203, 0},
    {itAppParameters, mtLog_AppParameters, soAppParameters, 702204, 0},
    {itAppCompilationDate, mtLog_AppCompilationDate, soAppCompilationDate, 0, 0},
    {itAppUpTime, mtLog_AppUpTime, soAppUpTime, 702205, 0},
    {itExcDate, mtLog_ExcDate, soExcDate, 702206, 0},
    {itExcAddress, mtLog_ExcAddress, soExcAddress, 702207, 0},
    {itExcModuleName, mtLog_ExcModuleName, soExcModuleName, 0, 0},
    {itExcModuleVersion, mtLog_ExcModuleVersion, soExcModuleVersion, 702208, 0},
    {itExcType, mtLog_ExcType, soExcType, 702209, 0},
    {itExcMessage, mtLog_ExcMessage, soExcMessage, 0, 0},
    {itExcID, mtLog_ExcID, soExcID, 0, 0},
    {itExcCount, mtLog_ExcCount, soExcCount, 0, 0},
    {itExcStatus, mtLog_ExcStatus, soExcStatus, 0, 0},
    {itExcNote, mtLog_ExcNote, soExcNote, 0, 0},
    {itUserID, mtLog_UserID, soUserID, 0, 0},
    {itUserName, mtLog_UserName, soUserName, 0, 0},
    {itUserEmail, mtLog_UserEmail, soUserEmail, 0, 0},
    {itUserCompany, mtLog_UserCompany, soUserCompany, 0, 0},
    {itUserPrivileges, mtLog_UserPrivileges, soUserPrivileges, 7022091, 0},
    {itActFormClass, mtLog_ActCtrlsFormClass, soActCtlsFormClass, 702210, 0},
    {itActFormText, mtLog_ActCtrlsFormText, soActCtlsFormText, 702211, 0},
    {itActControlClass, mtLog_ActCtrlsControlClass, soActCtlsControlClass, 702212, 0},
    {itActControlText, mtLog_ActCtrlsControlText, soActCtlsControlText, 702213, 0},
    {itCmpName, mtLog_CmpName, soCmpName, 702214, 702215},
    {itCmpTotalMemory, mtLog_CmpTotalMemory, soCmpTotalMemory, 702216, 0},
    {itCmpFreeMemory, mtLog_CmpFreeMemory, soCmpFreeMemory, 702217, 0},
    {itCmpTotalDisk, mtLog_CmpTotalDisk, soCmpTotalDisk, 702218, 0},
    {itCmpFreeDisk, mtLog_CmpFreeDisk, soCmpFreeDisk, 702219, 0},
    {itCmpSysUpTime, mtLog_CmpSystemUpTime, soCmpSysUpTime, 702220, 0},
    {itCmpProcessor, mtLog_CmpProcessor, soCmpProcessor, 702221, 0},
    {itCmpDisplayMode, mtLog_CmpDisplayMode, soCmpDisplayMode, 0, 0},
    {itCmpDisplayDPI, mtLog_CmpDisplayDPI, soCmpDisplayDPI, 0, 0},
    {itCmpVideoCard, mtLog_CmpVideoCard, soCmpVideoCard, 0, 0},
    {itCmpPrinter, mtLog_CmpPrinter, soCmpPrinter, 702222, 0},
    {itOSType, mtLog_OSType, soOSType, 702223, 0},
    {itOSBuildN, mtLog_OSBuildN, soOSBuildN, 702224, 0},
    {itOSUpdate, mtLog_OSUpdate, soOSUpdate, 702225, 0},
    {itOSLanguage, mtLog_OSLanguage, soOSLanguage, 0, 0},
    {itOSCharset, mtLog_OSCharset, soOSCharset, 702226, 0},
    {itNetIP, mtLog_NetIP, soNetIP, 702227, 0},
    {itNetSubmask, mtLog_NetSubmask, soNetSubmask, 702228, 0},
    {itNetGateway, mtLog_NetGateway, soNetGateway, 702229, 0},
    {itNetDNS1, mtLog_NetDNS1, soNetDNS1, 702230, 0},
    {itNetDNS2, mtLog_NetDNS2, soNetDNS2, 702231, 0},
    {itNetDHCP, mtLog_NetDHCP, soNetDHCP, 702232, 0},
};

constexpr SectionRow kSections[] = {
    {mtLog_AppHeader, itAppStartDate, itAppUpTime}, {mtLog_ExcHeader, itExcDate, itExcNote},
    {mtLog_UserHeader, itUserID, itUserPrivileges}, {mtLog_ActCtrlsHeader, itActFormClass, itActControlText},
    {mtLog_CmpHeader, itCmpName, itCmpPrinter},     {mtLog_OSHeader, itOSType, itOSCharset},
    {mtLog_NetHeader, itNetIP, itNetDHCP},
};

void Note(const TQzCheckpoint& checkpoint, std::int64_t value)
{
    if (checkpoint && value)
        checkpoint(value);
}

std::string Pad(std::string text, std::size_t width)
{
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    else
        text.resize(width);
    return text;
}

std::string HeadingRow(const std::vector<std::string>& labels, const std::vector<std::size_t>& widths)
{
    std::string row = "|";
    for (std::size_t i = 0; i < labels.size(); ++i)
        row += Pad(labels[i], widths[i]) + "|";
    return row;
}

// A table of rows under its heading: title, rule, heading row, rule, rows, rule, blank line.
std::string Table(const std::string& title, const std::vector<std::string>& labels,
                  const std::vector<std::vector<std::string>>& rows, std::vector<std::size_t> widths)
{
    for (std::size_t i = 0; i < labels.size(); ++i) {
        widths[i] = std::max(widths[i], labels[i].size());
        for (const auto& row : rows)
            widths[i] = std::max(widths[i], row[i].size());
    }
    std::size_t sum = 0;
    for (std::size_t w : widths)
        sum += w;
    const std::string rule(sum + labels.size() + 1, '-');
    std::string buffer((sum + labels.size() + 3) * rows.size(), ' ');
    std::size_t pos = 0;
    for (const auto& row : rows)
        WriteTableRow(buffer, pos, row, widths);
    buffer.resize(pos);
    return title + ":\r\n" + rule + "\r\n" + HeadingRow(labels, widths) + "\r\n" + rule + "\r\n" + buffer +
           rule + "\r\n\r\n";
}

} // namespace

std::string BuildGeneralSections(IQzFieldSource& source, TShowOptions show, const TQzTexts& texts,
                                 bool activeControls, const TQzCheckpoint& checkpoint)
{
    const TQzNetworkTexts net = source.Network();
    Note(checkpoint, 702200);
    TLogItem log(0);
    bool first = true;
    for (const SectionRow& section : kSections) {
        log.AddHeader(texts[section.title]);
        if (first)
            Note(checkpoint, 7022000);
        first = false;
        for (int i = section.first; i <= section.last; ++i) {
            const ItemRow& row = kItems[i];
            std::string value;
            switch (row.item) {
            case itNetIP:
                value = net.ip;
                break;
            case itNetSubmask:
                value = net.mask;
                break;
            case itNetGateway:
                value = net.gateway;
                break;
            case itNetDNS1:
                value = net.dns1;
                break;
            case itNetDNS2:
                value = net.dns2;
                break;
            case itNetDHCP:
                value = net.dhcp;
                break;
            default:
                value = source.Value(row.item);
                break;
            }
            bool visible = show.Has(row.show);
            if (section.title == mtLog_ActCtrlsHeader)
                visible = visible && activeControls;
            log.AddItem(texts[row.label], value, visible);
            Note(checkpoint, row.checkpoint);
            Note(checkpoint, row.checkpoint2);
        }
    }
    std::string text = std::string(kReportHeader) + "\r\n\r\n" + log.GetString();
    Note(checkpoint, 702233);
    return text;
}

void WriteTableRow(std::string& buffer, std::size_t& pos, const std::vector<std::string>& cells,
                   const std::vector<std::size_t>& widths)
{
    std::size_t length = 3;
    for (std::size_t i = 0; i < cells.size(); ++i)
        length += widths[i] + 1;
    if (buffer.size() < pos + length)
        buffer.resize(pos + length, ' ');
    std::size_t at = pos;
    buffer[at++] = '|';
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::size_t n = std::min(cells[i].size(), widths[i]);
        buffer.replace(at, n, cells[i], 0, n);
        at += widths[i];
        buffer[at++] = '|';
    }
    buffer[at++] = '\r';
    buffer[at++] = '\n';
    pos = at;
}

std::string ThreadHeadingText(const TQuenzelDebugInfo& entry, const TQzTexts& texts,
                              const std::string& priority, const std::string& className, bool mainThread)
{
    std::string text = texts[!entry.runningThread     ? mtCallStack_CallingThread
                             : entry.exceptionAddress ? mtCallStack_ExceptionThread
                                                      : mtCallStack_RunningThread];
    text += ": " + texts[mtCallStack_ThreadID] + "=" + std::to_string(entry.threadId) + "; " +
            texts[mtCallStack_ThreadPriority] + "=" + priority;
    if (!className.empty())
        text += "; " + texts[mtCallStack_ThreadClass] + "=" + className;
    if (mainThread)
        text += "; [" + texts[mtCallStack_MainThread] + "]";
    return text;
}

std::string CallStackTable(const TQuenzelStackList* list, TQuenzelDebugDetails shown, const TQzTexts& texts,
                           const TQzThreadHeading& heading, QzArch arch, const TQzCheckpoint& checkpoint)
{
    auto lineText = [](const TQuenzelDebugInfo& e) {
        return e.line ? std::to_string(e.line) + "[" + std::to_string(e.procedureLine) + "]" : std::string();
    };
    auto moduleText = [](const TQuenzelDebugInfo& e) {
        return e.detail == ddNone ? std::string() : ExtractFileName(e.moduleName);
    };
    const std::vector<std::string> labels = {texts[mtCallStack_Address],   texts[mtCallStack_Name],
                                             texts[mtCallStack_Unit],      texts[mtCallStack_Class],
                                             texts[mtCallStack_Procedure], texts[mtCallStack_Line]};
    std::vector<const TQuenzelDebugInfo*> entries;
    if (list)
        for (const TQuenzelDebugInfo& e : *list)
            if (shown.Has(e.detail))
                entries.push_back(&e);
    const std::size_t digits = static_cast<std::size_t>(AddressDigits(arch));
    std::vector<std::size_t> w(6);
    w[0] = std::max(labels[0].size(), digits);
    for (std::size_t i = 1; i < 6; ++i)
        w[i] = labels[i].size();
    for (const TQuenzelDebugInfo* e : entries) {
        w[1] = std::max(w[1], moduleText(*e).size());
        w[2] = std::max(w[2], e->unitName.size());
        w[3] = std::max(w[3], e->className.size());
        w[4] = std::max(w[4], e->procedureName.size());
        w[5] = std::max(w[5], lineText(*e).size());
    }
    std::size_t sum = 0;
    for (std::size_t x : w)
        sum += x;
    Note(checkpoint, 7027);
    const std::string rule(sum + 7, '-');
    Note(checkpoint, 7028);
    std::string text =
        texts[mtDialog_CallStackHeader] + ":\r\n" + rule + "\r\n" + HeadingRow(labels, w) + "\r\n" + rule;
    Note(checkpoint, 7029);

    // Rows go into one buffer sized for the worst case: five rows per entry.
    const std::size_t rowLength = sum + 9, inner = sum + 5;
    std::string buffer(rowLength * 5 * entries.size(), ' ');
    std::size_t pos = 0;
    auto fullRow = [&](const std::string& cell) { WriteTableRow(buffer, pos, {cell}, {inner}); };
    Note(checkpoint, 7030);
    Note(checkpoint, 7031);
    const TQuenzelDebugInfo* previous = nullptr;
    for (const TQuenzelDebugInfo* e : entries) {
        Note(checkpoint, 7032);
        const bool newBlock = !previous || e->threadId != previous->threadId ||
                              e->runningThread != previous->runningThread || e->exceptionAddress;
        if (newBlock) {
            if (previous) {
                fullRow(std::string(inner, '-'));
                if (e->runningThread)
                    fullRow(std::string());
            }
            Note(checkpoint, 7033);
            Note(checkpoint, 7034);
            const std::string title = heading ? heading(*e) : std::string();
            Note(checkpoint, 7035);
            fullRow(title);
            fullRow(std::string(inner, '-'));
            Note(checkpoint, 7036);
        }
        const std::string line = lineText(*e);
        Note(checkpoint, 7037);
        const std::string module = moduleText(*e);
        Note(checkpoint, 7038);
        WriteTableRow(buffer, pos,
                      {UpperHex(e->address, static_cast<int>(digits)), module, e->unitName, e->className,
                       e->procedureName, line},
                      w);
        Note(checkpoint, 7039);
        previous = e;
    }
    buffer.resize(pos);
    text += "\r\n" + buffer + rule + "\r\n\r\n";
    Note(checkpoint, 7040);
    return text;
}

std::string ModulesTable(const std::vector<TQzModuleRow>& modules, const TQzTexts& texts, QzArch arch)
{
    const std::vector<std::string> labels = {texts[mtModules_Handle],      texts[mtModules_Name],
                                             texts[mtModules_Description], texts[mtModules_Version],
                                             texts[mtModules_Size],        texts[mtModules_LastModified],
                                             texts[mtModules_Path]};
    // The handle column is as wide as its label or an address, and handles fill it.
    const std::size_t handleWidth = std::max(labels[0].size(), static_cast<std::size_t>(AddressDigits(arch)));
    std::vector<std::vector<std::string>> rows;
    for (const TQzModuleRow& m : modules) {
        std::string modified;
        if (m.modified >= -693593.0 && m.modified < 2958466.0)
            modified = FormatDateTime("yyyy-mm-dd hh:nn:ss", m.modified);
        rows.push_back({UpperHex(m.handle, static_cast<int>(handleWidth)), ExtractFileName(m.fileName),
                        m.description, m.version, std::to_string(m.size), modified, PathText(m.fileName)});
    }
    return Table(texts[mtDialog_ModulesHeader], labels, rows, {handleWidth, 0, 0, 0, 0, 0, 0});
}

std::string ProcessesTable(const std::vector<TQzProcessRow>& processes, const TQzTexts& texts)
{
    const std::vector<std::string> labels = {texts[mtProcesses_ID],          texts[mtProcesses_Name],
                                             texts[mtProcesses_Description], texts[mtProcesses_Version],
                                             texts[mtProcesses_Memory],      texts[mtProcesses_Priority],
                                             texts[mtProcesses_Threads],     texts[mtProcesses_Path]};
    std::vector<std::vector<std::string>> rows;
    for (const TQzProcessRow& p : processes)
        rows.push_back({std::to_string(p.id), ExtractFileName(p.fileName), p.description, p.version,
                        std::to_string(p.memory), PriorityText(p.priorityClass), ThreadCountText(p.threads),
                        PathText(p.fileName)});
    return Table(texts[mtDialog_ProcessesHeader], labels, rows, std::vector<std::size_t>(8, 0));
}

std::string EmptySection(const std::string& title)
{
    return title + ":\r\n" + std::string(title.size() + 1, '-') + "\r\n\r\n";
}

void BuildLogText(IQzFieldSource& source, const TQzTexts& texts, const TQzReportInput& input,
                  TQzReportParts& parts, const TQzCheckpoint& checkpoint)
{
    Note(checkpoint, 7021);
    parts = TQzReportParts();
    parts.caption = texts[mtDialog_ErrorMsgCaption] + "\r\n\r\n";
    Note(checkpoint, 7022);
    parts.generalPart = BuildGeneralSections(source, input.show, texts, input.activeControls, checkpoint);

    if (input.logOptions.Has(loSaveAssemblerAndCPUSections) && input.assembler && input.cpu) {
        input.assembler(parts.asmHeading, parts.asmText);
        parts.cpuText = input.cpu();
    } else {
        const std::string& asmTitle = texts[mtDialog_AsmHeader];
        parts.asmHeading = asmTitle + ":\r\n" + std::string(asmTitle.size() + 1, '-');
        parts.cpuText = EmptySection(texts[mtCPU_Registers]);
    }

    parts.callStackPart =
        CallStackTable(input.stack, input.shownDetails, texts, input.threadHeading, input.arch, checkpoint);
    if (input.logOptions.Has(loSaveModulesAndProcessesSections)) {
        parts.callStackPart +=
            ModulesTable(input.modules ? *input.modules : std::vector<TQzModuleRow>(), texts, input.arch);
        parts.callStackPart +=
            ProcessesTable(input.processes ? *input.processes : std::vector<TQzProcessRow>(), texts);
    } else {
        parts.callStackPart += EmptySection(texts[mtDialog_ModulesHeader]);
        parts.callStackPart += EmptySection(texts[mtDialog_ProcessesHeader]);
    }
    parts.report = parts.generalPart + "\r\n" + parts.callStackPart + parts.asmHeading + "\r\n" +
                   parts.asmText + "\r\n" + parts.cpuText;
    parts.deliveryCopy = parts.report;
    parts.caption = texts[mtDialog_ErrorMsgCaption] + "\r\n\r\n";
}

} // namespace crashreport
