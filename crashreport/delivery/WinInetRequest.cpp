#include "delivery/WinInetRequest.h"

#include "system/ProcessServices.h"
#include "base/Qzbase64.h"
#include "delivery/WebErrors.h"

#include <algorithm>

namespace crashreport {

namespace {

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

bool SendOnce(const TWinInet& api, HINTERNET request, const std::string& body, const TWinInetSend& send)
{
    INTERNET_BUFFERSA buffers{};
    buffers.dwStructSize = sizeof buffers;
    buffers.dwBufferTotal = static_cast<DWORD>(body.size());
    if (!api.SendEx(request, &buffers, nullptr, 0, 0))
        return false;
    return WriteInPieces(api, request, body, send.Piece, send.Sent) &&
           api.EndRequest(request, nullptr, 0, 0) != FALSE;
}

// The answer is a proxy's Basic challenge, read to its end (at most kMaxChallengeBytes) so that
// the request can go again.
constexpr std::size_t kMaxChallengeBytes = 64 * 1024;
bool ProxyAsksForBasic(const TWinInet& api, HINTERNET request)
{
    const auto status = QueryInfoText(api, request, HTTP_QUERY_STATUS_CODE);
    const auto challenge = QueryInfoText(api, request, HTTP_QUERY_PROXY_AUTHENTICATE);
    if (!status || *status != "407" || !challenge || _strnicmp(challenge->c_str(), "Basic", 5) != 0)
        return false;
    std::string answer;
    return ReadAnswer(api, request, answer, kMaxChallengeBytes);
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

long LastWinInetFailure()
{
    DWORD error = GetLastError();
    return error != 0 ? static_cast<long>(error) : ERROR_INTERNET_INTERNAL_ERROR;
}

HINTERNET OpenInternetSession(const TWinInet& api, const std::string& proxyServer)
{
    if (!proxyServer.empty())
        return api.Open(kAgent, INTERNET_OPEN_TYPE_PROXY, proxyServer.c_str(), "<local>", 0);
    return api.Open(kAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
}

HINTERNET ConnectHttp(const TWinInet& api, HINTERNET session, const std::string& host, int port,
                      bool encrypted, const std::string& user, const std::string& password)
{
    return api.Connect(session, host.c_str(), static_cast<INTERNET_PORT>(port),
                       encrypted && !user.empty() ? user.c_str() : nullptr,
                       encrypted && !password.empty() ? password.c_str() : nullptr, INTERNET_SERVICE_HTTP,
                       INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_KEEP_CONNECTION, 0);
}

std::string BasicAuthorizationLine(bool encrypted, const std::string& user, const std::string& password)
{
    if (!encrypted || (user.empty() && password.empty()))
        return {};
    return "Authorization: Basic " + Base64EncodeString(user + ":" + password) + "\r\n";
}

bool WriteInPieces(const TWinInet& api, HINTERNET handle, const std::string& bytes, std::size_t piece,
                   const std::function<void(std::size_t sent)>& sent)
{
    for (std::size_t done = 0; done < bytes.size();) {
        DWORD written = 0;
        const DWORD size = static_cast<DWORD>(std::min(std::max<std::size_t>(piece, 1), bytes.size() - done));
        if (!api.Write(handle, bytes.data() + done, size, &written) || written == 0)
            return false;
        done += written;
        if (sent)
            sent(done);
    }
    return true;
}

bool SendWinInetRequest(const TWinInet& api, HINTERNET request, const std::string& body,
                        const TWinInetSend& send)
{
    if (!send.ProxyUser.empty() || !send.ProxyPassword.empty()) {
        // Each with its terminating zero.
        api.SetOption(request, INTERNET_OPTION_PROXY_USERNAME, const_cast<char*>(send.ProxyUser.c_str()),
                      static_cast<DWORD>(send.ProxyUser.size() + 1));
        api.SetOption(request, INTERNET_OPTION_PROXY_PASSWORD, const_cast<char*>(send.ProxyPassword.c_str()),
                      static_cast<DWORD>(send.ProxyPassword.size() + 1));
    }
    if (!send.Headers.empty() &&
        !api.AddHeaders(request, send.Headers.c_str(), static_cast<DWORD>(send.Headers.size()),
                        HTTP_ADDREQ_FLAG_ADD))
        return false;
    if (!SendOnce(api, request, body, send))
        return false;
    // WinInet answers a proxy's challenge itself only to a request sent whole; this one, sent in
    // pieces, ends with the challenge. Over plain HTTP the header goes to the proxy alone.
    const bool proxyCredentials = !send.ProxyUser.empty() || !send.ProxyPassword.empty();
    if (send.Encrypted || !proxyCredentials || !ProxyAsksForBasic(api, request))
        return true;
    const std::string line = "Proxy-Authorization: Basic " +
                             Base64EncodeString(send.ProxyUser + ":" + send.ProxyPassword) + "\r\n";
    return api.AddHeaders(request, line.c_str(), static_cast<DWORD>(line.size()),
                          HTTP_ADDREQ_FLAG_ADD | HTTP_ADDREQ_FLAG_REPLACE) &&
           SendOnce(api, request, body, send);
}

bool ReadAnswer(const TWinInet& api, HINTERNET handle, std::string& answer, std::size_t limit,
                const std::function<void(std::size_t received)>& received)
{
    char block[4096];
    DWORD read = 0;
    while (api.Read(handle, block, sizeof block, &read) && read != 0) {
        if (answer.size() + read > limit) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return false;
        }
        answer.append(block, read);
        if (received)
            received(answer.size());
    }
    return true;
}

std::optional<std::string> QueryInfoText(const TWinInet& api, HINTERNET request, DWORD info)
{
    char text[512] = {};
    DWORD size = sizeof text - 1;
    if (!api.QueryInfo(request, info, text, &size, nullptr))
        return std::nullopt;
    return std::string(text, std::min<DWORD>(size, sizeof text - 1));
}

} // namespace crashreport
