// Delivery of a report by SMTP: one message per recipient, to the configured server (client
// mode, with AUTH LOGIN inside STARTTLS when a user is set) or to each recipient's mail
// exchanger (server mode).
#pragma once

#include "report/ReportText.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace crashreport {

struct TSmtpMail {
    bool serverMode = false;
    std::string sender; // the From address, or a display name with the address in "<>"
    std::string host;   // client mode: the SMTP server
    std::uint16_t port = 25;
    std::string user, password;                 // client mode
    std::string recipients;                     // split at "," and ";"
    std::string subject, body;                  // variables already expanded
    std::vector<std::string> extraFiles, files; // attached in this order
    // The name a file is attached under.
    std::function<std::string(const std::string& file)> attachmentName;
};

// What the send window shows.
struct TSmtpFeed {
    std::function<void(const std::string& text)> status;
    std::function<void(int percent)> progress;
};

// True when at least one message went out; failures set the last error eeEmailSMTPError.
bool SendSMTPMail(const TSmtpMail& mail, const TQzTexts& texts, const TSmtpFeed& feed);

} // namespace crashreport
