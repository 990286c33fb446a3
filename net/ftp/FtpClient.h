#pragma once

// TFtpClient: an FTP client over Winsock for the user-interface thread.
// Active data connections only (PORT with the control connection's local
// address); a data connection is taken only from the control connection's
// peer. Connect, Dir, AbortXfer and Quit are synchronous: they wait for the
// server while dispatching the thread's window messages. Each wait has two
// bounds: the server's silence (Timeout() seconds without a byte fail with
// "426 Timeout"), and the whole of a reply, or of Dir's listing, which must
// be complete within ReplyBound() seconds however steadily the bytes drip
// in (kReplyBoundFactor times Timeout(), at least kReplyBoundFloor seconds;
// the failure names what did not complete, "426 Timeout: the greeting did
// not complete within 4 sec"). A wait that fails drops the connection, but
// for Dir's listing past its bound or its size, or not written: only the
// transfer ends, and the session goes on.
// Abort(), from inside a wait's message dispatch too, drops the connection
// at once and the waiting operation fails with "Connection aborted".
// Get is asynchronous: it returns at once, writes every block it receives
// straight through to the local file and raises OnProgress per block and
// OnRequestDone at the end; it fails when neither a reply nor data arrives
// for Timeout() seconds, and a slow but live download has no total bound.
// All events run on the thread that created the client, inside its window
// messages.

#include "persistence/Component.h"
#include "ftp/FtpReplyReader.h"
#include "runtime/MessageOnlyWindow.h"
#include "socket/Socket.h"
#include "runtime/Timer.h"
#include "support/WinHandles.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

class TFtpClient : public TComponent {
public:
    TFtpClient(TComponent* owner, std::string name);
    ~TFtpClient() override;

    // Session settings, read when an operation starts.
    std::string HostName;
    std::string Port = "21"; // decimal text
    std::string UserName;
    std::string PassWord;
    std::string HostFileName;    // file that Get retrieves
    std::string LocalFileName;   // where Dir and Get write (created anew)
    bool ShareLocalFile = false; // others may read and write the local file meanwhile
    // Dir stops a listing that grows beyond this and fails.
    std::int64_t MaxListingBytes = 1 << 20;

    void SetTimeout(int seconds) { timeoutSeconds_ = seconds < 1 ? 1 : seconds; }
    int Timeout() const { return timeoutSeconds_; }
    // Seconds a whole reply or listing may take: a multiple of the time-out, and never so short that a
    // healthy server on a loaded machine misses it at a time-out of 1 s.
    static constexpr int kReplyBoundFactor = 3;
    static constexpr int kReplyBoundFloor = 4;
    int ReplyBound() const;

    // Control connection, USER and PASS. A refused login keeps the control
    // connection open; the next Connect closes it first.
    bool Connect();
    // TYPE I, PORT and LIST; the listing goes into the local file, at most
    // MaxListingBytes of it and what arrives within ReplyBound(). A listing
    // stopped at either limit, or by a local file that cannot be written,
    // fails, and the session stays connected unless the server then drops it
    // (the error then says both).
    bool Dir();
    // TYPE I, PORT and RETR of HostFileName into the local file, in the
    // background. False when it cannot start (not connected, busy).
    bool Get();
    // ABOR: ends a transfer and waits for the server's answer.
    bool AbortXfer();
    // Drops every connection at once; a synchronous operation waiting meanwhile fails.
    void Abort();
    // QUIT, then closes the connection.
    bool Quit();

    bool Connected() const { return connected_; }
    // A synchronous operation is under way (an event may be running inside its wait).
    bool Busy() const { return busy_; }
    bool Transferring() const { return getStep_ != GetStep::None; }
    // Last reply line received, and the text of the last failure.
    const std::string& LastResponse() const { return lastResponse_; }
    const std::string& ErrorMessage() const { return errorMessage_; }
    // The server sent more replies to one command than any command gets, and
    // the connection was dropped for it (until the next Connect).
    bool Flooded() const { return flooded_; }
    std::int64_t BytesReceived() const { return bytesReceived_; }

    // The control connection is established.
    std::function<void(TFtpClient&)> OnSessionConnected;
    // A command goes to the server (its full text).
    std::function<void(TFtpClient&, const std::string& command)> OnCommand;
    // A reply arrived; LastResponse() holds its last line.
    std::function<void(TFtpClient&)> OnResponse;
    // The control connection closed (0, or the socket error that closed it).
    std::function<void(TFtpClient&, unsigned error)> OnSessionClosed;
    // A block of Get's file arrived and is on disk; the count so far.
    std::function<void(TFtpClient&, std::int64_t bytes)> OnProgress;
    // Get ended: true when the whole file arrived, else ErrorMessage() says why
    // (a close that cuts it short raises it before OnSessionClosed).
    std::function<void(TFtpClient&, bool succeeded)> OnRequestDone;
    // An error inside an event of the client (a handler's or the client's own).
    std::function<void(TFtpClient&, const std::string& message)> OnBgException;

private:
    enum class GetStep { None, Type, Port, Retr, Transfer };

