// The main window's FTP sessions in process, against the recorders' FTP
// stand-in on loopback: registration with its diagnostics, Register All,
// the listening download started by a call on an alert entry and ended by
// the hang-up or by Stop, and servers that drip or flood.

#include "win/support/AudioTestSupport.h"
#include "win/monitor/DuringTheQuestion.h"
#include "ftp/FtpClient.h"
#include "streams/IniFile.h"
#include "text/PrintableText.h"
#include "widgets/ListView.h"
#include "widgets/Memo.h"
#include "windowing/Menus.h"
#include "main/Monitormain.h"
#include "win/support/RecorderFtpStandIn.h"
#include "widgets/StatusBar.h"
#include "win/support/TestFiles.h"
#include "runtime/Timer.h"

#include <windows.h>

#include <psapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

const char kHost[] = "127.0.0.2";

// The process's private bytes (Wine leaves them to the page-file figure, which is the same on Windows).
SIZE_T PrivateBytes()
{
    PROCESS_MEMORY_COUNTERS_EX memory{};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                         sizeof memory);
    return memory.PrivateUsage ? memory.PrivateUsage : memory.PagefileUsage;
}

// From a thread of its own, asks a window of the test's thread for an answer again and again (one
// question always under way, the first from the moment the probe is made) and samples the private
// bytes after each answer, until End(). A message loop that stops dispatching leaves a question
// unanswered for longer than kAnswerMs.
class WindowProbe {
public:
    static constexpr UINT kAnswerMs = 3000;

    explicit WindowProbe(HWND window) : thread_([this, window] { Run(window); })
    {
        for (int waited = 0; !asking_ && waited < 5000; ++waited)
            Sleep(1);
    }
    ~WindowProbe() { End(); }

    // The test's thread answers the question under way while the probe ends.
    void End()
    {
        if (stop_)
            return;
        answeredBeforeEnd_ = answered_;
        stop_ = true;
        PumpMessagesUntil([this] { return finished_.load(); }, 2 * kAnswerMs);
        if (thread_.joinable())
            thread_.join();
    }
    // Answers before End().
    int Answered() const { return answeredBeforeEnd_; }
    bool AllAnswered() const { return !unanswered_; }
    SIZE_T PeakPrivateBytes() const { return peak_; }

private:
    void Run(HWND window)
    {
        while (!stop_) {
            DWORD_PTR result = 0;
            asking_ = true;
            if (!SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, kAnswerMs, &result)) {
                unanswered_ = true;
                break;
            }
            ++answered_;
            peak_ = std::max(peak_.load(), PrivateBytes());
            Sleep(5);
        }
        finished_ = true;
    }

    std::atomic<bool> asking_{false};
    std::atomic<bool> stop_{false};
    std::atomic<bool> finished_{false};
    std::atomic<bool> unanswered_{false};
    std::atomic<int> answered_{0};
    int answeredBeforeEnd_ = 0;
    std::atomic<SIZE_T> peak_{0};
    std::thread thread_;
};

// The system's protection, until a test makes it fail.
class SwitchableProtector : public PasswordProtector {
public:
    std::optional<std::string> Protect(std::string_view plain) const override
    {
        return failing ? std::nullopt : system.Protect(plain);
    }
    std::optional<std::string> Unprotect(std::string_view data) const override
    {
        return failing ? std::nullopt : system.Unprotect(data);
    }

    bool failing = false;

private:
    DpapiProtector system;
};

// A message window of this process on the screen, if one is.
HWND VisibleMessageWindow()
{
    for (HWND found = nullptr;
         (found = FindWindowExW(nullptr, found, L"TFormMessage", nullptr)) != nullptr;) {
        DWORD process = 0;
        GetWindowThreadProcessId(found, &process);
        if (process == GetCurrentProcessId() && IsWindowVisible(found))
            return found;
    }
    return nullptr;
}

std::string Call(char channel)
{
    return std::string("NV7B59305______A01") + channel + "I0123456789     ";
}

class FtpSessionsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(standIn.Running()) << "the recorders' FTP stand-in is not running (SONVELO_RECORDER_FTP)";
        logStart = standIn.Log().size();
        // The entries of a test register only when the test says so.
        window.Find<TTimer>("RegAllatStartupTimer")->SetEnabled(false);
        // The built-in texts, whatever language file lies in the test's folder.
        window.Messages() = MessageTexts("MMF", 10, 75);
        window.Pane().SetLevel(TFtpMessageLevel::All);
        window.Pane().SetLogging(true);
        window.Sessions().SetTimeOut(10);
        TruncateLog();
    }

    Recorder& AddEntry(const std::string& fault, int channel, std::int32_t state, bool regAllways = true)
    {
        server = standIn.Server(fault);
        Recorder& entry = window.TheList().Add();
        entry.IP = kHost;
        entry.Port = fault == "refuse" ? 1 : server.port;
        entry.Pass = kRecorderFtpPassword;
        entry.iChannel = channel;
        entry.State = state;
        entry.RegAllways = regAllways;
        entry.RecorderType = RecorderMulti;
        return entry;
    }

    std::vector<std::string> Pane() const { return window.Find<TMemo>("Memo1")->Lines(); }
    // Counts from line paneStart on (a row of a table starts it at its own lines).
    std::size_t PaneCount(const std::string& line) const
    {
        const std::vector<std::string> lines = Pane();
        const auto from = lines.begin() + static_cast<std::ptrdiff_t>(std::min(paneStart, lines.size()));
        return static_cast<std::size_t>(std::count(from, lines.end(), line));
    }
    std::string LogFile() const { return ReadWholeFile(ModuleFolder() + L"VirAre.log"); }
    void TruncateLog() const { DeleteFileW((ModuleFolder() + L"VirAre.log").c_str()); }
    std::vector<std::string> Commands() const { return standIn.Commands(server, logStart); }
    void Datagram(const std::string& text) { window.Notifications().NMUDP1DataReceived(text, 1001, kHost); }

    RecorderFtpStandIn standIn;
    RecorderFtpServer server;
    std::size_t logStart = 0;
    std::size_t paneStart = 0;
    SwitchableProtector protector;
    TMonitorMainForm window{&protector};
};

