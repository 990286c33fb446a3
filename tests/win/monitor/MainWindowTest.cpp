#include "widgets/ListView.h"
#include "widgets/Memo.h"
#include "widgets/StatusBar.h"
#include "windowing/Menus.h"
#include "windowing/Application.h"
#include "win/support/DebugSwitch.h"
#include "win/support/MessagePump.h"
#include "win/support/MessageWindowCatcher.h"
#include "win/support/TestFiles.h"
#include "main/Monitormain.h"
#include "widgets/Panel.h"
#include "widgets/ToolBar.h"
#include "settings/DpapiProtector.h"
#include "streams/IniFile.h"
#include "support/WinHandles.h"

#include <commctrl.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace {

std::vector<std::wstring> MenuBarTitles(HWND window)
{
    std::vector<std::wstring> titles;
    HMENU menu = GetMenu(window);
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        wchar_t text[128] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
        titles.emplace_back(text);
    }
    return titles;
}

// The main window is built in this process (the menu bar of another process
// cannot be read under Wine); it reads no file that another test writes.
bool ShowsDebugMenu(const std::function<void(DebugSwitch&)>& set)
{
    DebugSwitch debugSwitch;
    set(debugSwitch);
    TMonitorMainForm window;
    const std::vector<std::wstring> titles = MenuBarTitles(window.Handle());
    EXPECT_GE(titles.size(), 5u) << "the menu bar cannot be read";
    const bool shown = std::find(titles.begin(), titles.end(), L"Debug") != titles.end();
    EXPECT_EQ(shown, DebugMode());
    EXPECT_EQ(shown, window.Find<TMenuItem>("Debug1")->Visible());
    return shown;
}

TEST(MonitorDebugSwitch, ShowsTheDebugMenuOnlyAboveZero)
{
    EXPECT_TRUE(ShowsDebugMenu([](DebugSwitch& s) { s.SetNumber(1); }));
    EXPECT_TRUE(ShowsDebugMenu([](DebugSwitch& s) { s.SetText(L"1"); }));
    EXPECT_FALSE(ShowsDebugMenu([](DebugSwitch& s) { s.SetNumber(0); }));
    EXPECT_FALSE(ShowsDebugMenu([](DebugSwitch& s) { s.SetNumber(0xFFFFFFFF); })); // -1
    EXPECT_FALSE(ShowsDebugMenu([](DebugSwitch& s) { s.SetText(L"yes"); }));
    EXPECT_FALSE(ShowsDebugMenu([](DebugSwitch& s) { s.Delete(); }));
}

TEST(MonitorDebugSwitch, TheDebugMenuHoldsTheReplayCommandOnCtrlF8)
{
    DebugSwitch debugSwitch;
    debugSwitch.SetNumber(1);
    TMonitorMainForm window;
    TMenuItem& simulate = *window.Find<TMenuItem>("Simulate1");
    EXPECT_EQ(simulate.ShortCut().Text(), "Ctrl+F8");
    EXPECT_EQ(simulate.Caption(), "Play last recording again");
}

// The window's own folder is the test program's: only this program's tests
// (which do not run at the same time) use its "VirAre.log".
TEST(MonitorPane, EveryLineReachesTheLogWhateverThePaneShows)
{
    TMonitorMainForm window;
    const std::wstring log = ModuleFolder() + L"VirAre.log";
    EXPECT_EQ(ReadWholeFile(log), "") << "emptied at start";
    TMemo& pane = *window.Find<TMemo>("Memo1");
    // Start-up lines stay out of the count (one says so when the player is not registered here).
    const std::size_t startLines = pane.Lines().size();

    window.Pane().SetLogging(true);
    window.Pane().SetLevel(TFtpMessageLevel::None);
    window.Pane().Add("basic line", window.Pane().ShowAt(PaneLevel::Basic));
    window.Pane().Add("always line", window.Pane().ShowAt(PaneLevel::Always));
    window.Pane().SetLevel(TFtpMessageLevel::Basic);
    window.Pane().Add("all line", window.Pane().ShowAt(PaneLevel::All));
    window.Pane().Add("second basic line", window.Pane().ShowAt(PaneLevel::Basic));
    window.Pane().SetLogging(false);
    window.Pane().Add("unlogged line", true);

    const std::vector<std::string> lines = pane.Lines();
    EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(startLines), lines.end()),
              (std::vector<std::string>{"always line", "second basic line", "unlogged line"}));
    EXPECT_EQ(ReadWholeFile(log), "basic line\r\nalways line\r\nall line\r\nsecond basic line\r\n");
}

