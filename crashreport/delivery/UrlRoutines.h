// URL routines of the web delivery: the parts of a server address, query encoding and the
// request path of a connection.
#pragma once

#include <string>

namespace crashreport {

struct TUrlParts {
    std::string Protocol, User, Password, Host, Path;
    int Port = 0;
};

// "http://user:pw@host:81" → its parts. A port is only recognised at the end of a URL without a
// path; a port that is no number answers false.
bool ElaborateURL(const std::string& url, TUrlParts& parts);
// Appends ":port" (when not 0) and puts "user:password@" after "://" (or in front without one).
// The URL without the user and password before its host unless its scheme is https (they
// would travel in clear text).
std::string WithoutClearTextCredentials(const std::string& url);
void AddAuthenticationToURL(std::string& url, const std::string& user, const std::string& password, int port);

// Letters and digits stay; every other byte becomes "%" and two upper-case hexadecimal digits.
std::string UrlEncode(const std::string& text);

// A request path cut into its folder (up to its last "/"), page and query (from "?" on).
struct TRequestPath {
    std::string Folder, Page, Query;
};
TRequestPath SplitRequestPath(const std::string& path);

// Host, port, base path (ending in "/", without a query) and scheme of a connection URL.
struct TConnectionTarget {
    std::string Host, User, Password, BasePath;
    int Port = 0;
    bool Https = false;
};
bool ConnectionTarget(const std::string& url, TConnectionTarget& target);

// Name-value lines of a GET query: "?a=1%202&b=x" (names and values encoded).
std::string QueryFromFields(const std::string& query, const std::string& fieldLines);

} // namespace crashreport