TEST_F(FtpSessionsTest, RegistrationLogsInListsAndQuitsWithoutShowingThePassword)
{
    Recorder& entry = AddEntry("none", 0, Unregistered);
    entry.PrevState = Allert;
    DeleteFileW((ModuleFolder() + L"Reg.fil").c_str());
    RecorderFtpStandIn::AppendChannel(server, "0", "x");
    window.Sessions().Register(entry);

    EXPECT_EQ(entry.State, Allert); // back on alert, as it was saved
    EXPECT_EQ(window.Sessions().RegResult(), ResultSucceeded);
    EXPECT_EQ(Words(Commands()), (std::vector<std::string>{"USER", "PASS", "TYPE", "PORT", "LIST", "QUIT"}));
    EXPECT_EQ(Commands()[0], "USER [PVJD]");
    EXPECT_EQ(ReadWholeFile(ModuleFolder() + L"Reg.fil").find(" 0\r\n") != std::string::npos, true);
    EXPECT_EQ(PaneCount("Register  127.0.0.2"), 1u);
    EXPECT_EQ(PaneCount("127.0.0.2  Registration Succeeded"), 1u);
    EXPECT_EQ(PaneCount("127.0.0.2  Registration connected"), 1u);
    EXPECT_EQ(PaneCount("  Reg>> USER [PVJD]"), 1u);
    EXPECT_EQ(PaneCount("  Reg>> PASS"), 1u);
    EXPECT_EQ(PaneCount("    Reg<<: 230 Login successful."), 1u);
    // The password reaches neither the pane nor the log.
    for (const std::string& line : Pane())
        EXPECT_EQ(line.find(kRecorderFtpPassword), std::string::npos) << line;
    const std::string log = LogFile();
    EXPECT_NE(log.find("  Reg>> PASS\r\n"), std::string::npos);
    EXPECT_EQ(log.find(kRecorderFtpPassword), std::string::npos);
    RecorderFtpStandIn::RemoveChannel(server, "0");
}