// Weeks of calls: the pane keeps its newest lines within its bound.
TEST(MonitorPane, KeepsItsNewestLinesWithinItsBound)
{
    TMonitorMainForm window;
    TMemo& memo = *window.Find<TMemo>("Memo1");
    const std::string text(70, 'x');
    // Past the bound by a hundred lines.
    const int count = static_cast<int>(kPaneKeptChars / (text.size() + 9)) + 100;
    for (int n = 1; n <= count; ++n)
        window.Pane().Line(std::to_string(100000 + n) + " " + text, PaneLevel::Always);

    EXPECT_LE(static_cast<std::size_t>(GetWindowTextLengthW(memo.Handle())), kPaneKeptChars);
    const std::vector<std::string> lines = memo.Lines();
    ASSERT_GT(lines.size(), 100u);
    EXPECT_LT(lines.size(), static_cast<std::size_t>(count));
    const int first = std::stoi(lines.front().substr(0, 6)) - 100000;
    for (std::size_t i = 0; i < lines.size(); ++i)
        ASSERT_EQ(lines[i], std::to_string(100000 + first + static_cast<int>(i)) + " " + text) << i;
    EXPECT_EQ(first + static_cast<int>(lines.size()) - 1, count) << "the newest line is the last";
}

TEST(MonitorPane, MarkersOfFrequentEventsAreWrittenInTheirPlaceByTheNextWrite)
{
    TMonitorMainForm window;
    const std::wstring log = ModuleFolder() + L"VirAre.log";
    MonitorPane& pane = window.Pane();
    pane.SetLogging(true);

    pane.LogMarkerLater("R");
    pane.LogMarkerLater("R");
    EXPECT_EQ(ReadWholeFile(log), "") << "kept, not written one by one";
    pane.Add("line", false);
    pane.LogMarkerLater("R");
    pane.LogMarker("B");
    pane.LogMarkerLater("R");
    pane.FlushMarkers();
    pane.FlushMarkers();
    pane.LogMarkerLater("R");
    pane.SetLogging(false);
    pane.LogMarkerLater("R");
    pane.FlushMarkers();
    EXPECT_EQ(ReadWholeFile(log), "RRline\r\nRBRR");

    // Emptying the log drops what is kept.
    pane.SetLogging(true);
    pane.LogMarkerLater("R");
    pane.ClearLog();
    pane.FlushMarkers();
    EXPECT_EQ(ReadWholeFile(log), "");
}

