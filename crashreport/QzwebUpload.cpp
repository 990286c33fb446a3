#include "QzwebUpload.h"

#include "ProcessServices.h"
#include "Qzbase64.h"
#include "QzhttpConnectionBase.h"
#include "Qzmultipart.h"
#include "Qzurl.h"
#include "Qzweberrors.h"
#include "QzwinInet.h"
#include "WholeFile.h"

#include <wininet.h>

#include <cmath>
#include <optional>

namespace crashreport {

namespace {

// Reload, no cache write, keep connection, no automatic redirect, no cookies, redirects to
// HTTP and HTTPS not followed, no user interface.
constexpr DWORD kUploadFlags = 0x8468C200;

std::string LastResponseText(const TWinInet& api)
{
    DWORD error = 0;
    DWORD size = 3000;
    std::string text(size + 1, '\0');
    if (!api.LastResponse(&error, text.data(), &size))
        return {};
    text.resize(std::min<DWORD>(size, 3000));
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == '\0'))
        text.pop_back();
    return text;
}

} // namespace

std::string WinInetFailure(const TWinInet& api, unsigned long code)
{
    if (std::string server = LastResponseText(api); !server.empty())
        return server;
    if (std::string table = WinInetErrorText(code); !table.empty())
        return table;
    return SystemErrorText(code);
}

