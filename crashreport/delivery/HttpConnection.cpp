#include "delivery/HttpConnection.h"

#include "support/AsciiCase.h"
#include "delivery/Multipart.h"
#include "delivery/UrlRoutines.h"
#include "delivery/WinInetRequest.h"
#include "streams/WholeFile.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

namespace crashreport {

namespace {

std::string HeaderValue(const std::string& headers, const std::string& name)
{
    std::istringstream lines(headers);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > name.size() && line[name.size()] == ':' &&
            _strnicmp(line.c_str(), name.c_str(), name.size()) == 0) {
            std::string value = line.substr(name.size() + 1);
            std::size_t start = value.find_first_not_of(' ');
            return start == std::string::npos ? std::string() : value.substr(start);
        }
    }
    return {};
}

} // namespace

std::string AnswerTooLong()
{
    return "The server's answer is longer than " + std::to_string(kMaxAnswerBytes) + " bytes.";
}

THttpConnection::THttpConnection(const std::string& url, const std::string& proxyUrl, TStateFeed feed,
                                 const THttpCredentials& credentials)
    : feed_(std::move(feed))
{
    TConnectionTarget target;
    ConnectionTarget(url, target);
    host_ = target.Host;
    user_ = credentials.User.empty() && credentials.Password.empty() ? target.User : credentials.User;
    password_ =
        credentials.User.empty() && credentials.Password.empty() ? target.Password : credentials.Password;
    proxyUser_ = credentials.ProxyUser;
    proxyPassword_ = credentials.ProxyPassword;
    basePath_ = target.BasePath;
    port_ = target.Port;
    https_ = target.Https;
    std::string proxy;
    if (!proxyUrl.empty() && proxyUrl[0] != ':') {
        TUrlParts parts;
        ElaborateURL(proxyUrl, parts);
        proxy = parts.Host + ":" + std::to_string(parts.Port != 0 ? parts.Port : 8080);
    }

    SetSendState(ssConnecting, 0);
    if (!api_)
        throw std::runtime_error("Cannot find the \"wininet.dll\" library.");
    internet_ = OpenInternetSession(api_, proxy);
    if (internet_)
        connection_ = ConnectHttp(api_, internet_, host_, port_, https_, user_, password_);
    if (!connection_) {
        if (internet_)
            api_.Close(internet_);
        throw std::runtime_error("Cannot create an HTTP connection with the host: " + host_);
    }
    SetSendState(ssConnected, 0);
}

THttpConnection::~THttpConnection()
{
    SetSendState(ssDisconnecting, 0);
    bool closed = api_.Close(connection_);
    closed = api_.Close(internet_) && closed;
    if (closed)
        SetSendState(ssDisconnected, 0);
}

void THttpConnection::SetSendState(TSendState state, int value)
{
    if (feed_)
        feed_(state, value);
}

void THttpConnection::SetRequest(const std::string& page, TRequestMethod method)
{
    THTTPConnectionBase::SetRequest(page, method);
    requestPath_ = basePath_ + page;
}

std::string THttpConnection::Body(TRequestMethod method, std::string& headers) const
{
    std::string body;
    if (method == rmPOST) {
        headers = "Content-Type: application/x-www-form-urlencoded\r\n";
        for (const std::string& line : Fields) {
            auto [name, value] = FieldOfLine(line);
            body += (body.empty() ? "" : "&") + name + "=" + UrlEncode(value);
        }
    } else if (method == rmBinaryPOST) {
        const std::string boundary = RandomMultipartBoundary();
        headers = "Content-Type: multipart/form-data; boundary=" + boundary + "\r\n";
        for (const std::string& line : Fields) {
            auto [name, value] = FieldOfLine(line);
            body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\";\r\n\r\n" +
                    value + "\r\n";
        }
        for (std::size_t i = 0; i < Files.size(); ++i) {
            auto [name, path] = FieldOfLine(Files[i]);
            const std::optional<std::string> read = ReadWholeFile(path);
            const bool exists = read.has_value();
            const std::string content = read.value_or(std::string());
            std::string fileName;
            if (exists && i < FileNames.size() && !FileNames[i].empty())
                fileName = FileNames[i];
            else if (exists)
                fileName = path.substr(
                    path.find_last_of("\\/") == std::string::npos ? 0 : path.find_last_of("\\/") + 1);
            body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name +
                    "\"; filename=\"" + fileName + "\";\r\nContent-Type: application/octet-stream\r\n\r\n" +
                    content + "\r\n";
        }
        body += "--" + boundary + "--\r\n";
    }
    return body;
}

