#include "delivery/Qzsockets.h"

#include "system/ProcessServices.h"
#include "delivery/DnsMx.h"
#include "delivery/MailText.h"
#include "delivery/TlsChannel.h"
#include "support/WinHandles.h"

#include <iphlpapi.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <random>
#include <string>

namespace crashreport {

namespace {

constexpr int kPieceSize = 1024;
constexpr DWORD kQuietMs = 1000;
constexpr std::size_t kDatagramSize = 4096;

// Windows Sockets, started with the first socket that opens and ended with the process.
class TWinsockStart {
public:
    TWinsockStart() { started_ = WSAStartup(MAKEWORD(1, 1), &data_) == 0; }
    ~TWinsockStart()
    {
        if (started_)
            WSACleanup();
    }
    bool Started() const { return started_; }

private:
    WSADATA data_{};
    bool started_ = false;
};

bool StartWinsock()
{
    static TWinsockStart start;
    return start.Started();
}

std::string SocketErrorText()
{
    const int code = WSAGetLastError();
    std::string text = SystemErrorText(static_cast<unsigned long>(code));
    return text.empty() ? "Socket error " + std::to_string(code) : text;
}

std::mutex& OverrideMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::optional<TDnsServerList>& DnsOverride()
{
    static std::optional<TDnsServerList> servers;
    return servers;
}

// The system's DNS server addresses, in order; "0.0.0.0" entries are left out.
std::vector<std::string> SystemDnsServers()
{
    std::vector<std::string> servers;
    const LibraryHandle library(LoadLibraryA("IPHLPAPI.DLL"));
    if (!library)
        return servers;
    using TGetNetworkParams = DWORD(WINAPI*)(PFIXED_INFO, PULONG);
    auto getNetworkParams = reinterpret_cast<TGetNetworkParams>(
        reinterpret_cast<void*>(GetProcAddress(library.Get(), "GetNetworkParams")));
    ULONG size = 0;
    if (getNetworkParams && getNetworkParams(nullptr, &size) == ERROR_BUFFER_OVERFLOW && size > 0) {
        std::vector<unsigned char> buffer(size);
        auto info = reinterpret_cast<PFIXED_INFO>(buffer.data());
        if (getNetworkParams(info, &size) == ERROR_SUCCESS) {
            for (const IP_ADDR_STRING* entry = &info->DnsServerList; entry; entry = entry->Next) {
                std::string address(entry->IpAddress.String,
                                    strnlen(entry->IpAddress.String, sizeof entry->IpAddress.String));
                while (!address.empty() && address.back() == ' ')
                    address.pop_back();
                while (!address.empty() && address.front() == ' ')
                    address.erase(0, 1);
                if (!address.empty() && address != "0.0.0.0")
                    servers.push_back(address);
            }
        }
    }
    return servers;
}

std::uint16_t RandomQueryId()
{
    std::random_device random;
    return static_cast<std::uint16_t>(random());
}

} // namespace

TQuenzelClientSocket::TQuenzelClientSocket(std::string host, std::uint16_t port, bool useTcp,
                                           std::uint32_t timeoutMs)
    : host_(std::move(host)), port_(port), type_(useTcp ? SOCK_STREAM : SOCK_DGRAM), timeoutMs_(timeoutMs)
{
}

TQuenzelClientSocket::~TQuenzelClientSocket()
{
    if (socket_ != INVALID_SOCKET)
        closesocket(socket_);
}

std::uint32_t TQuenzelClientSocket::LookupName(const std::string& host)
{
    if (!StartWinsock())
        return 0;
    const unsigned long dotted = inet_addr(host.c_str());
    if (dotted != INADDR_NONE || host == "255.255.255.255")
        return dotted;
    const hostent* entry = gethostbyname(host.c_str());
    if (!entry || entry->h_addrtype != AF_INET || !entry->h_addr_list || !entry->h_addr_list[0])
        return 0;
    std::uint32_t address = 0;
    std::memcpy(&address, entry->h_addr_list[0], sizeof address);
    return address;
}

void TQuenzelClientSocket::Open()
{
    if (connected_)
        return;
    if (!StartWinsock())
        Error("Invalid socket: \"" + SocketErrorText() + "\".");
    socket_ = socket(AF_INET, type_, 0);
    if (socket_ == INVALID_SOCKET)
        Error("Invalid socket: \"" + SocketErrorText() + "\".");
    peer_ = {};
    peer_.sin_family = AF_INET;
    peer_.sin_addr.s_addr = LookupName(host_);
    peer_.sin_port = htons(port_);
    u_long blocking = 0;
    ioctlsocket(socket_, FIONBIO, &blocking);
    if (connect(socket_, reinterpret_cast<const sockaddr*>(&peer_), sizeof peer_) == SOCKET_ERROR) {
        const std::string reason = SocketErrorText();
        closesocket(socket_);
        socket_ = INVALID_SOCKET;
        Error("Connection error: \"" + reason + "\"");
    }
    connected_ = true;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&peer_.sin_addr.s_addr);
    char line[64];
    std::snprintf(line, sizeof line, "Connected to %d.%d.%d.%d port %d\r\n", bytes[0], bytes[1], bytes[2],
                  bytes[3], port_);
    log_ = line;
}

