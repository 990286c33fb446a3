// The reporter's own small blocking client over Windows Sockets: a TCP or UDP socket with a
// time-out for answers and a log of the conversation, the same socket speaking SMTP (with
// STARTTLS through the system's TLS), and the mail exchanger lookup over UDP.
#pragma once

#include <winsock2.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace crashreport {

// Every socket failure; the message ends with the socket log.
class EQuenzelSocketError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The silent end of a failure on a socket with the quiet flag.
class EQuenzelSocketAbort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

class TTlsChannel;

// A server's reply is a few lines: more than this is refused.
inline constexpr std::size_t kMaxReplyBytes = 64 * 1024;
inline constexpr std::size_t kMaxSocketLogBytes = 64 * 1024;
inline constexpr char kSocketLogCut[] = "(socket log cut)\r\n";

class TQuenzelClientSocket {
public:
    TQuenzelClientSocket(std::string host, std::uint16_t port, bool useTcp, std::uint32_t timeoutMs);
    virtual ~TQuenzelClientSocket();
    TQuenzelClientSocket(const TQuenzelClientSocket&) = delete;
    TQuenzelClientSocket& operator=(const TQuenzelClientSocket&) = delete;

    virtual void Open();
    virtual void Close();
    bool Connected() const { return connected_; }

    // The first IPv4 address of the name (a dotted address is itself), network order; 0 when unknown.
    static std::uint32_t LookupName(const std::string& host);

    // Bytes sent; 0 when not connected, -1 when the send would block.
    int SendBuf(const void* buffer, int count);
    // In pieces of at most 1024 bytes, firing OnProgress after each; the total of the pieces.
    int SendText(std::string_view text);
    // Bytes received; with count -1 the number of bytes waiting (0 when not connected).
    int ReceiveBuf(void* buffer, int count);
    // What arrives until a second passes without more; empty when nothing waits. A reply longer
    // than kMaxReplyBytes, or still arriving after the socket's time-out, goes through Error.
    std::string ReceiveText();
    // ReceiveText until a text arrives or the time-out passed; may be empty.
    std::string GetFullText();
    // GetFullText; nothing within the time-out is an error ("Socket timeout.").
    std::string ReceiveFullText();
    [[noreturn]] void Error(const std::string& message);

    // The conversation, its first kMaxSocketLogBytes kept.
    const std::string& Log() const { return log_; }
    void AppendLog(const std::string& text);

    std::function<void(int code, const std::string& message)> OnError;
    std::function<void(std::size_t done, std::size_t total)> OnProgress;
    bool Quiet = false;

protected:
    // Wraps the connection in TLS for `serverName`; the handshake's failure goes through Error.
    void StartTls(const std::string& serverName);
    bool TlsActive() const { return tls_ != nullptr; }

private:
    int RawSend(const void* buffer, int count);
    int WaitingBytes();
    std::string ReadWaiting(int count);

    sockaddr_in peer_{};
    std::string host_;
    std::uint16_t port_;
    int type_;
    std::uint32_t timeoutMs_;
    bool connected_ = false;
    SOCKET socket_ = INVALID_SOCKET;
    std::string log_;
    std::unique_ptr<TTlsChannel> tls_;
};

class TQuenzelClientSMTP : public TQuenzelClientSocket {
public:
    using TQuenzelClientSocket::TQuenzelClientSocket;

    // Connects and expects the greeting 220.
    void Open() override;
    // Reads a reply; true when its code is one of `codes`.
    bool GetText(std::initializer_list<int> codes);
    // Sends the command (with "\r\n" added) and expects one of `codes`; a refused reply or a
    // short send goes through Error. A `hidden` command is logged as "<hidden>".
    bool SendCommand(const std::string& command, std::initializer_list<int> codes, bool hidden = false);
    // STARTTLS, the handshake, then EHLO again; the EHLO reply is kept as LastReply.
    void StartTls(const std::string& serverName);

    const std::string& LastReply() const { return lastReply_; }

private:
    std::string lastReply_;
};

// The DNS servers a lookup asks: the system's, unless replaced (test builds).
struct TDnsServerList {
    std::vector<std::string> addresses;
    std::uint16_t port = 53;
};
void SetDnsServerOverride(const TDnsServerList* servers);

// The mail exchanger of the address's domain; raises EQuenzelSocketError
// "Cannot resolve the "<domain>" MX record." when no server gives one.
std::string GetMXServerFromEmail(const std::string& address, std::uint32_t timeoutMs);

} // namespace crashreport