bool THttpConnection::SendRequest(THTTPResponse& response, bool showProgress)
{
    response.Clear();
    if (!api_)
        return false;
    TRequestPath path = SplitRequestPath(requestPath_);
    response.PageName = path.Page;
    const DWORD flags = kRequestFlags | (https_ ? INTERNET_FLAG_SECURE : 0);
    for (int redirects = 0;; ++redirects) {
        std::string headers;
        std::string body = Body(method_, headers);
        std::string query = path.Query;
        const char* verb = method_ == rmGET ? "GET" : "POST";
        if (method_ == rmGET) {
            std::string lines;
            for (const std::string& line : Fields)
                lines += line + "\r\n";
            query = QueryFromFields(query, lines);
        }
        const std::string object = path.Folder + response.PageName + query;
        TInternetHandle request(
            api_, api_.OpenRequest(connection_, verb, object.c_str(), nullptr, nullptr, nullptr, flags, 0));
        auto fail = [&] {
            response.ErrorCode = static_cast<unsigned long>(LastWinInetFailure());
            response.ErrorMessage = WinInetFailure(api_, response.ErrorCode);
            return false;
        };
        if (!request)
            return fail();
        TWinInetSend send;
        send.Headers = headers + BasicAuthorizationLine(https_, user_, password_);
        send.ProxyUser = proxyUser_;
        send.ProxyPassword = proxyPassword_;
        send.Encrypted = https_;
        if (showProgress)
            send.Sent = [&](std::size_t sent) {
                SetSendState(ssSending,
                             std::min(100, static_cast<int>(std::lround(sent * 100.0 / body.size()))));
            };
        if (!SendWinInetRequest(api_, request.Get(), body, send))
            return fail();
        if (showProgress)
            SetSendState(ssSending, 100);

        if (const auto number = QueryInfoText(api_, request.Get(), HTTP_QUERY_STATUS_CODE))
            response.StatusCode = std::atoi(number->c_str());
        if (auto text = QueryInfoText(api_, request.Get(), HTTP_QUERY_STATUS_TEXT))
            response.StatusText = std::move(*text);
        DWORD size = 0;
        api_.QueryInfo(request.Get(), HTTP_QUERY_RAW_HEADERS_CRLF, nullptr, &size, nullptr);
        if (size != 0) {
            std::string raw(size, '\0');
            if (api_.QueryInfo(request.Get(), HTTP_QUERY_RAW_HEADERS_CRLF, raw.data(), &size, nullptr))
                response.RawHeaders.assign(raw.data(), size);
        }
        long length = std::atol(HeaderValue(response.RawHeaders, "Content-Length").c_str());
        if (length <= 0)
            length = 1;
        const auto received = [&](std::size_t size) {
            if (showProgress)
                SetSendState(ssSending, static_cast<int>(std::lround(double(size) / length * 5 + 95)));
        };
        if (!ReadAnswer(api_, request.Get(), response.Content, kMaxAnswerBytes, received)) {
            response.ErrorCode = ERROR_INSUFFICIENT_BUFFER;
            response.ErrorMessage = AnswerTooLong();
            return false;
        }

        std::string next;
        if (response.StatusCode == 200) {
            std::string refresh = HeaderValue(response.RawHeaders, "Refresh");
            if (std::size_t at = AsciiLowerCase(refresh).find("url="); at != std::string::npos)
                next = refresh.substr(at + 4);
            while (!next.empty() && next.back() == ' ')
                next.pop_back();
            while (!next.empty() && next.front() == ' ')
                next.erase(0, 1);
        } else if (response.StatusCode == 301 || response.StatusCode == 302 || response.StatusCode == 303) {
            next = HeaderValue(response.RawHeaders, "Location");
        }
        // A redirect loop ends as the last answer.
        if (next.empty() || redirects >= 20)
            break;
        if (std::size_t scheme = next.find("://"); scheme != std::string::npos) {
            std::size_t slash = next.find('/', scheme + 3);
            next = slash == std::string::npos ? "/" : next.substr(slash);
        }
        TRequestPath moved = SplitRequestPath(next);
        if (!moved.Folder.empty())
            path.Folder = moved.Folder;
        path.Query = moved.Query;
        response.PageName = moved.Page;
        method_ = rmGET;
        Fields.clear();
        Files.clear();
        FileNames.clear();
        const std::string page = response.PageName;
        response.Clear();
        response.PageName = page;
    }
    if (showProgress)
        SetSendState(ssSent, 0);
    for (char& c : response.Content)
        if (static_cast<unsigned char>(c) < 32)
            c = ' ';
    response_ = response;
    return true;
}

} // namespace crashreport
