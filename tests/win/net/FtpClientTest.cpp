// The FTP client against the recorders' FTP stand-in on loopback: login,
// listing, the growing download, ABOR, time-outs, refused logins and the
// data port that only the server may use.

#include "win/support/AudioTestSupport.h"
#include "ftp/FtpClient.h"
#include "win/support/RecorderFtpStandIn.h"
#include "socket/Socket.h"
#include "win/support/TestFiles.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// A file in the test program's folder.
std::string Local(const std::string& name)
{
    // Each wide character becomes one char, which keeps a plain ASCII path unchanged. Nothing is
    // put between folder and name, so the folder text must already end in its separator.
    const std::wstring folder = ModuleFolder();
    return std::string(folder.begin(), folder.end()) + name;
}

// GoogleTest builds a new fixture for each test, so a test starts with a fresh client and empty
// records. The client's notices are kept as short texts in order of arrival. Comparing the whole
// list therefore also shows a notice that is missing, doubled or in the wrong place.
class FtpClientTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(standIn.Running()) << "the recorders' FTP stand-in is not running (SONVELO_RECORDER_FTP)";
        // The log may already hold entries from earlier tests. Its present length is the mark from
        // which Commands() and the thief test read, so that they see this test's entries.
        logStart = standIn.Log().size();
        client.OnSessionConnected = [this](TFtpClient&) { events.push_back("connected"); };
        // The error number goes into the text: "closed 0" is a close without an error.
        client.OnSessionClosed = [this](TFtpClient&, unsigned error) {
            events.push_back("closed " + std::to_string(error));
        };
        client.OnRequestDone = [this](TFtpClient&, bool ok) { events.push_back(ok ? "done" : "failed"); };
        client.OnProgress = [this](TFtpClient&, std::int64_t bytes) { progress.push_back(bytes); };
        client.UserName = "[PVJD]";
        client.PassWord = kRecorderFtpPassword;
        client.SetTimeout(5);
    }

    void Use(const std::string& fault)
    {
        server = standIn.Server(fault);
        ASSERT_NE(server.port, 0) << fault;
        client.HostName = server.address;
        client.Port = std::to_string(server.port);
    }

    std::vector<std::string> Commands() const { return standIn.Commands(server, logStart); }

    RecorderFtpStandIn standIn;
    RecorderFtpServer server;
    std::size_t logStart = 0;
    TFtpClient client{nullptr, "FtpClient"};
    std::vector<std::string> events;
    std::vector<std::int64_t> progress;
    // The wide form of the path that Local("FtpClientTest.bin") gives to the client. The two must
    // name the same file, as the tests download through one and read back through the other.
    const std::wstring localFile = ModuleFolder() + L"FtpClientTest.bin";
};

// Runs a whole session with blocking calls: Dir() returns when the listing is in the local file,
// with no message pumping by the test.
TEST_F(FtpClientTest, LogsInListsIntoTheFileAndQuits)
{
    Use("none");
    RecorderFtpStandIn::AppendChannel(server, "3", "abc");
    std::vector<std::string> sent;
    client.OnCommand = [&](TFtpClient&, const std::string& command) { sent.push_back(command); };
    client.LocalFileName = Local("FtpClientTest.lst");
    ASSERT_TRUE(client.Connect()) << client.ErrorMessage();
    EXPECT_TRUE(client.Connected());
    ASSERT_TRUE(client.Dir()) << client.ErrorMessage();
    EXPECT_TRUE(client.Quit());
    EXPECT_FALSE(client.Connected());

    const std::vector<std::string> commands = Commands();
    // The exact list also rules out extra commands. PORT comes directly before LIST because the
    // server needs the data address before it can open the connection for the listing.
    EXPECT_EQ(Words(commands), (std::vector<std::string>{"USER", "PASS", "TYPE", "PORT", "LIST", "QUIT"}));
    EXPECT_EQ(commands[0], "USER [PVJD]");
    EXPECT_EQ(commands[1], std::string("PASS ") + kRecorderFtpPassword);
    // Active mode: the control connection's own address.
    EXPECT_EQ(commands[3].rfind("PORT 127,0,0,1,", 0), 0u) << commands[3];
    // OnCommand reports the same lines that the server logged, the password in PASS included. A
    // handler that shows or stores them has to allow for that.
    EXPECT_EQ(sent, commands);
    // No "done" stands between the two: Dir() tells its result by its return value and raises no
    // OnRequestDone.
    EXPECT_EQ(events, (std::vector<std::string>{"connected", "closed 0"}));
    // The greeting is a multi-line reply; the last line counts.
    const std::string listing = ReadWholeFile(ModuleFolder() + L"FtpClientTest.lst");
    // The space before and the line end after the name tie the match to a whole last field, so a
    // channel called 13 would not pass for 3.
    EXPECT_NE(listing.find(" 3\r\n"), std::string::npos) << listing;
    RecorderFtpStandIn::RemoveChannel(server, "3");
}