TEST_F(FtpSessionsTest, AFailedRegistrationTellsWhy)
{
    const struct {
        const char* fault;
        std::int32_t retries;
        const char* diagnostic; // the session-closed line; null for none
        const char* error;      // start of the error line's text
        int users;              // USER commands the server saw
    } cases[] = {
        {"user-530", 1, "127.0.0.2 User not known", "530 User not known.", 2},
        {"pass-530", 0, "127.0.0.2 Password not known", "530 Login incorrect.", 1},
        {"no-banner", 0, nullptr, "426 Timeout", 0},
        {"refuse", 2, nullptr, "Connection failed", 0},
        {"endless-reply", 0, nullptr, "FTP reply 220 goes on beyond 200 lines", 0},
        // Replies without end after the login: the session ends (the window meanwhile: below).
        {"reply-flood", 0, nullptr, "The server sent more than 16 replies to one command", 1},
        // The server's words reach the pane and the log as one plain line.
        {"hostile-530", 0, "127.0.0.2 User not known", "530 \\x1B[2Jgone\\x07\\x09bell", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        logStart = standIn.Log().size();
        const std::size_t paneStart = Pane().size();
        window.Sessions().SetRetries(c.retries);
        Recorder& entry = AddEntry(c.fault, 0, Registered);
        window.Sessions().Register(entry);
        EXPECT_EQ(entry.State, Unregistered);
        EXPECT_EQ(window.Sessions().RegResult(), ResultFailed);
        const std::vector<std::string> all = Pane();
        const std::vector<std::string> pane(all.begin() + static_cast<std::ptrdiff_t>(paneStart), all.end());
        EXPECT_EQ(std::count(pane.begin(), pane.end(), "127.0.0.2  Registration Failed"), 1);
        const std::string errorLine = std::string("127.0.0.2    Error: ") + c.error;
        EXPECT_EQ(std::count_if(pane.begin(), pane.end(),
                                [&](const std::string& line) { return line.rfind(errorLine, 0) == 0; }),
                  1)
            << testing::PrintToString(pane);
        for (const std::string& line : pane)
            EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
        for (const char* diagnostic : {"127.0.0.2 User not known", "127.0.0.2 Password not known"})
            EXPECT_EQ(std::count(pane.begin(), pane.end(), diagnostic),
                      c.diagnostic && std::string(c.diagnostic) == diagnostic ? 1 : 0)
                << diagnostic;
        for (std::int32_t retry = 1; retry <= c.retries; ++retry)
            EXPECT_EQ(std::count_if(pane.begin(), pane.end(),
                                    [&](const std::string& line) {
                                        return line.rfind("127.0.0.2  Retry " + std::to_string(retry) + " ",
                                                          0) == 0;
                                    }),
                      1);
        const std::vector<std::string> commands = Commands();
        EXPECT_EQ(std::count(commands.begin(), commands.end(), "USER [PVJD]"), c.users);
        window.TheList().Unlink(&entry);
    }
    EXPECT_EQ(LogFile().find('\x1b'), std::string::npos);
}

// A listing is cut at its limits, of size and of time (one that never ends,
// one that ends later than its bound): the login worked, so the registration
// succeeds, and the pane says why the listing stopped.
TEST_F(FtpSessionsTest, AListingCutAtItsLimitsStillRegistersAndThePaneSaysWhy)
{
    // The first attempt's time-out of 1 s gives the bound its floor.
    const std::string late =
        "Listing not complete within " + std::to_string(TFtpClient::kReplyBoundFloor) + " sec: stopped";
    const struct {
        const char* fault;
        std::string stopped;
    } cases[] = {
        {"huge-list", "Listing longer than 1048576 bytes: stopped"},
        {"drip-list", late}, // a byte at a time, without end
        {"slow-list", late}, // a byte at a time, a listing of 10 s
    };
    window.Sessions().SetRetries(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        logStart = standIn.Log().size();
        paneStart = Pane().size();
        Recorder& entry = AddEntry(c.fault, 0, Unregistered);
        DeleteFileW((ModuleFolder() + L"Reg.fil").c_str());
        const ULONGLONG start = GetTickCount64();
        window.Sessions().Register(entry);
        const ULONGLONG elapsed = GetTickCount64() - start;

        EXPECT_EQ(window.Sessions().RegResult(), ResultSucceeded);
        EXPECT_EQ(entry.State, Registered);
        const std::vector<std::string> pane = Pane();
        const auto from = pane.begin() + static_cast<std::ptrdiff_t>(paneStart);
        const auto stopped = std::find(from, pane.end(), "127.0.0.2    Error: " + c.stopped);
        ASSERT_NE(stopped, pane.end()) << testing::PrintToString(pane);
        EXPECT_NE(std::find(stopped, pane.end(), "127.0.0.2  Registration Succeeded"), pane.end());
        // The session went on after the listing: QUIT.
        EXPECT_EQ(Words(Commands()),
                  (std::vector<std::string>{"USER", "PASS", "TYPE", "PORT", "LIST", "QUIT"}));
        const std::string listing = ReadWholeFile(ModuleFolder() + L"Reg.fil");
        if (c.stopped == late) {
            // Cut at the bound, not by the time-out of silence before it.
            EXPECT_GE(elapsed, static_cast<ULONGLONG>(TFtpClient::kReplyBoundFloor) * 1000);
            EXPECT_FALSE(listing.empty());
        } else {
            EXPECT_EQ(listing.size(), 1048576u);
        }
        window.TheList().Unlink(&entry);
    }
}

// However the listing ends once the login worked (silence, a bound, an error
// reply, a data connection never opened or closed early, a "Reg.fil" that
// cannot be written, LIST never answered, the server closing the session),
// the registration succeeds, the pane says why in one line, and a server still
// connected gets QUIT. Only a server flooding the session with replies, and
// the user's Stop or the close, still fail it.
TEST_F(FtpSessionsTest, OnceTheLoginWorkedEveryEndOfTheListingRegistersAndThePaneSaysWhy)
{
    // The first attempt's time-out of 1 s gives the bound its floor.
    const std::string late =
        "Listing not complete within " + std::to_string(TFtpClient::kReplyBoundFloor) + " sec: stopped";
    const std::string exeDir = window.ExeDir();
    const std::string fullDisk = standIn.FullDiskFolder();
    enum class Local { Writable, Held, FullDisk };
    enum class Then { Nothing, Stop, Close };
    const struct {
        const char* fault;
        std::string error; // the pane's error line, after "Error: "
        bool quit;         // the session was still there for QUIT
        bool registered;
        Local local;
        Then then; // what the user does once the server logged the fault `when`
        std::string when;
    } cases[] = {
        {"type-silent", "426 Timeout", false, true, Local::Writable, Then::Nothing, ""},
        {"type-504", "504 Type not known.", true, true, Local::Writable, Then::Nothing, ""},
        {"port-501", "501 Port not allowed.", true, true, Local::Writable, Then::Nothing, ""},
        {"list-550", "550 No listing.", true, true, Local::Writable, Then::Nothing, ""},
        {"list-silent", "426 Timeout", false, true, Local::Writable, Then::Nothing,
         ""}, // LIST never answered
        {"list-no-data", "426 Timeout: the server opened no data connection", false, true, Local::Writable,
         Then::Nothing, ""},
        // Silent for longer than the time-out between its bytes.
        {"list-pause", "426 Timeout", false, true, Local::Writable, Then::Nothing, ""},
        {"list-cut", "426 Listing cut short; transfer aborted.", true, true, Local::Writable, Then::Nothing,
         ""},
        {"list-drop", "Connection closed", false, true, Local::Writable, Then::Nothing, ""},
        {"huge-list", "Listing longer than 1048576 bytes: stopped", true, true, Local::Writable,
         Then::Nothing, ""},
        {"drip-list", late, true, true, Local::Writable, Then::Nothing, ""},
        {"drip-list-close", late + "; then Connection closed", false, true, Local::Writable, Then::Nothing,
         ""},
        {"drip-list-mute", late + "; then 426 Timeout", false, true, Local::Writable, Then::Nothing, ""},
        {"none", PrintableText("Cannot create " + exeDir + "Reg.fil (error 32)"), true, true, Local::Held,
         Then::Nothing, ""},
        {"huge-list", PrintableText("Cannot write " + fullDisk + "Reg.fil (error 112)"), true, true,
         Local::FullDisk, Then::Nothing, ""},
        // The exceptions.
        {"reply-flood", "The server sent more than 16 replies to one command", false, false, Local::Writable,
         Then::Nothing, ""},
        {"drip-list-stall", late + "; then Connection aborted", false, false, Local::Writable, Then::Stop,
         "drip-list-stall: cut"},
        // Last: no session starts after the close.
        {"drip-list", "Connection aborted", false, false, Local::Writable, Then::Close, "drip-list"},
    };
    window.Sessions().SetRetries(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fault) + ": " + c.error);
        logStart = standIn.Log().size();
        paneStart = Pane().size();
        Recorder& entry = AddEntry(c.fault, 0, Unregistered);
        RecorderFtpStandIn::AppendChannel(server, "0", "x"); // a listing of one line at least
        window.SetExeDir(c.local == Local::FullDisk ? fullDisk : exeDir);
        DeleteFileW((ModuleFolder() + L"Reg.fil").c_str());
        const FileHandle held(c.local == Local::Held
                                  ? CreateFileW((ModuleFolder() + L"Reg.fil").c_str(), GENERIC_WRITE, 0,
                                                nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)
                                  : INVALID_HANDLE_VALUE);
        ASSERT_EQ(c.local == Local::Held, static_cast<bool>(held));
        bool done = c.then == Then::Nothing;
        TTimer then(nullptr, "Then", 50, !done);
        then.OnTimer = [&] {
            if (!standIn.Faulted(server, c.when, logStart))
                return;
            then.SetEnabled(false);
            done = true;
            if (c.then == Then::Stop)
                window.StopCommand();
            else
                window.Sessions().Close();
        };
        window.Sessions().Register(entry);
        window.SetExeDir(exeDir);

        EXPECT_TRUE(done) << "the user never came";
        EXPECT_EQ(window.Sessions().RegResult(), c.registered ? ResultSucceeded : ResultFailed);
        EXPECT_EQ(entry.State, c.registered ? Registered : Unregistered);
        EXPECT_EQ(PaneCount("127.0.0.2    Error: " + c.error), 1u) << testing::PrintToString(Pane());
        EXPECT_EQ(
            PaneCount(c.registered ? "127.0.0.2  Registration Succeeded" : "127.0.0.2  Registration Failed"),
            1u);
        EXPECT_EQ(PaneCount("127.0.0.2  Registration aborted"), c.then == Then::Nothing ? 0u : 1u);
        const std::vector<std::string> words = Words(Commands());
        ASSERT_GE(words.size(), 3u) << testing::PrintToString(words);
        EXPECT_EQ(words[2], "TYPE");
        EXPECT_EQ(std::count(words.begin(), words.end(), "QUIT"), c.quit ? 1 : 0)
            << testing::PrintToString(words);
        RecorderFtpStandIn::RemoveChannel(server, "0");
        window.TheList().Unlink(&entry);
    }
}

