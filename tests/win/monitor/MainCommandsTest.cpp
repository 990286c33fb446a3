// The main window's commands in process: removing devices with their
// questions, the Allert items, refusals, help and the status panels.
#include "windows/HelpService.h"
#include "win/monitor/DuringTheQuestion.h"
#include "widgets/ListView.h"
#include "widgets/Memo.h"
#include "windowing/Menus.h"
#include "win/support/MessageWindowCatcher.h"
#include "main/Monitormain.h"
#include "widgets/Panel.h"
#include "widgets/StatusBar.h"
#include "win/support/TestFiles.h"
#include "runtime/Timer.h"
#include "widgets/ToolBar.h"

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Answers the questions of this process with OK or Cancel and closes its
// self-closing messages at once, recording the texts of both.
class DialogAnswerer {
public:
    explicit DialogAnswerer(bool ok) : ok_(ok), thread_([this] { Run(); }) {}
    ~DialogAnswerer()
    {
        stop_ = true;
        thread_.join();
    }

    std::vector<std::string> Questions() const
    {
        std::lock_guard lock(mutex_);
        return questions_;
    }
    std::vector<std::string> Messages() const
    {
        std::lock_guard lock(mutex_);
        return messages_;
    }

private:
    void Run()
    {
        while (!stop_) {
            EnumWindows(&Visit, reinterpret_cast<LPARAM>(this));
            Sleep(10);
        }
    }

    static BOOL CALLBACK Visit(HWND window, LPARAM self)
    {
        auto& answerer = *reinterpret_cast<DialogAnswerer*>(self);
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        wchar_t className[64] = {};
        GetClassNameW(window, className, 64);
        const std::wstring kind = className;
        if (process != GetCurrentProcessId() || !IsWindowVisible(window) ||
            (kind != L"TOKBottomDlg" && kind != L"TFormMessage"))
            return TRUE;
        // Seen once: hidden by the answer before the next look.
        ShowWindow(window, SW_HIDE);
        const std::string text = LabelText(window);
        std::lock_guard lock(answerer.mutex_);
        if (kind == L"TFormMessage") {
            answerer.messages_.push_back(text);
            PostMessageW(window, WM_CLOSE, 0, 0);
        } else {
            answerer.questions_.push_back(text);
            HWND button = FindWindowExW(window, nullptr, L"Button", answerer.ok_ ? L"OK" : L"Cancel");
            PostMessageW(button, BM_CLICK, 0, 0);
        }
        return TRUE;
    }

    const bool ok_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> questions_;
    std::vector<std::string> messages_;
    std::thread thread_;
};

Recorder& AddEntry(TMonitorMainForm& window, const std::string& ip, std::uint8_t type, std::int32_t state)
{
    Recorder& entry = window.TheList().Add();
    entry.Name = ip + "/" + std::to_string(window.TheList().Count());
    entry.IP = ip;
    entry.RecorderType = type;
    entry.State = state;
    if (state > Allert)
        window.ActiveList().Add(entry);
    return entry;
}

void Select(TMonitorMainForm& window, const Recorder& entry)
{
    window.DrawList();
    TListView& devices = *window.Find<TListView>("ListView2");
    for (int row = 0; row < devices.RowCount(); ++row)
        if (devices.RowData(row) == &entry)
            devices.SelectRow(row);
}

void Choose(TMonitorMainForm& window, const char* item)
{
    window.Find<TMenuItem>(item)->Click();
}

TEST(RemoveDevice, ARecorderWithSeveralChannelsGoesWithAllItsEntries)
{
    TMonitorMainForm window;
    Recorder& first = AddEntry(window, "10.0.0.7", RecorderMulti, Registered);
    AddEntry(window, "10.0.0.8", RecorderSingle, Registered);
    AddEntry(window, "10.0.0.7", RecorderMulti, Active);
    Recorder& other = *std::next(window.TheList().begin())[0];
    Select(window, first);
    {
        DialogAnswerer cancel(false);
        Choose(window, "Removedevice1");
        EXPECT_EQ(cancel.Questions(), std::vector<std::string>{window.Messages().Text(75)});
    }
    EXPECT_EQ(window.TheList().Count(), 3u) << "Cancel changes nothing";
    Select(window, first);
    DialogAnswerer ok(true);
    Choose(window, "Removedevice1");
    ASSERT_EQ(window.TheList().Count(), 1u);
    EXPECT_EQ(&window.TheList()[0], &other);
    EXPECT_EQ(window.ActiveList().Count(), 0u) << "the channel in a call left the active list too";
    EXPECT_EQ(window.Find<TListView>("ListView2")->RowCount(), 1);
}

