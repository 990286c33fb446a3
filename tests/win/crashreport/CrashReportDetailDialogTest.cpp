// The detailed error dialog as a user meets it: opened forced detailed from the classic
// dialog's link with its six tabs, the collapsed form and its Details toggle, the call stack's
// coloured headings that fold up to the next blank row, the geometry and column widths that
// "QuenzelLog.ini" keeps for the next report, the copy choice, and the source-line record a
// listener on the environment's mailslot receives.
#include "dialogs/ClassicDialog.h"
#include "dialogs/DetailDialog.h"
#include "dialogs/QzdialogResources.h"
#include "text/NumberText.h"
#include "dialogs/IdeLink.h"
#include "win/support/ScreenPicture.h"
#include "win/support/TestFiles.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <richedit.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace crashreport;

namespace {

// The collapsed form is expected to show this text whole in its label, while the expanded form
// replaces it there with the customised caption.
constexpr char kMessage[] =
    "Access violation at address 6A1B2C3D in module 'SonveloXControl1.dll'. Read of address 00000000.";

// Addresses above 4 GB in the 64-bit build, read back whole from the 16-digit column.
constexpr std::uint64_t kHigh = sizeof(void*) == 8 ? 0x7FF600000000ull : 0;

// The braces in the last line would be group marks if they reached a rich edit control as raw RTF.
// The test of the six tabs looks for them in the page's plain text to prove that they are escaped
// on the way.
const std::string kGeneral = "QuenzelLog 6.0.10\r\n"
                             "\r\n"
                             "Application:\r\n"
                             "------------\r\n"
                             "  1.1 Start Date : Sun, 13 Dec 2026 16:00:00\r\n"
                             "  1.2 Name/Description: Monitor.exe {call monitor}\r\n";

// Reads through a zeroed buffer, so a missing control gives an empty string. Text is cut at 511
// characters.
std::string ItemText(HWND window, int id)
{
    char text[512] = {};
    GetDlgItemTextA(window, id, text, sizeof text);
    return text;
}

// IsWindowVisible also looks at the parents, so a shown control inside a hidden window counts as
// not visible. A control that does not exist gives false as well.
bool ItemVisible(HWND window, int id)
{
    HWND item = GetDlgItem(window, id);
    return item && IsWindowVisible(item);
}

// The detailed dialog of this process: caption, class and its tab control.
HWND WaitForDetailedDialog(DWORD timeoutMs = 20000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        HWND found = nullptr;
        // The classic dialog shares this class and caption, and another process may show the same.
        // The loop therefore walks all matching top-level windows and accepts one only if it
        // belongs to this process, is visible and has the copy control.
        for (HWND w = FindWindowExA(nullptr, nullptr, "#32770", "Error occurred"); w;
             w = FindWindowExA(nullptr, w, "#32770", "Error occurred")) {
            DWORD process = 0;
            GetWindowThreadProcessId(w, &process);
            if (process == GetCurrentProcessId() && IsWindowVisible(w) && GetDlgItem(w, QZL_COPY))
                found = w;
        }
        if (found)
            return found;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return nullptr;
}

HWND WaitForClassicDialog()
{
    // 1000 tries 20 ms apart give about 20 seconds, the same patience as the default of
    // WaitForDetailedDialog.
    for (int i = 0; i < 1000; ++i) {
        HWND w = FindWindowA("#32770", "Error occurred");
        DWORD process = 0;
        if (w)
            GetWindowThreadProcessId(w, &process);
        if (w && process == GetCurrentProcessId() && IsWindowVisible(w) && GetDlgItem(w, QZL_MS_SEE_DETAILS))
            return w;
        Sleep(20);
    }
    return nullptr;
}

void Click(HWND window, int id)
{
    // SendMessage returns only after the dialog's thread has handled the click, so a caller may
    // read the changed controls on its next line.
    SendMessageA(GetDlgItem(window, id), BM_CLICK, 0, 0);
}

// The page window inside the tab control and its content control.
HWND PageContent(HWND dialog)
{
    // Finds the page as the tab control's first dialog child, whichever tab that belongs to. The
    // tests call this again after SelectTab rather than keep an earlier handle. The result is null
    // when there is no page.
    HWND tabs = GetDlgItem(dialog, QZL_TABS);
    HWND page = FindWindowExA(tabs, nullptr, "#32770", nullptr);
    return page ? GetDlgItem(page, QZL_PAGE_CONTENT) : nullptr;
}

// Selects a tab as a user's click does.
void SelectTab(HWND dialog, int tab)
{
    HWND tabs = GetDlgItem(dialog, QZL_TABS);
    // Setting the selection by message changes the tab but sends no TCN_SELCHANGE, so the
    // notification is built and sent by hand; without it the dialog would not learn of the change.
    // The pointer to the local header is valid because both threads share one process and
    // SendMessage waits.
    TabCtrl_SetCurSel(tabs, tab);
    NMHDR header{tabs, QZL_TABS, static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageA(dialog, WM_NOTIFY, QZL_TABS, reinterpret_cast<LPARAM>(&header));
}

std::vector<std::string> TabTexts(HWND dialog)
{
    HWND tabs = GetDlgItem(dialog, QZL_TABS);
    std::vector<std::string> texts;
    for (int i = 0; i < TabCtrl_GetItemCount(tabs); ++i) {
        char text[64] = {};
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(tabs, TCM_GETITEMA, i, reinterpret_cast<LPARAM>(&item));
        texts.push_back(text);
    }
    return texts;
}

std::string WindowText(HWND window)
{
    // One extra character makes room for the terminator. The second resize trims to the count
    // really copied, because the reported length may be larger than the text.
    const int length = GetWindowTextLengthA(window);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowTextA(window, text.data(), length + 1)));
    return text;
}

