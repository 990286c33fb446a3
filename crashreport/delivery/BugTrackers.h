// Posting a report to a web bug tracker through its ordinary pages, as a logged-in user would:
// search for an entry of the report's bug ID, file a new one with the report archive attached,
// or raise the occurrence counter in the found entry's summary.
#pragma once

#include "delivery/HttpConnectionBase.h"
#include "report/ReportText.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace crashreport {

enum TSendResult {
    srOK,
    srBugClosed,
    srUnknownError,
    srInvalidLogin,
    srInvalidSelection,
    srInvalidSearch,
    srInvalidInsert,
    srInvalidModify
};

struct TTrackerPosting {
    std::string AppVersion, ExceptionClass, ExceptionMessage, BugId;
    std::string TrackerURL, ProxyURL; // no credentials in either
    std::string User, Password, Project, Category, AssignTo;
    std::string AttachedFile;             // empty: none
    std::string AttachedFileName;         // the name it goes under; empty: the file part of its path
    std::vector<std::string> ExtraFields; // "name=value" lines
};

// Opens a connection to the tracker (through the proxy, when given); raises when it cannot.
using THTTPConnectionClass =
    std::function<std::unique_ptr<THTTPConnectionBase>(const std::string& url, const std::string& proxyUrl)>;

class THTTPSendReport {
public:
    virtual ~THTTPSendReport() = default;
    void SetHTTPConnectionClass(THTTPConnectionClass connectionClass)
    {
        connectionClass_ = std::move(connectionClass);
    }
    virtual TSendResult PostBug(const TTrackerPosting& posting, THTTPResponse& response) = 0;

protected:
    std::unique_ptr<THTTPConnectionBase> Connect(const TTrackerPosting& posting) const;

private:
    THTTPConnectionClass connectionClass_;
};

class THTTPMantisSendReport : public THTTPSendReport {
public:
    TSendResult PostBug(const TTrackerPosting& posting, THTTPResponse& response) override;
};

class THTTPBugzillaSendReport : public THTTPSendReport {
public:
    TSendResult PostBug(const TTrackerPosting& posting, THTTPResponse& response) override;
};

class THTTPFogBugzSendReport : public THTTPSendReport {
public:
    TSendResult PostBug(const TTrackerPosting& posting, THTTPResponse& response) override;
};

TSendResult SendWebTrakerReport(const THTTPConnectionClass& connectionClass, THTTPSendReport& report,
                                const TTrackerPosting& posting, THTTPResponse& response);

// Empty for srOK and srBugClosed; otherwise the result's message, a blank line and the
// response's error code and message.
std::string TrackerResultText(TSendResult result, const THTTPResponse& response, const TQzTexts& texts);

} // namespace crashreport
