#pragma once

// TCP sockets for the blocking clients: connect, send and receive wait on a
// socket event and dispatch window messages meanwhile (see MessageWait.h).
// Failures throw SocketError with a message naming the peer and the error.

#include <winsock2.h>

#include <cstdint>
#include <stdexcept>
#include <string>

class SocketError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Winsock is started for as long as one of these lives.
class WinsockSession {
public:
    WinsockSession();
    ~WinsockSession();
    WinsockSession(const WinsockSession&) = delete;
    WinsockSession& operator=(const WinsockSession&) = delete;
};

// A Winsock event object.
class WsaEvent {
public:
    WsaEvent();
    ~WsaEvent();
    WsaEvent(const WsaEvent&) = delete;
    WsaEvent& operator=(const WsaEvent&) = delete;
    WSAEVENT Get() const { return event_; }

private:
    WSAEVENT event_;
};

// Owns a socket handle.
class UniqueSocket {
public:
    UniqueSocket() = default;
    explicit UniqueSocket(SOCKET socket) : socket_(socket) {}
    ~UniqueSocket() { Reset(); }
    UniqueSocket(UniqueSocket&& other) noexcept : socket_(other.socket_) { other.socket_ = INVALID_SOCKET; }
    UniqueSocket& operator=(UniqueSocket&& other) noexcept;
    UniqueSocket(const UniqueSocket&) = delete;
    UniqueSocket& operator=(const UniqueSocket&) = delete;

    SOCKET Get() const { return socket_; }
    bool Valid() const { return socket_ != INVALID_SOCKET; }
    void Reset(SOCKET socket = INVALID_SOCKET);

private:
    SOCKET socket_ = INVALID_SOCKET;
};

// A connected, non-blocking TCP socket; closed with the object.
class TcpConnection {
public:
    // Resolves the host (this step blocks without dispatching) and connects
    // within the time allowed.
    TcpConnection(const std::string& host, std::uint16_t port, DWORD timeoutMs);
    ~TcpConnection();
    TcpConnection(const TcpConnection&) = delete;
    TcpConnection& operator=(const TcpConnection&) = delete;

    void SendAll(const std::string& data, DWORD timeoutMs);
    // Receives up to `capacity` bytes; 0 when the peer has closed the connection.
    std::size_t Receive(char* buffer, std::size_t capacity, DWORD timeoutMs);

    const std::string& PeerName() const { return peer_; }

private:
    // Waits for the outcome of a connect in progress: 0 or the error code.
    int WaitForConnect(DWORD timeoutMs);
    // Waits for the socket's next network event; throws on time-out.
    void WaitForEvent(DWORD timeoutMs, const char* what);
    [[noreturn]] void Fail(const std::string& what, int error) const;

    WinsockSession winsock_;
    std::string peer_;
    WsaEvent event_;
    UniqueSocket socket_;
};