// Activates (double-clicks) the list's row at `position` after selecting it.
void Activate(HWND list, int position)
{
    // The row is selected and focused first, then double-clicked at its middle height in the
    // list's client coordinates. A row from y 20 to 36 is hit at y 28. The position counts the
    // rows shown at that moment, so it shifts when a block above is folded.
    ListView_SetItemState(list, position, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    RECT r{};
    ListView_GetItemRect(list, position, &r, LVIR_BOUNDS);
    SendMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(r.left + 150, (r.top + r.bottom) / 2));
}

// Column 0 texts of the rows the list shows.
int RowCount(HWND list)
{
    return ListView_GetItemCount(list);
}

TQuenzelDebugInfo Entry(std::uint32_t thread, bool running, bool exception, std::uint64_t address, int line,
                        const char* procedure)
{
    TQuenzelDebugInfo e;
    e.threadId = thread;
    e.runningThread = running;
    e.exceptionAddress = exception;
    e.moduleHandle = 0x10000000;
    e.moduleName = "C:\\app\\SonveloXControl1.dll";
    e.detail = line ? ddSourceCode : ddProcedure;
    e.address = kHigh + address;
    e.unitName = "PlayerUnit";
    e.className = "TPlayer";
    e.procedureName = procedure;
    e.line = line;
    e.procedureLine = line ? 4 : 0;
    return e;
}

// Holds all that a report refers to by pointer: the report points to the options and details, and
// the details point to the stack, all inside this same object. It must not be copied or moved, and
// it has to outlive ShowReportDialogs.
struct Fixture {
    TQuenzelModuleOptions options; // the shipped ones
    TQzDetailedReport details;
    TQzDialogReport report;
    TQzDialogSession session;
    TQzDialogEvents events;
    TQuenzelStackList stack;
    std::string ini;

