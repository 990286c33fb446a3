// Live listening in process: the main window hosts the registered player
// control and feeds it the recording file as a download would grow it; the
// sound card's captured output, the pane and "VirAre.log" show what it did.

#include "text/AnsiText.h"
#include "win/support/AudioTestSupport.h"
#include "decoders/ChunkDecoding.h"
#include "win/support/ControlTestSupport.h"
#include "win/support/DebugSwitch.h"
#include "win/support/DialogWatcher.h"
#include "streams/IniFile.h"
#include "widgets/ListView.h"
#include "widgets/Memo.h"
#include "windowing/Menus.h"
#include "win/support/MessageWindowCatcher.h"
#include "main/Monitormain.h"
#include "win/support/RecorderFtpStandIn.h"
#include "playback/Sonvelo.h"
#include "widgets/StatusBar.h"
#include "win/support/TestFiles.h"
#include "runtime/Timer.h"
#include "decoders/svDecode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

// Decodes own-format chunks of 1008 bytes as the player does after opening.
std::string DecodedChunks(const std::string& bytes)
{
    svDecode decoder;
    decoder.ResetState();
    std::string pcm;
    for (std::size_t offset = 0; offset + 1008 <= bytes.size(); offset += 1008) {
        const auto chunk =
            DecodeTalvoricChunk(decoder, reinterpret_cast<const std::uint8_t*>(bytes.data() + offset), 14976);
        pcm.append(reinterpret_cast<const char*>(chunk.data()), 14976);
    }
    return pcm;
}

// The control is registered before the window creates it.
struct RegisteredControl {
    RegisteredControl() { EXPECT_EQ(RegisterControlLibrary(), S_OK); }
};

// The debug switch as the window finds it when it is created.
struct DebugModeAtStart {
    explicit DebugModeAtStart(bool on)
    {
        if (on)
            debugSwitch.SetNumber(1);
        else
            debugSwitch.Delete();
    }
    DebugSwitch debugSwitch;
};

// A call notification of 35 characters on a channel, with an encoding.
std::string CallOn(char channel, char encoding)
{
    return std::string("NV7B59305______") + encoding + "01" + channel + "I0123456789     ";
}

class LiveListening : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(window.Player().Available()) << window.Player().CreationError();
        window.Find<TTimer>("RegAllatStartupTimer")->SetEnabled(false);
        window.Messages() = MessageTexts("MMF", 10, 75);
        window.Pane().SetLevel(TFtpMessageLevel::All);
        window.Pane().SetLogging(true);
        window.Listening().SetOutputDevice(-1);
        // A program folder of the test's own: the recording, the log, no templates.
        folder = std::filesystem::path(WriteTempFile("VirAre.log", "")).parent_path();
        window.SetExeDir(folder.string() + "\\");
        entry.Encoding = 'A';
        window.Listening().SetMonitoredRecord(&entry);
        RemoveCapture();
    }
    void TearDown() override { window.Listening().SetMonitoredRecord(nullptr); }

    // The download writes the recording; `more` comes after what is there.
    void WriteRecording(const std::string& bytes, bool more = false) const
    {
        std::ofstream(folder / "LastRecording.crf",
                      more ? std::ios::binary | std::ios::app : std::ios::binary)
            << bytes;
    }
    std::vector<std::string> Pane() const { return window.Find<TMemo>("Memo1")->Lines(); }
    bool PaneHas(const std::string& line) const
    {
        const std::vector<std::string> lines = Pane();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    std::size_t PaneCount(const std::string& line) const
    {
        const std::vector<std::string> lines = Pane();
        return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
    }
    std::string Log() const { return ReadWholeFile((folder / "VirAre.log").wstring()); }
    long Property(DISPID id)
    {
        OleVariant value;
        EXPECT_EQ(window.Player().GetProperty(id, value), S_OK);
        return value.ToLong();
    }

    // A line of a recorder's FTP stand-in, in the recorder list.
    Recorder& AddLine(const RecorderFtpServer& server, int channel, std::int32_t state)
    {
        Recorder& line = window.TheList().Add();
        line.IP = server.address;
        line.Port = server.port;
        line.Pass = kRecorderFtpPassword;
        line.iChannel = channel;
        line.State = state;
        line.RecorderType = RecorderMulti;
        return line;
    }

    // Whether the window of a test starts in debug mode (set by a suite).
    static inline bool debugMode = false;

    ComApartment apartment;
    RegisteredControl registered;
    DialogWatcher boxes;
    MessageWindowCatcher messages;
    DebugModeAtStart debug{debugMode};
    TMonitorMainForm window;
    Recorder entry;
    std::filesystem::path folder;
};

