// Delivery of a report: temporary copies of the report (log text, XML copy), the archive
// "BugReport.zip" of the attachments, the mail (SMTP, the mail program) and the web upload
// (HTTP, HTTPS, FTP) with the send window,
// a compressed copy kept when delivery failed, and the removal of every temporary file it made.
#pragma once

#include "base/Qzcore.h"
#include "base/ModuleOptions.h"
#include "report/EventHandlers.h"
#include "report/ReportFiles.h"
#include "report/ReportText.h"
#include "delivery/OwnFiles.h"
#include "delivery/SendWindow.h"
#include "report/Qzxmlbuilder.h"

#include <functional>
#include <string>
#include <vector>

namespace crashreport {

// What a bug tracker's entry is made of, besides the archive.
struct TQzTrackerFacts {
    std::string appVersion, exceptionClass, exceptionMessage, bugId;
    std::string osType, osBuild, reproduceText;
};

// What the pipeline hands over with a report to be sent.
struct TQzDeliveryRequest {
    TQuenzelModuleOptions options;
    TQzTexts texts;              // the module's texts, variables expanded
    std::string textToSend;      // the report, or the whole log with sndSendEntireLog
    std::string reportText;      // put on the clipboard when delivery fails (boCopyLogInCaseOfError)
    std::string lastPage;        // the web program's last page (files.lastPageCaptured: one was sent)
    TQzReportFileContext files;  // screenshotFile: the user kept the screenshot
    std::string logOutputFolder; // where a compressed copy goes (with its closing backslash)
    std::string passPhrase;      // deciphers enciphered names in the XML copy
    bool interactive = true;     // a window program: the send window and message boxes may show
    TQzTrackerFacts tracker;
    EnvLookup environment;         // expands the mail's subject and body (the process's when empty)
    TQzSendWindowMaker sendWindow; // none: no send window is shown
};

// The delivery's events, raised in the delivering thread.
struct TQzDeliveryEvents {
    std::function<void(TQuenzelActionType action, bool& execute)> action;
    std::function<void(TQuenzelActionType action, bool& retry)> error;
    std::function<void(std::vector<std::string>& files)> attachedFiles;
    std::function<void(std::vector<std::string>& fields)> customWebFields;
};

// Delivers in the calling thread; true when every configured method succeeded.
bool StartDelivery(const TQzDeliveryRequest& request, const TQzDeliveryEvents& events);
bool DeliverReport(const TQzDeliveryRequest& request, const TQzDeliveryEvents& events);

// The name a file goes under in the archive and as an attachment.
using TQzFileNaming = std::function<std::string(const std::string& file)>;

// The attachment list packed into `archive`, made new among `own` on first need (its entries
// under their usual names): the list becomes the archive's path alone (empty when none was made).
void BuildAttachmentList(bool email, const TQzDeliveryRequest& request, const TQzDeliveryEvents& events,
                         const TQzReportFileSet& made, TOwnFiles& own, std::string& archive,
                         std::vector<std::string>& list);
// Each file under the name `nameOf` gives.
void ZipAttachments(const std::string& archive, const std::string& password,
                    const std::vector<std::string>& list, const TQzFileNaming& nameOf);

bool SendByEmail(const TQzDeliveryRequest& request, const TQzDeliveryEvents& events,
                 const std::vector<std::string>& attachments);
// HTTP, HTTPS, FTP, or an entry in a bug tracker (wsmBugZilla, wsmFogBugz, wsmMantis).
bool SendByWeb(const TQzDeliveryRequest& request, const TQzDeliveryEvents& events,
               const std::vector<std::string>& attachments);

// The code page table of the XML copy: the system's ANSI code page.
TAnsiHighTable SystemAnsiHighTable();

} // namespace crashreport