    explicit Fixture(int reportsInRun = 1)
    {
        options.LogOptions.Include(loSaveModulesAndProcessesSections);
        options.LogOptions.Include(loSaveAssemblerAndCPUSections);
        // With headings and separators these four entries become eight rows: 0 exception heading,
        // 1 Play, 2 Start, 3 calling heading, 4 Resume, 5 blank, 6 running heading, 7 Execute. The
        // calling thread has the same ID 12, so no blank row comes before its heading. The row
        // numbers in the tests rest on this order.
        stack = {
            Entry(12, true, true, 0x10001000, 120, "Play"),
            Entry(12, true, false, 0x10001100, 80, "Start"),
            Entry(12, false, false, 0x10002000, 0, "Resume"), // the calling thread's saved stack
            Entry(13, true, false, 0x10003000, 40, "Execute"),
        };
        details.generalText = kGeneral;
        details.assemblerText = "10001000  mov     eax, [eax]      ; <-- EXCEPTION\r\n";
        details.cpuText = "Registers:\r\n-----\r\n";
        details.stack = &stack;
        // The running flag is tested before the exception flag, so an entry of a saved stack is
        // headed as a calling thread whatever its other flag says. The first entry gives
        // "Exception Thread: ID=12; Priority=0".
        details.threadHeading = [](const TQuenzelDebugInfo& e) {
            const char* kind = !e.runningThread     ? "Calling Thread"
                               : e.exceptionAddress ? "Exception Thread"
                                                    : "Running Thread";
            return std::string(kind) + ": ID=" + std::to_string(e.threadId) + "; Priority=0";
        };
        details.moduleType = [](std::uint64_t) { return mtOSLibrary; };
        // Answers only for the exact address of the "Play" row. Its 46000.25 differs from the
        // 46000.0 in the module list below, so the mailslot test can tell that the date was asked
        // for with the row's own address.
        details.compiledDate = [](std::uint64_t address) {
            return address == kHigh + 0x10001000 ? 46000.25 : 0.0;
        };
        details.modules = {
            {0x10000000, "C:\\app\\SonveloXControl1.dll", "player", "1.0.0.0", 300000, 46000.0},
            {0x00400000, "C:\\app\\Monitor.exe", "monitor", "1.0.0.0", 900000, 46000.0}};
        details.processes = {{42, "C:\\app\\Monitor.exe", "monitor", "1.0.0.0", 8192000, 0x20, 7}};
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        // The process ID in the name keeps test processes that run at the same time apart. A file
        // left by an earlier process with that ID is deleted, since its stored geometry would
        // upset the expected sizes.
        ini = std::string(temp) + "DetailDialogTest" + std::to_string(GetCurrentProcessId()) + ".ini";
        DeleteFileA(ini.c_str());
        details.iniFile = ini;
        report.options = &options;
        report.message = kMessage;
        report.reportsInRun = reportsInRun;
        report.details = &details;
        events.beep = [] {};
    }
    ~Fixture() { DeleteFileA(ini.c_str()); }

    // A missing key or file gives -1, which none of the expected values equals, so a value that
    // was never saved cannot pass for a stored 0.
    int Ini(const char* key) { return GetPrivateProfileIntA("Coordinates", key, -1, ini.c_str()); }
};

// Runs the report's dialogs in this thread while `act` deals with the detailed dialog in a
// thread of its own.
void ShowWhile(Fixture& f, const std::function<void(HWND dialog)>& act)
{
    // ShowReportDialogs holds this thread until the dialogs end, so `act` has to close the dialog
    // itself; each test does so by clicking OK last. If no dialog turns up, `act` is not run and
    // the test's variables keep their starting values. The join comes before the caller reads
    // them.
    std::thread user([&] {
        HWND dialog = WaitForDetailedDialog();
        if (!dialog)
            return;
        Sleep(200);
        act(dialog);
        // Waits up to about five seconds for the window to be destroyed before the thread ends.
        for (int wait = 0; wait < 500 && IsWindow(dialog); ++wait)
            Sleep(10);
    });
    ShowReportDialogs(f.report, f.session, f.events);
    user.join();
}

