#include "network/Notification.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace {

// A call notification: columns 1-20 as given, then the number columns.
std::string CallText(std::string_view head20, std::string_view numbers)
{
    return std::string(head20) + std::string(numbers);
}

const std::string kHead =
    "xC7B59305CARD01A023I"; // kind C, card CARD01, encoding A, device 02, channel 3, incoming

TEST(NotificationColumns, DateAndTime)
{
    struct Case {
        const char* columns;
        const char* expected;
    } dates[] = {{"7B5", "5-11-2007"}, {"000", "0-0-2000"}, {"ZCV", "31-12-2035"}, {"7B", ""}};
    for (const auto& c : dates)
        EXPECT_EQ(DecodeDate(c.columns), c.expected) << c.columns;

    struct Case2 {
        const char* columns;
        const char* expected;
    } times[] = {{"9305", "9:30:10"}, {"E05K", "14:05:40"}, {"0000", "0:00:00"}, {"0004", "0:00:08"},
                 {"0005", "0:00:10"}, {"N59T", "23:59:58"}, {"930", ""}};
    for (const auto& c : times)
        EXPECT_EQ(DecodeTime(c.columns), c.expected) << c.columns;

    EXPECT_EQ(Base36Digit('9'), 9);
    EXPECT_EQ(Base36Digit('A'), 10);
    EXPECT_EQ(Base36Digit('Z'), 35);
}

TEST(CallNotification, ShortFormFillsTheTelephoneNumberOnly)
{
    const std::string text = CallText(kHead, "012345678901234"); // 35 characters
    ASSERT_EQ(text.size(), 35u);
    const Notification n = DecodeNotification(text);
    EXPECT_FALSE(n.Hangup);
    EXPECT_EQ(n.Call, "C");
    EXPECT_EQ(n.Date, "5-11-2007");
    EXPECT_EQ(n.Time, "9:30:10");
    EXPECT_EQ(n.Card, "CARD01");
    EXPECT_EQ(n.Encoding, 'A');
    EXPECT_EQ(n.DeviceID, "02");
    EXPECT_EQ(n.Channel, 3);
    EXPECT_TRUE(n.InOut);
    EXPECT_EQ(n.TelNum, "012345678901234");
    EXPECT_EQ(n.LocNum, "");
    EXPECT_EQ(n.ConNum, "");
}

TEST(CallNotification, LongFormFillsAllThreeNumbers)
{
    const std::string text = CallText(kHead, "LLLLLLLLLLLLLL1-TTTTTTTTTTTTTT2-CCCCCCCCCCCCCC3");
    ASSERT_EQ(text.size(), 67u);
    const Notification n = DecodeNotification(text);
    EXPECT_EQ(n.LocNum, "LLLLLLLLLLLLLL1");
    EXPECT_EQ(n.TelNum, "TTTTTTTTTTTTTT2");
    EXPECT_EQ(n.ConNum, "CCCCCCCCCCCCCC3");
}

TEST(CallNotification, NoCardAndDirections)
{
    std::string text = CallText("xC7B59305______A02"
                                "3O",
                                "123");
    EXPECT_EQ(DecodeNotification(text).Card, "");
    EXPECT_FALSE(DecodeNotification(text).InOut);
    text[19] = '_';
    EXPECT_FALSE(DecodeNotification(text).InOut);
    text[19] = 'Y';
    EXPECT_TRUE(DecodeNotification(text).InOut);
}

TEST(CallNotification, ChannelRuleDependsOnTheDatagramsByteCount)
{
    struct Case {
        char channel;
        std::size_t bytes;
        int expected;
    } cases[] = {{'B', 66, 11}, {'B', 40, 0}, {'V', 66, 31}, {'W', 66, 0},
                 {'9', 40, 9},  {'9', 66, 9}, {'#', 66, 0}};
    for (const auto& c : cases) {
        std::string datagram = kHead;
        datagram[18] = c.channel;
        datagram.resize(c.bytes, 'n');
        EXPECT_EQ(DecodeNotification(datagram).Channel, c.expected) << c.channel << " in " << c.bytes;
    }
}

TEST(CallNotification, TextEndsAtTheFirstZeroByte)
{
    std::string datagram = CallText(kHead, "555");
    datagram += '\0';
    datagram += "junk after the text";
    EXPECT_EQ(NotificationText(datagram), CallText(kHead, "555"));
    EXPECT_EQ(DecodeNotification(datagram).TelNum, "555");
}

TEST(HangupNotification, ReadsOnlyChannelAndEncoding)
{
    std::string call = kHead;
    call[18] = 'B';
    std::string datagram = "HANGUP#" + call + "0123456789";
    const Notification small = DecodeNotification(datagram); // 37 bytes: decimal channel rule
    EXPECT_TRUE(small.Hangup);
    EXPECT_EQ(small.Channel, 0);
    EXPECT_EQ(small.Encoding, 'A');
    EXPECT_EQ(small.Date, "");
    EXPECT_EQ(small.TelNum, "");
    datagram.resize(66, ' '); // wide rule from 66 bytes
    EXPECT_EQ(DecodeNotification(datagram).Channel, 11);
}

TEST(NotificationText, ShortTextsHoldNoNotification)
{
    EXPECT_TRUE(HoldsNotification(kHead));
    EXPECT_FALSE(HoldsNotification(kHead.substr(0, 19)));
    EXPECT_FALSE(HoldsNotification(""));
    EXPECT_TRUE(HoldsNotification("HANGUP#" + kHead));
    EXPECT_FALSE(HoldsNotification("HANGUP#" + kHead.substr(0, 19)));
    // Decoding a short text still yields empty fields, never a crash.
    const Notification n = DecodeNotification("x");
    EXPECT_EQ(n.Channel, 0);
    EXPECT_FALSE(n.Encoding.has_value());
    EXPECT_EQ(n.Date, "");
}

} // namespace

namespace {

// Random datagrams of every length up to 120 bytes, biased towards the
// characters the columns use: decoding never fails and stays in range.
TEST(NotificationFuzz, AnyDatagramDecodesWithinRange)
{
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    using namespace std::string_literals;
    const std::string alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_HANGUP\0\xff\x80 "s;
    for (int round = 0; round < 20000; ++round) {
        std::string datagram(next() % 121, '\0');
        for (char& c : datagram)
            c = next() % 4 ? alphabet[next() % alphabet.size()] : static_cast<char>(next());
        if (round % 3 == 0)
            datagram.replace(0, std::min<std::size_t>(6, datagram.size()), "HANGUP");
        const Notification n = DecodeNotification(datagram);
        ASSERT_GE(n.Channel, 0);
        ASSERT_LE(n.Channel, 31);
        ASSERT_LE(n.TelNum.size(), 15u);
        ASSERT_LE(n.Card.size(), 6u);
        ASSERT_LE(n.Date.size(), 20u);
    }
}

} // namespace