TEST_F(LiveListening, OwnFormatRecordingIsPlayedInWholeChunksAndStopsWhenPlayedOut)
{
    // 2500 bytes: two chunks of 1008 bytes and a tail that is never queued.
    const std::string recording = Pattern(2500, 7);
    WriteRecording(recording);
    window.Listening().DownloadProgress(2500);
    ASSERT_TRUE(PumpMessagesUntil([&] { return PaneHas("Stop"); }, 60000)) << "the player never stopped";

    EXPECT_EQ(Property(SV_DISPID_PLAYTYPE), 3);
    EXPECT_EQ(Property(SV_DISPID_BUFFERSIZE), 14976);
    EXPECT_TRUE(PaneHas("Buffer queued  1008"));
    EXPECT_TRUE(PaneHas("Buffer queued  2016"));
    EXPECT_EQ(PaneCount("Buffer queued  3024"), 0u);
    // One "R" per progress event and one "B" per chunk, on the line last written;
    // the byte counts and queue lines stay out of the log.
    EXPECT_EQ(Log(), "RNeed bytes 2016 before play.\r\nBBPlay\r\nStop\r\n");
    EXPECT_EQ(window.Listening().PlayState(), TPlayState::Stopped);
    EXPECT_FALSE(window.Listening().Playing());
    EXPECT_FALSE(window.Listening().Reading()) << "the read stream goes with the stop";

    EXPECT_TRUE(PlayedExactly(DecodedChunks(recording)));
    EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(LiveListening, NothingIsPlayedBeforeTwoChunksAreOnDisk)
{
    WriteRecording(Pattern(2015, 8));
    window.Listening().DownloadProgress(2015);
    ASSERT_TRUE(PumpMessagesUntil([&] { return PaneHas("Need bytes 2016 before play."); }));
    PumpMessagesUntil([] { return false; }, 1500);
    EXPECT_FALSE(window.Listening().Playing());
    EXPECT_FALSE(PaneHas("Play"));

    // The next byte arrives: playback starts with both chunks.
    WriteRecording("x", true);
    window.Listening().DownloadProgress(2016);
    ASSERT_TRUE(PumpMessagesUntil([&] { return PaneHas("Stop"); }, 60000));
    EXPECT_EQ(Log(), "RNeed bytes 2016 before play.\r\nRBBPlay\r\nStop\r\n");
}

TEST_F(LiveListening, UnsupportedEncodingIsReportedAndNothingIsQueued)
{
    entry.Encoding = 'Z';
    WriteRecording(Pattern(5000, 9));
    window.Listening().DownloadProgress(5000);
    ASSERT_TRUE(PumpMessagesUntil([&] { return PaneHas("Error: Unsupported encoding!"); }));
    PumpMessagesUntil([] { return false; }, 1500);
    EXPECT_EQ(messages.Take(), std::vector<std::string>{"Error: Unsupported encoding!"});
    EXPECT_FALSE(window.Listening().Playing());
    EXPECT_EQ(Log().find('B'), std::string::npos) << Log();
    EXPECT_FALSE(PaneHas("Play"));
}

TEST_F(LiveListening, MissingTemplateIsShownAndThePlayerIsConfiguredAnyway)
{
    entry.Encoding = 'S';
    WriteRecording(Pattern(1000, 10));
    window.Listening().DownloadProgress(1000);
    ASSERT_TRUE(PumpMessagesUntil([&] { return PaneHas("Need bytes 3120 before play."); }));
    ASSERT_TRUE(boxes.WaitFor(1, 5000));
    EXPECT_EQ(boxes.Seen().front().text, ToWide(window.ExeDir() + "dummyGSM.wav not exists"));
    EXPECT_EQ(Property(SV_DISPID_PLAYTYPE), 4);
    EXPECT_EQ(Property(SV_DISPID_BUFFERSIZE), 1560);
}

TEST_F(LiveListening, AStopBeforePlayOpensThePlayerAgainAfterItsStop)
{
    // The previous call's playback has not ended when the next download starts.
    window.Listening().SetPlaying(true);
    WriteRecording(Pattern(500, 11));
    window.Listening().DownloadProgress(500);
    ASSERT_TRUE(PumpMessagesUntil([&] { return PaneCount("Need bytes 2016 before play.") == 2; }, 10000));
    const std::vector<std::string> lines = Pane();
    const auto stopBefore = std::find(lines.begin(), lines.end(), "StopBeforePlay");
    ASSERT_NE(stopBefore, lines.end());
    EXPECT_NE(std::find(stopBefore, lines.end(), "Stop"), lines.end());
    EXPECT_FALSE(window.Listening().Playing());
    EXPECT_TRUE(window.Listening().TransferStarted());
}

// Listening sessions with the recorders' FTP stand-in.
class LiveListeningSession : public LiveListening {
protected:
    void SetUp() override
    {
        LiveListening::SetUp();
        ASSERT_TRUE(standIn.Running()) << "the recorders' FTP stand-in is not running (SONVELO_RECORDER_FTP)";
        // Downloads wait for the recording while the player plays out.
        window.Sessions().SetTimeOut(60);
    }

    const RecorderFtpStandIn standIn;
};

TEST_F(LiveListeningSession, APlayerThatRanDryDuringTheCallPlaysOnWhenTheDownloadBringsMore)
{
    const RecorderFtpServer server = standIn.Server("none");
    AddLine(server, 5, Allert);
    const std::string call = CallOn('5', 'A');
    RecorderFtpStandIn::RemoveChannel(server, "5");
    const std::string before = Pattern(3 * 1008, 20);
    RecorderFtpStandIn::AppendChannel(server, "5", before);

    window.Notifications().NMUDP1DataReceived(call, 1001, server.address);
    // Three chunks play out while the call goes on: the player stops, and
    // listening waits for two more chunks after the three it read.
    ASSERT_TRUE(PumpMessagesUntil([&] { return PaneHas("Need bytes 5040 before play."); }, 60000));
    EXPECT_EQ(PaneCount("Play"), 1u);
    EXPECT_EQ(PaneCount("Stop"), 1u);
    EXPECT_TRUE(window.Listening().Reading());

    const std::string after = Pattern(3 * 1008, 21);
    RecorderFtpStandIn::AppendChannel(server, "5", after);
    ASSERT_TRUE(PumpMessagesUntil([&] { return PaneCount("Stop") == 2; }, 60000));
    EXPECT_EQ(PaneCount("Play"), 2u);
    window.Notifications().NMUDP1DataReceived("HANGUP_" + call, 1001, server.address);
    RecorderFtpStandIn::EndChannel(server, "5");
    EXPECT_FALSE(window.Listening().Reading());
    // The start the second stop armed went with the call.
    EXPECT_FALSE(window.Find<TTimer>("StartPlayTimer")->Enabled());
    // Each start opens the player afresh; silence lies between the two.
    const std::string pause(32, '\0');
    EXPECT_TRUE(PlayedExactly(DecodedChunks(before) + pause + DecodedChunks(after)));
}

// How a session whose player ran dry while its call went on ends.
enum class SessionEnd { RecorderCloses, HangUp, Stop };

struct SessionEndCase {
    const char* name;
    SessionEnd end;
    friend void PrintTo(const SessionEndCase& c, std::ostream* out) { *out << c.name; }
};

class SessionEnds : public LiveListeningSession, public testing::WithParamInterface<SessionEndCase> {};

// However that session ends (the recorder closes it, the call hangs up, the
// operator stops it), the next session, which writes its recording anew, is
// read and played from the start.
TEST_P(SessionEnds, TheNextSessionPlaysItsRecordingFromTheStart)
{
    const RecorderFtpServer server = standIn.Server("none");
    Recorder& line = AddLine(server, 5, Allert);
    const std::string call = CallOn('5', 'A');
    RecorderFtpStandIn::RemoveChannel(server, "5");
    const std::string first = Pattern(3 * 1008, 22);
    RecorderFtpStandIn::AppendChannel(server, "5", first);
    window.Notifications().NMUDP1DataReceived(call, 1001, server.address);
    ASSERT_TRUE(PumpMessagesUntil([&] { return PaneHas("Need bytes 5040 before play."); }, 60000));
    switch (GetParam().end) {
    case SessionEnd::RecorderCloses:
        RecorderFtpStandIn::DropChannel(server, "5");
        ASSERT_TRUE(PumpMessagesUntil([&] { return !window.Sessions().ListeningConnected(); }, 30000));
        EXPECT_EQ(line.State, ActiveAllert);
        EXPECT_FALSE(window.Listening().Reading()) << "the feed ended with the session";
        window.Notifications().NMUDP1DataReceived("HANGUP_" + call, 1001, server.address);
        break;
    case SessionEnd::HangUp:
        window.Notifications().NMUDP1DataReceived("HANGUP_" + call, 1001, server.address);
        break;
    case SessionEnd::Stop:
        window.StopCommand();
        EXPECT_EQ(line.State, ActiveAllert);
        window.Notifications().NMUDP1DataReceived("HANGUP_" + call, 1001, server.address);
        break;
    }
    ASSERT_FALSE(window.Sessions().ListeningConnected());
    ASSERT_EQ(line.State, Allert);

    RecorderFtpStandIn::RemoveChannel(server, "5");
    const std::string next = Pattern(3 * 1008, 23);
    RecorderFtpStandIn::AppendChannel(server, "5", next);
    const std::size_t plays = PaneCount("Play"), stops = PaneCount("Stop");
    window.Notifications().NMUDP1DataReceived(call, 1001, server.address);
    ASSERT_EQ(line.State, Monitoring);
    ASSERT_TRUE(PumpMessagesUntil(
        [&] { return PaneCount("Play") == plays + 1 && PaneCount("Stop") == stops + 1; }, 60000))
        << testing::PrintToString(Pane());
    EXPECT_EQ(PaneCount("Need bytes 2016 before play."), 2u);
    window.Notifications().NMUDP1DataReceived("HANGUP_" + call, 1001, server.address);
    RecorderFtpStandIn::EndChannel(server, "5");
    const std::string pause(32, '\0');
    EXPECT_TRUE(PlayedExactly(DecodedChunks(first) + pause + DecodedChunks(next)));
}

INSTANTIATE_TEST_SUITE_P(Ways, SessionEnds,
                         testing::Values(SessionEndCase{"TheRecorderCloses", SessionEnd::RecorderCloses},
                                         SessionEndCase{"TheCallHangsUp", SessionEnd::HangUp},
                                         SessionEndCase{"TheOperatorStops", SessionEnd::Stop}));

TEST_F(LiveListeningSession, ASecondAlertCallWhileTheFirstConnectsLeavesTheSessionToTheFirst)
{
    // The greeting comes after 0.6 s: the second call arrives while the first connects.
    const RecorderFtpServer server = standIn.Server("slow-banner");
    Recorder& first = AddLine(server, 5, Allert);
    Recorder& second = AddLine(server, 6, Allert);
    RecorderFtpStandIn::RemoveChannel(server, "5");
    RecorderFtpStandIn::AppendChannel(server, "5", Pattern(3 * 1008, 30));
    TTimer later(nullptr, "SecondCall", 200, true);
    later.OnTimer = [&] {
        later.SetEnabled(false);
        window.Notifications().NMUDP1DataReceived(CallOn('6', 'Z'), 1001, server.address);
    };
    window.Notifications().NMUDP1DataReceived(CallOn('5', 'A'), 1001, server.address);
    // The first call is played in its own format.
    ASSERT_TRUE(PumpMessagesUntil([&] { return PaneHas("Play"); }, 30000));
    EXPECT_FALSE(PaneHas("Error: Unsupported encoding!"));
    EXPECT_EQ(Property(SV_DISPID_PLAYTYPE), 3);
    EXPECT_EQ(window.Listening().MonitoredRecord(), &first);
    EXPECT_EQ(second.State, ActiveAllert);

    window.StopCommand();
    RecorderFtpStandIn::EndChannel(server, "5");
    EXPECT_EQ(first.State, ActiveAllert) << "Stop gives the listened call back";
    EXPECT_EQ(second.State, ActiveAllert);
    EXPECT_FALSE(window.Sessions().MonitorRequested());
}

TEST_F(LiveListeningSession, TheMonitorCommandListensToTheSelectedCallUntilStop)
{
    const RecorderFtpServer server = standIn.Server("none");
    window.ActiveList().Add(AddLine(server, 2, Active));
    Recorder& line = AddLine(server, 7, Active);
    line.Encoding = 'A';
    window.ActiveList().Add(line);
    window.DrawActiveList();
    window.Find<TListView>("ListView1")->SelectRow(1);
    RecorderFtpStandIn::RemoveChannel(server, "7");
    const std::string recording = Pattern(3 * 1008, 31);
    RecorderFtpStandIn::AppendChannel(server, "7", recording);
    const std::size_t logStart = standIn.Log().size();

    TMenuItem& monitor = *window.Find<TMenuItem>("Monitor1");
    monitor.Click();
    EXPECT_EQ(window.Listening().MonitoredRecord(), &line);
    EXPECT_EQ(line.State, Monitoring);
    EXPECT_EQ(line.PrevState, Active);
    EXPECT_EQ(window.Find<TStatusBar>("StatusBar1")->PanelText(3), window.Messages().Text(58));
    EXPECT_FALSE(monitor.Enabled());
    ASSERT_TRUE(PumpMessagesUntil([&] { return PaneHas("Play"); }, 30000));

    window.Find<TMenuItem>("Stop2")->Click();
    RecorderFtpStandIn::EndChannel(server, "7");
    EXPECT_EQ(line.State, Active);
    EXPECT_FALSE(window.Sessions().MonitorRequested());
    EXPECT_TRUE(monitor.Enabled());
    const std::vector<std::string> commands = standIn.Commands(server, logStart);
    EXPECT_EQ(Words(commands),
              (std::vector<std::string>{"USER", "PASS", "TYPE", "PORT", "RETR", "ABOR", "QUIT"}));
    EXPECT_NE(std::find(commands.begin(), commands.end(), "RETR 7"), commands.end());
}

TEST_F(LiveListeningSession, ClosingWhileListeningEndsTheSessionBeforeMonitorIniIsWritten)
{
    const RecorderFtpServer server = standIn.Server("none");
    Recorder& line = AddLine(server, 8, Allert);
    RecorderFtpStandIn::RemoveChannel(server, "8");
    RecorderFtpStandIn::AppendChannel(server, "8", Pattern(3 * 1008, 33));
    const std::size_t logStart = standIn.Log().size();
    window.Notifications().NMUDP1DataReceived(CallOn('8', 'A'), 1001, server.address);
    ASSERT_TRUE(PumpMessagesUntil([&] { return PaneHas("Play"); }, 30000));
    ASSERT_EQ(line.State, Monitoring);

    SendMessageW(window.Handle(), WM_CLOSE, 0, 0);
    RecorderFtpStandIn::EndChannel(server, "8");
    // The session ended inside the close, before the recorder list was written.
    EXPECT_EQ(Words(standIn.Commands(server, logStart)),
              (std::vector<std::string>{"USER", "PASS", "TYPE", "PORT", "RETR", "ABOR", "QUIT"}));
    EXPECT_EQ(line.State, ActiveAllert);
    EXPECT_FALSE(window.Listening().Reading());
    const IniFile ini(folder / "Monitor.ini");
    EXPECT_EQ(ini.Document().ReadString("0", "State", ""), "4");
    MSG quit;
    PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

TEST_F(LiveListeningSession, ADownloadFasterThanTheRecorderRecordsEndsTheSessionAndKeepsWhatCame)
{
    // RETR sends 200 MB as fast as it can.
    const RecorderFtpServer server = standIn.Server("flood");
    Recorder& line = AddLine(server, 4, Allert);
    RecorderFtpStandIn::RemoveChannel(server, "4");
    RecorderFtpStandIn::AppendChannel(server, "4", Pattern(1008, 40));
    const std::size_t logStart = standIn.Log().size();
    const std::string ended = server.address + "  Live listening ended: ";
    auto endedLine = [&] {
        const std::vector<std::string> lines = Pane();
        return std::find_if(lines.begin(), lines.end(), [&](const std::string& text) {
                   return text.rfind(ended, 0) == 0;
               }) != lines.end();
    };
    window.Notifications().NMUDP1DataReceived(CallOn('4', 'A'), 1001, server.address);
    ASSERT_TRUE(PumpMessagesUntil(endedLine, 60000));
    ASSERT_TRUE(PumpMessagesUntil([&] { return !window.Sessions().ListeningConnected(); }, 30000));
    RecorderFtpStandIn::EndChannel(server, "4");
    // One line says why, once.
    std::vector<std::string> endedLines;
    for (const std::string& text : Pane())
        if (text.rfind(ended, 0) == 0)
            endedLines.push_back(text);
    ASSERT_EQ(endedLines.size(), 1u);
    EXPECT_NE(endedLines[0].find(" s, more than the recorder records (1077 bytes/s)"), std::string::npos)
        << endedLines[0];
    EXPECT_NE(line.State, Monitoring);
    EXPECT_EQ(Words(standIn.Commands(server, logStart)),
              (std::vector<std::string>{"USER", "PASS", "TYPE", "PORT", "RETR", "ABOR", "QUIT"}));
    // What came within the bound stays on disk as it came: at least the first MiB,
    // and not much more than a block past the own format's rate for the session.
    const std::string kept = ReadWholeFile((folder / "LastRecording.crf").wstring());
    EXPECT_GE(kept.size(), std::size_t{1} << 20);
    EXPECT_LT(kept.size(), std::size_t{2} << 20);
    for (std::size_t i = 0; i < kept.size(); ++i)
        if (static_cast<unsigned char>(kept[i]) != i % 256) {
            ADD_FAILURE() << "byte " << i << " of the recording differs from what the recorder sent";
            break;
        }
}

TEST_F(LiveListeningSession, AControlReplyWithoutEndDuringTheDownloadIsNamedInThePane)
{
    const struct {
        const char* fault;
        char channel;
        const char* reason;
    } cases[] = {
        {"long-reply-mid-transfer", '2', "FTP reply line longer than 4096 bytes"},
        {"endless-reply-mid-transfer", '3', "FTP reply 226 goes on beyond 200 lines"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        const RecorderFtpServer server = standIn.Server(c.fault);
        const std::string channel(1, c.channel);
        Recorder& line = AddLine(server, c.channel - '0', Allert);
        RecorderFtpStandIn::RemoveChannel(server, channel);
        RecorderFtpStandIn::AppendChannel(server, channel, Pattern(3 * 1008, 41));
        const std::string disconnected = server.address + "  " + window.Messages().Text(49);
        const std::size_t before = PaneCount(disconnected);
        window.Notifications().NMUDP1DataReceived(CallOn(c.channel, 'A'), 1001, server.address);
        ASSERT_TRUE(PumpMessagesUntil([&] { return PaneCount(disconnected) > before; }, 60000));
        EXPECT_TRUE(PaneHas(server.address + "  " + window.Messages().Text(38) + c.reason));
        EXPECT_FALSE(window.Sessions().ListeningConnected());
        EXPECT_NE(line.State, Monitoring);
        window.Notifications().NMUDP1DataReceived("HANGUP_" + CallOn(c.channel, 'A'), 1001, server.address);
        RecorderFtpStandIn::EndChannel(server, channel);
    }
}

TEST_F(LiveListening, TheReplayOfTheLastRecordingIsADebugCommand)
{
    WriteRecording(Pattern(2500, 34));
    window.Find<TMenuItem>("Simulate1")->Click();
    PumpMessagesUntil([] { return false; }, 1500);
    EXPECT_FALSE(window.Listening().TransferStarted());
    EXPECT_EQ(Log(), "");
}

class LiveListeningInDebugMode : public LiveListening {
public:
    static void SetUpTestSuite() { debugMode = true; }
    static void TearDownTestSuite() { debugMode = false; }
};

TEST_F(LiveListeningInDebugMode, TheReplayPlaysTheLastRecordingAgain)
{
    ASSERT_TRUE(DebugMode());
    const std::string recording = Pattern(2500, 35);
    WriteRecording(recording);
    window.Find<TMenuItem>("Simulate1")->Click();
    EXPECT_TRUE(window.Listening().TransferStarted());
    ASSERT_TRUE(PumpMessagesUntil([&] { return PaneHas("Stop"); }, 60000)) << "the player never stopped";
    EXPECT_EQ(Log(), "Need bytes 2016 before play.\r\nBBPlay\r\nStop\r\n");
    EXPECT_EQ(Property(SV_DISPID_PLAYTYPE), 3);
    EXPECT_TRUE(PlayedExactly(DecodedChunks(recording)));
}

TEST(LiveListeningWithoutPlayer, AControlThatIsNotRegisteredIsReportedAndTheMonitorRunsOn)
{
    ComApartment apartment;
    ASSERT_EQ(UnregisterControlLibrary(), S_OK);
    struct RegisterAgain {
        ~RegisterAgain() { RegisterControlLibrary(); }
    } registerAgain;
    TMonitorMainForm window;
    window.Find<TTimer>("RegAllatStartupTimer")->SetEnabled(false);
    EXPECT_FALSE(window.Player().Available());
    const std::vector<std::string> lines = window.Find<TMemo>("Memo1")->Lines();
    const auto report = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("Live listening is not available: ", 0) == 0;
    });
    ASSERT_NE(report, lines.end());
    EXPECT_NE(report->find("0x80040154"), std::string::npos) << *report;

    // A download still runs its course; nothing reaches a player.
    const std::filesystem::path folder =
        std::filesystem::path(WriteTempFile("LastRecording.crf", Pattern(3000, 12))).parent_path();
    window.SetExeDir(folder.string() + "\\");
    Recorder entry;
    entry.Encoding = 'A';
    window.Listening().SetMonitoredRecord(&entry);
    window.Listening().DownloadProgress(3000);
    EXPECT_TRUE(
        PumpMessagesUntil([&] { return window.Listening().PlayState() == TPlayState::Playing; }, 10000));
    EXPECT_EQ(window.Player().BufferFree(), 0);
    window.Listening().SetMonitoredRecord(nullptr);
}

} // namespace