// The detailed dialog straight away (dialog type edtQuenzelLog).
void ShowDetailedWhile(Fixture& f, const std::function<void(HWND dialog)>& act)
{
    // Opened this way the dialog starts collapsed, with the Details button, unlike the way through
    // the link.
    f.options.ExceptionDialogType = edtQuenzelLog;
    ShowWhile(f, act);
}

// The classic dialog first; its link opens the detailed one.
void ShowThroughTheLinkWhile(Fixture& f, const std::function<void(HWND dialog)>& act)
{
    // Clicking the link has a thread of its own because ShowWhile already uses one to wait for the
    // detailed dialog. Both are started before the dialogs are shown.
    std::thread link([] {
        HWND classic = WaitForClassicDialog();
        if (!classic)
            return;
        Sleep(200);
        RECT see{};
        GetWindowRect(GetDlgItem(classic, QZL_MS_SEE_DETAILS), &see);
        // Mapping two points converts the whole rectangle from screen to client coordinates. The
        // mouse messages then go to the dialog itself, at a point 8 pixels right of the control
        // and at its middle height: a right edge of 200 and a height from 100 to 120 give (208,
        // 110).
        MapWindowPoints(nullptr, classic, reinterpret_cast<POINT*>(&see), 2);
        const LPARAM at = MAKELPARAM(see.right + 8, (see.top + see.bottom) / 2);
        SendMessageA(classic, WM_MOUSEMOVE, 0, at);
        SendMessageA(classic, WM_LBUTTONUP, 0, at);
    });
    ShowWhile(f, act);
    link.join();
}

// The list's rows drawn into a bitmap as the list paints them.
struct ListPicture {
    // Stored row by row from the top, as PictureOf fills it: in a picture 100 wide, the point x 5,
    // y 2 is element 205. At does not check its range; Count clips the rectangle to the picture
    // first.
    std::vector<COLORREF> pixels;
    int width = 0, height = 0;
    COLORREF At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    // Pixels of `colour` in the rectangle.
    int Count(const RECT& r, COLORREF colour) const
    {
        int n = 0;
        for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, height); ++y)
            for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, width); ++x)
                n += At(x, y) == colour;
        // Only exact colour matches were counted, so blended edge pixels of smoothed text are left
        // out. That is why the tests ask for more than a few pixels instead of a fixed number.
        return n;
    }
};

ListPicture PictureOf(HWND list)
{
    ListPicture picture;
    RECT client{};
    GetClientRect(list, &client);
    picture.width = client.right;
    picture.height = client.bottom;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    // The bitmap is made to match the screen, not the memory context: a new memory context holds a
    // monochrome bitmap, and one made to match it would lose the heading colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, picture.width, picture.height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    SendMessageA(list, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT | PRF_ERASEBKGND);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            picture.pixels.push_back(GetPixel(memory, x, y));
    // A bitmap cannot be deleted while it is selected into a context, so the old one goes back
    // first.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return picture;
}

} // namespace

