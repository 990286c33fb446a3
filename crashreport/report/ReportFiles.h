// Names of the files that go with a delivered report, and the attachment list.
#pragma once

#include "base/ModuleOptions.h"

#include <string>
#include <string_view>
#include <vector>

namespace crashreport {

// What the names are made from besides the options.
struct TQzReportFileContext {
    std::string tempFolder;     // the system's temporary folder, ending with "\"
    std::string logFileName;    // the expanded log file name
    std::string computerName;   // as the system gives it
    double exceptionTime = 0;   // local date-time of the report
    std::string screenshotFile; // the screenshot the user kept, where it was saved; empty: none
    bool lastPageCaptured = false;
};

// Where a delivery made the report's own files; empty: not made.
struct TQzReportFileSet {
    std::string logCopy, screenshot, lastPage, xmlCopy;
};

// The screenshot's usual name.
inline constexpr char kScreenshotName[] = "Screenshot.png";

std::string LogCopyFileName(const TQzReportFileContext& context);
std::string XMLCopyFileName(const TQuenzelModuleOptions& options, const TQzReportFileContext& context);
std::string ScreenshotFileName(const TQuenzelModuleOptions& options, const TQzReportFileContext& context);
std::string LastHTMLPageFileName(const TQuenzelModuleOptions& options, const TQzReportFileContext& context);
std::string ZipFileName(const TQzReportFileContext& context);
// The file part of name, with "__computer" and "__yyyymmddhhnnss" before the extension as the
// options ask (BugReport__PC1__20261208195242.zip).
std::string AttachmentFileName(const std::string& name, const TQuenzelModuleOptions& options,
                               const TQzReportFileContext& context);

// Trimmed, non-empty pieces of the text between the delimiters.
void SplitToList(std::string_view text, std::string_view delimiters, std::vector<std::string>& list);
// The attached files, the log copy (not when mailed with AppendLogs), then the screenshot, last
// page and XML copy, each when made.
void ListReportFiles(bool email, const TQuenzelModuleOptions& options, const TQzReportFileSet& made,
                     std::vector<std::string>& list);

} // namespace crashreport
