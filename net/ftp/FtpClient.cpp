// FTP client: control and data connections announced through window messages.
#include "ftp/FtpClient.h"

#include "text/AnsiText.h"
#include "windowing/Application.h"
#include "ftp/FtpPortArgument.h"
#include "runtime/MessageOnlyWindow.h"
#include "socket/MessageWait.h"
#include "support/WinHandles.h"

#include <ws2tcpip.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <memory>

namespace {

const wchar_t kFtpClass[] = L"Sonvelo.Net.Ftp";
const UINT kControlMessage = WM_APP + 1;
const UINT kListenMessage = WM_APP + 2;
const UINT kDataMessage = WM_APP + 3;
const std::size_t kBlockSize = 65536;
// Control connection reads (of 4 KiB) per socket notice.
const int kControlReadsPerNotice = 16;
// Replies one command may get (a greeting, a preliminary and a final reply, an abort's two):
// more is a flood.
const int kMaxRepliesPerCommand = 16;

std::string WinsockText(const char* what, int error)
{
    return std::string(what) + " (Winsock error " + std::to_string(error) + ")";
}

} // namespace

TFtpClient::TFtpClient(TComponent* owner, std::string name)
    : TComponent(owner, std::move(name)),
      window_(kFtpClass,
              [this](UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
                  if (message < kControlMessage || message > kDataMessage)
                      return false;
                  result = 0;
                  RunEvent([&] {
                      SocketNotice(message, static_cast<SOCKET>(wParam), WSAGETSELECTEVENT(lParam),
                                   WSAGETSELECTERROR(lParam));
                  });
                  return true;
              }),
      wake_(CreateEventW(nullptr, TRUE, FALSE, nullptr))
{
    if (!wake_)
        throw SocketError("Cannot create the notice window of " + Name());
    getWatch_.OnTimer = [this] { RunEvent([this] { GetWatchTick(); }); };
}

TFtpClient::~TFtpClient()
{
    // No events from a client being destroyed.
    OnSessionClosed = nullptr;
    OnRequestDone = nullptr;
    CloseControl(0);
}

// ---- synchronous operations

bool TFtpClient::BeginSync(const char* operation)
{
    if (busy_) {
        errorMessage_ = std::string(operation) + ": the FTP client is busy";
        return false;
    }
    busy_ = true;
    replies_.clear();
    return true;
}

void TFtpClient::EndSync()
{
    busy_ = false;
    // A wait of this client further out re-checks its condition.
    Wake();
}

namespace {
struct SyncScope {
    TFtpClient* client;
    void (TFtpClient::*end)();
    ~SyncScope() { (client->*end)(); }
};
} // namespace

bool TFtpClient::Fail(const std::string& error)
{
    errorMessage_ = error;
    return false;
}

bool TFtpClient::FailReply(const FtpReply& reply)
{
    return Fail(reply.LastLine());
}

namespace {
// Counts a wait of the client for as long as it runs.
struct WaitScope {
    int& waits;
    ~WaitScope() { --waits; }
};
} // namespace

void TFtpClient::Wake()
{
    // Every wait resets the event before it looks, so none running: nothing to tell.
    if (waits_ > 0)
        SetEvent(wake_.Get());
}

void TFtpClient::Activity()
{
    ++activity_;
    lastActivity_ = GetTickCount64();
    Wake();
}

int TFtpClient::ReplyBound() const
{
    return std::max(kReplyBoundFactor * timeoutSeconds_, kReplyBoundFloor);
}

TFtpClient::WaitBound TFtpClient::Bound(std::string what) const
{
    const int seconds = ReplyBound();
    return {std::move(what), seconds, GetTickCount64() + static_cast<ULONGLONG>(seconds) * 1000};
}

