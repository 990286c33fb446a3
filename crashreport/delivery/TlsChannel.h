// TLS over an already connected socket with the system's Schannel: the client handshake with
// the certificate checked against the system's trusted roots and the server's name, then
// records sealed and opened.
#pragma once

#include <winsock2.h>

#include <string>
#include <string_view>

#define SECURITY_WIN32
#include <security.h>
#include <schannel.h>
#include <wincrypt.h>

namespace crashreport {

// Replaces the system's trusted roots for the server certificates (test builds); null restores them.
// The store stays the caller's.
void SetTlsRootOverride(HCERTSTORE roots);

class TTlsChannel {
public:
    TTlsChannel() = default;
    ~TTlsChannel();
    TTlsChannel(const TTlsChannel&) = delete;
    TTlsChannel& operator=(const TTlsChannel&) = delete;

    // The handshake over `socket` (blocking, at most `timeoutMs` per read); false with `error` set.
    bool Handshake(SOCKET socket, const std::string& serverName, unsigned timeoutMs, std::string& error);
    // The record(s) carrying `plain`.
    std::string Seal(std::string_view plain);
    // Takes raw bytes; returns the plain text of every whole record so far (the rest is kept).
    // False when the data cannot be opened.
    bool Open(std::string_view raw, std::string& plain);

private:
    bool CheckCertificate(const std::string& serverName, std::string& error);

    CredHandle credentials_{};
    CtxtHandle context_{};
    bool haveCredentials_ = false;
    bool haveContext_ = false;
    SecPkgContext_StreamSizes sizes_{};
    std::string pending_; // raw bytes not yet a whole record
};

} // namespace crashreport