TEST_F(FtpSessionsTest, RegisterAllMakesOneSessionPerRecorder)
{
    Recorder* entries[] = {&AddEntry("none", 0, Unregistered), &AddEntry("none", 1, Unregistered),
                           &AddEntry("none", 2, Unregistered), &AddEntry("none", 3, Unregistered)};
    Recorder& notFlagged = AddEntry("none", 4, Unregistered, false);
    window.Sessions().RegisterAll();

    for (Recorder* entry : entries)
        EXPECT_EQ(entry->State, Registered);
    EXPECT_EQ(notFlagged.State, Unregistered);
    EXPECT_EQ(Words(standIn.Commands(standIn.Server("none"), logStart)),
              (std::vector<std::string>{"USER", "PASS", "TYPE", "PORT", "LIST", "QUIT"}));
    EXPECT_TRUE(window.Find<TMenuItem>("RegisterMain")->Enabled());
    EXPECT_EQ(window.Find<TStatusBar>("StatusBar1")->PanelText(1), "");
}

// A server that keeps sending without ever completing its greeting never
// leaves the time-out of silence a second to end the wait: the whole reply
// has a bound of its own, and the registration fails with what did not
// complete.
TEST_F(FtpSessionsTest, ARegistrationWhoseServerDripsItsGreetingFailsAtTheBoundAndSaysWhat)
{
    Recorder& entry = AddEntry("drip", 0, Registered);
    window.Sessions().SetRetries(0);
    // Should the wait go on regardless, Stop ends it and the error line below tells.
    TTimer failFast(nullptr, "FailFast", 20000, true);
    failFast.OnTimer = [&] {
        failFast.SetEnabled(false);
        window.StopCommand();
    };
    const ULONGLONG start = GetTickCount64();
    window.Sessions().Register(entry);
    const ULONGLONG elapsed = GetTickCount64() - start;

    EXPECT_EQ(window.Sessions().RegResult(), ResultFailed);
    EXPECT_EQ(entry.State, Unregistered);
    // The first attempt's time-out of 1 s gives the bound its floor.
    EXPECT_EQ(PaneCount("127.0.0.2    Error: 426 Timeout: the greeting did not complete within " +
                        std::to_string(TFtpClient::kReplyBoundFloor) + " sec"),
              1u)
        << testing::PrintToString(Pane());
    EXPECT_EQ(PaneCount("127.0.0.2  Registration Failed"), 1u);
    // The drip outlasted many time-outs of silence.
    EXPECT_GE(elapsed, static_cast<ULONGLONG>(TFtpClient::kReplyBoundFloor) * 1000);
    // The connection was dropped: no command on it.
    EXPECT_TRUE(Commands().empty());
}

// Stop ends the registration's wait at once, whatever it waits for: the
// entry is reported as failed and aborted, Register All registers no other
// recorder, and its commands come back.
TEST_F(FtpSessionsTest, StopEndsAWaitingRegistrationAtOnceAndTheRun)
{
    const struct {
        const char* fault;
        const char* waiting; // the pane line after which the registration waits
    } cases[] = {
        {"no-banner", "127.0.0.2  Registration connected"}, // for a greeting that never comes
        {"drip", "127.0.0.2  Registration connected"},      // for a greeting that never ends
        {"drip-list", "  Reg>> LIST"},                      // for a listing that never ends
    };
    window.Sessions().SetRetries(5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        paneStart = Pane().size();
        Recorder& first = AddEntry(c.fault, 0, Unregistered);
        Recorder& second = AddEntry("none", 0, Unregistered);
        second.IP = "127.0.0.4"; // another recorder
        TTimer stop(nullptr, "Stop", 20, true);
        stop.OnTimer = [&] {
            if (PaneCount(c.waiting) == 0)
                return;
            stop.SetEnabled(false);
            window.StopCommand();
        };
        window.Sessions().RegisterAllCommand();
        EXPECT_FALSE(stop.Enabled()) << "Stop came";
        EXPECT_EQ(first.State, Unregistered);
        EXPECT_EQ(second.State, Unregistered);
        EXPECT_EQ(PaneCount("127.0.0.2  Registration Failed"), 1u);
        // Not the time-out of the attempt, nor the bound of the reply: Stop.
        EXPECT_EQ(PaneCount("127.0.0.2    Error: Connection aborted"), 1u) << testing::PrintToString(Pane());
        EXPECT_EQ(PaneCount("127.0.0.2  Registration aborted"), 1u);
        EXPECT_EQ(PaneCount("127.0.0.2  Retry 1 1 sec"), 0u); // no attempt after the first
        EXPECT_EQ(PaneCount("Register  127.0.0.4"), 0u);
        EXPECT_TRUE(window.Find<TMenuItem>("RegisterMain")->Enabled());
        EXPECT_EQ(window.Find<TStatusBar>("StatusBar1")->PanelText(1), "");
        window.TheList().Unlink(&first);
        window.TheList().Unlink(&second);
    }
}