TEST(MonitorLists, RowsAndStatusPanelsFollowTheLists)
{
    TMonitorMainForm window;
    TListView& devices = *window.Find<TListView>("ListView2");
    TListView& active = *window.Find<TListView>("ListView1");
    TStatusBar& status = *window.Find<TStatusBar>("StatusBar1");
    EXPECT_EQ(devices.ColumnCount(), 4);
    EXPECT_EQ(active.ColumnCount(), 12);
    // The counts with the window's texts (the program folder's language file may change them).
    const MessageTexts& texts = window.Messages();
    EXPECT_EQ(status.PanelText(0), "0 " + texts.Text(56));

    Recorder& office = window.TheList().Add();
    office.Name = "Office(1)";
    office.IP = "10.1.1.5";
    window.DrawList();
    ASSERT_EQ(devices.RowCount(), 1);
    EXPECT_EQ(devices.RowText(0, 1), "Office(1)");
    EXPECT_EQ(devices.RowText(0, 2), "10.1.1.5");
    EXPECT_EQ(devices.RowData(0), &office);
    EXPECT_EQ(status.PanelText(0), "1 " + texts.Text(60));

    // The pictures the control shows follow every change: the state, and
    // registered or not at start-up (none without RegAllways).
    struct Pictures {
        std::int32_t state;
        bool regAllways;
        int stateImage, startUpImage;
    };
    for (const Pictures& c : {Pictures{Unregistered, true, 0, 9}, Pictures{Registered, true, 1, 7},
                              Pictures{Monitoring, true, 5, 7}, Pictures{Allert, false, 2, -1}}) {
        office.State = c.state;
        office.RegAllways = c.regAllways;
        window.DrawList();
        EXPECT_EQ(devices.RowImage(0, 0), c.stateImage) << c.state;
        EXPECT_EQ(devices.RowImage(0, 3), c.startUpImage) << c.state << c.regAllways;
        EXPECT_EQ(devices.RowImage(0, 1), -1);
    }
    // A selected row stays selected until the list is drawn again.
    devices.SelectRow(0);
    EXPECT_EQ(devices.SelectedRow(), 0);
    EXPECT_EQ(ListView_GetItemState(devices.Handle(), 0, LVIS_SELECTED | LVIS_FOCUSED),
              LVIS_SELECTED | LVIS_FOCUSED);
    window.DrawList();
    EXPECT_EQ(devices.SelectedRow(), -1);
    // A row comes and goes at the end.
    Recorder& second = window.TheList().Add();
    second.Name = "Office(2)";
    window.DrawList();
    EXPECT_EQ(ListView_GetItemCount(devices.Handle()), 2);
    EXPECT_EQ(devices.RowText(1, 1), "Office(2)");
    window.TheList().Unlink(&second);
    window.DrawList();
    EXPECT_EQ(ListView_GetItemCount(devices.Handle()), 1);
    EXPECT_EQ(devices.RowData(1), nullptr);
    EXPECT_EQ(devices.RowText(0, 1), "Office(1)");

    office.State = Active;
    office.TelNum = "0123456789     ";
    window.ActiveList().Add(office);
    window.DrawActiveList();
    ASSERT_EQ(active.RowCount(), 1);
    EXPECT_EQ(active.RowText(0, 2), "Office(1)");
    EXPECT_EQ(active.RowText(0, 8), "0123456789     ");
    EXPECT_EQ(active.RowImage(0, 0), Active);
    EXPECT_EQ(active.RowImage(0, 4), 11) << "outgoing";
    office.InOut = true;
    office.TelNum = "555";
    window.DrawActiveList();
    EXPECT_EQ(active.RowImage(0, 4), 10) << "incoming";
    EXPECT_EQ(active.RowText(0, 8), "555");
    EXPECT_EQ(status.PanelText(2), "1 " + texts.Text(59));
    window.ActiveList().Add(window.TheList().Add());
    window.DrawActiveList();
    EXPECT_EQ(status.PanelText(2), "2 " + texts.Text(55));
    window.ActiveList().Unlink(&office);
    window.ActiveList().Unlink(&window.TheList()[1]);
    window.DrawActiveList();
    EXPECT_EQ(status.PanelText(2), "  ");
}

// "Monitor.ini" of the program folder for one test, removed afterwards.
class ProgramIni {
public:
    explicit ProgramIni(const std::string& text)
    {
        std::ofstream(std::filesystem::path(path_), std::ios::binary | std::ios::trunc) << text;
    }
    ~ProgramIni() { DeleteFileW(path_.c_str()); }
    std::string Text() const { return ReadWholeFile(path_); }

private:
    std::wstring path_ = ModuleFolder() + L"Monitor.ini";
};

std::string RecorderSections(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "[" + std::to_string(i) + "]\r\nName=R" + std::to_string(i) + "\r\nIP=10.1." +
                std::to_string(i / 250) + "." + std::to_string(i % 250) + "\r\nPass=adg\r\nRegAllways=0\r\n";
    return text;
}

