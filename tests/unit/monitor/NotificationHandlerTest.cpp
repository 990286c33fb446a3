#include "network/NotificationHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include <string>
#include <vector>

namespace {

const std::string kRecorder = "198.18.0.2";
// 35 characters: channel 3, encoding A, incoming, card none.
const std::string kCall = "NV7B59305______A013I0123456789     ";
const std::string kHangup = "HANGUP_" + kCall;
// The main window's messages before any language file: the built-in texts.
const MessageTexts kTexts{"MMF", 10, 75};

bool PrintableAscii(const std::string& line)
{
    return std::all_of(line.begin(), line.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

// Records what the handler asks of the window.
struct RecordingSink : NotificationSink {
    std::vector<std::string> pane;
    std::vector<std::string> paneAll;
    std::vector<std::string> acks;
    std::vector<std::string> messages;
    std::vector<Recorder*> ended;
    std::vector<Recorder*> monitored;
    int redraws = 0;
    bool ackFails = false;

    void PaneLine(const std::string& text) override { pane.push_back(text); }
    void PaneLineAll(const std::string& text) override { paneAll.push_back(text); }
    bool SendAcknowledge(const std::string& address, std::string_view text) override
    {
        acks.push_back(address + "|" + std::string(text));
        return !ackFails;
    }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void ListsChanged() override { ++redraws; }
    void EndListening(Recorder& entry) override { ended.push_back(&entry); }
    void RequestMonitor(Recorder& entry) override { monitored.push_back(&entry); }
};

class NotificationHandlerTest : public ::testing::Test {
protected:
    Recorder& AddEntry(int channel, std::int32_t state, std::string ip = kRecorder)
    {
        Recorder& entry = theList.Add();
        entry.IP = std::move(ip);
        entry.iChannel = channel;
        entry.State = state;
        return entry;
    }
    void Receive(std::string_view datagram, std::uint16_t port = 1001, const std::string& sender = kRecorder)
    {
        HandleNotificationDatagram(datagram, port, sender, theList, activeList, sink, kTexts);
    }

    RecorderList theList;
    ActiveRecorderList activeList;
    RecordingSink sink;
};

TEST_F(NotificationHandlerTest, CallStartAcknowledgesDecodesAndMovesTheState)
{
    AddEntry(2, Registered);
    Recorder& entry = AddEntry(3, Registered);
    Receive(kCall + std::string(3, '\0'));

    EXPECT_EQ(sink.acks, std::vector<std::string>{kRecorder + "|" + kCall}); // bytes 0 are not echoed
    EXPECT_EQ(sink.paneAll, std::vector<std::string>{kRecorder + "    Acknowledge"});
    EXPECT_EQ(sink.pane, (std::vector<std::string>{kCall, "", kCall, kRecorder + "    Active3"}));
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_EQ(entry.State, Active);
    ASSERT_EQ(activeList.Count(), 1u);
    EXPECT_EQ(&activeList[0], &entry);
    EXPECT_EQ(entry.Date, "5-11-2007");
    EXPECT_EQ(entry.Time, "9:30:10");
    EXPECT_EQ(entry.Card, "");
    EXPECT_EQ(entry.Encoding, 'A');
    EXPECT_EQ(entry.DeviceID, "01");
    EXPECT_EQ(entry.Call, "V");
    EXPECT_TRUE(entry.InOut);
    EXPECT_EQ(entry.TelNum, "0123456789     ");
    EXPECT_GE(sink.redraws, 1);
}

TEST_F(NotificationHandlerTest, CallStartByStateAndTheHangUpThatReturnsIt)
{
    struct Case {
        std::int32_t state, prev;
        std::int32_t active, activePrev;
        std::int32_t after, afterPrev;
        const char* startLine;
        bool gate;
    } cases[] = {
        {Unregistered, Unregistered, Active, Registered, Registered, Registered, "198.18.0.2  Active3",
         false},
        {Registered, Unregistered, Active, Unregistered, Registered, Unregistered, "198.18.0.2    Active3",
         false},
        {Allert, Unregistered, ActiveAllert, Allert, Allert, Allert, "198.18.0.2    Active3", true},
    };
    for (const Case& c : cases) {
        RecorderList list;
        ActiveRecorderList active;
        RecordingSink s;
        Recorder& entry = list.Add();
        entry.IP = kRecorder;
        entry.iChannel = 3;
        entry.State = c.state;
        entry.PrevState = c.prev;
        HandleNotificationDatagram(kCall, 1001, kRecorder, list, active, s, kTexts);
        EXPECT_EQ(entry.State, c.active) << c.state;
        EXPECT_EQ(entry.PrevState, c.activePrev) << c.state;
        EXPECT_EQ(s.pane.back(), c.startLine);
        EXPECT_EQ(s.monitored.size(), c.gate ? 1u : 0u) << c.state;

        HandleNotificationDatagram(kHangup, 1001, kRecorder, list, active, s, kTexts);
        EXPECT_EQ(entry.State, c.after) << c.state;
        EXPECT_EQ(entry.PrevState, c.afterPrev) << c.state;
        EXPECT_EQ(active.Count(), 0u);
        EXPECT_EQ(s.pane.back(), "198.18.0.2    HangUp");
        EXPECT_TRUE(s.messages.empty());
        EXPECT_TRUE(s.ended.empty());
    }
}

TEST_F(NotificationHandlerTest, HangUpOfAListenedCallEndsTheSession)
{
    for (std::int32_t prev : {Active, ActiveAllert}) {
        RecorderList list;
        ActiveRecorderList active;
        RecordingSink s;
        Recorder& entry = list.Add();
        entry.IP = kRecorder;
        entry.iChannel = 3;
        entry.State = Monitoring;
        entry.PrevState = prev;
        active.Add(entry);
        HandleNotificationDatagram(kHangup, 1001, kRecorder, list, active, s, kTexts);
        const std::int32_t back = prev == ActiveAllert ? Allert : Registered;
        EXPECT_EQ(entry.State, back);
        EXPECT_EQ(entry.PrevState, back);
        EXPECT_EQ(s.ended, std::vector<Recorder*>{&entry});
        EXPECT_EQ(s.pane.back(), "198.18.0.2    HangUp");
    }
}

TEST_F(NotificationHandlerTest, SecondCallNotificationOnlyRefreshesTheNumbers)
{
    Recorder& entry = AddEntry(3, Registered);
    const auto before = std::chrono::steady_clock::now();
    Receive(kCall);
    // When the station heard of the call: what a live download may have recorded before it.
    const auto seen = entry.CallSeen;
    EXPECT_GE(seen, before);
    EXPECT_LE(seen, std::chrono::steady_clock::now());
    const std::string longCall = "NV7B59305CARD01S013I301             0201234567      302            ";
    ASSERT_EQ(longCall.size(), 67u);
    entry.Card = "kept";
    Receive(longCall);
    EXPECT_EQ(entry.CallSeen, seen);
    EXPECT_EQ(entry.State, Active);
    EXPECT_EQ(activeList.Count(), 1u);
    EXPECT_EQ(entry.LocNum, "301            ");
    EXPECT_EQ(entry.TelNum, "0201234567     ");
    EXPECT_EQ(entry.ConNum, "302            ");
    EXPECT_EQ(entry.Card, "kept");
    EXPECT_EQ(entry.Encoding, 'S');
    EXPECT_EQ(sink.pane.back(), "198.18.0.2    Acknowledge");
}

TEST_F(NotificationHandlerTest, ChannelLettersCountOnlyInLongDatagrams)
{
    Recorder& channel0 = AddEntry(0, Registered);
    Recorder& channel11 = AddEntry(11, Registered);
    std::string call = kCall;
    call[18] = 'B';
    Receive(call + std::string(5, ' ')); // 40 bytes: one decimal digit, so channel 0
    EXPECT_EQ(channel0.State, Active);
    EXPECT_EQ(channel11.State, Registered);
    Receive(call + std::string(31, ' ')); // 66 bytes: "B" is channel 11
    EXPECT_EQ(channel11.State, Active);
}

TEST_F(NotificationHandlerTest, DiagnosticsOfTheActionTable)
{
    struct Case {
        bool hangup;
        bool inActive;
        bool inTheList;
        const char* message;
    } cases[] = {
        {true, false, true, "198.18.0.2    HangUp !ActiveList TheList"},
        {true, true, false, "198.18.0.2    HangUp ActiveList !TheList"},
        {true, false, false, "198.18.0.2    HangUp !ActiveList !TheList"},
        {false, true, false, "198.18.0.2 Active ActiveList !TheList"},
        {false, false, false, "198.18.0.2    Active !ActiveList !TheList"},
    };
    for (const Case& c : cases) {
        RecorderList list;
        ActiveRecorderList active;
        RecordingSink s;
        // The recorder is known by another channel; channel 3 is where the case puts it.
        Recorder& other = list.Add();
        other.IP = kRecorder;
        other.iChannel = 5;
        other.State = Registered;
        Recorder& entry = list.Add();
        entry.IP = kRecorder;
        entry.iChannel = 3;
        entry.State = Active;
        if (c.inActive)
            active.Add(entry);
        if (!c.inTheList)
            list.Unlink(&entry);
        HandleNotificationDatagram(c.hangup ? kHangup : kCall, 1001, kRecorder, list, active, s, kTexts);
        EXPECT_EQ(s.messages, std::vector<std::string>{c.message}) << c.message;
        EXPECT_EQ(entry.State, Active) << c.message;
        EXPECT_EQ(active.Count(), c.inActive && !c.hangup ? 1u : 0u) << c.message;
        EXPECT_EQ(s.acks.size(), 1u);
    }
}

TEST_F(NotificationHandlerTest, StateOutsideTheTableIsReported)
{
    Recorder& entry = AddEntry(3, 9);
    Receive(kCall);
    EXPECT_EQ(sink.messages, std::vector<std::string>{"Got an UDP but dont know the state: 9"});
    EXPECT_EQ(entry.State, 9);
    activeList.Unlink(&entry);
    entry.State = Registered;
    activeList.Add(entry);
    Receive(kHangup);
    EXPECT_EQ(sink.messages.back(), "Got a Hangup but dont know the state: 1");
    EXPECT_EQ(activeList.Count(), 0u);
}

TEST_F(NotificationHandlerTest, DatagramsThatAreNotAnsweredChangeNothing)
{
    Recorder& entry = AddEntry(3, Registered);
    Receive(kCall, 1002); // wrong port: no trace at all
    EXPECT_TRUE(sink.pane.empty());
    Receive(kCall, 1001, "198.18.0.3");                    // unknown sender: a pane line only
    Receive(kCall + std::string(120 - kCall.size(), ' ')); // too long: drained and dropped
    Receive(std::string(100, '\0'));
    EXPECT_TRUE(sink.acks.empty());
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_EQ(sink.pane, (std::vector<std::string>{"198.18.0.3  Unknown sender: datagram of 35 bytes ignored",
                                                   "198.18.0.2  Datagram of 120 bytes ignored",
                                                   "198.18.0.2  Datagram of 100 bytes ignored"}));
    EXPECT_EQ(entry.State, Registered);
    EXPECT_EQ(activeList.Count(), 0u);
}

TEST_F(NotificationHandlerTest, TextsTooShortForTheirColumnsAreAcknowledgedThenDropped)
{
    Recorder& channel0 = AddEntry(0, Registered);
    for (const std::string& text : {std::string(), std::string("N"), kCall.substr(0, 19),
                                    kHangup.substr(0, 26), std::string("\0abc", 4)}) {
        sink.pane.clear();
        Receive(text);
        EXPECT_EQ(channel0.State, Registered) << text;
        ASSERT_FALSE(sink.pane.empty());
        EXPECT_NE(sink.pane.back().find("too short"), std::string::npos) << text;
    }
    EXPECT_EQ(activeList.Count(), 0u);
    EXPECT_TRUE(sink.messages.empty());
    // Exactly long enough: a call start.
    Receive(kCall.substr(0, 20).replace(18, 1, "0"));
    EXPECT_EQ(channel0.State, Active);
}

TEST_F(NotificationHandlerTest, OutsideBytesReachThePaneEscapedOneLineEach)
{
    Recorder& entry = AddEntry(3, Registered);
    // Numbers that carry a forged line break, a terminal control and a byte above ASCII.
    const std::string bytes = "NV7B59305______A013I01\r\nX\x1B\xFF ";
    Receive(bytes);
    const std::string line = "NV7B59305______A013I01\\x0D\\x0AX\\x1B\\xFF ";
    EXPECT_EQ(sink.pane, (std::vector<std::string>{line, "", line, kRecorder + "    Active3"}));
    EXPECT_EQ(sink.acks, std::vector<std::string>{kRecorder + "|" + bytes})
        << "the acknowledgement keeps the bytes";
    EXPECT_EQ(entry.State, Active);

    // A line break in the channel column: channel 0.
    AddEntry(0, Registered);
    Receive("NV7B59305______A01\nI0123456789     ");
    EXPECT_EQ(sink.pane.back(), kRecorder + "    Active\\x0A");
}

TEST_F(NotificationHandlerTest, AFailedAcknowledgementStillHandlesTheCall)
{
    Recorder& entry = AddEntry(3, Registered);
    sink.ackFails = true;
    Receive(kCall);
    EXPECT_TRUE(sink.paneAll.empty());
    EXPECT_EQ(entry.State, Active);
}

TEST(NotificationHandlerFuzz, ArbitraryDatagramsNeverBreakTheLists)
{
    RecorderList list;
    ActiveRecorderList active;
    RecordingSink sink;
    for (int channel = 0; channel < 32; ++channel) {
        Recorder& entry = list.Add();
        entry.IP = kRecorder;
        entry.iChannel = channel;
        entry.State = channel % 6;
    }
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 24;
    };
    const std::string seeds[] = {kCall, kHangup, "HANGUP", std::string(70, 'Z')};
    for (int round = 0; round < 20000; ++round) {
        std::string datagram = seeds[next() % 4];
        datagram.resize(next() % 110, static_cast<char>(next()));
        for (int flips = next() % 6; flips > 0 && !datagram.empty(); --flips)
            datagram[next() % datagram.size()] = static_cast<char>(next());
        HandleNotificationDatagram(datagram, 1001, kRecorder, list, active, sink, kTexts);
        for (Recorder* entry : active)
            ASSERT_TRUE(list.Contains(entry));
        for (const std::string& line : sink.pane)
            ASSERT_TRUE(PrintableAscii(line)) << line;
        sink.pane.clear();
        sink.messages.clear();
        sink.acks.clear();
    }
}

} // namespace