    void SocketNotice(UINT message, SOCKET socket, int event, int error);
    void ControlNotice(int event, int error);
    void ListenNotice(int error);
    void DataNotice(int event);
    // Reads the control connection: a few blocks, or all that is left when `closing`.
    void ReadControl(bool closing);
    void ReadData(bool closing);
    void HandleGetReply(const FtpReply& reply);
    void FinishGet(bool succeeded, const std::string& error);
    void CheckGetDone();
    void GetWatchTick();
    template <class Handler>
    void RunEvent(Handler handler);

    bool BeginSync(const char* operation);
    void EndSync();
    void Send(const std::string& command);
    void FlushOutput();
    // What a wait is for, and when it must be over whatever the server sends meanwhile.
    struct WaitBound {
        std::string what; // "the greeting", "the reply to USER", "the listing"
        int seconds = 0;
        ULONGLONG end = 0; // tick count
        // Past the bound the connection stays: the caller ends what overran.
        bool keepsSession = false;
        mutable bool passed = false; // the wait ended at the bound
        mutable bool silent = false; // the wait ended on the server's silence
    };
    // A bound of ReplyBound() seconds from now.
    WaitBound Bound(std::string what) const;
    // Waits for the next reply (a final one unless preliminary ones are
    // wanted) within `bound`, by default the bound of the reply to the last
    // command sent; false after a failure (ErrorMessage() says which).
    bool WaitReply(FtpReply& reply, bool preliminary = false);
    bool WaitReply(FtpReply& reply, const WaitBound& bound, bool preliminary = false);
    // Waits until the condition holds; false on the server's silence, past the
    // bound, or on a lost connection.
    template <class Condition>
    bool WaitUntil(Condition condition, const WaitBound& bound);
    // Sets the event the waits sleep on, when one runs.
    void Wake();
    // An event of the connection: the time-outs count from here.
    void Activity();
    bool Fail(const std::string& error);
    bool FailReply(const FtpReply& reply);
    bool SendPort();
    bool OpenLocalFile();
    // Ends Dir's transfer, takes the server's answer to LIST and fails with `why`.
    bool StopListing(const std::string& why);
    void CloseControl(unsigned error);
    void CloseData();
    void CloseSocket(UniqueSocket& socket, UINT notice);

    WinsockSession winsock_;
    TMessageOnlyWindow window_; // receives the socket notices
    KernelHandle wake_;         // set whenever something the waits look at changed
    int timeoutSeconds_ = 15;
    bool busy_ = false; // a synchronous operation is waiting
    bool connecting_ = false;
    int connectError_ = 0;
    bool connected_ = false;
    UniqueSocket control_;
    sockaddr_in peer_{}; // the server's address
    UniqueSocket listen_;
    UniqueSocket data_;
    bool dataOpen_ = false;     // a data connection was accepted and is still open
    bool dataDone_ = false;     // the data connection was accepted and has closed
    bool dataAccepted_ = false; // a data connection came since the last PORT
    std::int64_t listingBytes_ = 0;
    bool listingStopped_ = false; // Dir closed a listing that grew too long
    std::string listingError_;    // why Dir closed a listing it could not write
    FileHandle localFile_;
    FtpReplyReader reader_;
    std::deque<FtpReply> replies_; // replies for the synchronous operations
    std::string closeReason_;      // why the client itself dropped the connection
    int repliesToCommand_ = 0;     // replies since the last command sent
    std::string output_;
    std::string awaited_; // the reply the next wait is for: "the reply to " + the last command's word
    std::string lastResponse_;
    std::string errorMessage_;
    bool flooded_ = false;
    std::int64_t bytesReceived_ = 0;
    GetStep getStep_ = GetStep::None;
    bool getFinalReply_ = false; // RETR's final reply came
    std::uint64_t activity_ = 0; // grows with every event
    ULONGLONG lastActivity_ = 0; // when the last event came (or the Get began)
    int waits_ = 0;              // waits running (WaitUntil), nested ones too
    // Ends a Get that hears nothing for Timeout() seconds: it ticks when the
    // time-out would end.
    TTimer getWatch_{nullptr, "GetWatch", 1000, false};
};
