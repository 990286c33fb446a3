// The text of a mailed report and the packets of the mail exchanger lookup.
#include "delivery/DnsMx.h"
#include "delivery/MailText.h"

#include <gtest/gtest.h>

#include <string>

using namespace crashreport;

namespace {

using namespace std::string_literals;

// Header of an answer to `id`: flags, one question, `answers` records.
std::string AnswerHeader(std::uint16_t id, std::uint16_t flags, int answers)
{
    std::string header;
    for (std::uint16_t word :
         {id, flags, std::uint16_t(1), std::uint16_t(answers), std::uint16_t(0), std::uint16_t(0)}) {
        header += static_cast<char>(word >> 8);
        header += static_cast<char>(word & 0xFF);
    }
    return header;
}

const std::string kQuestion = "\x07"
                              "example\x03"
                              "org\x00"
                              "\x00\x0F\x00\x01"s;
// An MX record whose owner points at the question's name (offset 12).
const std::string kMxRecord = "\xC0\x0C\x00\x0F\x00\x01\x00\x00\x0E\x10\x00\x09\x00\x0A\x04mail\xC0\x0C"s;

} // namespace

TEST(QzmailDns, QueryBytes)
{
    EXPECT_EQ(BuildMXQuery("example.org", 0x1234),
              "\x12\x34\x01\x00\x00\x01\x00\x00\x00\x00\x00\x00"s + kQuestion);
    EXPECT_EQ(BuildMXQuery("example.org.", 0x4141).substr(12), kQuestion);
    for (const char* bad :
         {"", "a..b", ".org",
          "x.ThisLabelIsLongerThanSixtyThreeCharactersXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"})
        EXPECT_EQ(BuildMXQuery(bad, 1), "") << bad;
    EXPECT_EQ(MailDomain("ann@example.org"), "example.org");
    EXPECT_EQ(MailDomain("example.org"), "example.org");
    EXPECT_EQ(MailDomain("a@b@c"), "b@c");
}

TEST(QzmailDns, Answers)
{
    const std::uint16_t id = 0xBEEF;
    const std::string ok = AnswerHeader(id, 0x8180, 1) + kQuestion + kMxRecord;
    // A CNAME record before the MX record.
    const std::string alias = "\xC0\x0C\x00\x05\x00\x01\x00\x00\x00\x3C\x00\x06\x03"
                              "www\xC0\x0C"s;
    struct Case {
        const char* what;
        std::string packet;
        TMXAnswerKind kind;
        const char* host;
    } cases[] = {
        {"first record MX", ok, TMXAnswerKind::Found, "mail.example.org"},
        {"alias first", AnswerHeader(id, 0x8180, 2) + kQuestion + alias + kMxRecord, TMXAnswerKind::Found,
         "mail.example.org"},
        {"only an alias", AnswerHeader(id, 0x8180, 1) + kQuestion + alias, TMXAnswerKind::Failed, ""},
        {"wrong id", AnswerHeader(id + 1, 0x8180, 1) + kQuestion + kMxRecord, TMXAnswerKind::NotOurs, ""},
        {"a query, not a response", AnswerHeader(id, 0x0100, 1) + kQuestion + kMxRecord,
         TMXAnswerKind::NotOurs, ""},
        {"short header", ok.substr(0, 11), TMXAnswerKind::NotOurs, ""},
        {"name error", AnswerHeader(id, 0x8183, 1) + kQuestion + kMxRecord, TMXAnswerKind::Failed, ""},
        {"no answer", AnswerHeader(id, 0x8180, 0) + kQuestion, TMXAnswerKind::Failed, ""},
        {"truncated data", ok.substr(0, ok.size() - 3), TMXAnswerKind::Failed, ""},
        {"truncated record head", ok.substr(0, 12 + kQuestion.size() + 6), TMXAnswerKind::Failed, ""},
        {"truncated question", ok.substr(0, 15), TMXAnswerKind::Failed, ""},
        // The exchanger's pointer points at itself.
        {"pointer loop",
         AnswerHeader(id, 0x8180, 1) + kQuestion +
             "\xC0\x0C\x00\x0F\x00\x01\x00\x00\x0E\x10\x00\x04\x00\x0A\xC0\x2B"s,
         TMXAnswerKind::Failed, ""},
        // The exchanger points ahead, at a name after the record.
        {"pointer forward",
         AnswerHeader(id, 0x8180, 1) + kQuestion +
             "\xC0\x0C\x00\x0F\x00\x01\x00\x00\x0E\x10\x00\x04\x00\x0A\xC0\x2D\x04mail\x00"s,
         TMXAnswerKind::Failed, ""},
        // The exchanger's name runs past the record's data into bytes after it.
        {"name past the record",
         AnswerHeader(id, 0x8180, 1) + kQuestion +
             "\xC0\x0C\x00\x0F\x00\x01\x00\x00\x0E\x10\x00\x04\x00\x0A\x04mail\x00"s,
         TMXAnswerKind::Failed, ""},
    };
    for (const auto& c : cases) {
        const TMXAnswer answer = ParseMXAnswer(c.packet, id);
        EXPECT_EQ(answer.kind, c.kind) << c.what;
        EXPECT_EQ(answer.host, c.host) << c.what;
    }
}