TEST(RemoveDevice, ASingleRecorderAsksByItsState)
{
    // The message numbers of the questions; the texts are the window's own.
    struct Case {
        std::int32_t state;
        int question;
    };
    const Case cases[] = {{Active, 72}, {Allert, 74}};
    for (const Case& c : cases) {
        TMonitorMainForm window;
        Recorder& entry = AddEntry(window, "10.0.0.9", RecorderSingle, c.state);
        Select(window, entry);
        DialogAnswerer ok(true);
        Choose(window, "Removedevice1");
        EXPECT_EQ(ok.Questions(), std::vector<std::string>{window.Messages().Text(c.question)});
        EXPECT_EQ(window.TheList().Count(), 0u);
        EXPECT_EQ(window.ActiveList().Count(), 0u);
    }
    TMonitorMainForm window;
    DialogAnswerer ok(true);
    Choose(window, "Removedevice1");
    EXPECT_EQ(ok.Messages(), std::vector<std::string>{window.Messages().Text(14)});
}

// A call that comes while "remove?" waits for its answer: the device goes
// from both lists all the same, and a session its call started ends.
TEST(RemoveDevice, ACallWhileTheQuestionWaitsGoesWithTheDevice)
{
    const struct {
        std::uint8_t type;
        std::int32_t state;
        int question;
    } cases[] = {
        {RecorderSingle, Registered, 74},
        {RecorderSingle, Allert, 74}, // its call starts a listening session (nobody answers it)
        {RecorderMulti, Registered, 75},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question);
        TMonitorMainForm window;
        window.Find<TTimer>("RegAllatStartupTimer")->SetEnabled(false);
        Recorder& entry = AddEntry(window, "127.0.0.2", c.type, c.state);
        entry.Port = 1; // nothing listens there
        Select(window, entry);
        DuringTheQuestion meanwhile([&] {
            window.Notifications().NMUDP1DataReceived(std::string("NV7B59305______A010I0123456789     "),
                                                      1001, "127.0.0.2");
            EXPECT_EQ(window.ActiveList().Count(), 1u) << "the call is listed";
        });
        Choose(window, "Removedevice1");
        EXPECT_EQ(meanwhile.Question(), window.Messages().Text(c.question));
        EXPECT_EQ(window.TheList().Count(), 0u);
        EXPECT_EQ(window.ActiveList().Count(), 0u);
        EXPECT_EQ(window.Find<TListView>("ListView1")->RowCount(), 0);
        EXPECT_FALSE(window.Sessions().ListeningConnected());
        EXPECT_FALSE(window.Sessions().MonitorRequested());
    }
}

TEST(AllertCommands, TheMenuOffersWhatTheSelectedStateAllows)
{
    TMonitorMainForm window;
    Recorder& listened = AddEntry(window, "10.0.0.10", RecorderSingle, Monitoring);
    listened.PrevState = ActiveAllert;
    Select(window, listened);
    TMenuItem& allert = *window.Find<TMenuItem>("AllertMain");
    allert.OnPopup();
    EXPECT_FALSE(window.Find<TMenuItem>("AllertMainSub")->Enabled());
    EXPECT_TRUE(window.Find<TMenuItem>("RemoveAllertMainSub")->Enabled());

    Recorder& registered = AddEntry(window, "10.0.0.11", RecorderSingle, Registered);
    Select(window, registered);
    window.Find<TPopupMenu>("PopupMenu2")->OnPopup();
    EXPECT_TRUE(window.Find<TMenuItem>("AllertPopSub")->Enabled());
    EXPECT_FALSE(window.Find<TMenuItem>("RemoveAllertPopSub")->Enabled());

    Choose(window, "AllertPopSub");
    EXPECT_EQ(registered.State, Allert);
    EXPECT_TRUE(window.Find<TMenuItem>("AllertPopSub")->Enabled()) << "all four enabled after the command";
    EXPECT_TRUE(window.Find<TMenuItem>("RemoveAllertMainSub")->Enabled());
}

