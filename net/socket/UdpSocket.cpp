#include "socket/UdpSocket.h"

#include "windowing/Application.h"
#include "runtime/MessageOnlyWindow.h"

#include <ws2tcpip.h>

#include <vector>

namespace {

const wchar_t kUdpClass[] = L"Sonvelo.Net.Udp";
const UINT kSocketMessage = WM_APP + 1;
// The largest UDP payload: any datagram fits and is taken whole.
const int kMaxDatagram = 65536;

std::string ErrorText(const char* what, int error)
{
    return std::string(what) + " failed (Winsock error " + std::to_string(error) + ")";
}

} // namespace

TNMUDP::TNMUDP(TComponent* owner, std::string name)
    : TComponent(owner, std::move(name)),
      window_(kUdpClass, [this](UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
          result = 0;
          return Notice(message, wParam, lParam);
      })
{
}

TNMUDP::~TNMUDP()
{
    socket_.Reset();
}

void TNMUDP::Listen(std::uint16_t port)
{
    UniqueSocket socket(::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP));
    if (!socket.Valid())
        throw SocketError(ErrorText("UDP socket", WSAGetLastError()));
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    local.sin_port = htons(port);
    if (bind(socket.Get(), reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0)
        throw SocketError(ErrorText(("Binding UDP port " + std::to_string(port)).c_str(), WSAGetLastError()));
    if (WSAAsyncSelect(socket.Get(), window_.Handle(), kSocketMessage, FD_READ) != 0)
        throw SocketError(ErrorText("Receive notices", WSAGetLastError()));
    socket_ = std::move(socket);
    localPort_ = port;
}

bool TNMUDP::SendBuffer(const std::string& host, std::uint16_t port, std::string_view bytes)
{
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(port);
    if (inet_pton(AF_INET, host.c_str(), &remote.sin_addr) != 1) {
        if (OnInvalidHost)
            OnInvalidHost(host);
        return false;
    }
    if (bytes.empty()) {
        if (OnBufferInvalid)
            OnBufferInvalid();
        return false;
    }
    if (!socket_.Valid()) {
        Status("Send: socket not open");
        return false;
    }
    const int sent = sendto(socket_.Get(), bytes.data(), static_cast<int>(bytes.size()), 0,
                            reinterpret_cast<const sockaddr*>(&remote), sizeof remote);
    if (sent != static_cast<int>(bytes.size())) {
        Status(ErrorText("Send", WSAGetLastError()));
        return false;
    }
    return true;
}

void TNMUDP::ReceiveOne()
{
    if (!socket_.Valid())
        return;
    std::vector<char> buffer(kMaxDatagram);
    sockaddr_in from{};
    int fromLength = sizeof from;
    const int received = recvfrom(socket_.Get(), buffer.data(), static_cast<int>(buffer.size()), 0,
                                  reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (received < 0) {
        const int error = WSAGetLastError();
        // WSAEWOULDBLOCK: a notice already handled by an earlier receive.
        if (error == WSAEMSGSIZE)
            StreamInvalid();
        else if (error != WSAEWOULDBLOCK)
            Status(ErrorText("Receive", error));
        return;
    }
    if (received == 0) {
        StreamInvalid();
        return;
    }
    if (from.sin_family != AF_INET)
        return;
    char address[INET_ADDRSTRLEN] = {};
    if (!inet_ntop(AF_INET, &from.sin_addr, address, sizeof address))
        return;
    if (OnDataReceived)
        OnDataReceived(std::string_view(buffer.data(), static_cast<std::size_t>(received)),
                       ntohs(from.sin_port), address);
}

void TNMUDP::Status(const std::string& text) const
{
    if (OnStatus)
        OnStatus(text);
}

void TNMUDP::StreamInvalid() const
{
    if (OnStreamInvalid)
        OnStreamInvalid();
}

bool TNMUDP::Notice(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != kSocketMessage)
        return false;
    // A notice of a socket since closed is dropped.
    if (socket_.Valid() && static_cast<SOCKET>(wParam) == socket_.Get() &&
        WSAGETSELECTEVENT(lParam) == FD_READ)
        ReceiveOne();
    return true;
}