TEST(QzmailDns, NameReader)
{
    // Pointers chained backwards are followed; the offset ends past the first pointer.
    const std::string packet = "\x01"
                               "a\x00"
                               "\x01"
                               "b\xC0\x00"
                               "\x01"
                               "c\xC0\x03"s;
    std::size_t offset = 7;
    std::string name;
    ASSERT_TRUE(ReadDnsName(packet, offset, name));
    EXPECT_EQ(name, "c.b.a");
    EXPECT_EQ(offset, 11u);
    offset = 0;
    ASSERT_TRUE(ReadDnsName(packet, offset, name));
    EXPECT_EQ(name, "a");
    EXPECT_EQ(offset, 3u);
    // A label running past the end, and a length byte that is the packet's last byte.
    for (const std::string& bad : {"\x05"
                                   "ab"s,
                                   "\x01"
                                   "a\x01"s,
                                   "\x40"
                                   "a\x00"s}) {
        offset = 0;
        EXPECT_FALSE(ReadDnsName(bad, offset, name)) << bad;
    }
}

TEST(QzmailText, Recipients)
{
    struct Case {
        const char* text;
        std::vector<std::string> pieces;
    } cases[] = {
        {"a; ; b", {"a", "b"}},
        {" ann@x.org , bob@y.org;carl@z.org ", {"ann@x.org", "bob@y.org", "carl@z.org"}},
        {";,;", {}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitRecipients(c.text), c.pieces) << c.text;
}

TEST(QzmailText, SenderHeaders)
{
    EXPECT_EQ(MailFromHeader("ann@x.org", "Ann Smith"), "\"Ann Smith\" <ann@x.org>");
    EXPECT_EQ(MailEnvelopeSender("\"Ann Smith\" <ann@x.org>"), "ann@x.org");
    EXPECT_EQ(MailFromHeader("\"Support\" <help@x.org>", "Ann"), "\"Support\" <help@x.org>");
    EXPECT_EQ(MailEnvelopeSender("\"Support\" <help@x.org>"), "help@x.org");
    EXPECT_EQ(MailFromHeader("<help@x.org>", "Ann"), "<help@x.org>");
    EXPECT_EQ(MailEnvelopeSender("<help@x.org>"), "<help@x.org>");
    // A line break cannot start a header of its own.
    EXPECT_EQ(MailFromHeader("ann@x.org\r\nBcc: eve@y.org", "Ann"), "\"Ann\" <ann@x.org Bcc: eve@y.org>");
}

TEST(QzmailText, Base64Lines)
{
    EXPECT_EQ(Base64Lines(std::string(120, '\0')),
              std::string(80, 'A') + "\r\n" + std::string(80, 'A') + "\r\n");
    EXPECT_EQ(Base64Lines(std::string(61, '\0')), std::string(80, 'A') + "\r\n" + "AA==");
    EXPECT_EQ(Base64Lines("Man"), "TWFu");
    EXPECT_EQ(Base64Lines(""), "");
}

TEST(QzmailText, ComposedMessage)
{
    TMailMessage message;
    message.date = "Sun, 13 Dec 2026 18:00:00 +0100";
    message.from = MailFromHeader("ann@x.org", "Ann");
    message.subject = "Crash\r\nin Monitor";
    message.recipient = "bob@y.org";
    message.tickCount = 4242;
    message.body = "The report.";
    message.attachmentParts =
        MailAttachmentPart("Screenshot.PNG", "Man") + MailAttachmentPart("BugReport.zip", "Ma");
    const std::string expected =
        "Date: Sun, 13 Dec 2026 18:00:00 +0100\r\n"
        "From: \"Ann\" <ann@x.org>\r\n"
        "Subject: Crash in Monitor\r\n"
        "To: <bob@y.org>\r\n"
        "Content-Type: multipart/mixed; boundary=\"=_xcjvnxkbhvfkxzhfdbvzldjhfv\";\r\n"
        "MIME-Version: 1.0\r\n"
        "Message-ID: <4242@crash.report.local>\r\n"
        "\r\n"
        "This is a multi-part message in MIME format\r\n"
        "\r\n"
        "--=_xcjvnxkbhvfkxzhfdbvzldjhfv\r\n"
        "Content-Type: text/plain\r\n"
        "Content-Transfer-Encoding: 7bit\r\n"
        "\r\n"
        "The report.\r\n"
        "\r\n"
        "--=_xcjvnxkbhvfkxzhfdbvzldjhfv\r\n"
        "Content-Type: image/png;\r\n"
        "        name=\"Screenshot.PNG\"\r\n"
        "Content-Transfer-Encoding: base64\r\n"
        "Content-Disposition: attachment;\r\n"
        "        filename=\"Screenshot.PNG\"\r\n"
        "\r\n"
        "TWFu\r\n"
        "--=_xcjvnxkbhvfkxzhfdbvzldjhfv\r\n"
        "Content-Type: application/octet-stream;\r\n"
        "        name=\"BugReport.zip\"\r\n"
        "Content-Transfer-Encoding: base64\r\n"
        "Content-Disposition: attachment;\r\n"
        "        filename=\"BugReport.zip\"\r\n"
        "\r\n"
        "TWE=\r\n"
        "--=_xcjvnxkbhvfkxzhfdbvzldjhfv--\r\n";
    EXPECT_EQ(MailMessageText(message), expected);
}

TEST(QzmailText, DotStuffing)
{
    EXPECT_EQ(DotStuffed(".first\r\nmiddle.\r\n..two\r\n."), "..first\r\nmiddle.\r\n...two\r\n..");
    EXPECT_EQ(DotStuffed("no dots"), "no dots");
}

TEST(QzmailText, ReplyCodes)
{
    struct Case {
        const char* reply;
        int code;
        bool accepted250;
    } cases[] = {
        {"250 OK\r\n", 250, true},
        {"250-mail.example.org\r\n250-STARTTLS\r\n250 AUTH LOGIN\r\n", 250, true},
        {"251 will forward\r\n", 251, false},
        {"554 no service\r\n", 554, false},
        {"OK\r\n", -1, false},
        {"", -1, false},
        {"2500 odd\r\n", 2500, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SmtpReplyCode(c.reply), c.code) << c.reply;
        EXPECT_EQ(SmtpReplyAccepted(c.reply, {250}), c.accepted250) << c.reply;
    }
    EXPECT_TRUE(SmtpReplyAccepted("251 will forward\r\n", {250, 251}));
    const std::string ehlo = "250-mail.example.org\r\n250-starttls\r\n250 AUTH LOGIN PLAIN\r\n";
    EXPECT_TRUE(SmtpReplyOffers(ehlo, "STARTTLS"));
    EXPECT_TRUE(SmtpReplyOffers(ehlo, "AUTH"));
    EXPECT_FALSE(SmtpReplyOffers(ehlo, "START"));
    EXPECT_FALSE(SmtpReplyOffers("250 mail.example.org says STARTTLS\r\n", "STARTTLS"));
}

TEST(QzmailText, MailtoEncoding)
{
    EXPECT_EQ(MailtoEncode("a b&c=d\r\n-x\xE9"), "a%20b%26c%3Dd%0D%0A-x\xE9");
    EXPECT_EQ(MailtoEncode("100% sure?"), "100%25%20sure%3F");
    EXPECT_EQ(MailtoUrl("bob@y.org", "Crash & burn", "Tom & Jerry", 1000),
              "mailto:bob@y.org?Subject=Crash%20%26%20burn&Body=Tom%20%26%20Jerry");
}

TEST(QzmailText, MailtoUrlIsCutToTheLimitWithAMark)
{
    const std::string body(5000, '&');
    const std::string url = MailtoUrl("bob@y.org", "S", body, 2000);
    EXPECT_LE(url.size(), 2000u);
    EXPECT_GT(url.size(), 1950u);
    const std::string mark = MailtoEncode("\r\n[... cut to fit the command line]");
    ASSERT_GE(url.size(), mark.size());
    EXPECT_EQ(url.substr(url.size() - mark.size()), mark);
    // No escape is split by the cut.
    const std::string kept = url.substr(0, url.size() - mark.size());
    EXPECT_EQ(kept.substr(kept.size() - 3), "%26");
}
