// Parsing of "http" URLs.
#include "http/HttpUrl.h"

#include "support/AsciiCase.h"

#include <stdexcept>

namespace {

bool IsUnsafeForRequestLine(char c)
{
    const auto code = static_cast<unsigned char>(c);
    return code <= 0x20 || code == 0x7F;
}

[[noreturn]] void Refuse(std::string_view url, const char* why)
{
    throw std::invalid_argument("Invalid URL \"" + std::string(url) + "\": " + why);
}

} // namespace

std::string HttpUrl::HostHeader() const
{
    return port == 80 ? host : host + ":" + std::to_string(port);
}

std::string HttpUrl::AbsoluteTarget() const
{
    return "http://" + HostHeader() + target;
}

std::uint16_t ParsePortNumber(std::string_view text)
{
    if (text.empty() || text.size() > 5)
        throw std::invalid_argument("Invalid port \"" + std::string(text) + "\"");
    unsigned value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            throw std::invalid_argument("Invalid port \"" + std::string(text) + "\"");
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value == 0 || value > 65535)
        throw std::invalid_argument("Invalid port \"" + std::string(text) + "\"");
    return static_cast<std::uint16_t>(value);
}

HttpUrl ParseHttpUrl(std::string_view url)
{
    const std::size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos || !EqualsIgnoringAsciiCase(url.substr(0, schemeEnd), "http"))
        Refuse(url, "only http is supported");
    std::string_view rest = url.substr(schemeEnd + 3);
    for (char c : rest)
        if (IsUnsafeForRequestLine(c))
            Refuse(url, "spaces and control characters are not allowed");
    rest = rest.substr(0, rest.find('#'));

    const std::size_t authorityEnd = rest.find_first_of("/?");
    std::string_view authority = rest.substr(0, authorityEnd);
    HttpUrl result;
    if (authorityEnd == std::string_view::npos)
        result.target = "/";
    else if (rest[authorityEnd] == '?')
        result.target = "/" + std::string(rest.substr(authorityEnd));
    else
        result.target = std::string(rest.substr(authorityEnd));

    if (authority.find('@') != std::string_view::npos)
        Refuse(url, "user information is not supported");
    if (authority.find_first_of("[]") != std::string_view::npos)
        Refuse(url, "IPv6 literals are not supported");
    const std::size_t colon = authority.find(':');
    if (colon != std::string_view::npos) {
        try {
            result.port = ParsePortNumber(authority.substr(colon + 1));
        } catch (const std::invalid_argument&) {
            Refuse(url, "bad port");
        }
        authority = authority.substr(0, colon);
    }
    if (authority.empty())
        Refuse(url, "no host");
    result.host = std::string(authority);
    return result;
}
