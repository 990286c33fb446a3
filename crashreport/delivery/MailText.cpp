#include "delivery/MailText.h"

#include "support/AsciiCase.h"
#include "base/Qzbase64.h"
#include "base/Qzcore.h"
#include "base/TextRoutines.h"

#include <algorithm>
#include <cctype>

namespace crashreport {

namespace {

constexpr std::size_t kBase64LineLength = 80;
constexpr std::string_view kMessageIdDomain = "crash.report.local";
constexpr std::string_view kCutMark = "\r\n[... cut to fit the command line]";

std::string ContentHeader()
{
    return "Content-Type: multipart/mixed; boundary=\"" + std::string(kMailBoundary) +
           "\";\r\nMIME-Version: 1.0";
}

std::string Preamble()
{
    return "This is a multi-part message in MIME format\r\n\r\n--" + std::string(kMailBoundary) +
           "\r\nContent-Type: text/plain\r\nContent-Transfer-Encoding: 7bit\r\n\r\n";
}

bool Unreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c >= 128;
}

std::size_t EncodedLength(unsigned char c)
{
    return Unreserved(c) ? 1 : 3;
}

} // namespace

std::vector<std::string> SplitRecipients(std::string_view text)
{
    std::vector<std::string> pieces;
    ExtractStringsEx(",;", text, pieces);
    std::erase_if(pieces, [](const std::string& piece) { return piece.empty(); });
    return pieces;
}

std::string MailFromHeader(const std::string& sender, const std::string& displayName)
{
    if (sender.find_first_of("\"<") != std::string::npos)
        return FoldControlCharacters(sender);
    return "\"" + FoldControlCharacters(displayName) + "\" <" + FoldControlCharacters(sender) + ">";
}

std::string MailEnvelopeSender(const std::string& fromHeader)
{
    const std::size_t start = fromHeader.find("\" <");
    if (start == std::string::npos)
        return fromHeader;
    std::string address = fromHeader.substr(start + 3);
    if (!address.empty())
        address.pop_back();
    return address;
}

std::string Base64Lines(std::string_view data)
{
    const std::string encoded = Base64EncodeToString(data.data(), data.size());
    std::string lines;
    lines.reserve(encoded.size() + encoded.size() / kBase64LineLength * 2);
    for (std::size_t at = 0; at < encoded.size(); at += kBase64LineLength) {
        lines.append(encoded, at, kBase64LineLength);
        if (at + kBase64LineLength <= encoded.size())
            lines += "\r\n";
    }
    return lines;
}

std::string MailMimeType(const std::string& fileName)
{
    const std::size_t dot = fileName.rfind('.');
    const bool png =
        dot != std::string::npos && AsciiLowerCase(std::string_view(fileName).substr(dot)) == ".png";
    return png ? "image/png" : "application/octet-stream";
}

std::string MailAttachmentPart(const std::string& name, std::string_view content)
{
    const std::string quoted = "\"" + FoldControlCharacters(name) + "\"";
    return "\r\n--" + std::string(kMailBoundary) + "\r\n" + "Content-Type: " + MailMimeType(name) + ";\r\n" +
           "        name=" + quoted + "\r\n" + "Content-Transfer-Encoding: base64\r\n" +
           "Content-Disposition: attachment;\r\n" + "        filename=" + quoted + "\r\n" + "\r\n" +
           Base64Lines(content);
}

std::string MailMessageText(const TMailMessage& message)
{
    std::string parts = message.attachmentParts;
    // The closing boundary needs a line of its own after a short last base64 line.
    if (!parts.empty() && !parts.ends_with("\r\n"))
        parts += "\r\n";
    const std::string body =
        Preamble() + message.body + "\r\n" + parts + "--" + std::string(kMailBoundary) + "--\r\n";
    return "Date: " + message.date + "\r\n" + "From: " + message.from + "\r\n" +
           "Subject: " + FoldControlCharacters(message.subject) + "\r\n" + "To: <" +
           FoldControlCharacters(message.recipient) + ">\r\n" + ContentHeader() + "\r\n" + "Message-ID: <" +
           std::to_string(message.tickCount) + "@" + std::string(kMessageIdDomain) + ">\r\n" + "\r\n" + body;
}

std::string DotStuffed(std::string_view text)
{
    std::string stuffed;
    stuffed.reserve(text.size());
    bool lineStart = true;
    for (char c : text) {
        if (lineStart && c == '.')
            stuffed += '.';
        stuffed += c;
        lineStart = c == '\n';
    }
    return stuffed;
}

int SmtpReplyCode(std::string_view reply)
{
    std::size_t digits = 0;
    while (digits < reply.size() && digits < 9 && std::isdigit(static_cast<unsigned char>(reply[digits])))
        ++digits;
    if (digits == 0)
        return -1;
    return std::stoi(std::string(reply.substr(0, digits)));
}

bool SmtpReplyAccepted(std::string_view reply, std::initializer_list<int> codes)
{
    const int code = SmtpReplyCode(reply);
    return code >= 0 && std::find(codes.begin(), codes.end(), code) != codes.end();
}

bool SmtpReplyOffers(std::string_view reply, std::string_view keyword)
{
    const std::string wanted = AsciiLowerCase(keyword);
    std::size_t start = 0;
    while (start < reply.size()) {
        std::size_t end = reply.find('\n', start);
        if (end == std::string_view::npos)
            end = reply.size();
        std::string line = AsciiLowerCase(reply.substr(start, end - start));
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (line.size() >= 4 && (line[3] == '-' || line[3] == ' ')) {
            const std::string rest = line.substr(4);
            if (rest == wanted || rest.starts_with(wanted + " "))
                return true;
        }
        start = end + 1;
    }
    return false;
}

std::string MailtoEncode(std::string_view text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (unsigned char c : text) {
        if (Unreserved(c)) {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += hex[c >> 4];
            encoded += hex[c & 15];
        }
    }
    return encoded;
}

std::string MailtoUrl(const std::string& recipients, const std::string& subject, const std::string& body,
                      std::size_t limit)
{
    std::string url = "mailto:" + recipients + "?Subject=" + MailtoEncode(subject) + "&Body=";
    std::size_t bodyLength = 0;
    for (unsigned char c : body)
        bodyLength += EncodedLength(c);
    if (url.size() + bodyLength <= limit)
        return url + MailtoEncode(body);
    const std::string mark = MailtoEncode(kCutMark);
    if (url.size() + mark.size() > limit)
        return url.substr(0, std::min(url.size(), limit));
    std::size_t room = limit - url.size() - mark.size();
    std::size_t kept = 0;
    for (; kept < body.size(); ++kept) {
        const std::size_t length = EncodedLength(static_cast<unsigned char>(body[kept]));
        if (length > room)
            break;
        room -= length;
    }
    return url + MailtoEncode(std::string_view(body).substr(0, kept)) + mark;
}

} // namespace crashreport