TEST(CrashReportDetailDialog, LinkOpensItForcedDetailedWithSixTabs)
{
    // The Restart button is expected after four reports in one run but not after the first.
    for (int reports : {1, 4}) {
        Fixture f(reports);
        std::vector<std::string> tabs;
        std::string ok, restart, copy, label, general;
        // Flags that are checked against a fixed value start as its opposite, so the test fails if
        // the dialog never appears.
        bool detailsShown = true, sendShown = true, screenshotShown = true, copyShown = false,
             restartShown = false;
        bool sizable = false;
        ShowThroughTheLinkWhile(f, [&](HWND dialog) {
            tabs = TabTexts(dialog);
            ok = ItemText(dialog, QZL_OK);
            restart = ItemText(dialog, QZL_TERMINATE);
            copy = ItemText(dialog, QZL_COPY);
            label = ItemText(dialog, QZL_LABEL);
            detailsShown = ItemVisible(dialog, QZL_DETAILS);
            sendShown = ItemVisible(dialog, QZL_SEND);
            screenshotShown = ItemVisible(dialog, QZL_SCREENSHOT);
            copyShown = ItemVisible(dialog, QZL_COPY);
            restartShown = ItemVisible(dialog, QZL_TERMINATE);
            sizable = (GetWindowLongA(dialog, GWL_STYLE) & WS_THICKFRAME) != 0;
            general = WindowText(PageContent(dialog));
            // A picture is written only when the environment variable names a file, and only in
            // the first round, so the second does not overwrite it.
            if (const std::string file = EnvironmentValue("SONVELO_DETAIL_SCREENSHOT_GENERAL");
                !file.empty() && reports == 1)
                SaveScreenshot(dialog, file);
            Click(dialog, QZL_OK);
        });
        EXPECT_EQ(tabs, (std::vector<std::string>{"General", "Call Stack", "Modules", "Processes",
                                                  "Assembler", "CPU"}));
        EXPECT_EQ(ok, "&OK");
        EXPECT_EQ(copy, "&Copy to Clipboard");
        EXPECT_FALSE(detailsShown) << "forced detailed: no Details button";
        EXPECT_FALSE(sendShown);
        EXPECT_FALSE(screenshotShown);
        EXPECT_TRUE(copyShown);
        EXPECT_TRUE(sizable) << "expanded at once";
        EXPECT_EQ(label, f.options.GetCustomizedTexts(mtDialog_ErrorMsgCaption));
        EXPECT_EQ(restartShown, reports == 4) << reports;
        if (reports == 4) {
            EXPECT_EQ(restart, "&Restart");
        }
        EXPECT_NE(general.find("QuenzelLog 6.0.10"), std::string::npos) << general;
        EXPECT_NE(general.find("Monitor.exe {call monitor}"), std::string::npos) << "braces shown as typed";
        EXPECT_EQ(general.find("\\cf"), std::string::npos) << "marks are no text";
        EXPECT_EQ(f.session.nextDialog, ndNone);
        EXPECT_TRUE(f.session.painted);
        EXPECT_FALSE(f.session.terminate);
    }
}

TEST(CrashReportDetailDialog, CollapsedFormTogglesWithDetails)
{
    Fixture f;
    bool tabsBefore = true, tabsAfter = false, sizableBefore = true;
    std::string detailsBefore, detailsAfter, labelBefore, labelAfter;
    RECT before{}, after{};
    ShowDetailedWhile(f, [&](HWND dialog) {
        tabsBefore = ItemVisible(dialog, QZL_TABS);
        sizableBefore = (GetWindowLongA(dialog, GWL_STYLE) & WS_THICKFRAME) != 0;
        detailsBefore = ItemText(dialog, QZL_DETAILS);
        labelBefore = ItemText(dialog, QZL_LABEL);
        GetWindowRect(dialog, &before);
        // All readings after this line belong to the expanded form, as Click returns once the
        // toggle is handled.
        Click(dialog, QZL_DETAILS);
        tabsAfter = ItemVisible(dialog, QZL_TABS);
        detailsAfter = ItemText(dialog, QZL_DETAILS);
        labelAfter = ItemText(dialog, QZL_LABEL);
        GetWindowRect(dialog, &after);
        Click(dialog, QZL_OK);
    });
    EXPECT_FALSE(tabsBefore);
    EXPECT_FALSE(sizableBefore);
    EXPECT_EQ(detailsBefore, "&Details >>");
    EXPECT_EQ(labelBefore, kMessage);
    EXPECT_GE(before.right - before.left, 340);
    EXPECT_TRUE(tabsAfter);
    EXPECT_EQ(detailsAfter, "<< &Details");
    EXPECT_EQ(labelAfter, f.options.GetCustomizedTexts(mtDialog_ErrorMsgCaption));
    // The fixture starts without an ini file, so 745 is the width taken when none is stored.
    EXPECT_EQ(after.right - after.left, 745);
    EXPECT_EQ(f.Ini("Width"), 745) << "the expanded size is saved when the dialog ends";
    EXPECT_EQ(f.Ini("WindowsState"), 1);
}