template <class Condition>
bool TFtpClient::WaitUntil(Condition condition, const WaitBound& bound)
{
    const ULONGLONG span = static_cast<ULONGLONG>(timeoutSeconds_) * 1000;
    ULONGLONG deadline = GetTickCount64() + span;
    std::uint64_t seen = activity_;
    ++waits_;
    const WaitScope scope{waits_};
    for (;;) {
        ResetEvent(wake_.Get());
        if (condition())
            return true;
        if (!connected_ && !connecting_)
            return Fail(closeReason_.empty() ? "Connection closed" : closeReason_);
        const ULONGLONG now = GetTickCount64();
        // Waits for the server's silence, not for a slow transfer.
        if (activity_ != seen) {
            seen = activity_;
            deadline = now + span;
        }
        if (now >= deadline) {
            bound.silent = true;
            Abort();
            return Fail("426 Timeout");
        }
        // A server that keeps sending without ever completing is no better than a silent one.
        if (now >= bound.end) {
            bound.passed = true;
            if (!bound.keepsSession)
                Abort();
            return Fail("426 Timeout: " + bound.what + " did not complete within " +
                        std::to_string(bound.seconds) + " sec");
        }
        try {
            WaitDispatchingMessages(wake_.Get(), static_cast<DWORD>(std::min(deadline, bound.end) - now));
        } catch (const WaitCancelled& cancelled) {
            Abort();
            return Fail(cancelled.what());
        }
    }
}

bool TFtpClient::WaitReply(FtpReply& reply, bool preliminary)
{
    return WaitReply(reply, Bound(awaited_), preliminary);
}

bool TFtpClient::WaitReply(FtpReply& reply, const WaitBound& bound, bool preliminary)
{
    // Preliminary replies do not start the bound again.
    for (;;) {
        if (!WaitUntil([this] { return !replies_.empty(); }, bound))
            return false;
        reply = std::move(replies_.front());
        replies_.pop_front();
        if (preliminary || !reply.Preliminary())
            return true;
    }
}