// A server that answers one command without end, at the registration's TYPE
// and in the middle of a listening download: the session ends with the
// reason, the window answers all the while, and memory stays flat.
TEST_F(FtpSessionsTest, AReplyFloodEndsTheSessionWhileTheWindowAnswersAndMemoryStaysFlat)
{
    const std::string reason = "127.0.0.2    Error: The server sent more than 16 replies to one command";
    const struct {
        const char* fault;
        bool listening;
    } cases[] = {{"reply-flood", false}, {"reply-flood-mid-transfer", true}};
    window.Sessions().SetRetries(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        logStart = standIn.Log().size();
        paneStart = Pane().size();
        Recorder& entry = AddEntry(c.fault, 7, c.listening ? Allert : Registered);
        RecorderFtpStandIn::RemoveChannel(server, "7");
        RecorderFtpStandIn::AppendChannel(server, "7", Pattern(3000, 8));
        const SIZE_T before = PrivateBytes();
        WindowProbe probe(window.Handle());
        if (c.listening) {
            Datagram(Call('7'));
            EXPECT_TRUE(PumpMessagesUntil([&] { return !window.Sessions().MonitorRequested(); }, 30000));
        } else {
            window.Sessions().Register(entry);
            EXPECT_EQ(window.Sessions().RegResult(), ResultFailed);
        }
        probe.End();

        EXPECT_EQ(PaneCount(reason), 1u) << testing::PrintToString(Pane());
        EXPECT_FALSE(window.Sessions().ListeningConnected());
        EXPECT_FALSE(window.Sessions().Registering());
        // The server flooded: mid-transfer only once the download's first block was sent.
        const std::vector<RecorderFtpEvent> events = standIn.Events(server, logStart);
        EXPECT_TRUE(std::any_of(events.begin(), events.end(), [&](const RecorderFtpEvent& e) {
            return e.event == "fault" && e.detail == c.fault;
        }));
        EXPECT_GT(probe.Answered(), 0);
        EXPECT_TRUE(probe.AllAnswered()) << "a question waited more than " << WindowProbe::kAnswerMs << " ms";
        EXPECT_LT(probe.PeakPrivateBytes(), before + (SIZE_T{64} << 20))
            << "private bytes grew from " << before << " to " << probe.PeakPrivateBytes();
        if (c.listening)
            Datagram("HANGUP_" + Call('7'));
        RecorderFtpStandIn::RemoveChannel(server, "7");
        window.TheList().Unlink(&entry);
    }
}

TEST_F(FtpSessionsTest, ACallOnAnAlertEntryDownloadsItsChannelUntilTheHangUp)
{
    Recorder& entry = AddEntry("none", 7, Allert);
    RecorderFtpStandIn::RemoveChannel(server, "7");
    std::string sent = Pattern(6000, 1);
    RecorderFtpStandIn::AppendChannel(server, "7", sent);
    const std::wstring local = ModuleFolder() + L"LastRecording.crf";

    Datagram(Call('7'));
    EXPECT_EQ(entry.State, Monitoring);
    EXPECT_TRUE(window.Sessions().AlertSession());
    EXPECT_EQ(PaneCount("127.0.0.2    Monitoring started"), 1u);
    for (int round = 2; round <= 3; ++round) {
        ASSERT_TRUE(PumpMessagesUntil([&] { return ReadWholeFile(local).size() == sent.size(); }));
        const std::string more = Pattern(4000, round);
        RecorderFtpStandIn::AppendChannel(server, "7", more);
        sent += more;
    }
    ASSERT_TRUE(PumpMessagesUntil([&] { return ReadWholeFile(local).size() == sent.size(); }));
    EXPECT_TRUE(window.Listening().TransferStarted());

    Datagram("HANGUP_" + Call('7'));
    EXPECT_EQ(entry.State, Allert);
    EXPECT_FALSE(window.Sessions().MonitorRequested());
    EXPECT_FALSE(window.Sessions().AlertSession());
    EXPECT_FALSE(window.Listening().TransferStarted());
    ExpectSameBytes(ReadWholeFile(local), sent);
    EXPECT_EQ(Words(Commands()),
              (std::vector<std::string>{"USER", "PASS", "TYPE", "PORT", "RETR", "ABOR", "QUIT"}));
    EXPECT_EQ(Commands()[4], "RETR 7");
    EXPECT_EQ(PaneCount("  Mon>> PASS"), 1u);
    EXPECT_EQ(window.Find<TStatusBar>("StatusBar1")->PanelText(3), " ");
}

// The close stops the sessions for good: a call on an alert entry while the
// close's notice (a password it could not protect) waits for its OK starts
// no listening.
TEST_F(FtpSessionsTest, ACallWhileTheCloseWaitsStartsNoListening)
{
    Recorder& entry = AddEntry("none", 7, Allert);
    RecorderFtpStandIn::RemoveChannel(server, "7");
    RecorderFtpStandIn::AppendChannel(server, "7", Pattern(3000, 1));
    protector.failing = true;
    bool called = false;
    TTimer duringNotice(nullptr, "DuringNotice", 20, true);
    duringNotice.OnTimer = [&] {
        const HWND notice = VisibleMessageWindow();
        if (!notice)
            return;
        duringNotice.SetEnabled(false);
        Datagram(Call('7'));
        called = true;
        PostMessageW(notice, WM_CLOSE, 0, 0);
    };
    SendMessageW(window.Handle(), WM_CLOSE, 0, 0);
    MSG quit;
    PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    // The close wrote the program folder's "Monitor.ini": later tests start without it.
    DeleteFileW((ModuleFolder() + L"Monitor.ini").c_str());

    ASSERT_TRUE(called) << "the close showed no notice";
    EXPECT_NE(entry.State, Monitoring);
    EXPECT_FALSE(window.Sessions().MonitorRequested());
    EXPECT_FALSE(window.Sessions().ListeningConnected());
    EXPECT_TRUE(Commands().empty()) << testing::PrintToString(Commands());
    EXPECT_EQ(PaneCount("Monitor   127.0.0.2"), 0u) << testing::PrintToString(Pane());
}

