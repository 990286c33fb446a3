#pragma once

// The argument of the FTP PORT command: "h1,h2,h3,h4,p1,p2" for an IPv4
// address and a port, all in decimal.

#include <array>
#include <cstdint>
#include <string>

std::string FtpPortArgument(const std::array<std::uint8_t, 4>& address, std::uint16_t port);
