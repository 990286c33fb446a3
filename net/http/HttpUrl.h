#pragma once

// Addresses of HTTP resources: "http://host[:port][/path][?query]".

#include <cstdint>
#include <string>
#include <string_view>

struct HttpUrl {
    std::string host;
    std::uint16_t port = 80;
    std::string target; // path and query as sent in the request line, always starting with "/"

    // The Host header's value: the host, with the port when it is not 80.
    std::string HostHeader() const;
    // The absolute form of the request target, as a proxy wants it.
    std::string AbsoluteTarget() const;
};

// Parses an "http" URL (scheme in any case); throws std::invalid_argument
// naming the URL when it is not one this client can fetch: another scheme,
// user information, a bad port, or spaces and control characters that would
// break the request line.
HttpUrl ParseHttpUrl(std::string_view url);

// A TCP port number in decimal (1 to 65535); throws std::invalid_argument.
std::uint16_t ParsePortNumber(std::string_view text);
