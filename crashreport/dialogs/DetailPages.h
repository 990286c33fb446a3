// Rules of the detailed error dialog that need no system: its tabs and pages, the list pages'
// columns and rows, the call stack's thread headings, the remembered geometry and the
// collapsed size.
#pragma once

#include "report/FieldValues.h"
#include "symbols/ModuleKind.h"
#include "report/ReportText.h"
#include "base/Qztypes.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace crashreport {

enum TQzDetailPage : int { dpGeneral, dpCallStack, dpModules, dpProcesses, dpAssembler, dpCpu };

// The page a tab shows: without the modules and processes tabs the third and fourth tabs are
// the assembler and CPU pages.
int PageOfTab(int tab, bool modulesShown);
// The page shown first: `foregroundTab`, or General when it names a page whose tab is missing.
int FirstPage(int foregroundTab, bool modulesShown, bool assemblerShown);

struct TQzPageColumn {
    TMessageType text;
    const char* key; // of [Coordinates] in "QuenzelLog.ini"
    int width;       // default
    bool right;      // right-aligned
};
// The columns of the Call Stack, Modules and Processes pages; none for the others.
std::span<const TQzPageColumn> PageColumns(int page);

// Row images of the tree lists.
enum TQzRowImage : int { riLibrary = 0, riPackage = 1, riProgram = 2, riSource = 3 };

// One row as a page adds it to its tree list.
struct TQzPageRow {
    std::vector<std::string> texts;
    int image = -1;
    int userValue = 0; // headings: running thread + 2 x exception thread
    bool heading = false;
    std::string headingText;
};

// The call stack's rows: a heading before each thread's entries, a blank row before each
// running thread's heading (but the first), one row per shown entry. Entries of the main
// module at unit-and-procedure level are left out.
std::vector<TQzPageRow> CallStackPageRows(
    const TQuenzelStackList& stack, TQuenzelDebugDetails shown, const TQzThreadHeading& heading,
    const std::function<TQuenzelModuleType(std::uint64_t handle)>& moduleType, QzArch arch);
std::vector<TQzPageRow> ModulePageRows(const std::vector<TQzModuleRow>& modules, QzArch arch);
std::vector<TQzPageRow> ProcessPageRows(const std::vector<TQzProcessRow>& processes);

// The expanded window's place as "QuenzelLog.ini" remembers it.
struct TQzWorkArea {
    int left = 0, top = 0, right = 0, bottom = 0;
};
struct TQzGeometry {
    int left = 0, top = 0, width = 745, height = 468; // height without the bottom area
    int state = 1;                                    // 1 normal, 3 maximised, 6 minimised
    friend bool operator==(const TQzGeometry&, const TQzGeometry&) = default;
};
// `read` gives a key's number or the default it is handed. A window outside the work area is
// centred again.
TQzGeometry ExpandedGeometry(const std::function<int(const char* key, int defaultValue)>& read,
                             const TQzWorkArea& area, int bottomHeight);

// Height of the area of check boxes and support link below the buttons.
int BottomHeight(bool sendOption, bool screenshotOption, bool copyOption, bool supportLink);

// The collapsed message: the widest line (at most the wrap width) and the height of the lines,
// a too-wide line counted as the lines it wraps into. `frameWidth`: the dialog's frame.
struct TQzCollapsedText {
    int width = 0;
    int height = 0;
};
TQzCollapsedText CollapsedText(const std::vector<int>& lineWidths, int lineHeight, int frameWidth);

} // namespace crashreport