// Closes the window as the user would; "Monitor.ini" is written.
void Close(TMonitorMainForm& window)
{
    SendMessageW(window.Handle(), WM_CLOSE, 0, 0);
    MSG quit;
    PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

TEST(MonitorIniFile, ALongListIsShownWholeAndWrittenBackWhole)
{
    const int count = 5000;
    const ProgramIni ini("[List]\r\nCount=" + std::to_string(count) + "\r\n" + RecorderSections(count));
    {
        TMonitorMainForm window;
        TListView& devices = *window.Find<TListView>("ListView2");
        ASSERT_EQ(devices.RowCount(), count);
        EXPECT_EQ(devices.RowText(count - 1, 1), "R4999");
        EXPECT_EQ(devices.RowData(count - 1), &window.TheList()[count - 1]);
        EXPECT_EQ(window.Find<TStatusBar>("StatusBar1")->PanelText(0), "5000 " + window.Messages().Text(56));
        // Drawn again after a change of one entry: every row still shows its entry.
        window.TheList()[17].State = Registered;
        window.TheList().Unlink(&window.TheList()[3]);
        window.DrawList();
        ASSERT_EQ(devices.RowCount(), count - 1);
        for (int row = 0; row < count - 1; ++row)
            ASSERT_EQ(devices.RowData(row), &window.TheList()[row]) << row;
        EXPECT_EQ(devices.RowText(3, 1), "R4");
        EXPECT_EQ(devices.RowImage(16, 0), Registered);
        EXPECT_EQ(ListView_GetItemCount(devices.Handle()), count - 1);

        // Scrolled to the end, the control shows the last rows; selecting and
        // a change of state there reach the rows in sight.
        window.Show();
        ListView_EnsureVisible(devices.Handle(), count - 2, FALSE);
        const int top = ListView_GetTopIndex(devices.Handle());
        EXPECT_GT(top, 0);
        EXPECT_EQ(devices.RowText(top, 1), "R" + std::to_string(top + 1));
        devices.SelectRow(count - 2);
        EXPECT_EQ(devices.SelectedRow(), count - 2);
        EXPECT_EQ(window.EditedEntry(), nullptr) << "no entry chosen by a command yet";
        window.TheList()[count - 2].State = Monitoring;
        window.DrawList();
        EXPECT_EQ(devices.RowImage(count - 2, 0), Monitoring);
        EXPECT_EQ(devices.SelectedRow(), -1);
        EXPECT_EQ(ListView_GetTopIndex(devices.Handle()), top) << "drawing again keeps the scroll position";
        Close(window);
    }
    const IniDocument saved(ini.Text());
    EXPECT_EQ(saved.ReadInteger("List", "Count", 0), count - 1);
    EXPECT_EQ(saved.ReadString(std::to_string(count - 2), "Name", ""), "R4999");
    EXPECT_EQ(DecodeStoredPassword(saved.ReadString(std::to_string(count - 2), "Pass", ""), DpapiProtector()),
              "abc");
}

// The close writes into the file as read at the start, or as it is then when
// something changed it meanwhile: lines the monitor does not write stay.
TEST(MonitorIniFile, TheCloseKeepsWhatOthersWroteBeforeAndDuringTheRun)
{
    for (const bool changedDuringTheRun : {false, true}) {
        SCOPED_TRACE(changedDuringTheRun);
        const ProgramIni ini("[Other]\r\nBefore=1\r\n[List]\r\nCount=2\r\n" + RecorderSections(2));
        {
            TMonitorMainForm window;
            window.TheList()[1].Name = "Renamed";
            if (changedDuringTheRun) {
                Sleep(20); // a later time of the last write, whatever the file system's steps
                std::ofstream(std::filesystem::path(ModuleFolder() + L"Monitor.ini"),
                              std::ios::binary | std::ios::app)
                    << "[During]\r\nKept=2\r\n";
            }
            Close(window);
        }
        const IniDocument saved(ini.Text());
        EXPECT_EQ(saved.ReadInteger("Other", "Before", 0), 1);
        EXPECT_EQ(saved.ReadInteger("During", "Kept", 0), changedDuringTheRun ? 2 : 0);
        EXPECT_EQ(saved.ReadString("1", "Name", ""), "Renamed");
        EXPECT_EQ(saved.ReadInteger("List", "Count", 0), 2);
    }
}

TEST(MonitorIniFile, ADamagedCountLoadsTheSectionsPresentAndSaysSo)
{
    for (const char* count : {"-1", "abc"}) {
        SCOPED_TRACE(count);
        const ProgramIni ini(std::string("[List]\r\nCount=") + count + "\r\n" + RecorderSections(3));
        {
            TMonitorMainForm window;
            EXPECT_EQ(window.Find<TListView>("ListView2")->RowCount(), 3);
            const std::vector<std::string> pane = window.Find<TMemo>("Memo1")->Lines();
            ASSERT_FALSE(pane.empty());
            EXPECT_EQ(pane[0],
                      std::string("Monitor.ini: the recorder count \"") + count +
                          "\" of [List] is not valid; the 3 recorder sections from [0] on were loaded");
            Close(window);
        }
        EXPECT_EQ(IniDocument(ini.Text()).ReadInteger("List", "Count", 0), 3);
    }
}

// "Monitor.ini" held by another program (opened without sharing) while the
// monitor reads it: the list read as empty is never written over the file's,
// and the user is told, at the start when it could not be read then, at the
// close when it changed and could not be read again.
TEST(MonitorIniFile, AListThatCouldNotBeReadIsNotWrittenOver)
{
    const std::wstring path = ModuleFolder() + L"Monitor.ini";
    const auto hold = [&path] {
        FileHandle held = HoldFile(path);
        EXPECT_TRUE(held) << "cannot hold the file";
        return held;
    };
    const std::string written = "[List]\r\nCount=2\r\n" + RecorderSections(2) + "[Other]\r\nKey=kept\r\n";
    const std::string rewritten = written + "[During]\r\nKept=2\r\n";
    enum class Held { AtTheStart, AtTheStartThenRewritten, AtTheCloseAfterAChange };
    const struct {
        const char* name;
        Held held;
        const char* told;
        const char* lastPaneLine;
    } cases[] = {
        {"held while the monitor starts", Held::AtTheStart, kMonitorIniUnreadableAtStart,
         kMonitorIniNotSaved},
        {"held while it starts, then rewritten by the other program", Held::AtTheStartThenRewritten,
         kMonitorIniUnreadableAtStart, kMonitorIniNotSaved},
        {"changed during the run and held at the close", Held::AtTheCloseAfterAChange,
         kMonitorIniUnreadableAtClose, kMonitorIniUnreadableAtClose},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramIni ini(written);
        MessageWindowCatcher notices;
        MessageWindowCatcher errorBoxes(L"#32770");
        std::vector<std::string> told;
        const auto take = [&] {
            for (std::string& text : notices.Take())
                told.push_back(std::move(text));
            return !told.empty();
        };
        {
            FileHandle held;
            if (c.held != Held::AtTheCloseAfterAChange)
                held = hold();
            TMonitorMainForm window;
            held.Reset();
            TMemo& pane = *window.Find<TMemo>("Memo1");
            if (c.held == Held::AtTheCloseAfterAChange) {
                EXPECT_EQ(window.TheList().Count(), 2u);
                window.TheList()[1].Name = "Renamed";
            } else {
                EXPECT_EQ(window.TheList().Count(), 0u);
                const std::vector<std::string> lines = pane.Lines();
                EXPECT_EQ(lines.empty() ? "" : lines.front(), kMonitorIniUnreadableAtStart);
                // Told once the window is up: its start-up registration came first.
                window.Show();
                EXPECT_TRUE(PumpUntil(take, 10000));
                // The user adds a recorder to the empty list.
                window.TheList().Add().Name = "New";
            }
            if (c.held != Held::AtTheStart) {
                Sleep(20); // a later time of the last write, whatever the file system's steps
                std::ofstream(std::filesystem::path(path), std::ios::binary | std::ios::trunc) << rewritten;
            }
            if (c.held == Held::AtTheCloseAfterAChange)
                held = hold();
            Close(window);
            held.Reset();
            take();
            const std::vector<std::string> lines = pane.Lines();
            EXPECT_EQ(lines.empty() ? "" : lines.back(), c.lastPaneLine);
        }
        EXPECT_EQ(told, std::vector<std::string>{c.told});
        EXPECT_TRUE(errorBoxes.Take().empty()) << "a failure reported as an error instead";
        EXPECT_EQ(ini.Text(), c.held == Held::AtTheStart ? written : rewritten);
    }
}

// "Monitor.ini" from another account: the password is not known here, the
// pane says so, and the file keeps the stored value.
TEST(MonitorIniFile, APasswordProtectedForAnotherAccountIsNotUsed)
{
    const std::string foreign = "{P}01000000D08C9DDF0115D1118C7A00C04FC297EB0100000000";
    const ProgramIni ini("[List]\r\nCount=1\r\n[0]\r\nName=Far\r\nIP=10.9.9.9\r\nPass=" + foreign +
                         "\r\nRegAllways=0\r\n");
    {
        TMonitorMainForm window;
        ASSERT_EQ(window.TheList().Count(), 1u);
        const Recorder& entry = window.TheList()[0];
        EXPECT_TRUE(entry.PassUnknown());
        EXPECT_EQ(entry.Pass, "");
        const std::vector<std::string> pane = window.Find<TMemo>("Memo1")->Lines();
        EXPECT_EQ(std::count(pane.begin(), pane.end(), UnreadablePasswordLine(entry)), 1);
        Close(window);
    }
    EXPECT_EQ(IniDocument(ini.Text()).ReadString("0", "Pass", ""), foreign);
}

// Passwords that cannot be protected at the close are left out of the file;
// the user is told whose in a notice that stays until it is closed, and in the
// pane and its log.
TEST(MonitorIniFile, PasswordsThatCannotBeProtectedAreNamedWhereTheUserReadsThem)
{
    class FailingProtector : public PasswordProtector {
    public:
        std::optional<std::string> Protect(std::string_view) const override { return std::nullopt; }
        std::optional<std::string> Unprotect(std::string_view) const override { return std::nullopt; }
    } failing;
    const int count = 12;
    const ProgramIni ini("[List]\r\nCount=" + std::to_string(count) + "\r\n" + RecorderSections(count));
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back("R" + std::to_string(i));
    const std::string told = UnsavedPasswordsMessage(names);
    MessageWindowCatcher notices;
    {
        TMonitorMainForm window(&failing);
        window.Pane().SetLogging(true);
        Close(window);
        const std::vector<std::string> pane = window.Find<TMemo>("Memo1")->Lines();
        ASSERT_FALSE(pane.empty());
        EXPECT_EQ(pane.back(), told);
    }
    EXPECT_EQ(notices.Take(), std::vector<std::string>{told});
    EXPECT_NE(ReadWholeFile(ModuleFolder() + L"VirAre.log").find(told + "\r\n"), std::string::npos);
    const IniDocument saved(ini.Text());
    EXPECT_EQ(saved.ReadInteger("List", "Count", 0), count);
    for (int i = 0; i < count; ++i)
        EXPECT_FALSE(saved.ValueExists(std::to_string(i), "Pass")) << i;
}

TEST(MonitorHelp, HelpRequestsGoToTheHelpFileAndCloseQuitsIt)
{
    struct Call {
        UINT command;
        ULONG_PTR data;
    };
    std::vector<Call> calls;
    // Context help reaches the viewer only while the help file is there.
    const std::wstring helpFile = ModuleFolder() + L"MonhelpUS.hlp";
    std::ofstream(std::filesystem::path(helpFile)) << "help";
    {
        TMonitorMainForm window;
        window.Help().winHelp = [&](HWND, const std::string&, UINT command, ULONG_PTR data) {
            calls.push_back({command, data});
        };
        EXPECT_EQ(Application().HelpFile(), TApplication::ExeDir() + "MonhelpUS.hlp");
        HELPINFO info{};
        info.cbSize = sizeof info;
        info.iContextType = HELPINFO_WINDOW;
        info.hItemHandle = window.Find<TListView>("ListView2")->Handle();
        SendMessageW(window.Handle(), WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].command, static_cast<UINT>(HELP_CONTEXT));
        EXPECT_EQ(calls[0].data, 10u);

        SendMessageW(window.Handle(), WM_CLOSE, 0, 0);
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[1].command, static_cast<UINT>(HELP_QUIT));
    }
    DeleteFileW(helpFile.c_str());
    // The close wrote the program folder's "Monitor.ini": later tests start without it.
    DeleteFileW((ModuleFolder() + L"Monitor.ini").c_str());
    MSG quit;
    PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

} // namespace