TEST(CrashReportDetailDialog, CallStackHeadingsColoursAndFolding)
{
    Fixture f;
    // Opens the dialog on the call stack, so PageContent gives its list without a SelectTab.
    f.options.ForegroundTab = ftCallStack;
    std::vector<std::string> headings;
    int rows = 0, folded = 0, unfolded = 0, foldedCalling = 0;
    int maroon = 0, navy = 0, grey = 0, greyIndented = 0;
    ShowThroughTheLinkWhile(f, [&](HWND dialog) {
        HWND list = PageContent(dialog);
        rows = RowCount(list);
        const ListPicture picture = PictureOf(list);
        auto rowRect = [&](int position) {
            RECT r{};
            ListView_GetItemRect(list, position, &r, LVIR_BOUNDS);
            return r;
        };
        // Rows: exception heading, 2 rows, calling heading, 1 row, blank, running heading, 1 row.
        maroon = picture.Count(rowRect(0), RGB(128, 0, 0));
        grey = picture.Count(rowRect(3), RGB(96, 96, 96));
        // Narrows the heading's rectangle to its first 24 pixels. Grey text there would mean that
        // the heading is not indented.
        RECT left = rowRect(3);
        left.right = left.left + 24;
        greyIndented = picture.Count(left, RGB(96, 96, 96));
        navy = picture.Count(rowRect(6), RGB(0, 0, 128));
        if (const std::string file = EnvironmentValue("SONVELO_DETAIL_SCREENSHOT_CALLSTACK"); !file.empty())
            SaveScreenshot(dialog, file);
        // Folding row 3 hides only Resume, which leaves 7 rows. It is unfolded again before row 0
        // is folded; that hides rows 1 to 4, the calling heading included, because the fold runs
        // on to the blank row, and 4 rows remain.
        Activate(list, 3);
        foldedCalling = RowCount(list);
        Activate(list, 3);
        Activate(list, 0);
        folded = RowCount(list);
        Activate(list, 0);
        unfolded = RowCount(list);
        Click(dialog, QZL_OK);
    });
    EXPECT_EQ(rows, 8);
    EXPECT_GT(maroon, 10) << "the exception thread's heading in maroon";
    EXPECT_GT(grey, 10) << "the calling thread's heading in grey";
    EXPECT_EQ(greyIndented, 0) << "and indented";
    EXPECT_GT(navy, 10) << "a running thread's heading in navy";
    EXPECT_EQ(foldedCalling, 7);
    EXPECT_EQ(folded, 4) << "the heading, the blank row and the next thread stay";
    EXPECT_EQ(unfolded, 8);
}

TEST(CrashReportDetailDialog, HeadingTextsOfTheCallStack)
{
    Fixture f;
    f.options.ForegroundTab = ftCallStack;
    std::vector<std::string> texts;
    ShowThroughTheLinkWhile(f, [&](HWND dialog) {
        HWND list = PageContent(dialog);
        for (int i = 0; i < RowCount(list); ++i) {
            char text[128] = {};
            LVITEMA item{};
            item.iSubItem = 0;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
            texts.push_back(text);
        }
        Click(dialog, QZL_OK);
    });
    ASSERT_EQ(texts.size(), 8u);
    // In the 64-bit build row 1 must read 00007FF610001000, in the 32-bit build 10001000.
    const int digits = sizeof(void*) == 8 ? 16 : 8;
    EXPECT_EQ(texts[1], UpperHex(kHigh + 0x10001000, digits));
    EXPECT_EQ(texts[4].substr(texts[4].find_first_not_of(' ')), UpperHex(kHigh + 0x10002000, digits));
    EXPECT_NE(texts[4][0], '1') << "the calling thread's rows are indented";
}

