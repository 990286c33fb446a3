// The main window's side of the call notifications, in process: the
// message windows of the notification path and the automatic listening gate.
// Acknowledgements go to 127.0.0.2:1001, that is back into the window's own
// socket from 127.0.0.1, an unknown sender, which is only logged.

#include "Memo.h"
#include "Menus.h"
#include "Monitormain.h"
#include "StatusBar.h"
#include "Timer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

const std::string kRecorder = "127.0.0.2";

std::string Call(char channel)
{
    return std::string("NV7B59305______A01") + channel + "I0123456789     ";
}

Recorder& AddEntry(TMonitorMainForm& window, int channel, std::int32_t state)
{
    Recorder& entry = window.TheList.Add();
    entry.IP = kRecorder;
    entry.iChannel = channel;
    entry.State = state;
    return entry;
}

std::size_t CountLines(const TMonitorMainForm& window, const std::string& line)
{
    const std::vector<std::string> lines = window.Find<TMemo>("Memo1")->Lines();
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

TEST(CallNotificationMessages, ASecondMessageWhileOneIsOpenGoesToThePane)
{
    TMonitorMainForm window;
    AddEntry(window, 3, Registered);
    // Arrives while the first message window runs its loop.
    TTimer second(nullptr, "Second", 100, true);
    int fired = 0;
    second.OnTimer = [&] {
        second.SetEnabled(false);
        ++fired;
        window.NMUDP1DataReceived(Call('8'), 1001, kRecorder);
    };
    window.NMUDP1DataReceived(Call('7'), 1001, kRecorder);
    EXPECT_EQ(fired, 1);
    // The first message went to its window, the second to the pane.
    EXPECT_EQ(CountLines(window, kRecorder + "    Active !ActiveList !TheList"), 1u);
}

TEST(AutomaticListeningGate, StartsAListeningSessionForAnEntryOnAlert)
{
    TMonitorMainForm window;
    Recorder& entry = AddEntry(window, 3, Allert);
    // Nothing listens there: the session fails at once and is wound up.
    entry.Port = 1;
    window.NMUDP1DataReceived(Call('3'), 1001, kRecorder);
    EXPECT_EQ(CountLines(window, "Monitor   " + kRecorder), 1u);
    EXPECT_EQ(window.MonitoredRecord, &entry);
    EXPECT_EQ(entry.State, ActiveAllert);
    EXPECT_EQ(entry.PrevState, ActiveAllert);
    EXPECT_FALSE(window.MonitorRequested);
    EXPECT_FALSE(window.AlertSession);
    EXPECT_EQ(window.Find<TStatusBar>("StatusBar1")->PanelText(3), " ");
    EXPECT_TRUE(window.Find<TMenuItem>("Monitor1")->Enabled());
    EXPECT_EQ(window.ActiveList.Count(), 1u);
}

TEST(AutomaticListeningGate, RefusesWhileADialogIsOpenRegisteringOrTransferring)
{
    struct Case {
        const char* what;
        std::function<void(TMonitorMainForm&)> set;
        std::int32_t prevState;
        const char* paneLine;
    } cases[] = {
        {"add dialog", [](TMonitorMainForm& w) { w.AddDialogOpen = 1; }, Allert, nullptr},
        {"about dialog", [](TMonitorMainForm& w) { w.AboutDialogOpen = 1; }, Allert, nullptr},
        {"registration run", [](TMonitorMainForm& w) { w.Find<TMenuItem>("RegisterMain")->SetEnabled(false); },
         Allert, "Cannot Monitor while registering"},
        {"transfer", [](TMonitorMainForm& w) { w.TransferStarted = true; }, ActiveAllert, nullptr},
    };
    for (const Case& c : cases) {
        TMonitorMainForm window;
        Recorder& entry = AddEntry(window, 3, Allert);
        c.set(window);
        window.NMUDP1DataReceived(Call('3'), 1001, kRecorder);
        EXPECT_EQ(entry.State, ActiveAllert) << c.what;
        EXPECT_EQ(entry.PrevState, c.prevState) << c.what;
        EXPECT_EQ(CountLines(window, "Monitor   " + kRecorder), 0u) << c.what;
        EXPECT_FALSE(window.MonitorRequested) << c.what;
        EXPECT_TRUE(window.Find<TMenuItem>("Monitor1")->Enabled()) << c.what;
        if (c.paneLine) {
            EXPECT_EQ(CountLines(window, c.paneLine), 1u) << c.what;
        }
    }
}

} // namespace
