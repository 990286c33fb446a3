// Server addresses, query encoding, upload bodies and error texts of the web delivery.
#include "delivery/Multipart.h"
#include "delivery/UrlRoutines.h"
#include "delivery/WebErrors.h"

#include <gtest/gtest.h>

using namespace crashreport;

TEST(Qzurl, ElaborateURL)
{
    struct Case {
        const char* url;
        bool ok;
        const char *protocol, *user, *password, *host, *path;
        int port;
    } cases[] = {
        {"http://example.org", true, "http", "", "", "example.org", "", 0},
        {" http://example.org:8080 ", true, "http", "", "", "example.org", "", 8080},
        {"https://user:pw@example.org:81/", true, "https", "user", "pw", "example.org", "", 81},
        {"http://example.org/bugs/upload.php", true, "http", "", "", "example.org", "bugs/upload.php", 0},
        // A port is found only where the URL has no path.
        {"http://example.org:81/upload.php", true, "http", "example.org", "", "81", "upload.php", 0},
        {"ftp.example.org", true, "", "", "", "ftp.example.org", "", 0},
        {"http://example.org:99999999999", false, "", "", "", "", "", 0},
        {"", true, "", "", "", "", "", 0},
    };
    for (const auto& c : cases) {
        TUrlParts parts;
        ASSERT_EQ(ElaborateURL(c.url, parts), c.ok) << c.url;
        if (!c.ok)
            continue;
        EXPECT_EQ(parts.Protocol, c.protocol) << c.url;
        EXPECT_EQ(parts.User, c.user) << c.url;
        EXPECT_EQ(parts.Password, c.password) << c.url;
        EXPECT_EQ(parts.Host, c.host) << c.url;
        EXPECT_EQ(parts.Path, c.path) << c.url;
        EXPECT_EQ(parts.Port, c.port) << c.url;
    }

    std::string url = "http://example.org";
    AddAuthenticationToURL(url, "me", "pw", 8080);
    EXPECT_EQ(url, "http://me:pw@example.org:8080");
    TUrlParts parts;
    ASSERT_TRUE(ElaborateURL(url, parts));
    EXPECT_EQ(parts.User + "|" + parts.Password + "|" + parts.Host + "|" + std::to_string(parts.Port),
              "me|pw|example.org|8080");
    url = "example.org";
    AddAuthenticationToURL(url, "", "", 0);
    EXPECT_EQ(url, "example.org");
    AddAuthenticationToURL(url, "me", "", 0);
    EXPECT_EQ(url, "me:@example.org");
}

TEST(Qzurl, ConnectionTargetsAndQueries)
{
    struct Case {
        const char *url, *host, *basePath;
        int port;
        bool https;
    } cases[] = {
        {"http://example.org/bugs/post.php?x=1", "example.org", "/bugs/", 80, false},
        {"HTTPS://example.org/a/b/", "example.org", "/a/b/", 443, true},
        {"http://127.0.0.1:8123", "127.0.0.1", "/", 8123, false},
    };
    for (const auto& c : cases) {
        TConnectionTarget target;
        ASSERT_TRUE(ConnectionTarget(c.url, target)) << c.url;
        EXPECT_EQ(target.Host, c.host) << c.url;
        EXPECT_EQ(target.BasePath, c.basePath) << c.url;
        EXPECT_EQ(target.Port, c.port) << c.url;
        EXPECT_EQ(target.Https, c.https) << c.url;
    }

    EXPECT_EQ(QueryFromFields("", "a=1 2\r\nb=x\r\n"), "?a=1%202&b=x");
    EXPECT_EQ(QueryFromFields("?p=1", "k=\xE9&/"), "?p=1&k=%E9%26%2F");
    EXPECT_EQ(UrlEncode("Az09-_.~"), "Az09%2D%5F%2E%7E");

    auto split = SplitRequestPath("/bugs/next.php?id=3&x=/y");
    EXPECT_EQ(split.Folder, "/bugs/");
    EXPECT_EQ(split.Page, "next.php");
    EXPECT_EQ(split.Query, "?id=3&x=/y");
}

TEST(Qzurl, CredentialsStayOnlyInHttpsUrls)
{
    struct Case {
        const char* url;
        const char* kept;
    } cases[] = {
        {"http://ann:s3cret@host.test/page?a=b@c", "http://host.test/page?a=b@c"},
        {"HTTP://ann@host.test", "HTTP://host.test"},
        {"ftp://ann:p@ss@host.test/x", "ftp://host.test/x"},
        {"https://ann:s3cret@host.test/page", "https://ann:s3cret@host.test/page"},
        {"HTTPS://ann:s3cret@host.test", "HTTPS://ann:s3cret@host.test"},
        {"http://host.test/mail@x", "http://host.test/mail@x"},
        {"http:///@x", "http:///@x"},
        {"host.test/page", "host.test/page"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithoutClearTextCredentials(c.url), c.kept) << c.url;
}

TEST(Qzmultipart, UploadBodyNumbersFilesByPosition)
{
    const std::string boundary = MultipartBoundary(0x1A2B, 0x00FF, 0xC0DE);
    EXPECT_EQ(boundary, "---------------------------1A2B00FFC0DE");
    EXPECT_EQ(RandomMultipartBoundary().size(), 39u);

    std::vector<TUploadFile> files = {{"Monitor.txt", std::nullopt},
                                      {"BugReport.zip", std::string("PK\0\1", 4)}};
    std::string body = UploadBody("B", {"product=Monitor 2", "empty"}, files);
    const std::string expected =
        std::string("--B\r\nContent-Disposition: form-data; name=\"product\";\r\n\r\nMonitor 2\r\n"
                    "--B\r\nContent-Disposition: form-data; name=\"empty\";\r\n\r\n\r\n"
                    "--B\r\nContent-Disposition: form-data; name=\"qzl_upload_file_1\"; "
                    "filename=\"BugReport.zip\";\r\nContent-Type: application/octet-stream"
                    "\r\n\r\nPK") +
        std::string("\0\1", 2) + "\r\n--B--\r\n";
    EXPECT_EQ(body, expected);
    EXPECT_EQ(UploadBody("B", {}, {}), "--B--\r\n");
}

TEST(Qzweberrors, TableTextsAndLastErrors)
{
    struct Case {
        unsigned long code;
        const char* text;
    } cases[] = {
        {12002, "The request has timed out."},
        {12029, "The attempt to connect to the server failed."},
        {12045, "The function is unfamiliar with the Certificate Authority that generated the server's "
                "certificate."},
        {12171, "The function failed due to a security check."},
        {12001, ""},
        {404, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WinInetErrorText(c.code), c.text) << c.code;

    EXPECT_EQ(WebErrorMessage("HTTP", 404, "Not Found"), "HTTP error code: 404 (Not Found)");
    EXPECT_EQ(WebErrorMessage("HTTP", -1, "x"),
              "HTTP error code: -1 - Cannot find the \"wininet.dll\" library.");
    EXPECT_EQ(WebErrorMessage("FTP", 12003, ""), "FTP error code: 12003");
    EXPECT_EQ(WebErrorMessage("HTTPS", 2147483647, ""), "HTTPS error code: 2147483647");
    EXPECT_EQ(WebErrorMessage("HTTP", 0, "ignored"), "");
}
