#include "ftp/FtpPortArgument.h"

std::string FtpPortArgument(const std::array<std::uint8_t, 4>& address, std::uint16_t port)
{
    std::string text;
    for (std::uint8_t part : address)
        text += std::to_string(part) + ",";
    return text + std::to_string(port >> 8) + "," + std::to_string(port & 0xFF);
}
