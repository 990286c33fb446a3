#pragma once

// The delivery stage's state: the screenshot of the report running, kept by the delivery's
// steps between the exception events and the dialogs.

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
};

} // namespace crashreport
