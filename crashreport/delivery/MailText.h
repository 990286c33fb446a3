// The text of a report sent by mail: the multipart message with its base64 attachments, the
// recipient list, SMTP reply codes and the log line of a command, and the mailto address.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace crashreport {

inline constexpr std::string_view kMailBoundary = "=_xcjvnxkbhvfkxzhfdbvzldjhfv";
// The characters a command line may hold (CreateProcess).
inline constexpr std::size_t kCommandLineLimit = 32767;

// Pieces between "," and ";", trimmed; empty pieces are dropped.
std::vector<std::string> SplitRecipients(std::string_view text);

// The sender as given when it holds a double quote or "<"; otherwise
// "\"display name\" <address>". Control characters become spaces.
std::string MailFromHeader(const std::string& sender, const std::string& displayName);
// The address of a From header: the text between "\" <" and the closing ">", else the whole header.
std::string MailEnvelopeSender(const std::string& fromHeader);

// Lines of 80 characters, each full line ended by "\r\n"; the shorter rest without.
std::string Base64Lines(std::string_view data);
// "image/png" for ".png" in any case, otherwise "application/octet-stream".
std::string MailMimeType(const std::string& fileName);
// One attachment part: boundary line, headers and the base64 lines of `content`.
std::string MailAttachmentPart(const std::string& name, std::string_view content);

struct TMailMessage {
    std::string date; // RFC 822 date text
    std::string from; // the From header's value
    std::string subject;
    std::string recipient;
    unsigned long tickCount = 0; // makes the Message-ID
    std::string body;
    std::string attachmentParts; // MailAttachmentPart of every file, in order
};

// The whole message up to, not including, the closing ".": headers, preamble, body and parts.
std::string MailMessageText(const TMailMessage& message);
// Every line that starts with "." gets one more, so the closing line stays the only "." line.
std::string DotStuffed(std::string_view text);

// The number at the start of an SMTP reply; -1 without a leading digit.
int SmtpReplyCode(std::string_view reply);
bool SmtpReplyAccepted(std::string_view reply, std::initializer_list<int> codes);
// A reply's extension line ("250-STARTTLS" or "250 STARTTLS"), any case.
bool SmtpReplyOffers(std::string_view reply, std::string_view keyword);

// Letters, digits, "-" and bytes of 128 or more stay; every other byte becomes "%XX".
std::string MailtoEncode(std::string_view text);
// "mailto:<recipients>?Subject=<subject>&Body=<body>" of at most `limit` characters: a body that
// does not fit is cut and ends with a visible mark.
std::string MailtoUrl(const std::string& recipients, const std::string& subject, const std::string& body,
                      std::size_t limit);

} // namespace crashreport
