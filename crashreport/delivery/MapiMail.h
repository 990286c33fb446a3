// Delivery of a report through the user's own mail program: Simple MAPI of the default mail
// client, and the system's mailto handler when that fails.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace crashreport {

struct TMapiMail {
    std::string recipients;                     // split at "," and ";"
    std::string subject, body;                  // variables already expanded
    std::vector<std::string> files, extraFiles; // attached in this order
    std::function<std::string(const std::string& file)> attachmentName;
    bool showDialog = false; // the user edits the message in the mail client
};

// True when sent or when the user cancelled the mail client's window; failures set the last
// error eeEmailMAPIError.
bool SendMAPIMail(const TMapiMail& mail);

// Starts the mailto handler with the message in its URL (a body too long for the command line
// is cut with a mark) and waits until it takes input, at most 10 s. Failures set the last error
// eeEmailShellError.
bool SendMailtoMail(const std::string& recipients, const std::string& subject, const std::string& body);

} // namespace crashreport

// The MAPI path for other modules, as the control library's export "QuenzelLogSendEmail": the
// files text is split at "," and ";". ANSI texts; true when sent.
extern "C" BOOL QzQuenzelLogSendEmail(const char* recipients, const char* subject, const char* body,
                                      const char* files);