TEST(CrashReportDetailDialog, GeometryAndColumnWidthsComeBackForTheNextReport)
{
    Fixture f;
    RECT moved{};
    ShowThroughTheLinkWhile(f, [&](HWND dialog) {
        SetWindowPos(dialog, nullptr, 30, 40, 700, 500, SWP_NOZORDER);
        GetWindowRect(dialog, &moved);
        SelectTab(dialog, 2);
        // The list's column 6 is stored under ColMod5, one number lower. The width must reach the
        // file even though another tab is current when the dialog closes.
        ListView_SetColumnWidth(PageContent(dialog), 6, 333);
        SelectTab(dialog, 0);
        Click(dialog, QZL_OK);
    });
    EXPECT_EQ(f.Ini("Left"), 30);
    EXPECT_EQ(f.Ini("Top"), 40);
    EXPECT_EQ(f.Ini("Width"), 700);
    // 480 is stored for a window 500 high, and the second opening must add the 20 again to come
    // back to 500.
    EXPECT_EQ(f.Ini("Height"), 500 - 20) << "without the bottom area of the copy box";
    EXPECT_EQ(f.Ini("ColMod5"), 333) << "the Path column's key";
    EXPECT_EQ(f.Ini("ColMod6"), 80);

    TQzDialogSession next;
    // A fresh session makes the ini file the only carrier of the geometry. The fixture is kept,
    // since its destructor deletes that file.
    f.session = next;
    RECT reopened{};
    int path = 0;
    ShowThroughTheLinkWhile(f, [&](HWND dialog) {
        GetWindowRect(dialog, &reopened);
        SelectTab(dialog, 2);
        path = ListView_GetColumnWidth(PageContent(dialog), 6);
        Click(dialog, QZL_OK);
    });
    EXPECT_EQ(reopened.left, moved.left);
    EXPECT_EQ(reopened.top, moved.top);
    EXPECT_EQ(reopened.right - reopened.left, 700);
    EXPECT_EQ(reopened.bottom - reopened.top, 500);
    EXPECT_EQ(path, 333);
}

TEST(CrashReportDetailDialog, CopyBoxIsTheUsersCopyChoice)
{
    for (bool checked : {false, true}) {
        Fixture f;
        ShowThroughTheLinkWhile(f, [&](HWND dialog) {
            if (checked)
                Click(dialog, QZL_COPY);
            Click(dialog, QZL_OK);
        });
        EXPECT_EQ(f.session.userCopy, checked);
    }
}