void TQuenzelClientSocket::Close()
{
    tls_.reset();
    if (socket_ != INVALID_SOCKET && closesocket(socket_) == SOCKET_ERROR)
        Error("Cannot close the socket: \"" + SocketErrorText() + "\"");
    socket_ = INVALID_SOCKET;
    peer_ = {};
    connected_ = false;
    log_.clear();
}

int TQuenzelClientSocket::RawSend(const void* buffer, int count)
{
    const int sent = send(socket_, static_cast<const char*>(buffer), count, 0);
    if (sent != SOCKET_ERROR)
        return sent;
    if (WSAGetLastError() == WSAEWOULDBLOCK)
        return -1;
    const std::string reason = SocketErrorText();
    Close();
    Error("Error into \"send\": \"" + reason + "\"");
}

int TQuenzelClientSocket::SendBuf(const void* buffer, int count)
{
    if (!connected_)
        return 0;
    if (!tls_)
        return RawSend(buffer, count);
    const std::string sealed = tls_->Seal(std::string_view(static_cast<const char*>(buffer), count));
    if (sealed.empty() && count > 0) {
        Close();
        Error("Error into \"send\": \"TLS record refused\"");
    }
    for (std::size_t done = 0; done < sealed.size();) {
        const int sent = RawSend(sealed.data() + done, static_cast<int>(sealed.size() - done));
        if (sent <= 0)
            return -1;
        done += static_cast<std::size_t>(sent);
    }
    return count;
}

int TQuenzelClientSocket::SendText(std::string_view text)
{
    int total = 0;
    for (std::size_t at = 0; at < text.size(); at += kPieceSize) {
        const int count = static_cast<int>(std::min<std::size_t>(kPieceSize, text.size() - at));
        total += SendBuf(text.data() + at, count);
        if (OnProgress)
            OnProgress(at + static_cast<std::size_t>(count), text.size());
    }
    return total;
}

int TQuenzelClientSocket::WaitingBytes()
{
    if (!connected_)
        return 0;
    u_long waiting = 0;
    if (ioctlsocket(socket_, FIONREAD, &waiting) == SOCKET_ERROR)
        return 0;
    return static_cast<int>(waiting);
}

int TQuenzelClientSocket::ReceiveBuf(void* buffer, int count)
{
    if (count == -1)
        return WaitingBytes();
    if (!connected_)
        return 0;
    const int received = recv(socket_, static_cast<char*>(buffer), count, 0);
    if (received != SOCKET_ERROR)
        return received;
    if (WSAGetLastError() == WSAEWOULDBLOCK)
        return 0;
    const std::string reason = SocketErrorText();
    Close();
    Error("Error into \"recv\": \"" + reason + "\"");
}

std::string TQuenzelClientSocket::ReadWaiting(int count)
{
    std::string raw(static_cast<std::size_t>(count), '\0');
    raw.resize(static_cast<std::size_t>(std::max(0, ReceiveBuf(raw.data(), count))));
    if (!tls_)
        return raw;
    std::string plain;
    if (!tls_->Open(raw, plain)) {
        Close();
        Error("Error into \"recv\": \"TLS record refused\"");
    }
    return plain;
}

void TQuenzelClientSocket::AppendLog(const std::string& text)
{
    const std::size_t cut = sizeof kSocketLogCut - 1;
    if (log_.size() >= kMaxSocketLogBytes + cut)
        return;
    if (log_.size() + text.size() <= kMaxSocketLogBytes) {
        log_ += text;
        return;
    }
    log_.append(text, 0, kMaxSocketLogBytes > log_.size() ? kMaxSocketLogBytes - log_.size() : 0);
    log_ += kSocketLogCut;
}

