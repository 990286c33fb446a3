#pragma once

// TNMUDP: a UDP datagram socket bound to a local port, with its datagrams
// announced on the user-interface thread through a window message. Every
// datagram that arrives is received whole (a datagram left unread would stop
// further receive notices), then handed to OnDataReceived.

#include "persistence/Component.h"
#include "socket/Socket.h"
#include "runtime/MessageOnlyWindow.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class TNMUDP : public TComponent {
public:
    TNMUDP(TComponent* owner, std::string name);
    ~TNMUDP() override;

    // Binds every local address at `port` and starts the receive notices.
    // Throws SocketError when the port cannot be bound.
    void Listen(std::uint16_t port);
    bool Listening() const { return socket_.Valid(); }
    std::uint16_t LocalPort() const { return localPort_; }

    // Sends one datagram to host:port; false (and OnStatus, OnInvalidHost or
    // OnBufferInvalid) when it fails.
    bool SendBuffer(const std::string& host, std::uint16_t port, std::string_view bytes);

    // A datagram: its bytes, the sender's port and dotted IPv4 address.
    std::function<void(std::string_view bytes, std::uint16_t fromPort, const std::string& fromIP)>
        OnDataReceived;
    // A failed receive or send, with the failure's text.
    std::function<void(const std::string& status)> OnStatus;
    // A send to a host that is not a dotted IPv4 address.
    std::function<void(const std::string& host)> OnInvalidHost;
    // A datagram that cannot be handed on whole: one without bytes, or one
    // the receive had to cut. It is taken off the socket and dropped.
    std::function<void()> OnStreamInvalid;
    // A send without bytes: nothing goes out.
    std::function<void()> OnBufferInvalid;

private:
    bool Notice(UINT message, WPARAM wParam, LPARAM lParam);
    void ReceiveOne();
    void Status(const std::string& text) const;
    void StreamInvalid() const;

    WinsockSession winsock_;
    TMessageOnlyWindow window_; // receives the socket notices
    UniqueSocket socket_;
    std::uint16_t localPort_ = 0;
};
