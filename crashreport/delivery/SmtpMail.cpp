#include "delivery/SmtpMail.h"

#include "system/ProcessServices.h"
#include "base/Qzbase64.h"
#include "system/Clock.h"
#include "base/Qzcore.h"
#include "report/FieldValues.h"
#include "delivery/MailText.h"
#include "report/MachineNames.h"
#include "delivery/Qzsockets.h"
#include "streams/WholeFile.h"

#include <windows.h>

#include <cstdio>

namespace crashreport {

namespace {

constexpr std::uint32_t kSmtpTimeoutMs = 30000;
constexpr std::uint32_t kMXTimeoutMs = 30000;

std::string LocalHostName()
{
    char name[251] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return "localhost";
    return name;
}

std::string SenderDisplayName()
{
    std::string name = RegisteredOwner();
    if (name.empty())
        name = UserName().substr(0, 256);
    return name;
}

std::string AttachmentParts(const TSmtpMail& mail)
{
    std::string parts;
    for (const auto* list : {&mail.extraFiles, &mail.files}) {
        for (const std::string& file : *list) {
            if (Trim(file).empty() || !FileExists(file))
                continue;
            const std::string name = mail.attachmentName ? mail.attachmentName(file) : file;
            parts += MailAttachmentPart(name, ReadWholeFile(file).value_or(std::string()));
        }
    }
    return parts;
}

class TSmtpSession {
public:
    TSmtpSession(const TSmtpMail& mail, const TQzTexts& texts, const TSmtpFeed& feed)
        : mail_(mail), texts_(texts), feed_(feed)
    {
    }

    void Status(TMessageType text)
    {
        if (!feed_.status)
            return;
        char counter[64];
        std::snprintf(counter, sizeof counter, " %d/%d: ", current_, total_);
        feed_.status(texts_[mtSendDialog_Message] + counter + texts_[text]);
    }

    // One conversation; false with the last error set when it failed.
    bool SendMessage(const std::string& host, const std::string& user, const std::string& password,
                     const std::string& recipient);

    bool SendAll();

private:
    void Conversation(TQuenzelClientSMTP& smtp, const std::string& host, const std::string& user,
                      const std::string& password, const std::string& recipient);

    const TSmtpMail& mail_;
    const TQzTexts& texts_;
    const TSmtpFeed& feed_;
    int current_ = 0, total_ = 0;
    std::string note_; // why the credentials stayed at home
};

void TSmtpSession::Conversation(TQuenzelClientSMTP& smtp, const std::string& host, const std::string& user,
                                const std::string& password, const std::string& recipient)
{
    smtp.Open();
    const std::string from = MailFromHeader(mail_.sender, SenderDisplayName());
    const std::string envelope = MailEnvelopeSender(from);
    Status(mtSendDialog_Connected);
    const std::string hostName = LocalHostName();
    if (!user.empty() || !password.empty()) {
        smtp.SendCommand("EHLO " + hostName, {250});
        if (SmtpReplyOffers(smtp.LastReply(), "STARTTLS")) {
            smtp.StartTls(host);
            smtp.SendCommand("EHLO " + hostName, {250});
            smtp.SendCommand("RSET", {250});
            smtp.SendCommand("AUTH LOGIN", {334});
            smtp.SendCommand(Base64EncodeString(user), {334}, true);
            smtp.SendCommand(Base64EncodeString(password), {235}, true);
        } else {
            smtp.SendCommand("RSET", {250});
            note_ = "[SMTP] The server offers no STARTTLS: the user name and password were not sent.";
        }
    } else {
        smtp.SendCommand("HELO " + hostName, {250});
        smtp.SendCommand("RSET", {250});
    }
    smtp.SendCommand("MAIL FROM:<" + envelope + ">", {250});

    Status(mtSendDialog_Sending);
    TMailMessage message;
    message.date = FormatReportDateTime(LocalNow(), GetGMT());
    message.from = from;
    message.subject = mail_.subject;
    message.recipient = recipient;
    message.tickCount = GetTickCount();
    message.body = mail_.body;
    message.attachmentParts = AttachmentParts(mail_);
    const std::string text = DotStuffed(MailMessageText(message)) + ".";

    smtp.SendCommand("RCPT TO:<" + recipient + ">", {250, 251});
    smtp.SendCommand("DATA", {354});
    if (feed_.progress)
        smtp.OnProgress = [this](std::size_t done, std::size_t total) {
            feed_.progress(total == 0 ? 100 : static_cast<int>(done * 100 / total));
        };
    smtp.SendCommand(text, {250});
    smtp.OnProgress = nullptr;
    // The message is accepted; the server's answer to QUIT changes nothing.
    try {
        smtp.SendCommand("QUIT", {221});
    } catch (const EQuenzelSocketError&) {
    }
}

bool TSmtpSession::SendMessage(const std::string& host, const std::string& user, const std::string& password,
                               const std::string& recipient)
{
    Status(mtSendDialog_Connecting);
    try {
        TQuenzelClientSMTP smtp(host, mail_.port, true, kSmtpTimeoutMs);
        Conversation(smtp, host, user, password, recipient);
        return true;
    } catch (const std::exception& error) {
        SetLastQuenzelLogError(TQuenzelLogErrorCode::eeEmailSMTPError, std::string("[SMTP] ") + error.what());
        return false;
    }
}

bool TSmtpSession::SendAll()
{
    const std::vector<std::string> recipients = SplitRecipients(mail_.recipients);
    total_ = static_cast<int>(recipients.size());
    bool sent = false;
    try {
        for (const std::string& recipient : recipients) {
            ++current_;
            if (feed_.progress)
                feed_.progress(0);
            std::string host = mail_.host, user = mail_.user, password = mail_.password;
            if (mail_.serverMode) {
                Status(mtSendDialog_Resolving);
                host = GetMXServerFromEmail(recipient, kMXTimeoutMs);
                user.clear();
                password.clear();
            }
            sent = SendMessage(host, user, password, recipient) || sent;
        }
    } catch (const std::exception& error) {
        SetLastQuenzelLogError(TQuenzelLogErrorCode::eeEmailSMTPError, std::string("[SMTP] ") + error.what());
        return false;
    }
    if (sent && !note_.empty())
        SetLastQuenzelLogError(TQuenzelLogErrorCode::eeEmailSMTPError, note_);
    return sent;
}

} // namespace

bool SendSMTPMail(const TSmtpMail& mail, const TQzTexts& texts, const TSmtpFeed& feed)
{
    TSmtpSession session(mail, texts, feed);
    return session.SendAll();
}

} // namespace crashreport
