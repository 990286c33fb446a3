// The main window's side of the call notifications, in process: the
// message windows of the notification path and the automatic listening gate.
// Acknowledgements go to 127.0.0.2:1001, that is back into the window's own
// socket from 127.0.0.1, an unknown sender, which is only logged.

#include "streams/IniFile.h"
#include "dialogs/Language.h"
#include "widgets/Memo.h"
#include "windowing/Menus.h"
#include "win/support/MessagePump.h"
#include "win/support/MessageWindowCatcher.h"
#include "main/Monitormain.h"
#include "socket/Socket.h"
#include "widgets/StatusBar.h"
#include "runtime/Timer.h"
#include "socket/UdpSocket.h"

#include <ws2tcpip.h>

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
    Recorder& entry = window.TheList().Add();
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

// A TCP port of the recorder's address that takes connections and never
// says a word: a listening session waits there for the server's greeting
// until its time-out (1 s for a first attempt).
class SilentServer {
public:
    SilentServer() : socket_(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        inet_pton(AF_INET, kRecorder.c_str(), &address.sin_addr);
        int length = sizeof address;
        if (bind(socket_.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
            listen(socket_.Get(), 4) == 0 &&
            getsockname(socket_.Get(), reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port_ = ntohs(address.sin_port);
    }
    std::int32_t Port() const { return port_; }

private:
    WinsockSession winsock_;
    UniqueSocket socket_;
    std::int32_t port_ = 0;
};

// Runs `action` once, `delayMs` after it is armed, inside whatever message
// loop runs then (a blocking FTP wait, a message window).
class Later {
public:
    Later(UINT delayMs, std::function<void()> action) : timer_(nullptr, "Later", delayMs, true)
    {
        timer_.OnTimer = [this, action = std::move(action)] {
            timer_.SetEnabled(false);
            ++fired_;
            action();
        };
    }
    int Fired() const { return fired_; }

private:
    TTimer timer_;
    int fired_ = 0;
};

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
        window.Notifications().NMUDP1DataReceived(Call('8'), 1001, kRecorder);
    };
    window.Notifications().NMUDP1DataReceived(Call('7'), 1001, kRecorder);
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
    window.Notifications().NMUDP1DataReceived(Call('3'), 1001, kRecorder);
    EXPECT_EQ(CountLines(window, "Monitor   " + kRecorder), 1u);
    EXPECT_EQ(window.Listening().MonitoredRecord(), &entry);
    EXPECT_EQ(entry.State, ActiveAllert);
    EXPECT_EQ(entry.PrevState, ActiveAllert);
    EXPECT_FALSE(window.Sessions().MonitorRequested());
    EXPECT_FALSE(window.Sessions().AlertSession());
    EXPECT_EQ(window.Find<TStatusBar>("StatusBar1")->PanelText(3), " ");
    EXPECT_TRUE(window.Find<TMenuItem>("Monitor1")->Enabled());
    EXPECT_EQ(window.ActiveList().Count(), 1u);
}

TEST(AutomaticListeningGate, RefusesWhileADialogIsOpenRegisteringOrTransferring)
{
    struct Case {
        const char* what;
        std::function<void(TMonitorMainForm&)> set;
        std::int32_t prevState;
        const char* paneLine;
    } cases[] = {
        {"add dialog", [](TMonitorMainForm& w) { w.DialogShown(MonitorDialog::Add, true); }, Allert, nullptr},
        {"about dialog", [](TMonitorMainForm& w) { w.DialogShown(MonitorDialog::About, true); }, Allert,
         nullptr},
        {"registration run",
         [](TMonitorMainForm& w) { w.Find<TMenuItem>("RegisterMain")->SetEnabled(false); }, Allert,
         "Cannot Monitor while registering"},
        {"transfer", [](TMonitorMainForm& w) { w.Listening().DownloadProgress(0); }, ActiveAllert, nullptr},
    };
    for (const Case& c : cases) {
        TMonitorMainForm window;
        Recorder& entry = AddEntry(window, 3, Allert);
        c.set(window);
        window.Notifications().NMUDP1DataReceived(Call('3'), 1001, kRecorder);
        EXPECT_EQ(entry.State, ActiveAllert) << c.what;
        EXPECT_EQ(entry.PrevState, c.prevState) << c.what;
        EXPECT_EQ(CountLines(window, "Monitor   " + kRecorder), 0u) << c.what;
        EXPECT_FALSE(window.Sessions().MonitorRequested()) << c.what;
        EXPECT_TRUE(window.Find<TMenuItem>("Monitor1")->Enabled()) << c.what;
        if (c.paneLine) {
            EXPECT_EQ(CountLines(window, c.paneLine), 1u) << c.what;
        }
    }
}

TEST(AutomaticListeningGate, ASecondCallWhileTheFirstSessionConnectsDoesNotTakeItsPlace)
{
    TMonitorMainForm window;
    const SilentServer server;
    ASSERT_NE(server.Port(), 0);
    Recorder& first = AddEntry(window, 3, Allert);
    Recorder& second = AddEntry(window, 4, Allert);
    first.Port = second.Port = server.Port();
    Later secondCall(200, [&] {
        EXPECT_EQ(first.State, Monitoring) << "the first session is connecting";
        window.Notifications().NMUDP1DataReceived(Call('4'), 1001, kRecorder);
    });
    window.Notifications().NMUDP1DataReceived(Call('3'), 1001, kRecorder);
    ASSERT_EQ(secondCall.Fired(), 1);
    // One session, for the first call; it timed out and gave its entry back.
    EXPECT_EQ(CountLines(window, "Monitor   " + kRecorder), 1u);
    EXPECT_EQ(window.Listening().MonitoredRecord(), &first);
    EXPECT_EQ(first.State, ActiveAllert);
    EXPECT_EQ(second.State, ActiveAllert);
    EXPECT_EQ(second.PrevState, ActiveAllert);
    EXPECT_FALSE(window.Sessions().MonitorRequested());
    EXPECT_EQ(window.ActiveList().Count(), 2u);
}

TEST(AutomaticListeningGate, SpeaksTheLanguageOfTheWindow)
{
    const IniFile german(std::string(SONVELO_LANGUAGE_FILES) + "\\Lng_DE.lng");
    const auto text = [&](const char* key) { return german.Document().ReadString("Strings", key, ""); };
    for (const char* key : {"MMF19", "MMF20", "MMF21", "MMF22", "MMF23", "MMF25", "MMF47", "MMF58"})
        ASSERT_NE(text(key), BuiltInMessage(key)) << key << " is German in the shipped file";
    const auto translated = [](TMonitorMainForm& window) {
        TLanguage(SONVELO_LANGUAGE_FILES, 2).TranslateMainForm(window, window.Messages());
    };
    MessageWindowCatcher messages;
    {
        TMonitorMainForm window;
        translated(window);
        AddEntry(window, 3, Allert);
        for (MonitorDialog dialog : {MonitorDialog::Add, MonitorDialog::Device, MonitorDialog::View,
                                     MonitorDialog::Settings, MonitorDialog::About})
            window.DialogShown(dialog, true);
        window.Notifications().NMUDP1DataReceived(Call('3'), 1001, kRecorder);
        EXPECT_EQ(messages.Take(), (std::vector<std::string>{text("MMF19"), text("MMF20"), text("MMF21"),
                                                             text("MMF22"), text("MMF23")}));
    }
    {
        TMonitorMainForm window;
        translated(window);
        AddEntry(window, 3, Allert);
        window.Listening().DownloadProgress(0);
        window.Notifications().NMUDP1DataReceived(Call('3'), 1001, kRecorder);
        EXPECT_EQ(messages.Take(), std::vector<std::string>{text("MMF25")});
    }
    {
        TMonitorMainForm window;
        translated(window);
        AddEntry(window, 3, Allert);
        window.Find<TMenuItem>("RegisterMain")->SetEnabled(false); // a registration run
        window.Notifications().NMUDP1DataReceived(Call('3'), 1001, kRecorder);
        EXPECT_EQ(CountLines(window, text("MMF47")), 1u);
    }
    TMonitorMainForm window;
    translated(window);
    const SilentServer server;
    AddEntry(window, 3, Allert).Port = server.Port();
    std::string status;
    Later look(200, [&] { status = window.Find<TStatusBar>("StatusBar1")->PanelText(3); });
    window.Notifications().NMUDP1DataReceived(Call('3'), 1001, kRecorder);
    EXPECT_EQ(status, text("MMF58")) << "while the session connects";
}

// Sends a datagram without bytes from loopback to a local port.
void SendEmptyDatagram(std::uint16_t port)
{
    UniqueSocket sender(socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP));
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    ASSERT_EQ(sendto(sender.Get(), "", 0, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to), 0);
}

