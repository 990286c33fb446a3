#include "ListView.h"
#include "Memo.h"
#include "StatusBar.h"
#include "Menus.h"
#include "Application.h"
#include "DebugSwitch.h"
#include "TestFiles.h"
#include "Monitormain.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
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

    window.SaveFtpLog = true;
    window.FtpMessageLevel = TFtpMessageLevel::None;
    window.Memo1LinesAdd("basic line", window.ShowAt(PaneLevel::Basic));
    window.Memo1LinesAdd("always line", window.ShowAt(PaneLevel::Always));
    window.FtpMessageLevel = TFtpMessageLevel::Basic;
    window.Memo1LinesAdd("all line", window.ShowAt(PaneLevel::All));
    window.Memo1LinesAdd("second basic line", window.ShowAt(PaneLevel::Basic));
    window.SaveFtpLog = false;
    window.Memo1LinesAdd("unlogged line", true);

    EXPECT_EQ(pane.Lines(), (std::vector<std::string>{"always line", "second basic line", "unlogged line"}));
    EXPECT_EQ(ReadWholeFile(log), "basic line\r\nalways line\r\nall line\r\nsecond basic line\r\n");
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
    const MessageTexts& texts = window.Messages;
    EXPECT_EQ(status.PanelText(0), "0 " + texts.Text(56));

    Recorder& office = window.TheList.Add();
    office.Name = "Office(1)";
    office.IP = "10.1.1.5";
    window.DrawList();
    ASSERT_EQ(devices.RowCount(), 1);
    EXPECT_EQ(devices.RowText(0, 1), "Office(1)");
    EXPECT_EQ(devices.RowText(0, 2), "10.1.1.5");
    EXPECT_EQ(devices.RowData(0), &office);
    EXPECT_EQ(status.PanelText(0), "1 " + texts.Text(60));

    office.State = Active;
    office.TelNum = "0123456789     ";
    window.ActiveList.Add(office);
    window.DrawActiveList();
    ASSERT_EQ(active.RowCount(), 1);
    EXPECT_EQ(active.RowText(0, 2), "Office(1)");
    EXPECT_EQ(active.RowText(0, 8), "0123456789     ");
    EXPECT_EQ(status.PanelText(2), "1 " + texts.Text(59));
    window.ActiveList.Add(window.TheList.Add());
    window.DrawActiveList();
    EXPECT_EQ(status.PanelText(2), "2 " + texts.Text(55));
    window.ActiveList.Unlink(&office);
    window.ActiveList.Unlink(&window.TheList[1]);
    window.DrawActiveList();
    EXPECT_EQ(status.PanelText(2), "  ");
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
        window.Help.winHelp = [&](HWND, const std::string&, UINT command, ULONG_PTR data) {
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
