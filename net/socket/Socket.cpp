// TCP connections whose waits dispatch window messages.
#include "socket/Socket.h"

#include "socket/MessageWait.h"
#include "support/WinHandles.h"

#include <ws2tcpip.h>

#include <memory>

namespace {

std::string ErrorText(int error)
{
    return "error " + std::to_string(error);
}

} // namespace

WinsockSession::WinsockSession()
{
    WSADATA data;
    const int error = WSAStartup(MAKEWORD(2, 2), &data);
    if (error != 0)
        throw SocketError("Winsock start failed (" + ErrorText(error) + ")");
}

WinsockSession::~WinsockSession()
{
    WSACleanup();
}

WsaEvent::WsaEvent() : event_(WSACreateEvent())
{
    if (event_ == WSA_INVALID_EVENT)
        throw SocketError("Socket event creation failed (" + ErrorText(WSAGetLastError()) + ")");
}

WsaEvent::~WsaEvent()
{
    WSACloseEvent(event_);
}

UniqueSocket& UniqueSocket::operator=(UniqueSocket&& other) noexcept
{
    if (this != &other) {
        Reset(other.socket_);
        other.socket_ = INVALID_SOCKET;
    }
    return *this;
}

void UniqueSocket::Reset(SOCKET socket)
{
    if (socket_ != INVALID_SOCKET)
        closesocket(socket_);
    socket_ = socket;
}

TcpConnection::TcpConnection(const std::string& host, std::uint16_t port, DWORD timeoutMs)
    : peer_(host + ":" + std::to_string(port))
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* found = nullptr;
    const int resolveError = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (resolveError != 0)
        throw SocketError("Cannot resolve " + host + " (" + ErrorText(resolveError) + ")");
    const AddressList addresses(found);

    int lastError = WSAEHOSTUNREACH;
    for (const addrinfo* address = addresses.Get(); address; address = address->ai_next) {
        socket_.Reset(socket(address->ai_family, address->ai_socktype, address->ai_protocol));
        if (!socket_.Valid()) {
            lastError = WSAGetLastError();
            continue;
        }
        int error = 0;
        WSAResetEvent(event_.Get());
        // Makes the socket non-blocking; its events signal event_.
        if (WSAEventSelect(socket_.Get(), event_.Get(), FD_CONNECT | FD_READ | FD_WRITE | FD_CLOSE) != 0)
            error = WSAGetLastError();
        else if (connect(socket_.Get(), address->ai_addr, static_cast<int>(address->ai_addrlen)) != 0)
            error = WSAGetLastError();
        if (error == WSAEWOULDBLOCK)
            error = WaitForConnect(timeoutMs);
        if (error == 0)
            return;
        lastError = error;
        socket_.Reset();
    }
    throw SocketError("Cannot connect to " + peer_ + " (" + ErrorText(lastError) + ")");
}

TcpConnection::~TcpConnection() = default;

int TcpConnection::WaitForConnect(DWORD timeoutMs)
{
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline || !WaitDispatchingMessages(event_.Get(), static_cast<DWORD>(deadline - now)))
            return WSAETIMEDOUT;
        WSANETWORKEVENTS events{};
        if (WSAEnumNetworkEvents(socket_.Get(), event_.Get(), &events) != 0)
            return WSAGetLastError();
        if (events.lNetworkEvents & FD_CONNECT)
            return events.iErrorCode[FD_CONNECT_BIT];
    }
}

void TcpConnection::Fail(const std::string& what, int error) const
{
    throw SocketError(what + " (" + peer_ + ", " + ErrorText(error) + ")");
}

void TcpConnection::WaitForEvent(DWORD timeoutMs, const char* what)
{
    if (!WaitDispatchingMessages(event_.Get(), timeoutMs))
        Fail(std::string(what) + " timed out", WSAETIMEDOUT);
    // Resets the event; the next send or receive call tells what happened.
    WSANETWORKEVENTS events{};
    if (WSAEnumNetworkEvents(socket_.Get(), event_.Get(), &events) != 0)
        Fail(what, WSAGetLastError());
}

void TcpConnection::SendAll(const std::string& data, DWORD timeoutMs)
{
    std::size_t sent = 0;
    while (sent < data.size()) {
        const int count = send(socket_.Get(), data.data() + sent, static_cast<int>(data.size() - sent), 0);
        if (count >= 0) {
            sent += static_cast<std::size_t>(count);
            continue;
        }
        const int error = WSAGetLastError();
        if (error != WSAEWOULDBLOCK)
            Fail("Send failed", error);
        WaitForEvent(timeoutMs, "Send");
    }
}

std::size_t TcpConnection::Receive(char* buffer, std::size_t capacity, DWORD timeoutMs)
{
    for (;;) {
        const int count = recv(socket_.Get(), buffer, static_cast<int>(capacity), 0);
        if (count >= 0)
            return static_cast<std::size_t>(count);
        const int error = WSAGetLastError();
        if (error != WSAEWOULDBLOCK)
            Fail("Receive failed", error);
        WaitForEvent(timeoutMs, "Receive");
    }
}
