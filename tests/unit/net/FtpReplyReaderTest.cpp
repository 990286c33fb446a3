/*
 * Feeds bytes of an FTP control connection to FtpReplyReader and checks the replies it puts
 * together. Feed takes pieces of whatever size, and finished replies are then drawn with HasReply
 * and TakeReply; one piece can complete several replies or none. Malformed or oversized input
 * throws from Feed itself. The last test covers the text form of an address and port.
 */
#include "ftp/FtpPortArgument.h"
#include "ftp/FtpReplyReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Split is the size of each piece and must not be 0 for non-empty bytes, or the position would
// never advance. An unfinished reply at the end stays in the reader and is not returned.
std::vector<FtpReply> ReadAll(const std::string& bytes, std::size_t split)
{
    FtpReplyReader reader;
    std::vector<FtpReply> replies;
    for (std::size_t at = 0; at < bytes.size(); at += split) {
        // The last piece may be shorter than split, so the length is capped at what remains.
        reader.Feed(bytes.data() + at, std::min(split, bytes.size() - at));
        while (reader.HasReply())
            replies.push_back(reader.TakeReply());
    }
    return replies;
}

// Codes and lastLines run in parallel, one entry for each expected reply.
struct ReplyCase {
    const char* name;
    std::string bytes;
    std::vector<int> codes;
    std::vector<std::string> lastLines;
    // GoogleTest finds this by argument lookup and shows the name instead of the raw bytes.
    friend void PrintTo(const ReplyCase& c, std::ostream* out) { *out << c.name; }
};

class ReplyTable : public testing::TestWithParam<ReplyCase> {};

// Fed whole and a byte at a time: the replies do not depend on how the bytes arrive.
TEST_P(ReplyTable, GivesCodesAndLastLines)
{
    const ReplyCase& c = GetParam();
    for (std::size_t split : {c.bytes.size(), std::size_t{1}}) {
        const std::vector<FtpReply> replies = ReadAll(c.bytes, split);
        // The size is asserted first because the loop indexes the expected values by the replies
        // received.
        ASSERT_EQ(replies.size(), c.codes.size()) << "split " << split;
        for (std::size_t i = 0; i < replies.size(); ++i) {
            EXPECT_EQ(replies[i].code, c.codes[i]);
            EXPECT_EQ(replies[i].LastLine(), c.lastLines[i]);
        }
    }
}

// A reply that opens with a code and a hyphen ends at the line with the same code and a blank, so
// "220-still going" does not end it. The names become test names and therefore hold just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyTable,
    testing::Values(
        ReplyCase{"crlf", "220 Ready\r\n331 Password\r\n", {220, 331}, {"220 Ready", "331 Password"}},
        ReplyCase{
            "bare_lf", "230 Welcome\n200 Type set to I\n", {230, 200}, {"230 Welcome", "200 Type set to I"}},
        ReplyCase{"multi_line",
                  "220-Recorder\r\n  second line\r\n220-still going\r\n220 Ready\r\n",
                  {220},
                  {"220 Ready"}},
        // Inside a multi-line reply another code with a blank does not end it.
        ReplyCase{"multi_line_other_code", "211-Status\n150 inside\n211 End\n", {211}, {"211 End"}},
        ReplyCase{"abort_pair",
                  "426 Transfer aborted\r\n226 ABOR command successful\r\n",
                  {426, 226},
                  {"426 Transfer aborted", "226 ABOR command successful"}},
        ReplyCase{"code_alone", "200\r\n", {200}, {"200"}},
        ReplyCase{"incomplete_line_waits", "220 Ready\r\n331 Pass", {220}, {"220 Ready"}}),
    [](const testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

TEST(FtpReplyReader, KeepsEveryLineOfAMultiLineReply)
{
    const std::vector<FtpReply> replies = ReadAll("230-Hello\r\n there\r\n230 Logged in\r\n", 1);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].lines, (std::vector<std::string>{"230-Hello", " there", "230 Logged in"}));
    EXPECT_TRUE(replies[0].Positive());
}

TEST(FtpReplyReader, RefusesWhatIsNoReply)
{
    // In order: no code, two digits, a code below 100, a code followed by neither blank nor
    // hyphen, and an empty line.
    for (const std::string bad : {"HTTP/1.1 200 OK\r\n", "22 short\r\n", "099 low\r\n", "220x\r\n", "\r\n"}) {
        FtpReplyReader reader;
        EXPECT_THROW(reader.Feed(bad.data(), bad.size()), FtpProtocolError) << bad;
    }
}

// What feeding the bytes throws; empty when it throws nothing.
std::string FeedError(const std::string& bytes)
{
    FtpReplyReader reader;
    try {
        reader.Feed(bytes.data(), bytes.size());
    } catch (const FtpProtocolError& error) {
        return error.what();
    }
    return {};
}

// The error names the limit the server broke.
TEST(FtpReplyReader, RefusesEndlessLinesAndReplies)
{
    // There is no line end in these bytes, so the limit has to act while the line is still
    // growing.
    EXPECT_EQ(FeedError(std::string(FtpReplyReader::kMaxLine + 1, 'x')),
              "FTP reply line longer than 4096 bytes");

    // A reply of the most lines allowed, and one that goes on past them.
    std::string lines = "220-start\n";
    // The opening line and the 198 added here make 199, so "220 end" is the 200th and is accepted,
    // while two more lines reach 201.
    for (std::size_t i = 2; i < FtpReplyReader::kMaxLines; ++i)
        lines += " more\n";
    EXPECT_EQ(FeedError(lines + "220 end\n"), "");
    EXPECT_EQ(FeedError(lines + " more\n more\n"), "FTP reply 220 goes on beyond 200 lines");
}

TEST(FtpPortArgument, GivesAddressBytesAndPortHalves)
{
    // The port is split into its high and low byte: 50123 = 195 * 256 + 203. A port below 256
    // still gets its leading 0.
    EXPECT_EQ(FtpPortArgument({198, 18, 0, 1}, 50123), "198,18,0,1,195,203");
    EXPECT_EQ(FtpPortArgument({127, 0, 0, 1}, 21), "127,0,0,1,0,21");
    EXPECT_EQ(FtpPortArgument({255, 255, 255, 255}, 65535), "255,255,255,255,255,255");
    EXPECT_EQ(FtpPortArgument({0, 0, 0, 0}, 256), "0,0,0,0,1,0");
}

} // namespace
