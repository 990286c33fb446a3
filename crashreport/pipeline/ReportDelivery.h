// The report pipeline's screenshot and delivery steps: what the pipeline hands to them and
// when it calls them. Each step may be left empty (nothing is captured or sent).
#pragma once

#include "report/EventHandlers.h"

#include <functional>
#include <optional>
#include <string>

namespace crashreport {

// What a report to be sent carries.
struct TReportDeliveryInput {
    const TQuenzelExceptionRecord* record = nullptr; // its text, options and stack
    std::string textToSend;                          // the report, or the whole log with sndSendEntireLog
    std::string logFileName;                         // the log the report was saved to
    std::string email;                               // the address the user gave in the dialog, else empty
    double exceptionTime = 0;                        // local date-time of the report (dated file names)
    bool screenshot = false;                         // the user kept the screenshot
    std::optional<std::string> lastPage;             // the last page a web program sent, if any
    // What a bug tracker's entry shows besides the record's exception and bug ID.
    std::string appVersion, osType, osBuild, reproduceText;
};

struct TReportDelivery {
    // Before the dialogs: the screen image of the process's windows is taken and kept.
    std::function<void(const TQuenzelModuleOptions& options)> captureScreenshot;
    // After the dialogs: with `attach` the kept image goes with the report to be sent (as its
    // file); the image is released in any case.
    std::function<void(bool attach)> finishScreenshot;
    // The report is sent (in the raising thread, after it was saved to the log).
    std::function<void(const TReportDeliveryInput& input)> deliver;
    // After the delivery (also when nothing was sent): the screenshot's file goes.
    std::function<void()> afterDelivery;
};

} // namespace crashreport
