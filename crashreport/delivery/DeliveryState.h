#pragma once

// The delivery stage's state: the screenshot of the report running, kept by the delivery's
// steps between the exception events and the dialogs, the report's temporary folder, and the
// last page a web program sent.

#include "delivery/Qzscreenshot.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace crashreport {

// The screenshot of the report running: the kept capture, then the file it was saved to.
struct TReportScreenshot {
    std::unique_ptr<TQzScreenshot> capture;
    std::string savedFile; // empty when the report goes without it
};

// The last page a web program sent to its client (a CGI program's standard output, an ISAPI
// extension's client writes), kept in whichever thread writes it; a report takes a copy when it
// begins.
class TLastPage {
public:
    void Keep(std::string page)
    {
        std::lock_guard guard(lock_);
        page_ = std::move(page);
    }
    // Empty until a page was sent. A report of a freeze may hold the writing thread inside
    // Keep: after a bounded number of tries the page is taken for missing.
    std::optional<std::string> Current() const
    {
        for (int tries = 0; tries < 1000; ++tries) {
            if (std::unique_lock guard(lock_, std::try_to_lock); guard)
                return page_;
            std::this_thread::yield();
        }
        return std::nullopt;
    }
    // sndSendLastHTMLPage of the module's options as last published: a CGI program's page kept
    // is saved as the temporary folder's "LastHTMLPage.html" as well.
    std::atomic<bool> saveToFile{true};

private:
    mutable std::mutex lock_;
    std::optional<std::string> page_;
};

// The report's temporary folder (ending with "\"), chosen on first need: a folder of its own,
// removed with its files when the report's delivery ends (reports never share attachment files),
// else the temporary folder itself, whose other files are never the report's to remove.
struct TReportFolder {
    std::string path; // empty until chosen
    bool own = false; // made for the report
};

struct TDeliveryState {
    TReportScreenshot screenshot;
    TReportFolder reportFolder;
    TLastPage lastPage;
};

} // namespace crashreport
