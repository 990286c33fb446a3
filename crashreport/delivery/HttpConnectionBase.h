// The request side of a web connection that the tracker clients drive: the request of the
// next page, its form fields and files, the answer page it read last, and the form operations
// that copy values of that page into the next request's fields.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace crashreport {

enum TRequestMethod { rmGET, rmPOST, rmBinaryPOST };
enum TSendState {
    ssConnecting,
    ssConnected,
    ssLogin,
    ssSelectProject,
    ssSearching,
    ssModifying,
    ssSending,
    ssSent,
    ssDisconnecting,
    ssDisconnected
};

// The send window's progress position for a connection state: fixed for the first steps, a
// quarter plus three quarters of `value` (a percentage) while modifying or sending; -1 where
// the bar stays as it is.
int SendStateProgress(TSendState state, int value);

// The most bytes of one answer that a connection keeps: a tracker's page is a few hundred
// kilobytes; more is refused.
inline constexpr std::size_t kMaxAnswerBytes = 1024 * 1024;

struct THTTPResponse {
    int StatusCode = 0;
    std::string StatusText, RawHeaders, Content, PageName;
    unsigned long ErrorCode = 0;
    std::string ErrorMessage;
    void Clear() { *this = THTTPResponse(); }
};

class THTTPConnectionBase {
public:
    virtual ~THTTPConnectionBase() = default;

    // The next request: a page below the connection's folder (a query may follow it); the
    // fields and files are cleared.
    virtual void SetRequest(const std::string& page, TRequestMethod method);
    // False on a transfer failure, with its code and text in the response. A successful answer
    // also becomes the connection's own response, which the form operations read.
    virtual bool SendRequest(THTTPResponse& response, bool showProgress) = 0;
    virtual void SetSendState(TSendState, int) {}

    const THTTPResponse& Response() const { return response_; }

    // Lines "name=value" of the form fields, and "field=path" of the files of a multipart POST;
    // the name each file goes under, by position (none or empty: the file part of its path).
    std::vector<std::string> Fields, Files, FileNames;

    void AddField(const std::string& name, const std::string& value);
    // Each adds the field when the last page has it (see the conditions of each).
    void AddFieldValue(const std::string& name);
    void AddFieldByTextArea(const std::string& name);
    void AddFieldByDefaultList(const std::string& name);
    void AddFieldByListTitle(const std::string& name, const std::string& title);
    // The input's summary with its counter raised; false (nothing added) at the limit.
    bool GetBugCountField(const std::string& name);
    // The last answer came from that page (when given), holds `wanted` and lacks `unwanted`
    // (each when given; compared without regard to case).
    bool IsSuccessfulSend(const std::string& pageName, const std::string& wanted,
                          const std::string& unwanted = std::string()) const;
    // "[v<a> - 1]: <b> (<c>)" and "<b> (<c>)".
    void AddBugSummary(const std::string& name, const std::string& a, const std::string& b,
                       const std::string& c);
    void AddSearchText(const std::string& name, const std::string& a, const std::string& b,
                       const std::string& c);

protected:
    std::string requestPage_;
    TRequestMethod method_ = rmGET;
    THTTPResponse response_;
};

} // namespace crashreport
