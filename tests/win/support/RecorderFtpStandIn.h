#pragma once

// The recorders' FTP servers (tools/recorder/recorder_sim.py ftp), started
// on loopback for the tests by a test fixture; SONVELO_RECORDER_FTP names
// their state folder. One server per fault, all at 127.0.0.2, user "[PVJD]",
// password kRecorderFtpPassword; 127.0.0.3 is the stranger of the fault "thief".

#include <cstdint>
#include <string>
#include <vector>

inline constexpr char kRecorderFtpPassword[] = "secret7";

struct RecorderFtpServer {
    std::string address;
    std::uint16_t port = 0;
    std::wstring folder; // what the server serves, as the Windows side sees it
    std::string Name() const { return address + ":" + std::to_string(port); }
};

// One line of the servers' log.
struct RecorderFtpEvent {
    std::string server; // "address:port"
    std::string peer;
    std::string event;  // connect, close, command, data, thief, fault
    std::string detail; // the command line, the data address, ...
};

class RecorderFtpStandIn {
public:
    RecorderFtpStandIn();

    bool Running() const { return !servers_.empty(); }
    // The server with that fault ("none" for the well-behaved one); port 0 when missing.
    RecorderFtpServer Server(const std::string& fault) const;

    // Every event so far, oldest first.
    std::vector<RecorderFtpEvent> Log() const;
    // Events of one server from index `from` of Log() on.
    std::vector<RecorderFtpEvent> Events(const RecorderFtpServer& server, std::size_t from = 0) const;
    // The command lines one server received from index `from` of Log() on.
    std::vector<std::string> Commands(const RecorderFtpServer& server, std::size_t from = 0) const;
    // Whether one server logged the fault `detail` from index `from` of Log() on.
    bool Faulted(const RecorderFtpServer& server, const std::string& detail, std::size_t from = 0) const;

    // A program folder (with its "\") whose "Reg.fil" cannot be written: its disk is full.
    std::string FullDiskFolder() const;

    // The recording of a channel on a server: appends bytes; End() ends the call;
    // Drop() makes the server close the control connection of the channel's
    // transfer (the recorder ends the listening session).
    static void AppendChannel(const RecorderFtpServer& server, const std::string& file,
                              const std::string& bytes);
    static void EndChannel(const RecorderFtpServer& server, const std::string& file);
    static void DropChannel(const RecorderFtpServer& server, const std::string& file);
    static void RemoveChannel(const RecorderFtpServer& server, const std::string& file);

private:
    struct Listed {
        std::string fault;
        RecorderFtpServer server;
    };
    std::string state_; // Unix path
    std::vector<Listed> servers_;
};

// The command words (USER, PASS, ...) of command lines.
std::vector<std::string> Words(const std::vector<std::string>& commands);

// Compares what a download wrote with what a server sent, without printing the bytes.
void ExpectSameBytes(const std::string& actual, const std::string& expected);