TEST(AllertCommands, RefusalsShowTheirPlainMessage)
{
    struct Case {
        std::int32_t state;
        const char* item;
        int message;
    } cases[] = {
        {Unregistered, "AllertMainSub", 26},     {Allert, "AllertPopSub", 27},
        {ActiveAllert, "AllertMainSub", 28},     {Unregistered, "RemoveAllertPopSub", 30},
        {Registered, "RemoveAllertMainSub", 31},
    };
    for (const Case& c : cases) {
        TMonitorMainForm window;
        Recorder& entry = AddEntry(window, "10.0.0.13", RecorderSingle, c.state);
        Select(window, entry);
        DialogAnswerer answerer(true);
        Choose(window, c.item);
        EXPECT_EQ(answerer.Messages(), std::vector<std::string>{window.Messages().Text(c.message)}) << c.item;
        EXPECT_EQ(entry.State, c.state) << c.item;
    }
}

// The Monitor tool button and both Monitor menu items, each enabled or not.
std::vector<bool> MonitorCommandsEnabled(TMonitorMainForm& window)
{
    const TToolBar& toolBar = *window.Find<TToolBar>("ToolBar1");
    return {toolBar.ButtonEnabled(toolBar.FindButton("ToolButtonMonitor")),
            window.Find<TMenuItem>("Monitor1")->Enabled(), window.Find<TMenuItem>("Monitor2")->Enabled()};
}

TEST(MonitorCommand, EnabledExactlyWhileACallIsListedAndNoListeningIsRequested)
{
    const std::vector<bool> on(3, true);
    const std::vector<bool> off(3, false);
    TMonitorMainForm window;
    EXPECT_EQ(MonitorCommandsEnabled(window), off) << "no call at start";
    Recorder& entry = AddEntry(window, "10.0.0.14", RecorderSingle, Active);
    window.DrawActiveList();
    EXPECT_EQ(MonitorCommandsEnabled(window), on);
    window.Sessions().SetMonitorRequested(true);
    window.DrawActiveList();
    EXPECT_EQ(MonitorCommandsEnabled(window), off);
    window.Sessions().SetMonitorRequested(false);
    window.ActiveList().Unlink(&entry);
    window.DrawActiveList();
    EXPECT_EQ(MonitorCommandsEnabled(window), off) << "the call ended";
}

TEST(MonitorCommand, WithoutASelectedCallSaysSoAndStaysAvailable)
{
    TMonitorMainForm window;
    AddEntry(window, "10.0.0.15", RecorderSingle, Active);
    window.DrawActiveList();
    DialogAnswerer answerer(true);
    Choose(window, "Monitor1");
    EXPECT_EQ(answerer.Messages(), std::vector<std::string>{window.Messages().Text(18)});
    EXPECT_FALSE(window.Sessions().MonitorRequested());
    EXPECT_EQ(window.Listening().MonitoredRecord(), nullptr);
    EXPECT_EQ(window.Find<TStatusBar>("StatusBar1")->PanelText(3), " ");
    EXPECT_EQ(MonitorCommandsEnabled(window), std::vector<bool>(3, true));
}

TEST(MonitorCommand, ListensToTheSelectedCallAndGivesItBackWhenTheConnectFails)
{
    TMonitorMainForm window;
    AddEntry(window, "127.0.0.2", RecorderSingle, Active);
    // Nothing listens there: the connect is refused at once.
    Recorder& entry = AddEntry(window, "127.0.0.2", RecorderMulti, Active);
    entry.Port = 1;
    entry.iChannel = 11;
    window.DrawActiveList();
    TListView& calls = *window.Find<TListView>("ListView1");
    calls.SelectRow(1);
    Choose(window, "Monitor2");
    EXPECT_EQ(window.Listening().MonitoredRecord(), &entry);
    EXPECT_EQ(entry.PrevState, Active);
    EXPECT_EQ(entry.State, Active) << "back after the failed session";
    const std::vector<std::string> lines = window.Find<TMemo>("Memo1")->Lines();
    const std::string failed = "127.0.0.2  " + window.Messages().Text(61);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), failed), 1) << "one session, for the selected call";
    EXPECT_FALSE(window.Sessions().MonitorRequested());
    EXPECT_EQ(MonitorCommandsEnabled(window), std::vector<bool>(3, true));
}

