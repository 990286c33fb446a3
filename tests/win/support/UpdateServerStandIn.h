#pragma once

// The update web server stand-in (stand-ins/update_server.py), started for
// the tests by a test fixture; SONVELO_UPDATE_SERVER names its state folder.

#include <string>

class UpdateServerStandIn {
public:
    // Reads the server's port; Port() is 0 when it is not running.
    UpdateServerStandIn();

    int Port() const { return port_; }
    // "http://127.0.0.1:<port>/" followed by the path.
    std::string Url(const std::string& path) const;
    // The Windows path of a file the server serves under the given path.
    std::wstring ServedFile(const std::string& path) const;
    // Lines "<request target> <Host header>", one per request so far.
    std::string RequestLog() const;

private:
    std::string state_; // Unix path
    int port_ = 0;
};