namespace {

TBBUTTON ToolItem(HWND bar, int index)
{
    TBBUTTON item{};
    SendMessageW(bar, TB_GETBUTTON, index, reinterpret_cast<LPARAM>(&item));
    return item;
}

// The rows the buttons are on (a separator that ends a row is on it).
int ToolRows(HWND bar)
{
    std::set<LONG> tops;
    const int count = static_cast<int>(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0));
    for (int j = 0; j < count; ++j) {
        RECT r{};
        SendMessageW(bar, TB_GETITEMRECT, j, reinterpret_cast<LPARAM>(&r));
        if (!(ToolItem(bar, j).fsStyle & BTNS_SEP))
            tops.insert(r.top);
    }
    return static_cast<int>(tops.size());
}

} // namespace

// The bar as the operator sees it: a picture on every button, arrows on the
// two menu buttons, the device commands on a row of their own, and every
// row shown however narrow the device list's panel.
TEST(MonitorToolBar, ButtonsShowTheirPicturesAndArrowsInRowsThatFollowThePanel)
{
    TMonitorMainForm window;
    TToolBar& bar = *window.Find<TToolBar>("ToolBar1");
    TPanel& panel = *window.Find<TPanel>("Panel1");
    const HWND handle = bar.Handle();
    const auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(handle, TB_GETIMAGELIST, 0, 0));
    ASSERT_NE(images, nullptr);
    EXPECT_TRUE(SendMessageW(handle, TB_GETEXTENDEDSTYLE, 0, 0) & TBSTYLE_EX_DRAWDDARROWS);

    // New, Open, Remove device, the row's end, Register, Allert, a separator, Monitor, Stop.
    const bool separators[] = {false, false, false, true, false, false, true, false, false};
    const bool dropDowns[] = {false, false, false, false, true, true, false, false, false};
    ASSERT_EQ(SendMessageW(handle, TB_BUTTONCOUNT, 0, 0), 9);
    std::vector<int> pictures;
    for (int j = 0; j < 9; ++j) {
        const TBBUTTON item = ToolItem(handle, j);
        EXPECT_EQ((item.fsStyle & BTNS_SEP) != 0, separators[j]) << j;
        if (separators[j])
            continue;
        EXPECT_EQ((item.fsStyle & BTNS_DROPDOWN) != 0, dropDowns[j]) << j;
        EXPECT_GE(item.iBitmap, 0) << j;
        EXPECT_LT(item.iBitmap, ImageList_GetImageCount(images)) << j;
        pictures.push_back(item.iBitmap);
    }
    std::sort(pictures.begin(), pictures.end());
    EXPECT_EQ(std::adjacent_find(pictures.begin(), pictures.end()), pictures.end()) << "a picture for each";
    EXPECT_TRUE(ToolItem(handle, 3).fsState & TBSTATE_WRAP) << "the first separator ends the device row";

    struct Case {
        int panelWidth;
        int minRows;
        int maxRows;
    };
    for (Case c : {Case{400, 2, 2}, Case{70, 3, 9}, Case{180, 2, 2}}) {
        panel.SetWidth(c.panelWidth);
        const int rows = ToolRows(handle);
        EXPECT_GE(rows, c.minRows) << c.panelWidth;
        EXPECT_LE(rows, c.maxRows) << c.panelWidth;
        RECT last{};
        SendMessageW(handle, TB_GETITEMRECT, 8, reinterpret_cast<LPARAM>(&last));
        EXPECT_LE(last.right, bar.ClientWidth()) << c.panelWidth;
        EXPECT_LE(bar.Height(), 80) << c.panelWidth;
        EXPECT_EQ(window.Find<TListView>("ListView2")->Top(), bar.Height())
            << "the list starts below the bar";
        if (rows <= 3) {
            EXPECT_GE(bar.Height(), last.bottom) << "every row shows at " << c.panelWidth;
        }
    }
}