// Timers still run while the close waits (its notice is modal): a registration
// they ask for once the close has stopped the sessions reaches no recorder.
TEST_F(FtpSessionsTest, NoRegistrationStartsOnceTheCloseHasStoppedTheSessions)
{
    Recorder& entry = AddEntry("none", 0, Unregistered);
    RecorderFtpStandIn::AppendChannel(server, "0", "x");
    window.Sessions().Close();
    window.Sessions().Register(entry);
    // As the start-up timer asks for it: with the request to abort cleared.
    window.Find<TTimer>("RegAllatStartupTimer")->OnTimer();

    EXPECT_TRUE(window.Sessions().Closed());
    EXPECT_EQ(entry.State, Unregistered);
    EXPECT_FALSE(window.Sessions().Registering());
    EXPECT_TRUE(Commands().empty()) << testing::PrintToString(Commands());
    EXPECT_EQ(PaneCount("Register  127.0.0.2"), 0u) << testing::PrintToString(Pane());
    RecorderFtpStandIn::RemoveChannel(server, "0");
}

TEST_F(FtpSessionsTest, StopEndsAManualSession)
{
    Recorder& entry = AddEntry("none", 6, Active);
    window.ActiveList().Add(entry);
    RecorderFtpStandIn::RemoveChannel(server, "6");
    RecorderFtpStandIn::AppendChannel(server, "6", Pattern(3000, 2));
    window.Sessions().MonitorCommand(&entry);
    EXPECT_EQ(entry.State, Monitoring);
    ASSERT_TRUE(PumpMessagesUntil([&] { return window.Listening().TransferStarted(); }));

    window.StopCommand();
    EXPECT_EQ(entry.State, Active);
    EXPECT_FALSE(window.Sessions().MonitorRequested());
    EXPECT_EQ(PaneCount("127.0.0.2    Monitoring stopped"), 1u);
    EXPECT_EQ(PaneCount("127.0.0.2    Monitor disconnected"), 1u);
    EXPECT_EQ(Words(Commands()),
              (std::vector<std::string>{"USER", "PASS", "TYPE", "PORT", "RETR", "ABOR", "QUIT"}));
    EXPECT_TRUE(window.Find<TMenuItem>("Monitor1")->Enabled());
}

// Stop and the close end a listening session at whatever stage it is, also
// while its client still makes its connection (a server whose queue is full
// never takes it): the entry goes back to the state before the session at
// once, no further attempt is made, and a close saves the entry as it was.
TEST_F(FtpSessionsTest, StopAndTheCloseEndAListeningSessionAtEveryStageAndGiveItsEntryBack)
{
    enum class Start { Command, Call };
    enum class End { Stop, Close };
    const struct {
        const char* fault; // the stage: making the connection, waiting for the greeting, downloading
        Start start;
        End end;
    } cases[] = {
        {"unanswered-connect", Start::Command, End::Stop},
        {"unanswered-connect", Start::Call, End::Stop},
        {"no-banner", Start::Command, End::Stop},
        {"no-banner", Start::Call, End::Stop},
        {"none", Start::Call, End::Stop},
        // Last: no session starts after the close.
        {"unanswered-connect", Start::Call, End::Close},
    };
    window.Sessions().SetRetries(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fault) + (c.start == Start::Call ? ", a call on alert" : ", Monitor") +
                     (c.end == End::Stop ? ", Stop" : ", the close"));
        logStart = standIn.Log().size();
        paneStart = Pane().size();
        Recorder& entry = AddEntry(c.fault, 7, c.start == Start::Call ? Allert : Active);
        RecorderFtpStandIn::RemoveChannel(server, "7");
        RecorderFtpStandIn::AppendChannel(server, "7", Pattern(3000, 3));
        const std::int32_t before = c.start == Start::Call ? ActiveAllert : Active;
        std::size_t retriesAtTheEnd = 0;
        bool ended = false;
        const bool downloading = std::string(c.fault) == "none";
        TTimer end(nullptr, "End", 20, true);
        end.OnTimer = [&] {
            if (PaneCount("Monitor   127.0.0.2") == 0 || entry.State != Monitoring ||
                (downloading && !window.Listening().TransferStarted()))
                return;
            end.SetEnabled(false);
            ended = true;
            retriesAtTheEnd = PaneCount("127.0.0.2  Retry 1") + PaneCount("127.0.0.2  Retry 2");
            if (c.end == End::Stop)
                window.StopCommand();
            else
                SendMessageW(window.Handle(), WM_CLOSE, 0, 0);
            // At once, before the connect's wait (if one is under way) has given up.
            EXPECT_EQ(entry.State, before);
            EXPECT_FALSE(window.Sessions().MonitorRequested());
        };
        if (c.start == Start::Call) {
            Datagram(Call('7'));
        } else {
            window.ActiveList().Add(entry);
            window.Sessions().MonitorCommand(&entry);
        }
        ASSERT_TRUE(downloading || ended) << "the session was set up before the end came";
        ASSERT_TRUE(PumpMessagesUntil([&] { return ended; })) << testing::PrintToString(Pane());
        EXPECT_EQ(entry.State, before);
        EXPECT_EQ(entry.PrevState, before);
        EXPECT_FALSE(window.Sessions().MonitorRequested());
        EXPECT_FALSE(window.Sessions().ListeningConnected());
        EXPECT_EQ(PaneCount("127.0.0.2  Retry 1") + PaneCount("127.0.0.2  Retry 2"), retriesAtTheEnd)
            << "an attempt after the end";
        // Give a download that should not exist the time to show up.
        PumpMessagesUntil([] { return false; }, 1000);
        const std::vector<std::string> commands = Commands();
        EXPECT_EQ(std::count(commands.begin(), commands.end(), "RETR 7"), downloading ? 1 : 0);
        if (downloading) {
            EXPECT_EQ(Words(commands),
                      (std::vector<std::string>{"USER", "PASS", "TYPE", "PORT", "RETR", "ABOR", "QUIT"}));
        }
        if (c.end == End::Close) {
            MSG quit;
            PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
            const IniFile ini(ModuleFolder() + L"Monitor.ini");
            DeleteFileW((ModuleFolder() + L"Monitor.ini").c_str());
            // Saved on alert: it comes back on alert after its next registration.
            ASSERT_EQ(ini.Document().ReadString("List", "Count", ""), "1");
            EXPECT_EQ(ini.Document().ReadString("0", "iChannel", ""), "7");
            EXPECT_EQ(ini.Document().ReadString("0", "PrevState", ""), "2");
        } else {
            EXPECT_EQ(window.Find<TStatusBar>("StatusBar1")->PanelText(3), " ");
            EXPECT_TRUE(window.Find<TMenuItem>("Monitor1")->Enabled());
        }
        RecorderFtpStandIn::RemoveChannel(server, "7");
        window.ActiveList().Unlink(&entry);
        window.TheList().Unlink(&entry);
    }
}