TEST(NotificationSocket, AnEmptyDatagramAndASendWithoutBytesAreReportedNotPassedOn)
{
    TNMUDP udp(nullptr, "udp");
    // A port of its own: 1001 may be another program's.
    const auto port = static_cast<std::uint16_t>(41000 + GetCurrentProcessId() % 2000);
    udp.Listen(port);
    int invalidStreams = 0;
    int invalidBuffers = 0;
    std::vector<std::string> received;
    udp.OnStreamInvalid = [&] { ++invalidStreams; };
    udp.OnBufferInvalid = [&] { ++invalidBuffers; };
    udp.OnDataReceived = [&](std::string_view bytes, std::uint16_t, const std::string&) {
        received.emplace_back(bytes);
    };
    SendEmptyDatagram(port);
    EXPECT_TRUE(PumpUntil([&] { return invalidStreams == 1; }));
    EXPECT_TRUE(received.empty());
    EXPECT_FALSE(udp.SendBuffer("127.0.0.1", port, ""));
    EXPECT_EQ(invalidBuffers, 1);
    // The socket goes on hearing.
    EXPECT_TRUE(udp.SendBuffer("127.0.0.1", port, "next"));
    EXPECT_TRUE(PumpUntil([&] { return received.size() == 1; }));
    EXPECT_EQ(received, std::vector<std::string>{"next"});
    EXPECT_EQ(invalidStreams, 1);
}

TEST(NotificationSocket, TheWindowReportsAnEmptyDatagramAndAnAcknowledgementWithoutBytes)
{
    TMonitorMainForm window;
    window.Pane().SetLevel(TFtpMessageLevel::All);
    AddEntry(window, 3, Registered);
    // A text that ends before its first byte: nothing goes back.
    window.Notifications().NMUDP1DataReceived(std::string(30, '\0'), 1001, kRecorder);
    EXPECT_EQ(CountLines(window, "NMUDP1BufferInvalid"), 1u);
    EXPECT_EQ(CountLines(window, kRecorder + "  " + window.Messages().Text(46)), 0u);

    ASSERT_TRUE(window.Find<TNMUDP>("NMUDP1")->Listening()) << "UDP port 1001 is another program's";
    SendEmptyDatagram(1001);
    EXPECT_TRUE(PumpUntil([&] { return CountLines(window, "NMUDP1StreamInvalid") == 1; }));
    EXPECT_EQ(CountLines(window, "NMUDP1BufferInvalid"), 1u);
}

} // namespace