namespace {

HINTERNET OpenInternet(const TWinInet& api, const TUploadProxy& proxy)
{
    if (proxy.UsesProxy())
        return api.Open(kAgent, INTERNET_OPEN_TYPE_PROXY, proxy.Server.c_str(), "<local>", 0);
    return api.Open(kAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
}

void SetProxyCredentials(const TWinInet& api, HINTERNET request, const TUploadProxy& proxy)
{
    if (proxy.User.empty() && proxy.Password.empty())
        return;
    api.SetOption(request, INTERNET_OPTION_PROXY_USERNAME, const_cast<char*>(proxy.User.c_str()),
                  static_cast<DWORD>(proxy.User.size() + 1));
    api.SetOption(request, INTERNET_OPTION_PROXY_PASSWORD, const_cast<char*>(proxy.Password.c_str()),
                  static_cast<DWORD>(proxy.Password.size() + 1));
}

void Report(const TUploadProgress& progress, TConnectionType kind, std::uint64_t total, std::uint64_t done)
{
    if (progress)
        progress(kind, total, done);
}

} // namespace

long LastWinInetFailure()
{
    DWORD error = GetLastError();
    return error != 0 ? static_cast<long>(error) : ERROR_INTERNET_INTERNAL_ERROR;
}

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
    TInternetHandle internet(api, OpenInternet(api, proxy));
    if (!internet)
        return false;
    const std::string target = WithoutClearTextCredentials(url);
    TInternetHandle file(api, api.OpenUrl(internet.Get(), target.c_str(), nullptr, 0,
                                          INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE, 0));
    if (!file)
        return false;
    char block[1024];
    DWORD read = 0;
    while (api.Read(file.Get(), block, sizeof block, &read) && read != 0) {
        if (page.size() + read > kMaxAnswerBytes) {
            page.clear();
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return false;
        }
        page.append(block, read);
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
    std::string headers = "Content-Type: multipart/form-data; boundary=" + boundary + "\r\n";
    std::vector<TUploadFile> files;
    for (std::size_t i = 0; i < upload.Files.size(); ++i)
        files.push_back({i < upload.FileNames.size() ? upload.FileNames[i] : upload.Files[i],
                         ReadWholeFile(upload.Files[i])});
    const std::string body = UploadBody(boundary, upload.Fields, files);
    Report(progress, ctConnection, body.size(), 0);

    long code = 0;
    TInternetHandle internet(api, OpenInternet(api, proxy));
    if (!internet)
        code = LastWinInetFailure();
    std::optional<TInternetHandle> connection, request;
    if (code == 0) {
        connection.emplace(api, api.Connect(internet.Get(), upload.Host.c_str(), static_cast<INTERNET_PORT>(upload.Port),
                                            nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0));
        if (!*connection)
            code = LastWinInetFailure();
    }
    if (code == 0) {
        Report(progress, ctConnected, body.size(), 0);
        DWORD flags = kUploadFlags | (upload.Ssl ? INTERNET_FLAG_SECURE : 0);
        request.emplace(api, api.OpenRequest(connection->Get(), "POST", upload.Path.c_str(), nullptr, nullptr,
                                             nullptr, flags, 0));
        if (!*request)
            code = LastWinInetFailure();
    }
    if (code == 0) {
        // Credentials only where they travel encrypted.
        if (upload.Ssl && (!upload.User.empty() || !upload.Password.empty()))
            headers += "Authorization: Basic " + Base64EncodeString(upload.User + ":" + upload.Password) + "\r\n";
        if (!api.AddHeaders(request->Get(), headers.c_str(), static_cast<DWORD>(headers.size()),
                            HTTP_ADDREQ_FLAG_ADD))
            code = LastWinInetFailure();
    }
    if (code == 0) {
        SetProxyCredentials(api, request->Get(), proxy);
        INTERNET_BUFFERSA buffers{};
        buffers.dwStructSize = sizeof buffers;
        buffers.dwBufferTotal = static_cast<DWORD>(body.size());
        if (!api.SendEx(request->Get(), &buffers, nullptr, 0, 0))
            code = LastWinInetFailure();
    }
    if (code == 0) {
        std::size_t sent = 0;
        while (sent < body.size() && code == 0) {
            DWORD piece = static_cast<DWORD>(std::min<std::size_t>(1024, body.size() - sent));
            DWORD written = 0;
            if (!api.Write(request->Get(), body.data() + sent, piece, &written) || written == 0)
                code = LastWinInetFailure();
            sent += written;
            Report(progress, ctSending, body.size(), std::min(sent, body.size()));
        }
    }
    if (code == 0 && !api.EndRequest(request->Get(), nullptr, 0, 0))
        code = LastWinInetFailure();
    if (code == 0) {
        char status[32] = {};
        DWORD size = sizeof status;
        if (!api.QueryInfo(request->Get(), HTTP_QUERY_STATUS_CODE, status, &size, nullptr)) {
            code = LastWinInetFailure();
        } else {
            char* end = nullptr;
            long number = std::strtol(status, &end, 10);
            if (end == status || *end != '\0')
                code = kUnreadableStatus;
            else if (number != 200) {
                code = number;
                char text[256] = {};
                DWORD textSize = sizeof text;
                if (api.QueryInfo(request->Get(), HTTP_QUERY_STATUS_TEXT, text, &textSize, nullptr))
                    response.assign(text, textSize);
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
    TInternetHandle internet(api, OpenInternet(api, proxy));
    if (!internet)
        code = LastWinInetFailure();
    std::optional<TInternetHandle> connection;
    if (code == 0) {
        connection.emplace(api, api.Connect(internet.Get(), upload.Host.c_str(), static_cast<INTERNET_PORT>(upload.Port),
                                            upload.User.c_str(), upload.Password.c_str(), INTERNET_SERVICE_FTP,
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
        TInternetHandle file(api, api.FtpOpen(connection->Get(), remote.c_str(), GENERIC_WRITE,
                                              FTP_TRANSFER_TYPE_BINARY, 0));
        if (!file) {
            code = LastWinInetFailure();
            break;
        }
        std::size_t sent = 0;
        while (sent < content->size()) {
            DWORD piece = static_cast<DWORD>(std::min<std::size_t>(1024, content->size() - sent));
            DWORD written = 0;
            if (!api.Write(file.Get(), content->data() + sent, piece, &written) || written == 0) {
                code = LastWinInetFailure();
                break;
            }
            sent += written;
            done += written;
            Report(progress, ctSending, total, done);
        }
    }
    connection.reset();
    if (code != 0 && response.empty())
        response = WinInetFailure(api, static_cast<unsigned long>(code));
    return code;
}

} // namespace crashreport