// While a listening session makes its connection, the client is held: a
// Monitor command, and a call on alert after a Stop whose session has not
// yet given up its connect, are refused and change nothing of it.
TEST_F(FtpSessionsTest, AListeningRequestWhileTheClientMakesItsConnectionChangesNothing)
{
    Recorder& listened = AddEntry("unanswered-connect", 7, Active);
    window.ActiveList().Add(listened);
    Recorder& selected = AddEntry("none", 6, Active);
    selected.IP = "127.0.0.4";
    window.ActiveList().Add(selected);
    Recorder& onAlert = AddEntry("none", 5, Allert);
    window.Sessions().SetRetries(3);
    bool asked = false;
    TTimer meanwhile(nullptr, "Meanwhile", 20, true);
    meanwhile.OnTimer = [&] {
        if (PaneCount("Monitor   127.0.0.2") == 0)
            return;
        meanwhile.SetEnabled(false);
        asked = true;
        window.Sessions().MonitorCommand(&selected);
        EXPECT_EQ(window.Listening().MonitoredRecord(), &listened);
        EXPECT_EQ(listened.State, Monitoring);
        EXPECT_EQ(selected.State, Active);
        EXPECT_TRUE(window.Sessions().MonitorRequested());
        window.StopCommand();
        Datagram(Call('5'));
        EXPECT_EQ(onAlert.State, ActiveAllert);
        EXPECT_FALSE(window.Sessions().MonitorRequested());
    };
    window.Sessions().MonitorCommand(&listened);

    ASSERT_TRUE(asked);
    EXPECT_EQ(PaneCount("  Error: Monitor: the FTP client is busy"), 2u) << testing::PrintToString(Pane());
    EXPECT_EQ(PaneCount("Monitor   127.0.0.4"), 0u);
    EXPECT_EQ(window.Listening().MonitoredRecord(), &listened);
    EXPECT_EQ(listened.State, Active);
    EXPECT_EQ(selected.State, Active);
    EXPECT_EQ(onAlert.State, ActiveAllert);
    EXPECT_FALSE(window.Sessions().MonitorRequested());
    EXPECT_TRUE(standIn.Events(standIn.Server("none"), logStart).empty()) << "no connection at all";
    Datagram("HANGUP_" + Call('5'));
}

// A manual session the recorder closed leaves its entry in state 5 until the
// hang-up; by then the operator may listen to another call. That hang-up
// ends nothing of the other call's session, however it was started.
TEST_F(FtpSessionsTest, AHangUpEndsOnlyItsOwnCallsListening)
{
    for (const bool automatic : {false, true}) {
        SCOPED_TRACE(automatic ? "the other call on alert" : "the other call by the Monitor command");
        logStart = standIn.Log().size();
        // The first call's session: its recorder drops it after 3000 bytes.
        Recorder& dropped = AddEntry("close-mid-transfer", 5, Active);
        window.ActiveList().Add(dropped);
        RecorderFtpStandIn::RemoveChannel(server, "5");
        RecorderFtpStandIn::AppendChannel(server, "5", Pattern(10000, 5));
        window.Sessions().MonitorCommand(&dropped);
        ASSERT_TRUE(PumpMessagesUntil([&] { return !window.Sessions().ListeningConnected(); }));
        ASSERT_EQ(dropped.State, Monitoring) << "a manual session waits for the hang-up";

        Recorder& other = AddEntry("none", 6, automatic ? Allert : Active);
        RecorderFtpStandIn::RemoveChannel(server, "6");
        RecorderFtpStandIn::AppendChannel(server, "6", Pattern(3000, 6));
        if (automatic) {
            Datagram(Call('6'));
        } else {
            window.ActiveList().Add(other);
            window.Sessions().MonitorCommand(&other);
        }
        ASSERT_TRUE(PumpMessagesUntil([&] { return window.Listening().TransferStarted(); }));

        Datagram("HANGUP_" + Call('5'));
        EXPECT_EQ(dropped.State, Registered);
        EXPECT_EQ(other.State, Monitoring);
        EXPECT_TRUE(window.Sessions().ListeningConnected());
        EXPECT_TRUE(window.Sessions().MonitorRequested());
        EXPECT_EQ(Words(Commands()), (std::vector<std::string>{"USER", "PASS", "TYPE", "PORT", "RETR"}));

        Datagram("HANGUP_" + Call('6'));
        EXPECT_FALSE(window.Sessions().ListeningConnected());
        EXPECT_EQ(other.State, automatic ? Allert : Registered);
        EXPECT_EQ(Words(Commands()),
                  (std::vector<std::string>{"USER", "PASS", "TYPE", "PORT", "RETR", "ABOR", "QUIT"}));
        RecorderFtpStandIn::RemoveChannel(server, "6");
        RecorderFtpStandIn::RemoveChannel(standIn.Server("close-mid-transfer"), "5");
        window.TheList().Unlink(&dropped);
        window.TheList().Unlink(&other);
    }
}