TEST(CommandRefusals, ShowTheirMessageAndChangeNothing)
{
    TMonitorMainForm window;
    // The start-up registration would give the commands back during a message box below.
    window.Find<TTimer>("RegAllatStartupTimer")->SetEnabled(false);
    DialogAnswerer answerer(true);
    window.Listening().SetPlaying(true);
    Choose(window, "MenuAudio");
    window.Listening().SetPlaying(false);
    window.Find<TMenuItem>("RegisterMain")->SetEnabled(false); // a registration run
    Choose(window, "Newdevice1");
    Recorder& inCall = AddEntry(window, "10.0.0.12", RecorderSingle, Active);
    Select(window, inCall);
    Choose(window, "Opendevice1");
    const MessageTexts& texts = window.Messages();
    EXPECT_EQ(answerer.Messages(),
              (std::vector<std::string>{texts.Text(34), texts.Text(73), texts.Text(10), texts.Text(11)}));
    EXPECT_EQ(window.EditedRecord(), &inCall);
}

TEST(HelpCommands, AMissingHelpFileOpensNothing)
{
    TMonitorMainForm window;
    std::vector<std::string> opened;
    std::vector<ULONG_PTR> contexts;
    window.Help().shellOpen = [&](const std::string& target) { opened.push_back(target); };
    window.Help().winHelp = [&](HWND, const std::string&, UINT command, ULONG_PTR data) {
        if (command == HELP_CONTEXT)
            contexts.push_back(data);
    };
    const std::filesystem::path file = std::filesystem::path(ModuleFolder()) / "MonHelpUS.hlp";
    std::filesystem::remove(file);
    Choose(window, "Help2");
    Choose(window, "Contents1");
    EXPECT_TRUE(contexts.empty());
    EXPECT_TRUE(opened.empty());

    std::ofstream(file) << "help";
    Choose(window, "Help2");
    Choose(window, "Contents1");
    Choose(window, "Tarnholm1");
    std::filesystem::remove(file);
    EXPECT_EQ(contexts, std::vector<ULONG_PTR>{10});
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(std::filesystem::path(opened[0]).filename(), "MonHelpUS.hlp");
    EXPECT_EQ(opened[1], kMakerWebPage);
}

TEST(StatusPanels, FollowTheRightPanelWhenTheDeviceListIsHidden)
{
    TMonitorMainForm window;
    TPanel& left = *window.Find<TPanel>("Panel1");
    TPanel& right = *window.Find<TPanel>("Panel2");
    left.Hide();
    window.SetWidth(window.Width() + 500 - right.Width());
    ASSERT_EQ(right.Width(), 500);
    TStatusBar& status = *window.Find<TStatusBar>("StatusBar1");
    EXPECT_EQ(status.PanelWidth(0), 90);
    EXPECT_EQ(status.PanelWidth(1), 134);
    EXPECT_EQ(status.PanelWidth(2), 110);
    EXPECT_EQ(status.PanelWidth(3), 201);
}

TEST(StatusPanels, FollowTheDeviceListPanelsWidth)
{
    TMonitorMainForm window;
    TPanel& left = *window.Find<TPanel>("Panel1");
    left.SetWidth(237); // as the splitter sets it
    TStatusBar& status = *window.Find<TStatusBar>("StatusBar1");
    EXPECT_EQ(status.PanelWidth(1), 237 - 90);
    EXPECT_EQ(status.PanelWidth(3), window.Find<TPanel>("Panel2")->Width() - 110);
}

TEST(ActiveList, FillsTheRightPanelWhileThePaneIsHidden)
{
    TMonitorMainForm window;
    window.Find<TMemo>("Memo1")->Hide();
    window.SetHeight(window.Height() + 120);
    EXPECT_EQ(window.Find<TListView>("ListView1")->Height(), window.Find<TPanel>("Panel2")->Height());
}

TEST(ListPictures, BothListsHoldTheStatePictures)
{
    TMonitorMainForm window;
    for (const char* name : {"ListView1", "ListView2"}) {
        HIMAGELIST images = ListView_GetImageList(window.Find<TListView>(name)->Handle(), LVSIL_SMALL);
        ASSERT_NE(images, nullptr) << name;
        EXPECT_EQ(ImageList_GetImageCount(images), 13) << name;
    }
}

} // namespace
