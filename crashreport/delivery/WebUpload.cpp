#include "delivery/WebUpload.h"

#include "delivery/HttpConnectionBase.h"
#include "delivery/Multipart.h"
#include "delivery/UrlRoutines.h"
#include "delivery/WebErrors.h"
#include "delivery/WinInetRequest.h"
#include "streams/WholeFile.h"

#include <wininet.h>

#include <cmath>
#include <optional>

namespace crashreport {

namespace {

// Bytes written at a time: each piece reports progress.
constexpr std::size_t kUploadPiece = 1024;

std::string ProxyServer(const TUploadProxy& proxy)
{
    return proxy.UsesProxy() ? proxy.Server : std::string();
}

void Report(const TUploadProgress& progress, TConnectionType kind, std::uint64_t total, std::uint64_t done)
{
    if (progress)
        progress(kind, total, done);
}

} // namespace

bool CheckInternetConnection()
{
    TWinInet api;
    DWORD flags = 0;
    return api && api.ConnectedState(&flags, 0) &&
           (flags & (INTERNET_CONNECTION_MODEM | INTERNET_CONNECTION_LAN | INTERNET_CONNECTION_PROXY)) != 0;
}

bool GetHTMLPage(const std::string& url, std::string& page, const TUploadProxy& proxy)
{
    page.clear();
    TWinInet api;
    if (!api)
        return false;
    TInternetHandle internet(api, OpenInternetSession(api, ProxyServer(proxy)));
    if (!internet)
        return false;
    const std::string target = WithoutClearTextCredentials(url);
    TInternetHandle file(api, api.OpenUrl(internet.Get(), target.c_str(), nullptr, 0,
                                          INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE, 0));
    if (!file)
        return false;
    if (!ReadAnswer(api, file.Get(), page, kMaxAnswerBytes)) {
        page.clear();
        return false;
    }
    return true;
}

std::string WinInetFailureText(unsigned long code)
{
    TWinInet api;
    return api ? WinInetFailure(api, code) : WinInetErrorText(code);
}

std::string FtpRemoteName(const std::string& folder, const std::string& name)
{
    if (folder.empty() || folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

long HTTPUploadFiles(const THttpUpload& upload, const TUploadProxy& proxy, const TUploadProgress& progress,
                     std::string& response)
{
    response.clear();
    TWinInet api;
    if (!api)
        return -1;
    const std::string boundary = RandomMultipartBoundary();
    std::vector<TUploadFile> files;
    for (std::size_t i = 0; i < upload.Files.size(); ++i)
        files.push_back({i < upload.FileNames.size() ? upload.FileNames[i] : upload.Files[i],
                         ReadWholeFile(upload.Files[i])});
    const std::string body = UploadBody(boundary, upload.Fields, files);
    Report(progress, ctConnection, body.size(), 0);

    long code = 0;
    TInternetHandle internet(api, OpenInternetSession(api, ProxyServer(proxy)));
    if (!internet)
        code = LastWinInetFailure();
    std::optional<TInternetHandle> connection, request;
    if (code == 0) {
        connection.emplace(api, ConnectHttp(api, internet.Get(), upload.Host, upload.Port, upload.Ssl));
        if (!*connection)
            code = LastWinInetFailure();
    }
    if (code == 0) {
        Report(progress, ctConnected, body.size(), 0);
        const DWORD flags =
            kRequestFlags | INTERNET_FLAG_NO_COOKIES | (upload.Ssl ? INTERNET_FLAG_SECURE : 0);
        request.emplace(api, api.OpenRequest(connection->Get(), "POST", upload.Path.c_str(), nullptr, nullptr,
                                             nullptr, flags, 0));
        if (!*request)
            code = LastWinInetFailure();
    }
    if (code == 0) {
        TWinInetSend send;
        send.Headers = "Content-Type: multipart/form-data; boundary=" + boundary + "\r\n" +
                       BasicAuthorizationLine(upload.Ssl, upload.User, upload.Password);
        send.ProxyUser = proxy.User;
        send.ProxyPassword = proxy.Password;
        send.Encrypted = upload.Ssl;
        send.Sent = [&](std::size_t sent) { Report(progress, ctSending, body.size(), sent); };
        send.Piece = kUploadPiece;
        if (!SendWinInetRequest(api, request->Get(), body, send))
            code = LastWinInetFailure();
    }
    if (code == 0) {
        if (const auto status = QueryInfoText(api, request->Get(), HTTP_QUERY_STATUS_CODE); !status) {
            code = LastWinInetFailure();
        } else {
            char* end = nullptr;
            const long number = std::strtol(status->c_str(), &end, 10);
            if (end == status->c_str() || *end != '\0')
                code = kUnreadableStatus;
            else if (number != 200) {
                code = number;
                response = QueryInfoText(api, request->Get(), HTTP_QUERY_STATUS_TEXT).value_or(std::string());
            }
        }
    }
    request.reset();
    connection.reset();
    if (code != 0 && response.empty())
        response = WinInetFailure(api, static_cast<unsigned long>(code));
    return code;
}

long FTPUploadFiles(const TFtpUpload& upload, const TUploadProxy& proxy, const TUploadProgress& progress,
                    std::string& response)
{
    response.clear();
    if (upload.Files.empty())
        return 0;
    TWinInet api;
    if (!api)
        return -1;
    std::uint64_t total = 0;
    for (const std::string& file : upload.Files) {
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (GetFileAttributesExA(file.c_str(), GetFileExInfoStandard, &data))
            total += (std::uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    }
    Report(progress, ctConnection, total, 0);
    long code = 0;
    TInternetHandle internet(api, OpenInternetSession(api, ProxyServer(proxy)));
    if (!internet)
        code = LastWinInetFailure();
    std::optional<TInternetHandle> connection;
    if (code == 0) {
        connection.emplace(api, api.Connect(internet.Get(), upload.Host.c_str(),
                                            static_cast<INTERNET_PORT>(upload.Port), upload.User.c_str(),
                                            upload.Password.c_str(), INTERNET_SERVICE_FTP,
                                            upload.Passive ? INTERNET_FLAG_PASSIVE : 0, 0));
        if (!*connection)
            code = LastWinInetFailure();
    }
    if (code == 0)
        Report(progress, ctConnected, total, 0);
    std::uint64_t done = 0;
    for (std::size_t i = 0; code == 0 && i < upload.Files.size(); ++i) {
        std::optional<std::string> content = ReadWholeFile(upload.Files[i]);
        if (!content)
            continue;
        std::string name = i < upload.FileNames.size() ? upload.FileNames[i] : upload.Files[i];
        name = name.substr(name.find_last_of("\\/") == std::string::npos ? 0 : name.find_last_of("\\/") + 1);
        const std::string remote = FtpRemoteName(upload.Folder, name);
        TInternetHandle file(
            api, api.FtpOpen(connection->Get(), remote.c_str(), GENERIC_WRITE, FTP_TRANSFER_TYPE_BINARY, 0));
        if (!file) {
            code = LastWinInetFailure();
            break;
        }
        const std::uint64_t before = done;
        const bool written = WriteInPieces(api, file.Get(), *content, kUploadPiece, [&](std::size_t sent) {
            done = before + sent;
            Report(progress, ctSending, total, done);
        });
        if (!written)
            code = LastWinInetFailure();
    }
    connection.reset();
    if (code != 0 && response.empty())
        response = WinInetFailure(api, static_cast<unsigned long>(code));
    return code;
}

} // namespace crashreport
