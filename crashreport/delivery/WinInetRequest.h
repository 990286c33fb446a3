// The one path of an HTTP request through WinInet: session, credentials, headers, the body in
// pieces, the answer's status.
#pragma once

#include "delivery/WinInet.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace crashreport {

// Reload, no cache write, keep connection, no automatic redirect, redirects to HTTP and HTTPS
// not followed, no user interface; certificates are checked over HTTPS.
inline constexpr DWORD kRequestFlags = 0x8460C200;

// A session through the proxy "host:port", or as the system is set up when there is none.
HINTERNET OpenInternetSession(const TWinInet& api, const std::string& proxyServer);

// Connects the session to an HTTP server. The credentials go to the connection (WinInet answers
// a server's challenge with them) only where they travel encrypted.
HINTERNET ConnectHttp(const TWinInet& api, HINTERNET session, const std::string& host, int port,
                      bool encrypted, const std::string& user = {}, const std::string& password = {});

// The header line of Basic credentials where they travel encrypted; none otherwise, and none
// without credentials.
std::string BasicAuthorizationLine(bool encrypted, const std::string& user, const std::string& password);

struct TWinInetSend {
    std::string Headers;                        // CRLF-ended lines, added when there are any
    std::string ProxyUser, ProxyPassword;       // set on the request when either is given
    bool Encrypted = false;                     // over SSL: headers never reach a proxy
    std::function<void(std::size_t sent)> Sent; // after each piece of the body
    std::size_t Piece = 4096;                   // bytes handed to WinInet at a time
};

// Writes the bytes to an open request or file `piece` bytes at a time, `sent` told the bytes
// written so far after each. False when a write fails or takes nothing.
bool WriteInPieces(const TWinInet& api, HINTERNET handle, const std::string& bytes, std::size_t piece,
                   const std::function<void(std::size_t sent)>& sent);

// Sends an opened request with its body and ends it; a proxy's Basic challenge to a plain HTTP
// request is answered once with the proxy's credentials. False at the first call that fails (its
// error left for LastWinInetFailure).
bool SendWinInetRequest(const TWinInet& api, HINTERNET request, const std::string& body,
                        const TWinInetSend& send);

// Reads an answer to its end onto `answer`, `received` told its size after each block. False,
// with ERROR_INSUFFICIENT_BUFFER as the last error, when it would grow beyond `limit` bytes.
bool ReadAnswer(const TWinInet& api, HINTERNET handle, std::string& answer, std::size_t limit,
                const std::function<void(std::size_t received)>& received = {});

// A text answer of HttpQueryInfo (status code, status text), at most 511 characters.
std::optional<std::string> QueryInfoText(const TWinInet& api, HINTERNET request, DWORD info);

} // namespace crashreport
