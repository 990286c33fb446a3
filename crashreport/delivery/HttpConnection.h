// A connection to a web server through WinInet: GET, url-encoded POST and multipart POST of a
// page below the connection's folder, following redirects (301, 302, 303 and a "Refresh"
// header with "url=") as GET requests.
#pragma once

#include "delivery/HttpConnectionBase.h"
#include "delivery/WinInet.h"

#include <functional>
#include <string>
#include <vector>

namespace crashreport {

// The credentials of the server and of the proxy, kept out of every URL text.
struct THttpCredentials {
    std::string User, Password, ProxyUser, ProxyPassword;
};

// The error text of an answer longer than kMaxAnswerBytes.
std::string AnswerTooLong();

class THttpConnection : public THTTPConnectionBase {
public:
    using TStateFeed = std::function<void(TSendState state, int value)>;

    // Opens the connection; raises std::runtime_error when it cannot be made. A proxy URL
    // without a host (empty, or beginning with ":") means none. Credentials given here take
    // the place of any in the URL.
    THttpConnection(const std::string& url, const std::string& proxyUrl, TStateFeed feed = {},
                    const THttpCredentials& credentials = {});
    ~THttpConnection() override;
    THttpConnection(const THttpConnection&) = delete;
    THttpConnection& operator=(const THttpConnection&) = delete;

    void SetRequest(const std::string& page, TRequestMethod method) override;
    // False on a WinInet failure, with its code and text in the response, and for an answer
    // longer than kMaxAnswerBytes (AnswerTooLong()).
    bool SendRequest(THTTPResponse& response, bool showProgress) override;
    void SetSendState(TSendState state, int value) override;

    const std::string& Host() const { return host_; }
    const std::string& BasePath() const { return basePath_; }
    int Port() const { return port_; }
    bool Https() const { return https_; }
    // The WinInet connection (what WinInet itself may answer a challenge with comes from it).
    HINTERNET Handle() const { return connection_; }

private:
    std::string Body(TRequestMethod method, std::string& headers) const;

    TWinInet api_;
    HINTERNET internet_ = nullptr, connection_ = nullptr;
    std::string host_, user_, password_, proxyUser_, proxyPassword_, basePath_, requestPath_;
    int port_ = 80;
    bool https_ = false;
    TStateFeed feed_;
};

} // namespace crashreport