TEST(CrashReportDetailDialog, ActivatedSourceRowSendsTheRecordToTheMailslot)
{
    Fixture f;
    f.options.ForegroundTab = ftCallStack;
    // The slot must exist before a row is activated, because a sender can only open an existing
    // one. The read timeout of 0 lets ReadFile return at once instead of waiting for a record.
    HANDLE slot = CreateMailslotA(LinkMailslotName(0).c_str(), 0, 0, nullptr);
    ASSERT_NE(slot, INVALID_HANDLE_VALUE);
    auto pending = [&] {
        DWORD next = 0, count = 0;
        GetMailslotInfo(slot, nullptr, &next, &count, nullptr);
        return next == MAILSLOT_NO_MESSAGE ? 0u : count;
    };
    DWORD afterHeading = 1;
    ShowThroughTheLinkWhile(f, [&](HWND dialog) {
        HWND list = PageContent(dialog);
        ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        // An activation by key may come with a bare header: what follows it names no row (here
        // the source row 1), the focused heading is the one activated. It folds, sends nothing.
        NMITEMACTIVATE byKey{};
        byKey.hdr = {list, static_cast<UINT_PTR>(GetDlgCtrlID(list)), static_cast<UINT>(LVN_ITEMACTIVATE)};
        byKey.iItem = 1;
        SendMessageA(GetParent(list), WM_NOTIFY, byKey.hdr.idFrom, reinterpret_cast<LPARAM>(&byKey));
        afterHeading = pending();
        // Return activates the focused heading again and unfolds it, so that row 1 is Play once
        // more. While folded, row 1 would be the blank row and there would be no source line to
        // send.
        SendMessageA(list, WM_KEYDOWN, VK_RETURN, 0);
        Activate(list, 1);
        Click(dialog, QZL_OK);
    });
    EXPECT_EQ(afterHeading, 0u);
    // Larger than the expected record, because reading a mailslot message into too small a buffer
    // fails; the count read then shows the true size.
    std::vector<std::uint8_t> record(1000);
    DWORD read = 0;
    ASSERT_GT(pending(), 0u);
    ASSERT_TRUE(ReadFile(slot, record.data(), static_cast<DWORD>(record.size()), &read, nullptr));
    CloseHandle(slot);
    ASSERT_EQ(read, 376u);
    EXPECT_EQ(record[0], 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(&record[90]), "PlayerUnit");
    EXPECT_STREQ(reinterpret_cast<const char*>(&record[180]), "TPlayer");
    EXPECT_STREQ(reinterpret_cast<const char*>(&record[270]), "Play");
    std::int32_t line = 0, procedureLine = 0;
    double compiled = 0;
    // The texts start 90 bytes apart and end with a zero byte. The two line numbers follow at 360
    // and 364 and the 8-byte date at 368, which ends the record at 376. The numbers are copied out
    // because a byte buffer may not be read directly as another type.
    std::memcpy(&line, &record[360], 4);
    std::memcpy(&procedureLine, &record[364], 4);
    std::memcpy(&compiled, &record[368], 8);
    EXPECT_EQ(line, 120);
    EXPECT_EQ(procedureLine, 4);
    EXPECT_EQ(compiled, 46000.25) << "the date of the module at the row's address";
}

// Report text beyond Latin-1 in the user's ANSI code page: Cyrillic under 1251 (the locale the
// test's second run sets; SONVELO_EXPECT_ACP names it), else the accented letters of 1252.
TEST(CrashReportDetailDialog, GeneralPageShowsTextOfTheUsersCodePage)
{
    if (const std::string expected = EnvironmentValue("SONVELO_EXPECT_ACP"); !expected.empty()) {
        ASSERT_EQ(GetACP(), static_cast<UINT>(std::stoul(expected))) << "the locale of the run";
    }
    // The "e" after \xdf is written as \x65 because a plain e is a hex digit and would be taken
    // into the escape before it.
    const std::wstring value = GetACP() == 1251
                                   ? L"\x41e\x448\x438\x431\x43a\x430 \x432\x44b\x432\x43e\x434\x430"
                                   : L"Gr\xfc\xdf\x65 \xe0 \xe9t\xe9";
    char bytes[128] = {};
    BOOL lost = FALSE;
    const int length = WideCharToMultiByte(CP_ACP, 0, value.c_str(), -1, bytes, sizeof bytes, nullptr, &lost);
    // The length includes the terminator, so 1 would mean an empty text, which any page would seem
    // to contain.
    ASSERT_GT(length, 1);
    ASSERT_FALSE(lost) << "the text is one of the code page";
    Fixture f;
    f.details.generalText = kGeneral + "  1.3 Note : " + bytes + "\r\n";
    std::wstring shown;
    ShowThroughTheLinkWhile(f, [&](HWND dialog) {
        HWND edit = PageContent(dialog);
        // The page is read as Unicode on purpose: bytes read back through the code page could
        // match even if the control had taken them for other characters.
        const int size = GetWindowTextLengthW(edit);
        shown.resize(static_cast<std::size_t>(size) + 1);
        shown.resize(static_cast<std::size_t>(GetWindowTextW(edit, shown.data(), size + 1)));
        Click(dialog, QZL_OK);
    });
    EXPECT_NE(shown.find(value), std::wstring::npos) << "code page " << GetACP();
}
