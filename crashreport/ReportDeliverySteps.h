// The reporter's screenshot and sending steps: the screen image kept between the exception
// events and the dialogs, and the report delivered over the configured methods.
#pragma once

#include "ReportDelivery.h"
#include "Qzscreenshot.h"

#include <memory>
#include <string>

struct TReporterState;

// The screenshot of the report running: the kept capture, then the file it was saved to.
struct TReportScreenshot {
    std::unique_ptr<crashreport::TQzScreenshot> capture;
    std::string savedFile; // empty when the report goes without it
};

// The steps for the reporter's state (the screenshot is kept in it).
TReportDelivery MakeReportDelivery(TReporterState& state);
