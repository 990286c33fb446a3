#include "delivery/UrlRoutines.h"

#include "support/AsciiCase.h"
#include "base/Qzcore.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>

namespace crashreport {

namespace {

bool IsHostCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.';
}

bool AllHostCharacters(const std::string& text)
{
    for (char c : text)
        if (!IsHostCharacter(c))
            return false;
    return true;
}

// The text before the separator, cut from the front of `rest` with it; empty when missing.
std::string CutBefore(std::string& rest, const std::string& separator, bool hostOnly)
{
    std::size_t at = rest.find(separator);
    if (at == std::string::npos)
        return {};
    std::string part = rest.substr(0, at);
    if (hostOnly && !AllHostCharacters(part))
        return {};
    rest.erase(0, at + separator.size());
    return part;
}

} // namespace

bool ElaborateURL(const std::string& url, TUrlParts& parts)
{
    std::string rest = Trim(url);
    if (!rest.empty() && rest.back() != '/')
        rest += '/';
    int port = 0;
    if (rest.size() >= 2) {
        std::size_t end = rest.size() - 1; // the final "/"
        std::size_t start = end;
        while (start > 0 && std::isdigit(static_cast<unsigned char>(rest[start - 1])))
            --start;
        if (start < end && start > 0 && rest[start - 1] == ':') {
            std::string digits = rest.substr(start, end - start);
            if (digits.size() > 9)
                return false;
            port = std::stoi(digits);
            rest.erase(start - 1, end - start + 1);
        }
    }
    parts = TUrlParts{};
    parts.Port = port;
    parts.Protocol = CutBefore(rest, "://", true);
    parts.User = CutBefore(rest, ":", false);
    parts.Password = CutBefore(rest, "@", false);
    parts.Host = CutBefore(rest, "/", true);
    if (!rest.empty() && rest.back() == '/')
        rest.pop_back();
    parts.Path = rest;
    return true;
}

void AddAuthenticationToURL(std::string& url, const std::string& user, const std::string& password, int port)
{
    if (port != 0)
        url += ":" + std::to_string(port);
    if (user.empty() && password.empty())
        return;
    std::string credentials = user + ":" + password + "@";
    std::size_t scheme = url.find("://");
    if (scheme == std::string::npos)
        url.insert(0, credentials);
    else
        url.insert(scheme + 3, credentials);
}

std::string UrlEncode(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            out += c;
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            out += hex;
        }
    }
    return out;
}

TRequestPath SplitRequestPath(const std::string& path)
{
    TRequestPath result;
    std::string rest = path;
    std::size_t query = rest.find('?');
    if (query != std::string::npos) {
        result.Query = rest.substr(query);
        rest.erase(query);
    }
    std::size_t slash = rest.rfind('/');
    if (slash != std::string::npos) {
        result.Folder = rest.substr(0, slash + 1);
        rest.erase(0, slash + 1);
    }
    result.Page = rest;
    return result;
}

bool ConnectionTarget(const std::string& url, TConnectionTarget& target)
{
    TUrlParts parts;
    if (!ElaborateURL(url, parts))
        return false;
    target = TConnectionTarget{};
    target.Host = parts.Host;
    target.User = parts.User;
    target.Password = parts.Password;
    target.BasePath = parts.Path;
    std::size_t query = target.BasePath.find('?');
    if (query != std::string::npos)
        target.BasePath.erase(query);
    // The folder of the connection URL: a page after its last "/" is dropped.
    std::string written = Trim(url);
    written.erase(std::min(written.find('?'), written.size()));
    if (!written.empty() && written.back() == '/') {
        if (!target.BasePath.empty())
            target.BasePath += '/';
    } else {
        std::size_t slash = target.BasePath.rfind('/');
        target.BasePath = slash == std::string::npos ? std::string() : target.BasePath.substr(0, slash + 1);
    }
    if (target.BasePath.empty() || target.BasePath.front() != '/')
        target.BasePath.insert(0, "/");
    target.Https = AsciiLowerCase(parts.Protocol) == "https";
    target.Port = parts.Port != 0 ? parts.Port : (target.Https ? 443 : 80);
    return true;
}

std::string QueryFromFields(const std::string& query, const std::string& fieldLines)
{
    std::string result = query;
    std::istringstream lines(fieldLines);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        std::size_t equals = line.find('=');
        std::string name = line.substr(0, equals);
        std::string value = equals == std::string::npos ? std::string() : line.substr(equals + 1);
        result += (result.empty() ? "?" : "&") + UrlEncode(name) + "=" + UrlEncode(value);
    }
    return result;
}

std::string WithoutClearTextCredentials(const std::string& url)
{
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos)
        return url;
    if (AsciiLowerCase(std::string_view(url).substr(0, scheme)) == "https")
        return url;
    const std::size_t hostStart = scheme + 3;
    const std::size_t hostEnd = std::min(url.find('/', hostStart), url.size());
    const std::size_t at = url.find_last_of('@', hostEnd == hostStart ? hostStart : hostEnd - 1);
    if (at == std::string::npos || at < hostStart || at >= hostEnd)
        return url;
    return url.substr(0, hostStart) + url.substr(at + 1);
}

} // namespace crashreport
