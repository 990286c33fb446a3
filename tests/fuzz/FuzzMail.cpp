// The mail delivery's readers of outside bytes: any packet read as the answer to our MX query
// and every name in it followed; the same bytes as an SMTP reply, a recipient list and a From
// header.
#include "fuzz/FuzzDriver.h"
#include "delivery/DnsMx.h"
#include "delivery/MailText.h"

using namespace crashreport;
using namespace std::string_literals;

// Drives the mail parsers with one input, read first as a DNS packet and then as SMTP and address
// text. The seeds join a hand-made answer header and records to the question part of a real query,
// so they carry the same ID, 0xBEEF, that Fuzz passes to ParseMXAnswer. Results are checked for
// consistency, while several calls are made just to see that they return.
std::vector<std::string> FuzzSeeds()
{
    const std::string header = "\xBE\xEF\x81\x80\x00\x01\x00\x01\x00\x00\x00\x00"s;
    const std::string question = BuildMXQuery("example.org", 0xBEEF).substr(12);
    // The pointer C0 0C refers to offset 12, where the question's name starts. The data length 9
    // is 2 for the preference, 5 for the label "mail" and 2 for the pointer.
    const std::string mx = "\xC0\x0C\x00\x0F\x00\x01\x00\x00\x0E\x10\x00\x09\x00\x0A\x04mail\xC0\x0C"s;
    const std::string alias = "\xC0\x0C\x00\x05\x00\x01\x00\x00\x00\x3C\x00\x06\x03"
                              "www\xC0\x0C"s;
    std::string twoAnswers = header;
    // Byte 7 is the low byte of the answer count.
    twoAnswers[7] = 2;
    return {
        header + question + mx,
        twoAnswers + question + alias + mx,
        "250-mail.example.org\r\n250-STARTTLS\r\n250 AUTH LOGIN\r\n",
        "a@b.org, \"C D\" <c@d.org>; ;e@f",
    };
}

void Fuzz(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const TMXAnswer answer = ParseMXAnswer(bytes, 0xBEEF);
    if (answer.kind != TMXAnswerKind::Found && !answer.host.empty())
        FuzzFail("a host without an exchanger found");
    if (answer.kind == TMXAnswerKind::Found && answer.host.size() > 255)
        FuzzFail("an exchanger name over 255 bytes");
    // Starting at each offset from 12 to 79 also enters names in mid-label or mid-pointer.
    for (std::size_t start = 12; start < size && start < 80; ++start) {
        std::size_t offset = start;
        std::string name;
        if (ReadDnsName(bytes, offset, name) && offset > size)
            FuzzFail("a name read past the packet");
    }

    SmtpReplyCode(bytes);
    SmtpReplyAccepted(bytes, {250, 354});
    SmtpReplyOffers(bytes, "STARTTLS");
    for (const std::string& recipient : SplitRecipients(bytes))
        if (recipient.empty())
            FuzzFail("an empty recipient");
    MailEnvelopeSender(std::string(bytes));
    const std::string stuffed = DotStuffed(bytes);
    if (stuffed.size() < size)
        FuzzFail("dot stuffing dropped bytes");
}