// Covers a refusal at USER and one at PASS. Both leave Connect() false but Connected() true, so a
// caller can't take a failed Connect() to mean that the connection is gone.
TEST_F(FtpClientTest, ARefusedLoginKeepsTheConnectionUntilTheNextStep)
{
    for (const char* fault : {"user-530", "pass-530"}) {
        SCOPED_TRACE(fault);
        events.clear();
        Use(fault);
        EXPECT_FALSE(client.Connect());
        // The code followed by a space marks the last line of an FTP reply; the server's own text
        // is passed on as the error message.
        EXPECT_EQ(client.ErrorMessage().substr(0, 4), "530 ");
        EXPECT_TRUE(client.Connected());
        EXPECT_EQ(events, std::vector<std::string>{"connected"});
        // The next attempt closes the old connection first.
        EXPECT_FALSE(client.Connect());
        EXPECT_EQ(events, (std::vector<std::string>{"connected", "closed 0", "connected"}));
        // The result of Quit() is left open here; what counts is that the session is closed
        // afterwards. The shorter time-out bounds the wait for an answer and stays in force for
        // the next round of the loop.
        client.SetTimeout(1);
        client.Quit();
        EXPECT_EQ(events.back(), "closed 0");
        EXPECT_FALSE(client.Connected());
    }
}

// Two ways of not getting in. The silent server accepts the connection, so the client has to wait
// out its time-out; the refused one fails before there is a connection to report.
TEST_F(FtpClientTest, ASilentServerTimesOutAndARefusedConnectionFailsAtOnce)
{
    Use("no-banner");
    client.SetTimeout(1);
    EXPECT_FALSE(client.Connect());
    // The server has sent nothing, so this 426 is the client's own text and not a reply.
    EXPECT_EQ(client.ErrorMessage(), "426 Timeout");
    EXPECT_FALSE(client.Connected());
    // "connected" comes as soon as the socket is connected, before any greeting, so it doesn't
    // mean that the login succeeded.
    EXPECT_EQ(events, (std::vector<std::string>{"connected", "closed 0"}));

    events.clear();
    client.HostName = "127.0.0.2";
    client.Port = "1";
    EXPECT_FALSE(client.Connect());
    // 10061 is Winsock's WSAECONNREFUSED. With no connection made, there is neither a "connected"
    // nor a "closed" notice.
    EXPECT_NE(client.ErrorMessage().find("10061"), std::string::npos) << client.ErrorMessage();
    EXPECT_TRUE(events.empty());
}

// Every attempt: the notices of the connection given up do not reach the next one.
TEST_F(FtpClientTest, AnEndlessReplyIsNamedAsTheCauseOfTheFailure)
{
    // The reply that doesn't end is the greeting, 220, so the login has not begun. Unlike after a
    // refused login, the client closes the connection itself, as the rest of such a reply could
    // not be told from the next one.
    Use("endless-reply");
    for (int attempt = 1; attempt <= 3; ++attempt) {
        SCOPED_TRACE(attempt);
        events.clear();
        EXPECT_FALSE(client.Connect());
        EXPECT_EQ(client.ErrorMessage(), "FTP reply 220 goes on beyond 200 lines");
        EXPECT_FALSE(client.Connected());
        EXPECT_EQ(events, (std::vector<std::string>{"connected", "closed 0"}));
    }
}