// A call on alert that comes while "remove?" waits for its answer starts a
// listening session: once answered, the device goes from both lists and that
// session ends.
TEST_F(FtpSessionsTest, RemovingADeviceEndsTheSessionOfACallThatCameWhileTheQuestionWaited)
{
    Recorder& entry = AddEntry("none", 7, Allert);
    entry.RecorderType = RecorderSingle;
    RecorderFtpStandIn::RemoveChannel(server, "7");
    RecorderFtpStandIn::AppendChannel(server, "7", Pattern(3000, 7));
    window.DrawList();
    TListView& devices = *window.Find<TListView>("ListView2");
    devices.SelectRow(devices.RowCount() - 1);
    ASSERT_EQ(devices.RowData(devices.RowCount() - 1), &entry);
    bool answered = false;
    DuringTheQuestion meanwhile([&] {
        Datagram(Call('7'));
        EXPECT_EQ(entry.State, Monitoring);
        // The download is under way when the answer comes.
        EXPECT_TRUE(PumpMessagesUntil([&] { return window.Listening().TransferStarted(); }));
        answered = true;
    });
    window.Find<TMenuItem>("Removedevice1")->Click();

    ASSERT_TRUE(answered);
    EXPECT_EQ(window.TheList().Count(), 0u);
    EXPECT_EQ(window.ActiveList().Count(), 0u);
    EXPECT_EQ(window.Find<TListView>("ListView1")->RowCount(), 0);
    EXPECT_FALSE(window.Sessions().ListeningConnected());
    EXPECT_FALSE(window.Sessions().MonitorRequested());
    EXPECT_EQ(Words(Commands()),
              (std::vector<std::string>{"USER", "PASS", "TYPE", "PORT", "RETR", "ABOR", "QUIT"}));
    RecorderFtpStandIn::RemoveChannel(server, "7");
}

// A refused download, and one whose data connection stays silent for the
// settings' time-out, end the session with an error line.
TEST_F(FtpSessionsTest, ABrokenDownloadEndsTheSessionWithAnErrorLine)
{
    const struct {
        const char* fault;
        const char* error;
    } cases[] = {
        {"retr-550", "127.0.0.2    Error: 550 No such channel."},
        {"silent-data", "127.0.0.2    Error: 426 Timeout: nothing received for 1 sec"},
    };
    window.Sessions().SetTimeOut(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        logStart = standIn.Log().size();
        Recorder& entry = AddEntry(c.fault, 7, Allert);
        RecorderFtpStandIn::AppendChannel(server, "7", Pattern(100, 7));
        Datagram(Call('7'));
        ASSERT_TRUE(PumpMessagesUntil([&] { return !window.Sessions().MonitorRequested(); }));
        EXPECT_EQ(PaneCount(c.error), 1u);
        EXPECT_EQ(entry.State, ActiveAllert);
        EXPECT_FALSE(window.Sessions().AlertSession());
        EXPECT_EQ(window.Find<TStatusBar>("StatusBar1")->PanelText(3), " ");
        EXPECT_EQ(Words(Commands()),
                  (std::vector<std::string>{"USER", "PASS", "TYPE", "PORT", "RETR", "ABOR", "QUIT"}));
        Datagram("HANGUP_" + Call('7'));
        RecorderFtpStandIn::RemoveChannel(server, "7");
        window.TheList().Unlink(&entry);
    }
}

TEST_F(FtpSessionsTest, AHangUpWhileConnectingStartsNoDownload)
{
    Recorder& entry = AddEntry("slow-banner", 7, Allert);
    TTimer hangUp(nullptr, "HangUp", 150, true);
    hangUp.OnTimer = [&] {
        hangUp.SetEnabled(false);
        Datagram("HANGUP_" + Call('7'));
    };
    Datagram(Call('7'));
    EXPECT_FALSE(hangUp.Enabled());
    EXPECT_EQ(entry.State, Allert);
    EXPECT_FALSE(window.Sessions().MonitorRequested());
    EXPECT_FALSE(window.Sessions().AlertSession());
    // Give a download that should not exist the time to show up.
    PumpMessagesUntil([] { return false; }, 1500);
    const std::vector<std::string> commands = Commands();
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "RETR 7"), 0);
}

TEST_F(FtpSessionsTest, ARefusedListeningLoginIsClosedAndExplained)
{
    Recorder& entry = AddEntry("pass-530", 7, Allert);
    Datagram(Call('7'));
    EXPECT_EQ(entry.State, ActiveAllert);
    EXPECT_EQ(PaneCount("127.0.0.2 Password not known"), 1u);
    EXPECT_EQ(PaneCount("127.0.0.2    Error: 530 Login incorrect."), 1u);
    EXPECT_EQ(Words(Commands()), (std::vector<std::string>{"USER", "PASS", "QUIT"}));
    EXPECT_FALSE(window.Sessions().MonitorRequested());
}

// A stored password this account could not read is never sent: no session
// starts, and the pane says to enter the password again.
TEST_F(FtpSessionsTest, AnEntryWithoutAReadablePasswordStartsNoSession)
{
    Recorder& entry = AddEntry("none", 7, Unregistered);
    entry.Pass.clear();
    entry.UnreadablePass = "{P}0123";
    window.Sessions().Register(entry);
    EXPECT_EQ(entry.State, Unregistered);
    EXPECT_EQ(window.Sessions().RegResult(), ResultFailed);
    EXPECT_EQ(PaneCount(UnreadablePasswordLine(entry)), 1u);

    entry.State = Allert;
    Datagram(Call('7')); // automatic listening
    EXPECT_EQ(entry.State, ActiveAllert);
    EXPECT_FALSE(window.Sessions().MonitorRequested());
    EXPECT_EQ(PaneCount(UnreadablePasswordLine(entry)), 2u);
    EXPECT_TRUE(Commands().empty());
    EXPECT_TRUE(standIn.Events(server, logStart).empty()) << "no connection at all";

    // Entered again in the edit dialog.
    Datagram("HANGUP_" + Call('7'));
    entry.Pass = kRecorderFtpPassword;
    window.Sessions().Register(entry);
    EXPECT_EQ(window.Sessions().RegResult(), ResultSucceeded);
    EXPECT_EQ(entry.State, Allert);
}

} // namespace