std::string TQuenzelClientSocket::ReceiveText()
{
    std::string text;
    const DWORD begun = GetTickCount();
    int waiting = ReceiveBuf(nullptr, -1);
    while (waiting > 0) {
        // One byte past the limit is enough to know the reply is too long.
        const int room = static_cast<int>(kMaxReplyBytes - text.size() + 1);
        const std::string piece =
            ReadWaiting(type_ == SOCK_DGRAM ? static_cast<int>(kDatagramSize) : std::min(waiting, room));
        text += piece;
        AppendLog(piece);
        if (text.size() > kMaxReplyBytes)
            Error("The server's reply is longer than " + std::to_string(kMaxReplyBytes) + " bytes.");
        if (GetTickCount() - begun > timeoutMs_)
            Error("The server's reply did not end within " + std::to_string(timeoutMs_ / 1000) + " seconds.");
        waiting = 0;
        if (type_ == SOCK_DGRAM)
            break; // one datagram is one answer
        // The socket is looked at once more after the quiet time: a thread that was not
        // scheduled for that long must not take bytes that came meanwhile for silence.
        const DWORD start = GetTickCount();
        for (;;) {
            const bool quiet = GetTickCount() - start >= kQuietMs;
            waiting = ReceiveBuf(nullptr, -1);
            if (waiting > 0 || !connected_ || quiet)
                break;
            Sleep(1);
        }
    }
    return text;
}

std::string TQuenzelClientSocket::GetFullText()
{
    const DWORD start = GetTickCount();
    while (true) {
        std::string text = ReceiveText();
        if (!text.empty() || GetTickCount() - start >= timeoutMs_)
            return text;
        Sleep(1);
    }
}

std::string TQuenzelClientSocket::ReceiveFullText()
{
    std::string text = GetFullText();
    if (text.empty())
        Error("Socket timeout.");
    return text;
}

void TQuenzelClientSocket::Error(const std::string& message)
{
    std::string text = message;
    if (text.find(log_) == std::string::npos)
        text += "\r\nSocket log:\r\n" + log_;
    if (OnError)
        OnError(-1, text);
    if (Quiet)
        throw EQuenzelSocketAbort();
    throw EQuenzelSocketError(text);
}

void TQuenzelClientSocket::StartTls(const std::string& serverName)
{
    auto channel = std::make_unique<TTlsChannel>();
    std::string error;
    if (!channel->Handshake(socket_, serverName, timeoutMs_, error))
        Error(error);
    tls_ = std::move(channel);
    AppendLog("(TLS started)\r\n");
}

void TQuenzelClientSMTP::Open()
{
    TQuenzelClientSocket::Open();
    if (!GetText({220}))
        Error(Log());
}

bool TQuenzelClientSMTP::GetText(std::initializer_list<int> codes)
{
    lastReply_ = ReceiveFullText();
    return SmtpReplyAccepted(lastReply_, codes);
}

bool TQuenzelClientSMTP::SendCommand(const std::string& command, std::initializer_list<int> codes,
                                     bool hidden)
{
    if (command.empty())
        return false;
    std::string line = command;
    if (!line.ends_with("\r\n"))
        line += "\r\n";
    const int sent = SendText(line);
    if (sent == static_cast<int>(line.size())) {
        AppendLog(hidden ? std::string("<hidden>\r\n") : line);
        if (GetText(codes))
            return true;
    }
    Error(Log());
}

void TQuenzelClientSMTP::StartTls(const std::string& serverName)
{
    SendCommand("STARTTLS", {220});
    TQuenzelClientSocket::StartTls(serverName);
}

void SetDnsServerOverride(const TDnsServerList* servers)
{
    std::lock_guard lock(OverrideMutex());
    if (servers)
        DnsOverride() = *servers;
    else
        DnsOverride().reset();
}

std::string GetMXServerFromEmail(const std::string& address, std::uint32_t timeoutMs)
{
    const std::string domain = MailDomain(address);
    TDnsServerList servers;
    {
        std::lock_guard lock(OverrideMutex());
        if (DnsOverride())
            servers = *DnsOverride();
    }
    if (servers.addresses.empty())
        servers.addresses = SystemDnsServers();
    const std::string failure = "Cannot resolve the \"" + domain + "\" MX record.";
    const std::uint16_t id = RandomQueryId();
    const std::string query = BuildMXQuery(domain, id);
    if (query.empty())
        throw EQuenzelSocketError(failure);
    const std::uint32_t base = (timeoutMs + 150) / 3;
    for (const std::string& server : servers.addresses) {
        for (std::uint32_t attempt = 0; attempt < 3; ++attempt) {
            const std::uint32_t limit = base + 100 * attempt;
            TQuenzelClientSocket socket(server, servers.port, false, limit);
            socket.Open();
            if (socket.SendText(query) != static_cast<int>(query.size()))
                continue;
            // Datagrams that do not answer this query are passed over until the time-out.
            const DWORD start = GetTickCount();
            while (GetTickCount() - start < limit) {
                const std::string packet = socket.GetFullText();
                if (packet.empty())
                    break;
                const TMXAnswer answer = ParseMXAnswer(packet, id);
                if (answer.kind == TMXAnswerKind::Found)
                    return answer.host;
                if (answer.kind == TMXAnswerKind::Failed)
                    throw EQuenzelSocketError(failure);
            }
        }
    }
    throw EQuenzelSocketError(failure);
}

} // namespace crashreport