// A server of the test's own on loopback: it greets, takes any login and hangs up a moment
// later, for the given number of connections.
class HangingUpServer {
public:
    // On a failure the constructor returns early with port_ still 0 and no thread started. The
    // test checks Port() for this before it connects.
    explicit HangingUpServer(int connections) : listen_(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP))
    {
        // The zeroed address leaves the port at 0, which lets the system choose a free one;
        // getsockname() then tells which it was.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int length = sizeof address;
        if (bind(listen_.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            listen(listen_.Get(), 4) != 0 ||
            getsockname(listen_.Get(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
        // The thread uses this object's members, so the object has to stay in place until the
        // destructor has joined it. Connections are served one after the other.
        thread_ = std::thread([this, connections] {
            for (int i = 0; i < connections; ++i) {
                // The session socket closes at the end of each round, and that close is the
                // hang-up. An invalid socket means that the listener was closed, and the thread
                // ends.
                UniqueSocket session(accept(listen_.Get(), nullptr, nullptr));
                if (!session.Valid())
                    return;
                char line[512];
                send(session.Get(), "220 hello\r\n", 11, 0);
                recv(session.Get(), line, sizeof line, 0); // USER
                // 230 in answer to USER completes the login without a PASS, so one recv() is
                // enough.
                send(session.Get(), "230 in\r\n", 8, 0);
                // Keeps the session open long enough for Connect() to succeed. The test sleeps for
                // 300 ms after it, so these 100 ms have run out before its next attempt.
                Sleep(100);
            }
        });
    }
    ~HangingUpServer()
    {
        if (thread_.joinable()) {
            // Closing the listener makes a waiting accept() fail. Without this, join() would wait
            // without end when fewer clients came than the constructor was told to expect.
            shutdown(listen_.Get(), SD_BOTH);
            listen_.Reset();
            thread_.join();
        }
    }

    std::uint16_t Port() const { return port_; }

private:
    // Must stay declared before listen_: members are built in order of declaration, and socket()
    // needs Winsock to be started. Destruction runs the other way, so the socket goes before
    // Winsock does.
    WinsockSession winsock_;
    UniqueSocket listen_;
    std::uint16_t port_ = 0;
    std::thread thread_;
};

// A server's hang-up left unread when the next session starts (its socket may get the
// same handle) is the old session's, not the new one's.
TEST_F(FtpClientTest, AHangUpLeftUnreadDoesNotEndTheNextSession)
{
    HangingUpServer hangingUp(3);
    ASSERT_NE(hangingUp.Port(), 0);
    client.HostName = "127.0.0.1";
    client.Port = std::to_string(hangingUp.Port());
    for (int session = 1; session <= 3; ++session) {
        SCOPED_TRACE(session);
        EXPECT_TRUE(client.Connect()) << client.ErrorMessage();
        // The hang-up arrives while no message is read.
        Sleep(300);
    }
    // Each "closed 0" comes from the next Connect() giving up the old session. The third session
    // has no close yet, because no messages are read after it. A hang-up charged to the wrong
    // session would add a "closed" or make Connect() fail.
    EXPECT_EQ(events,
              (std::vector<std::string>{"connected", "closed 0", "connected", "closed 0", "connected"}));
}

TEST_F(FtpClientTest, AListingWithoutEndIsStoppedAtItsLimit)
{
    Use("huge-list");
    client.LocalFileName = Local("FtpClientTest.lst");
    ASSERT_TRUE(client.Connect()) << client.ErrorMessage();
    EXPECT_FALSE(client.Dir());
    EXPECT_EQ(client.ErrorMessage(), "Listing longer than 1048576 bytes: stopped");
    const std::string listing = ReadWholeFile(ModuleFolder() + L"FtpClientTest.lst");
    // Exactly the limit: nothing beyond it reaches the file, and what came before the stop is
    // kept.
    EXPECT_EQ(listing.size(), 1048576u);
    EXPECT_EQ(listing.rfind("-rw-r--r--", 0), 0u);
    // The session goes on: QUIT is answered.
    EXPECT_TRUE(client.Connected());
    EXPECT_TRUE(client.Quit());
    // There is no ABOR in the list. The client ends the listing without a command of its own, and
    // the control connection is still in step for QUIT.
    EXPECT_EQ(Words(Commands()), (std::vector<std::string>{"USER", "PASS", "TYPE", "PORT", "LIST", "QUIT"}));
}

// A listing whose file cannot be written (its disk is full) stops at the
// first block and says so; the server answers the closed data connection,
// and the session goes on.
TEST_F(FtpClientTest, AListingThatCannotBeWrittenIsStoppedWithItsCauseAndTheSessionGoesOn)
{
    Use("huge-list");
    client.LocalFileName = standIn.FullDiskFolder() + "Reg.fil";
    ASSERT_TRUE(client.Connect()) << client.ErrorMessage();
    EXPECT_FALSE(client.Dir());
    // 112 is the Windows error for a full disk. LIST is still among the commands below, so the
    // failure comes after the listing was asked for.
    EXPECT_EQ(client.ErrorMessage(), "Cannot write " + client.LocalFileName + " (error 112)");
    EXPECT_TRUE(client.Connected());
    EXPECT_TRUE(client.Quit());
    EXPECT_EQ(Words(Commands()), (std::vector<std::string>{"USER", "PASS", "TYPE", "PORT", "LIST", "QUIT"}));
}

// A download that hears nothing for the time-out fails; one whose data keeps
// coming, even with pauses shorter than the time-out, goes on, and for longer
// than a reply may take: a live download has no total bound.
TEST_F(FtpClientTest, GetFailsWhenNothingArrivesForTheTimeOut)
{
    // Both rounds must end in the same time-out: "none" after a long stretch of live data,
    // "silent-data" without waiting for any.
    for (const char* fault : {"none", "silent-data"}) {
        SCOPED_TRACE(fault);
        events.clear();
        Use(fault);
        // Appending adds to whatever the channel holds, so leftovers of an earlier run would put
        // bytes before those in sent.
        RecorderFtpStandIn::RemoveChannel(server, "6");
        std::string sent = Pattern(2000, 6);
        RecorderFtpStandIn::AppendChannel(server, "6", sent);
        // The login gets five seconds and the transfer one. It is set again in each round because
        // the round before left it at one.
        client.SetTimeout(5);
        ASSERT_TRUE(client.Connect()) << client.ErrorMessage();
        client.SetTimeout(1);
        client.HostFileName = "6";
        client.LocalFileName = Local("FtpClientTest.bin");
        // Get() returns once the transfer is started. Data, time-out and end are handled while
        // messages are pumped.
        ASSERT_TRUE(client.Get());
        if (std::string(fault) == "none") {
            // A recording that grows every 400 ms, for longer than the bound of a reply.
            const int rounds = client.ReplyBound() * 1000 / 400 + 2;
            // With a reply bound of 10 seconds, for example, this makes 10 * 1000 / 400 + 2 = 27
            // rounds, or 10.8 seconds. The 2 makes up for the division rounding down and carries
            // the total past the bound.
            for (int round = 0; round < rounds; ++round) {
                // The condition is never true, so this is a 400 ms pause during which the client
                // still gets its messages. A plain Sleep() would hold the transfer up.
                PumpMessagesUntil([] { return false; }, 400);
                const std::string more = Pattern(500, round);
                RecorderFtpStandIn::AppendChannel(server, "6", more);
                sent += more;
            }
            // Waits for the last bytes before the silence is timed; otherwise data still arriving
            // would start the client's time-out anew.
            ASSERT_TRUE(PumpMessagesUntil(
                [&] { return client.BytesReceived() == static_cast<std::int64_t>(sent.size()); }));
            EXPECT_TRUE(client.Transferring());
            EXPECT_EQ(std::count(events.begin(), events.end(), "failed"), 0);
        }
        const ULONGLONG silentFrom = GetTickCount64();
        ASSERT_TRUE(PumpMessagesUntil([&] { return !client.Transferring(); }, 15000));
        // A little under the full second, since the last data came shortly before the clock was
        // read and GetTickCount64() moves in steps of several milliseconds.
        EXPECT_GE(GetTickCount64() - silentFrom, 900u);
        EXPECT_EQ(events.back(), "failed");
        EXPECT_EQ(client.ErrorMessage(), "426 Timeout: nothing received for 1 sec");
        // The control connection stays for ABOR and QUIT.
        EXPECT_TRUE(client.Connected());
        // The transfer has already failed, yet AbortXfer() must still succeed and leave the
        // control connection ready for QUIT.
        EXPECT_TRUE(client.AbortXfer()) << client.ErrorMessage();
        EXPECT_TRUE(client.Quit());
        RecorderFtpStandIn::RemoveChannel(server, "6");
    }
}

TEST_F(FtpClientTest, GetFollowsTheGrowingFileAndAborXfersEndsIt)
{
    Use("none");
    RecorderFtpStandIn::RemoveChannel(server, "7");
    std::string sent = Pattern(5000, 1);
    RecorderFtpStandIn::AppendChannel(server, "7", sent);
    ASSERT_TRUE(client.Connect()) << client.ErrorMessage();
    client.HostFileName = "7";
    client.LocalFileName = Local("FtpClientTest.bin");
    // Lets the test open the file for reading while the client still has it open for writing.
    client.ShareLocalFile = true;
    ASSERT_TRUE(client.Get());
    for (int round = 2; round <= 4; ++round) {
        // BytesReceived() counts from the start of the transfer, so it is compared with all that
        // was sent so far: 5000, 8000, then 11000 bytes. The wait after the loop is for 14000.
        ASSERT_TRUE(PumpMessagesUntil([&] {
            return client.BytesReceived() == static_cast<std::int64_t>(sent.size());
        })) << client.BytesReceived();
        // Readable while it is written: every block is in the file already.
        ExpectSameBytes(ReadWholeFile(localFile), sent);
        const std::string more = Pattern(3000, round);
        RecorderFtpStandIn::AppendChannel(server, "7", more);
        sent += more;
    }
    ASSERT_TRUE(
        PumpMessagesUntil([&] { return client.BytesReceived() == static_cast<std::int64_t>(sent.size()); }));
    EXPECT_TRUE(client.Transferring());
    const std::size_t beforeAbort = sent.size();
    // A long stretch of recording: ABOR arrives while it is on its way.
    const std::string more = Pattern(8 << 20, 9);
    // 8 << 20 is 8388608 bytes. The test doesn't wait for them, so how many arrive before the
    // abort takes effect differs from run to run.
    RecorderFtpStandIn::AppendChannel(server, "7", more);
    sent += more;
    std::vector<std::string> replies;
    // Set only now, so that the answers to login, PORT and RETR are not among the replies counted
    // below.
    client.OnResponse = [&](TFtpClient& c) { replies.push_back(c.LastResponse().substr(0, 3)); };
    // Returns when the transfer is over and both answers are in; QUIT can then be sent without
    // taking a late reply for its own.
    EXPECT_TRUE(client.AbortXfer()) << client.ErrorMessage();
    EXPECT_FALSE(client.Transferring());
    EXPECT_TRUE(client.Quit());
    // Everything received is the recording's beginning, byte for byte.
    const std::string received = ReadWholeFile(localFile);
    // At least the 14000 bytes seen before the abort must be there. The comparison then takes as
    // much of sent as the file holds.
    EXPECT_GE(received.size(), beforeAbort);
    ExpectSameBytes(received, sent.substr(0, received.size()));
    EXPECT_EQ(static_cast<std::int64_t>(received.size()), client.BytesReceived());
    // The transfer's own answer first, then the one to ABOR.
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(replies[0], "426");
    EXPECT_EQ(replies[1].front(), '2');
    EXPECT_EQ(replies[2], "221");
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), client.BytesReceived());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(Words(Commands()),
              (std::vector<std::string>{"USER", "PASS", "TYPE", "PORT", "RETR", "ABOR", "QUIT"}));
    // Aborted by the client: no request-done event.
    EXPECT_EQ(std::count(events.begin(), events.end(), "done") +
                  std::count(events.begin(), events.end(), "failed"),
              0);
}

TEST_F(FtpClientTest, GetEndsWhenTheRecordingEnds)
{
    Use("none");
    RecorderFtpStandIn::RemoveChannel(server, "8");
    const std::string sent = Pattern(70000, 3);
    RecorderFtpStandIn::AppendChannel(server, "8", sent);
    // Marks the recording as finished, so the server closes the data connection after the last
    // byte. Without it the server would wait for more, and the silence would end in "failed"
    // instead of "done".
    RecorderFtpStandIn::EndChannel(server, "8");
    ASSERT_TRUE(client.Connect());
    client.HostFileName = "8";
    client.LocalFileName = Local("FtpClientTest.bin");
    ASSERT_TRUE(client.Get());
    ASSERT_TRUE(PumpMessagesUntil([&] { return !client.Transferring(); }));
    EXPECT_EQ(events.back(), "done");
    ExpectSameBytes(ReadWholeFile(localFile), sent);
    client.Quit();
}

TEST_F(FtpClientTest, ARefusedRetrieveEndsTheRequest)
{
    Use("retr-550");
    ASSERT_TRUE(client.Connect());
    client.HostFileName = "7";
    client.LocalFileName = Local("FtpClientTest.bin");
    // True although the server will refuse: the answer to RETR is read later, while messages are
    // pumped. The refusal therefore shows as a "failed" notice and in ErrorMessage().
    ASSERT_TRUE(client.Get());
    ASSERT_TRUE(PumpMessagesUntil([&] { return !client.Transferring(); }));
    EXPECT_EQ(events.back(), "failed");
    EXPECT_EQ(client.ErrorMessage(), "550 No such channel.");
    EXPECT_TRUE(client.Connected());
    client.Quit();
}

TEST_F(FtpClientTest, ServerClosingMidTransferClosesTheSession)
{
    Use("close-mid-transfer");
    RecorderFtpStandIn::RemoveChannel(server, "9");
    RecorderFtpStandIn::AppendChannel(server, "9", Pattern(10000, 4));
    ASSERT_TRUE(client.Connect());
    client.HostFileName = "9";
    client.LocalFileName = Local("FtpClientTest.bin");
    ASSERT_TRUE(client.Get());
    // Waits for the session to end and not just the transfer, as the control connection is lost
    // here too.
    ASSERT_TRUE(PumpMessagesUntil([&] { return !client.Connected(); }));
    // Only the start of the text is compared, which leaves the error number of the close open.
    EXPECT_EQ(events.back().rfind("closed", 0), 0u);
    EXPECT_FALSE(client.Transferring());
    // How much arrived before the close is not fixed, but the file must hold exactly the bytes
    // that the client counted, from the beginning on.
    ExpectSameBytes(ReadWholeFile(localFile),
                    Pattern(10000, 4).substr(0, static_cast<std::size_t>(client.BytesReceived())));
}

TEST_F(FtpClientTest, AReplyWithoutEndDuringAGetFailsItWithTheCauseBeforeTheClose)
{
    // One reply has a line that is too long, the other too many lines. Each limit has its own
    // message.
    const struct {
        const char* fault;
        const char* cause;
    } cases[] = {
        {"long-reply-mid-transfer", "FTP reply line longer than 4096 bytes"},
        {"endless-reply-mid-transfer", "FTP reply 226 goes on beyond 200 lines"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        Use(c.fault);
        events.clear();
        RecorderFtpStandIn::RemoveChannel(server, "9");
        RecorderFtpStandIn::AppendChannel(server, "9", Pattern(10000, 4));
        ASSERT_TRUE(client.Connect());
        client.HostFileName = "9";
        client.LocalFileName = Local("FtpClientTest.bin");
        ASSERT_TRUE(client.Get());
        ASSERT_TRUE(PumpMessagesUntil([&] { return !client.Connected(); }));
        // "failed" has to come before the close, so that a handler learns of the lost request
        // while its cause is at hand. The message is read after the close, which must not have
        // overwritten it.
        EXPECT_EQ(events, (std::vector<std::string>{"connected", "failed", "closed 0"}));
        EXPECT_EQ(client.ErrorMessage(), c.cause);
        EXPECT_FALSE(client.Transferring());
        RecorderFtpStandIn::EndChannel(server, "9");
    }
}

TEST_F(FtpClientTest, OnlyTheServerMayUseTheDataPort)
{
    Use("thief");
    RecorderFtpStandIn::RemoveChannel(server, "5");
    const std::string sent = Pattern(4000, 5);
    RecorderFtpStandIn::AppendChannel(server, "5", sent);
    RecorderFtpStandIn::EndChannel(server, "5");
    ASSERT_TRUE(client.Connect());
    client.LocalFileName = Local("FtpClientTest.lst");
    EXPECT_TRUE(client.Dir()) << client.ErrorMessage();
    // Had the client accepted the wrong connection, this text would stand in the listing.
    EXPECT_EQ(ReadWholeFile(ModuleFolder() + L"FtpClientTest.lst").find("THIEF"), std::string::npos);
    client.HostFileName = "5";
    client.LocalFileName = Local("FtpClientTest.bin");
    ASSERT_TRUE(client.Get());
    ASSERT_TRUE(PumpMessagesUntil([&] { return !client.Transferring(); }));
    ExpectSameBytes(ReadWholeFile(localFile), sent);
    client.Quit();
    std::vector<std::string> thieves;
    for (const RecorderFtpEvent& event : standIn.Events(server, logStart))
        if (event.event == "thief")
            thieves.push_back(event.detail);
    // One entry for each data connection, the first for Dir() and the second for Get(): the check
    // on who connects has to hold for both ways of transfer.
    EXPECT_EQ(thieves, (std::vector<std::string>{"refused", "refused"}));
}

} // namespace
