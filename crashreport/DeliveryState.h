#pragma once

// The delivery stage's state: the screenshot and sending steps and the screenshot of the
// report running, kept between the exception events and the dialogs.

#include "Qzscreenshot.h"
#include "ReportDelivery.h"

#include <memory>
#include <string>

// The screenshot of the report running: the kept capture, then the file it was saved to.
struct TReportScreenshot {
    std::unique_ptr<crashreport::TQzScreenshot> capture;
    std::string savedFile; // empty when the report goes without it
};

struct TDeliveryState {
    TReportDelivery steps;        // screenshot and sending steps (empty: none)
    TReportScreenshot screenshot; // the report's screenshot, kept by those steps
};
