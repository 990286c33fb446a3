// The web delivery's URLs: any text as a server address, a connection URL and a request path;
// its halves as a query and the field lines added to it.
#include "fuzz/FuzzDriver.h"
#include "delivery/UrlRoutines.h"

using namespace crashreport;

std::vector<std::string> FuzzSeeds()
{
    return {
        "http://user:pw@host:81",   "https://bugs.example:8443/tracker/submit.php?project=7&x=/y",
        "ftp://host/path/",         "user@host:notaport",
        "/bugs/next.php?id=3&x=/y", std::string("?p=1\0k=\xE9&/\r\na=1 2\r\nb=x\r\n", 25),
    };
}

void Fuzz(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    TUrlParts parts;
    ElaborateURL(text, parts);
    TConnectionTarget target;
    if (ConnectionTarget(text, target) && (target.BasePath.empty() || target.BasePath.back() != '/'))
        FuzzFail("a base path that does not end in /");
    const TRequestPath path = SplitRequestPath(text);
    if (path.Folder.size() + path.Page.size() + path.Query.size() != text.size())
        FuzzFail("a request path whose parts do not add up");
    const std::size_t half = text.find('\0') != std::string::npos ? text.find('\0') : size / 2;
    QueryFromFields(text.substr(0, half), text.substr(std::min(half + 1, size)));
    std::string url = text;
    AddAuthenticationToURL(url, "user", "p@ss:word", 8080);
    UrlEncode(text);
    // Leaving credentials out only ever shortens the URL, and an https URL keeps them.
    const std::string kept = WithoutClearTextCredentials(text);
    if (kept.size() > text.size())
        FuzzFail("credentials left out made the URL longer");
    if (text.compare(0, 8, "https://") == 0 && kept != text)
        FuzzFail("an https URL lost its credentials");
}
