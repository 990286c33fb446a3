#pragma once

// The delivery stage's state: the screenshot of the report running, kept by the delivery's
// steps between the exception events and the dialogs, and the report's temporary folder.

#include "Qzscreenshot.h"

#include <memory>
#include <string>

namespace crashreport {

// The screenshot of the report running: the kept capture, then the file it was saved to.
struct TReportScreenshot {
    std::unique_ptr<TQzScreenshot> capture;
    std::string savedFile; // empty when the report goes without it
};

struct TDeliveryState {
    TReportScreenshot screenshot;
    // The report's own temporary folder (ending with "\"), made on first need and removed
    // with its files when the report's delivery ends: reports never share attachment files.
    std::string reportFolder;
};

} // namespace crashreport
