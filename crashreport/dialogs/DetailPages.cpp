#include "dialogs/DetailPages.h"

#include "support/AsciiCase.h"
#include "text/DateTime.h"
#include "base/Qzcore.h"
#include "base/FileNames.h"
#include "text/NumberText.h"
#include "base/ListFormatters.h"

#include <algorithm>

namespace crashreport {

namespace {

constexpr TQzPageColumn kCallStackColumns[] = {
    {mtCallStack_Address, "Col0", 89, false},    {mtCallStack_Name, "Col1", 92, false},
    {mtCallStack_Unit, "Col2", 126, false},      {mtCallStack_Class, "Col3", 126, false},
    {mtCallStack_Procedure, "Col4", 200, false}, {mtCallStack_Line, "Col5", 61, true},
};
// The last two are bound to "ColMod6" and "ColMod5" in that order.
constexpr TQzPageColumn kModuleColumns[] = {
    {mtModules_Handle, "ColMod0", 80, false},       {mtModules_Name, "ColMod1", 96, false},
    {mtModules_Description, "ColMod2", 175, false}, {mtModules_Version, "ColMod3", 50, true},
    {mtModules_Size, "ColMod4", 54, true},          {mtModules_LastModified, "ColMod6", 80, false},
    {mtModules_Path, "ColMod5", 712, false},
};
constexpr TQzPageColumn kProcessColumns[] = {
    {mtProcesses_ID, "ColPro0", 48, false},           {mtProcesses_Name, "ColPro1", 134, false},
    {mtProcesses_Description, "ColPro2", 232, false}, {mtProcesses_Version, "ColPro3", 56, true},
    {mtProcesses_Memory, "ColPro4", 57, true},        {mtProcesses_Priority, "ColPro5", 47, true},
    {mtProcesses_Threads, "ColPro6", 52, true},       {mtProcesses_Path, "ColPro7", 330, false},
};

int ModuleImage(const std::string& fileName)
{
    const std::string extension = AsciiUpperCase(ExtractFileExt(fileName));
    if (extension == ".BPL" || extension == ".DPL")
        return riPackage;
    return extension == ".EXE" ? riProgram : riLibrary;
}

} // namespace

int PageOfTab(int tab, bool modulesShown)
{
    return !modulesShown && (tab == 2 || tab == 3) ? tab + 2 : tab;
}

int FirstPage(int foregroundTab, bool modulesShown, bool assemblerShown)
{
    if (foregroundTab < dpGeneral || foregroundTab > dpCpu)
        return dpGeneral;
    if ((foregroundTab == dpModules || foregroundTab == dpProcesses) && !modulesShown)
        return dpGeneral;
    if ((foregroundTab == dpAssembler || foregroundTab == dpCpu) && !assemblerShown)
        return dpGeneral;
    return foregroundTab;
}

std::span<const TQzPageColumn> PageColumns(int page)
{
    switch (page) {
    case dpCallStack:
        return kCallStackColumns;
    case dpModules:
        return kModuleColumns;
    case dpProcesses:
        return kProcessColumns;
    default:
        return {};
    }
}

std::vector<TQzPageRow> CallStackPageRows(
    const TQuenzelStackList& stack, TQuenzelDebugDetails shown, const TQzThreadHeading& heading,
    const std::function<TQuenzelModuleType(std::uint64_t handle)>& moduleType, QzArch arch)
{
    std::vector<TQzPageRow> rows;
    const TQuenzelDebugInfo* previous = nullptr;
    for (const TQuenzelDebugInfo& e : stack) {
        if (!shown.Has(e.detail))
            continue;
        const TQuenzelModuleType type = e.moduleHandle && moduleType ? moduleType(e.moduleHandle) : mtUnknown;
        if (type == mtMainModule && e.detail == ddUnitAndProcedure)
            continue;
        if (!previous || e.threadId != previous->threadId || e.runningThread != previous->runningThread ||
            e.exceptionAddress) {
            if (e.runningThread && previous)
                rows.push_back({{""}, -1, 0, false, {}});
            TQzPageRow title;
            title.heading = true;
            title.userValue = (e.runningThread ? 1 : 0) + (e.exceptionAddress ? 2 : 0);
            title.headingText = heading ? heading(e) : std::string();
            title.texts = {""};
            rows.push_back(std::move(title));
        }
        TQzPageRow row;
        const std::string line =
            e.line ? std::to_string(e.line) + "[" + std::to_string(e.procedureLine) + "]" : "";
        row.texts = {UpperHex(e.address, AddressDigits(arch)),
                     e.detail == ddNone ? "" : ExtractFileName(e.moduleName),
                     e.unitName,
                     e.className,
                     e.procedureName,
                     line};
        row.image = e.detail == ddSourceCode ? riSource : type == mtMainModule ? riProgram : riLibrary;
        rows.push_back(std::move(row));
        previous = &e;
    }
    return rows;
}

std::vector<TQzPageRow> ModulePageRows(const std::vector<TQzModuleRow>& modules, QzArch arch)
{
    std::vector<TQzPageRow> rows;
    for (const TQzModuleRow& m : modules) {
        std::string modified;
        if (m.modified >= -693593.0 && m.modified < 2958466.0)
            modified = FormatDateTime("yyyy-mm-dd hh:nn:ss", m.modified);
        rows.push_back({{UpperHex(m.handle, AddressDigits(arch)), ExtractFileName(m.fileName), m.description,
                         ShortVersion(m.version), SizeText(m.size), modified, PathText(m.fileName)},
                        ModuleImage(m.fileName),
                        0,
                        false,
                        {}});
    }
    return rows;
}

std::vector<TQzPageRow> ProcessPageRows(const std::vector<TQzProcessRow>& processes)
{
    std::vector<TQzPageRow> rows;
    for (const TQzProcessRow& p : processes)
        rows.push_back({{std::to_string(p.id), ExtractFileName(p.fileName), p.description,
                         ShortVersion(p.version), SizeText(p.memory), PriorityText(p.priorityClass),
                         ThreadCountText(p.threads), PathText(p.fileName)},
                        riProgram,
                        0,
                        false,
                        {}});
    return rows;
}

TQzGeometry ExpandedGeometry(const std::function<int(const char* key, int defaultValue)>& read,
                             const TQzWorkArea& area, int bottomHeight)
{
    TQzGeometry g;
    g.width = read("Width", 745);
    g.height = read("Height", 468);
    const int areaWidth = area.right - area.left, areaHeight = area.bottom - area.top;
    g.left = read("Left", area.left + (areaWidth - g.width) / 2);
    g.top = read("Top", area.top + (areaHeight - (g.height + bottomHeight)) / 2);
    g.state = read("WindowsState", 1);
    if (g.state != 3 && g.state != 6)
        g.state = 1;
    if (g.top < area.top || g.top + g.height > area.bottom || g.left < area.left ||
        g.left + g.width > area.right) {
        g.left = area.left + (areaWidth - g.width) / 2;
        g.top = area.top + (areaHeight - g.height) / 2;
    }
    return g;
}

int BottomHeight(bool sendOption, bool screenshotOption, bool copyOption, bool supportLink)
{
    if ((sendOption && screenshotOption) || (copyOption && supportLink))
        return 34;
    return sendOption || screenshotOption || copyOption || supportLink ? 20 : 0;
}

TQzCollapsedText CollapsedText(const std::vector<int>& lineWidths, int lineHeight, int frameWidth)
{
    const int limit = 640 - (2 * frameWidth + 58);
    TQzCollapsedText out;
    for (int w : lineWidths) {
        if (w > out.width) {
            out.width = w + 16;
            if (limit < w + 16) {
                out.height += ((w - limit + 16) / limit + 1) * lineHeight;
                out.width = limit;
            }
        }
        out.height += lineHeight;
    }
    return out;
}

} // namespace crashreport
