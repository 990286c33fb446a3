// A connection to a web server through WinInet: GET, url-encoded POST and multipart POST of a
// page below the connection's folder, following redirects (301, 302, 303 and a "Refresh"
// header with "url=") as GET requests.
#pragma once

#include "QzwinInet.h"

#include <functional>
#include <string>
#include <vector>

namespace crashreport {

enum TRequestMethod { rmGET, rmPOST, rmBinaryPOST };
enum TSendState {
    ssConnecting, ssConnected, ssLogin, ssSelectProject, ssSearching, ssModifying, ssSending, ssSent,
    ssDisconnecting, ssDisconnected
};

struct THTTPResponse {
    int StatusCode = 0;
    std::string StatusText, RawHeaders, Content, PageName;
    unsigned long ErrorCode = 0;
    std::string ErrorMessage;
    void Clear() { *this = THTTPResponse(); }
};

class THttpConnection {
public:
    using TStateFeed = std::function<void(TSendState state, int value)>;

    // Opens the connection; raises std::runtime_error when it cannot be made. A proxy URL
    // without a host (empty, or beginning with ":") means none.
    THttpConnection(const std::string& url, const std::string& proxyUrl, TStateFeed feed = {});
    ~THttpConnection();
    THttpConnection(const THttpConnection&) = delete;
    THttpConnection& operator=(const THttpConnection&) = delete;

    void SetRequest(const std::string& page, TRequestMethod method);
    // Lines "name=value" of the form fields, and "field=path" of the files of a multipart POST.
    std::vector<std::string> Fields, Files;
    // False on a WinInet failure, with its code and text in the response.
    bool SendRequest(THTTPResponse& response, bool showProgress);

    const std::string& Host() const { return host_; }
    const std::string& BasePath() const { return basePath_; }
    int Port() const { return port_; }
    bool Https() const { return https_; }
    const THTTPResponse& Response() const { return response_; }

private:
    void SetSendState(TSendState state, int value);
    std::string Body(TRequestMethod method, std::string& headers) const;

    TWinInet api_;
    HINTERNET internet_ = nullptr, connection_ = nullptr;
    std::string host_, user_, password_, basePath_, requestPath_;
    int port_ = 80;
    bool https_ = false;
    TRequestMethod method_ = rmGET;
    THTTPResponse response_;
    TStateFeed feed_;
};

} // namespace crashreport