bool TFtpClient::Connect()
{
    if (!BeginSync("Connect"))
        return false;
    const SyncScope scope{this, &TFtpClient::EndSync};
    if (control_.Valid())
        CloseControl(0);
    errorMessage_.clear();
    closeReason_.clear();
    flooded_ = false;
    repliesToCommand_ = 0;

    unsigned port = 0;
    const auto parsed = std::from_chars(Port.data(), Port.data() + Port.size(), port);
    if (parsed.ec != std::errc() || parsed.ptr != Port.data() + Port.size() || port == 0 || port > 65535)
        return Fail("Invalid port \"" + Port + "\"");
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* found = nullptr;
    if (getaddrinfo(HostName.c_str(), Port.c_str(), &hints, &found) != 0 || !found)
        return Fail("Cannot resolve \"" + HostName + "\"");
    const AddressList addresses(found);
    peer_ = *reinterpret_cast<const sockaddr_in*>(found->ai_addr);

    control_.Reset(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    if (!control_.Valid())
        return Fail(WinsockText("Cannot create a socket", WSAGetLastError()));
    if (WSAAsyncSelect(control_.Get(), window_.Handle(), kControlMessage,
                       FD_CONNECT | FD_READ | FD_WRITE | FD_CLOSE) != 0) {
        const int error = WSAGetLastError();
        CloseSocket(control_, kControlMessage);
        return Fail(WinsockText("Cannot watch the socket", error));
    }
    connecting_ = true;
    connectError_ = 0;
    if (connect(control_.Get(), reinterpret_cast<const sockaddr*>(&peer_), sizeof peer_) != 0) {
        const int error = WSAGetLastError();
        if (error != WSAEWOULDBLOCK) {
            connecting_ = false;
            CloseSocket(control_, kControlMessage);
            return Fail(WinsockText("Connection failed", error));
        }
    }
    if (!WaitUntil([this] { return !connecting_; }, Bound("the connection")))
        return false;
    if (!connected_) {
        CloseSocket(control_, kControlMessage);
        if (connectError_ != 0)
            return Fail(WinsockText("Connection failed", connectError_));
        // Connected and closed again before the wait looked: by the server, or
        // by the client for what the server sent.
        return Fail(closeReason_.empty() ? "Connection closed" : closeReason_);
    }

    FtpReply reply;
    awaited_ = "the greeting";
    if (!WaitReply(reply))
        return false;
    if (!reply.Positive())
        return FailReply(reply);
    Send("USER " + UserName);
    if (!WaitReply(reply))
        return false;
    if (reply.code == 230)
        return true;
    if (reply.code != 331 && reply.code != 332)
        return FailReply(reply);
    Send("PASS " + PassWord);
    if (!WaitReply(reply))
        return false;
    if (reply.code != 230 && reply.code != 202)
        return FailReply(reply);
    return true;
}

bool TFtpClient::OpenLocalFile()
{
    const DWORD share = ShareLocalFile ? FILE_SHARE_READ | FILE_SHARE_WRITE : 0;
    localFile_.Reset(CreateFileW(ToWide(LocalFileName).c_str(), GENERIC_WRITE, share, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!localFile_)
        return Fail("Cannot create " + LocalFileName + " (error " + std::to_string(GetLastError()) + ")");
    return true;
}

bool TFtpClient::SendPort()
{
    sockaddr_in local{};
    int length = sizeof local;
    if (getsockname(control_.Get(), reinterpret_cast<sockaddr*>(&local), &length) != 0)
        return Fail(WinsockText("No local address", WSAGetLastError()));
    local.sin_port = 0;
    listen_.Reset(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    if (!listen_.Valid() ||
        bind(listen_.Get(), reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
        listen(listen_.Get(), 2) != 0 ||
        WSAAsyncSelect(listen_.Get(), window_.Handle(), kListenMessage, FD_ACCEPT) != 0) {
        const int error = WSAGetLastError();
        CloseSocket(listen_, kListenMessage);
        return Fail(WinsockText("Cannot open a data port", error));
    }
    length = sizeof local;
    getsockname(listen_.Get(), reinterpret_cast<sockaddr*>(&local), &length);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&local.sin_addr);
    CloseSocket(data_, kDataMessage);
    dataOpen_ = false;
    dataDone_ = false;
    dataAccepted_ = false;
    listingBytes_ = 0;
    listingStopped_ = false;
    listingError_.clear();
    Send("PORT " + FtpPortArgument({bytes[0], bytes[1], bytes[2], bytes[3]}, ntohs(local.sin_port)));
    return true;
}

bool TFtpClient::Dir()
{
    if (!BeginSync("Dir"))
        return false;
    const SyncScope scope{this, &TFtpClient::EndSync};
    struct DataScope {
        TFtpClient* client;
        ~DataScope()
        {
            client->CloseData();
            client->CloseSocket(client->listen_, kListenMessage);
        }
    } dataScope{this};
    if (!connected_ || getStep_ != GetStep::None)
        return Fail(connected_ ? "A transfer is running" : "Not connected");
    FtpReply reply;
    Send("TYPE I");
    if (!WaitReply(reply))
        return false;
    if (!reply.Positive())
        return FailReply(reply);
    if (!SendPort())
        return false;
    if (!WaitReply(reply))
        return false;
    if (!reply.Positive())
        return FailReply(reply);
    if (!OpenLocalFile())
        return false;
    Send("LIST");
    // LIST's replies and the data between them: one bound for all. A listing
    // slower than that is cut, as one too long is: the session itself is fine.
    WaitBound listing = Bound("the listing");
    listing.keepsSession = true;
    // A wait that failed: at the bound the listing is cut, else the session is gone.
    const auto failed = [&] {
        if (!listing.passed)
            return false;
        return StopListing("Listing not complete within " + std::to_string(listing.seconds) +
                           " sec: stopped");
    };
    if (!WaitReply(reply, listing, true))
        return failed();
    if (reply.Preliminary()) {
        if (!WaitUntil([this] { return dataDone_ || listingStopped_ || !listingError_.empty(); }, listing)) {
            // Silence after LIST was taken, and no data connection ever came: the server could not
            // open it (a firewall between the two, say).
            if (listing.silent && !dataAccepted_)
                return Fail("426 Timeout: the server opened no data connection");
            return failed();
        }
        if (!listingError_.empty())
            return StopListing(listingError_);
        if (listingStopped_)
            return StopListing("Listing longer than " + std::to_string(MaxListingBytes) + " bytes: stopped");
        if (!WaitReply(reply, listing))
            return failed();
    }
    if (!reply.Positive())
        return FailReply(reply);
    return true;
}

bool TFtpClient::StopListing(const std::string& why)
{
    CloseData();
    CloseSocket(listen_, kListenMessage);
    // The server answers the closed data connection, or the one it could not open; that answer is LIST's.
    // A wait that fails ends the session as well: the error keeps both causes.
    FtpReply reply;
    if (!WaitReply(reply))
        return Fail(why + "; then " + errorMessage_);
    return Fail(why);
}

bool TFtpClient::AbortXfer()
{
    if (!connected_)
        return Fail("Not connected");
    if (!BeginSync("AbortXfer"))
        return false;
    const SyncScope scope{this, &TFtpClient::EndSync};
    getStep_ = GetStep::None;
    CloseData();
    CloseSocket(listen_, kListenMessage);
    Send("ABOR");
    // A transfer in progress answers first for itself (426), then for ABOR: both within one bound.
    const WaitBound bound = Bound(awaited_);
    FtpReply reply;
    do {
        if (!WaitReply(reply, bound))
            return false;
    } while (reply.code >= 400 && reply.code < 500);
    return reply.Positive() || FailReply(reply);
}

void TFtpClient::Abort()
{
    closeReason_ = "Connection aborted";
    CloseControl(0);
}

bool TFtpClient::Quit()
{
    if (!connected_)
        return true;
    if (!BeginSync("Quit"))
        return false;
    const SyncScope scope{this, &TFtpClient::EndSync};
    Send("QUIT");
    FtpReply reply;
    const bool answered = WaitReply(reply);
    closeReason_ = "Connection closed after QUIT";
    CloseControl(0);
    return answered;
}

// ---- asynchronous retrieve

bool TFtpClient::Get()
{
    if (!connected_)
        return Fail("Not connected");
    if (busy_ || getStep_ != GetStep::None)
        return Fail("Get: the FTP client is busy");
    bytesReceived_ = 0;
    getFinalReply_ = false;
    dataDone_ = false;
    getStep_ = GetStep::Type;
    lastActivity_ = GetTickCount64();
    getWatch_.SetInterval(static_cast<UINT>(timeoutSeconds_) * 1000);
    getWatch_.SetEnabled(true);
    Send("TYPE I");
    return true;
}

void TFtpClient::GetWatchTick()
{
    if (getStep_ == GetStep::None) {
        getWatch_.SetEnabled(false);
        return;
    }
    // The watch looks when the time-out would end, counted from the last event.
    const ULONGLONG now = GetTickCount64();
    const ULONGLONG deadline = lastActivity_ + static_cast<ULONGLONG>(timeoutSeconds_) * 1000;
    if (now >= deadline)
        FinishGet(false, "426 Timeout: nothing received for " + std::to_string(timeoutSeconds_) + " sec");
    else
        getWatch_.SetInterval(static_cast<UINT>(deadline - now));
}

void TFtpClient::HandleGetReply(const FtpReply& reply)
{
    if (reply.Preliminary()) {
        if (getStep_ == GetStep::Retr)
            getStep_ = GetStep::Transfer;
        return;
    }
    if (!reply.Positive()) {
        FinishGet(false, reply.LastLine());
        return;
    }
    switch (getStep_) {
    case GetStep::Type:
        getStep_ = GetStep::Port;
        if (!SendPort())
            FinishGet(false, errorMessage_);
        break;
    case GetStep::Port:
        if (!OpenLocalFile()) {
            FinishGet(false, errorMessage_);
            break;
        }
        getStep_ = GetStep::Retr;
        Send("RETR " + HostFileName);
        break;
    case GetStep::Retr:
    case GetStep::Transfer:
        getFinalReply_ = true;
        CheckGetDone();
        break;
    case GetStep::None:
        break;
    }
}

void TFtpClient::CheckGetDone()
{
    if ((getStep_ == GetStep::Retr || getStep_ == GetStep::Transfer) && getFinalReply_ && dataDone_)
        FinishGet(true, {});
}

void TFtpClient::FinishGet(bool succeeded, const std::string& error)
{
    getStep_ = GetStep::None;
    getWatch_.SetEnabled(false);
    CloseData();
    CloseSocket(listen_, kListenMessage);
    if (!succeeded)
        errorMessage_ = error;
    if (OnRequestDone)
        OnRequestDone(*this, succeeded);
}

// ---- sending

void TFtpClient::Send(const std::string& command)
{
    repliesToCommand_ = 0;
    awaited_ = "the reply to " + command.substr(0, command.find(' '));
    if (OnCommand)
        OnCommand(*this, command);
    output_ += command + "\r\n";
    FlushOutput();
}

void TFtpClient::FlushOutput()
{
    while (!output_.empty() && control_.Valid()) {
        const int sent = send(control_.Get(), output_.data(), static_cast<int>(output_.size()), 0);
        if (sent < 0)
            return; // the rest goes with the next write notice; a failure shows as a close
        output_.erase(0, static_cast<std::size_t>(sent));
    }
}

// ---- socket notices

template <class Handler>
void TFtpClient::RunEvent(Handler handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        if (!OnBgException)
            throw;
        OnBgException(*this, error.what());
    }
}

void TFtpClient::SocketNotice(UINT message, SOCKET socket, int event, int error)
{
    // Notices of sockets since closed are dropped.
    if (message == kControlMessage && control_.Valid() && socket == control_.Get())
        ControlNotice(event, error);
    else if (message == kListenMessage && listen_.Valid() && socket == listen_.Get())
        ListenNotice(error);
    else if (message == kDataMessage && data_.Valid() && socket == data_.Get())
        DataNotice(event);
}

void TFtpClient::ControlNotice(int event, int error)
{
    Activity();
    switch (event) {
    case FD_CONNECT:
        connecting_ = false;
        if (error != 0) {
            connectError_ = error;
            return;
        }
        connected_ = true;
        if (OnSessionConnected)
            OnSessionConnected(*this);
        break;
    case FD_READ:
        ReadControl(false);
        break;
    case FD_WRITE:
        FlushOutput();
        break;
    case FD_CLOSE:
        ReadControl(true);
        CloseControl(static_cast<unsigned>(error));
        break;
    default:
        break;
    }
}

void TFtpClient::ReadControl(bool closing)
{
    std::array<char, 4096> buffer;
    // A few blocks per notice, then back to the message loop (the socket posts another notice
    // while data is left), unless the connection is closing.
    for (int round = 0; control_.Valid() && (closing || round < kControlReadsPerNotice); ++round) {
        const int count = recv(control_.Get(), buffer.data(), static_cast<int>(buffer.size()), 0);
        if (count < 0) {
            const int error = WSAGetLastError();
            if (error != WSAEWOULDBLOCK)
                CloseControl(static_cast<unsigned>(error));
            return;
        }
        if (count == 0) {
            CloseControl(0);
            return;
        }
        try {
            reader_.Feed(buffer.data(), static_cast<std::size_t>(count));
        } catch (const FtpProtocolError& error) {
            closeReason_ = error.what();
            CloseControl(0);
            return;
        }
        while (reader_.HasReply()) {
            // A server that answers one command again and again floods the session: it ends.
            if (++repliesToCommand_ > kMaxRepliesPerCommand) {
                closeReason_ = "The server sent more than " + std::to_string(kMaxRepliesPerCommand) +
                               " replies to one command";
                flooded_ = true;
                // What it sent answers nothing that comes after.
                replies_.clear();
                CloseControl(0);
                return;
            }
            FtpReply reply = reader_.TakeReply();
            lastResponse_ = reply.LastLine();
            if (OnResponse)
                OnResponse(*this);
            if (getStep_ != GetStep::None)
                HandleGetReply(reply);
            else
                replies_.push_back(std::move(reply));
            Wake();
            // A handler may have closed the connection.
            if (!control_.Valid())
                return;
        }
    }
}

void TFtpClient::ListenNotice(int error)
{
    if (error != 0)
        return;
    sockaddr_in from{};
    int length = sizeof from;
    UniqueSocket accepted(accept(listen_.Get(), reinterpret_cast<sockaddr*>(&from), &length));
    if (!accepted.Valid())
        return;
    // Only the server may connect to the data port; anyone else is turned away.
    if (from.sin_family != AF_INET || from.sin_addr.s_addr != peer_.sin_addr.s_addr || dataOpen_)
        return;
    if (WSAAsyncSelect(accepted.Get(), window_.Handle(), kDataMessage, FD_READ | FD_CLOSE) != 0)
        return;
    data_ = std::move(accepted);
    dataOpen_ = true;
    dataAccepted_ = true;
    CloseSocket(listen_, kListenMessage);
    Activity();
}

void TFtpClient::DataNotice(int event)
{
    Activity();
    if (event == FD_READ) {
        ReadData(false);
        return;
    }
    if (event == FD_CLOSE) {
        while (data_.Valid())
            ReadData(true);
    }
}

void TFtpClient::ReadData(bool closing)
{
    std::vector<char> buffer(kBlockSize);
    int count = recv(data_.Get(), buffer.data(), static_cast<int>(buffer.size()), 0);
    // Nothing to read yet, unless the connection has closed.
    if (count < 0 && WSAGetLastError() == WSAEWOULDBLOCK && !closing)
        return;
    if (count <= 0) {
        CloseData();
        dataDone_ = true;
        Wake();
        CheckGetDone();
        return;
    }
    const bool listing = getStep_ == GetStep::None;
    if (listing && listingBytes_ + count > MaxListingBytes) {
        // The rest of an endless listing is not wanted: keep what fits, close.
        count = static_cast<int>(std::max<std::int64_t>(0, MaxListingBytes - listingBytes_));
        listingStopped_ = true;
    }
    if (localFile_) {
        DWORD written = 0;
        if (!WriteFile(localFile_.Get(), buffer.data(), static_cast<DWORD>(count), &written, nullptr) ||
            written != static_cast<DWORD>(count)) {
            const std::string why =
                "Cannot write " + LocalFileName + " (error " + std::to_string(GetLastError()) + ")";
            if (getStep_ != GetStep::None) {
                FinishGet(false, why);
            } else {
                // Dir stops the listing and says why.
                listingError_ = why;
                CloseData();
                Wake();
            }
            return;
        }
    }
    bytesReceived_ += count;
    if (listing) {
        listingBytes_ += count;
        if (listingStopped_) {
            CloseData();
            Wake();
        }
        return;
    }
    if (getStep_ == GetStep::Retr || getStep_ == GetStep::Transfer) {
        if (OnProgress)
            OnProgress(*this, bytesReceived_);
    }
}

// ---- closing

// The notices a closed socket left queued go with it: the next socket of its kind
// may get the same handle value and must not take them for its own.
void TFtpClient::CloseSocket(UniqueSocket& socket, UINT notice)
{
    if (!socket.Valid())
        return;
    socket.Reset();
    MSG dropped;
    while (PeekMessageW(&dropped, window_.Handle(), notice, notice, PM_REMOVE | PM_QS_POSTMESSAGE)) {
    }
}

void TFtpClient::CloseData()
{
    CloseSocket(data_, kDataMessage);
    dataOpen_ = false;
    localFile_.Reset();
}

void TFtpClient::CloseControl(unsigned error)
{
    const bool wasConnected = connected_;
    // A retrieve the close cuts short ends as failed, with the reason.
    const bool getCut = getStep_ != GetStep::None;
    connected_ = false;
    connecting_ = false;
    getStep_ = GetStep::None;
    getWatch_.SetEnabled(false);
    CloseSocket(control_, kControlMessage);
    CloseSocket(listen_, kListenMessage);
    CloseData();
    output_.clear();
    reader_.Clear();
    Activity();
    if (getCut) {
        errorMessage_ = !closeReason_.empty() ? closeReason_
                        : error != 0          ? "Connection closed (error " + std::to_string(error) + ")"
                                              : "Connection closed";
        if (OnRequestDone)
            OnRequestDone(*this, false);
    }
    if (wasConnected && OnSessionClosed)
        OnSessionClosed(*this, error);
}
