/*
 * Drives HttpResponseReader with complete, split and broken responses, and ParseHttpUrl with good
 * and bad addresses. The reader reports through two handlers, one for the status and one for body
 * bytes, which MakeReader ties to a Received record. Feed takes the bytes as they come, and
 * FinishAtClose then tells the reader that the connection has ended, which completes some
 * responses and exposes others as cut short.
 */
#include "http/HttpResponseReader.h"
#include "http/HttpUrl.h"

#include <gtest/gtest.h>

namespace {

// A status of 0 means that the header handler has not run yet; the body handler relies on this to
// notice bytes that come too early.
struct Received {
    int status = 0;
    std::string body;
    bool bodyBeforeHeaders = false;
};

// The handlers keep references to received, so it must outlive the reader. The tests declare it
// first for that reason.
HttpResponseReader MakeReader(Received& received)
{
    return HttpResponseReader({
        [&](int status) { received.status = status; },
        [&](const char* data, std::size_t length) {
            // Once set, the flag stays set, so a later correct call cannot hide an early one.
            received.bodyBeforeHeaders = received.bodyBeforeHeaders || received.status == 0;
            // Appended rather than assigned, because a body can arrive in several calls.
            received.body.append(data, length);
        },
    });
}

struct ResponseCase {
    const char* name;
    std::string bytes;
    int status;
    std::string body;
    bool completeBeforeClose; // framed by length or chunks rather than by the close
    friend void PrintTo(const ResponseCase& c, std::ostream* out) { *out << c.name; }
};

class ResponseTable : public testing::TestWithParam<ResponseCase> {};

// Every response is fed whole and split at every byte, so that no state
// depends on how the bytes happen to arrive.
TEST_P(ResponseTable, GivesStatusAndBodyWhereverTheBytesAreSplit)
{
    const ResponseCase& c = GetParam();
    // The end is included: a split at 0 or at the full size makes one of the two pieces empty,
    // which must change nothing.
    for (std::size_t split = 0; split <= c.bytes.size(); ++split) {
        Received received;
        HttpResponseReader reader = MakeReader(received);
        reader.Feed(c.bytes.data(), split);
        reader.Feed(c.bytes.data() + split, c.bytes.size() - split);
        // Asked before FinishAtClose, since this is what separates a body framed by length or
        // chunks from one that runs until the close.
        EXPECT_EQ(reader.Complete(), c.completeBeforeClose) << "split " << split;
        reader.FinishAtClose();
        EXPECT_EQ(received.status, c.status) << "split " << split;
        EXPECT_EQ(received.body, c.body) << "split " << split;
        EXPECT_FALSE(received.bodyBeforeHeaders);
    }
}

// Chunk sizes are hexadecimal: "A;name=value" announces the 10 bytes of ", chunked!" and its
// extension is ignored. The trailer after the last chunk does not reach the body. With chunks
// present the length 99 has no effect, and a 204 is complete at its blank line without a length.
// After the interim 100 the reader goes on to the real response.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResponseTable,
    testing::Values(
        ResponseCase{"length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", 200, "hello", true},
        ResponseCase{"bytes after the body are ignored", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nhello",
                     200, "he", true},
        ResponseCase{"bare line feeds", "HTTP/1.0 200 OK\nContent-length:3\n\nabc", 200, "abc", true},
        ResponseCase{"zero length", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", 200, "", true},
        ResponseCase{"no reason phrase", "HTTP/1.1 200\r\nContent-Length: 1\r\n\r\nx", 200, "x", true},
        ResponseCase{"until close", "HTTP/1.0 200 OK\r\nServer: x\r\n\r\nto the end", 200, "to the end",
                     false},
        ResponseCase{"chunked",
                     "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                     "5\r\nhello\r\nA;name=value\r\n, chunked!\r\n0\r\nTrailer: x\r\n\r\n",
                     200, "hello, chunked!", true},
        ResponseCase{"chunked wins over length",
                     "HTTP/1.1 200 OK\r\nContent-Length: 99\r\nTransfer-Encoding: Chunked\r\n\r\n"
                     "3\r\nabc\r\n0\r\n\r\n",
                     200, "abc", true},
        ResponseCase{"interim reply first",
                     "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", 200, "ok",
                     true},
        ResponseCase{"no content", "HTTP/1.1 204 No Content\r\n\r\n", 204, "", true},
        ResponseCase{"error status with a body",
                     "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found", 404, "not found",
                     true}));

TEST(HttpResponseReader, HeadersAreReadableByAnyCase)
{
    Received received;
    HttpResponseReader reader = MakeReader(received);
    const std::string bytes = "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate:  Basic realm=\"x\" \r\n"
                              "Content-Length: 0\r\n\r\n";
    reader.Feed(bytes.data(), bytes.size());
    EXPECT_EQ(reader.Status(), 401);
    EXPECT_EQ(reader.Reason(), "Unauthorized");
    // Blanks around the value are trimmed, and the quotes inside it are kept.
    EXPECT_EQ(reader.Header("www-authenticate"), "Basic realm=\"x\"");
    // An absent header reads as empty text rather than as an error.
    EXPECT_EQ(reader.Header("Location"), "");
}

// A handler that refuses the status stops the reader before any body byte.
TEST(HttpResponseReader, AThrowingHeaderHandlerStopsBeforeTheBody)
{
    std::string body;
    HttpResponseReader reader({
        [](int status) {
            if (status != 200)
                throw std::runtime_error("refused");
        },
        [&](const char* data, std::size_t length) { body.append(data, length); },
    });
    // The body is in the same Feed call as the headers, so a reader that carried on after the
    // handler threw would deliver "page".
    const std::string bytes = "HTTP/1.1 407 Proxy Authentication Required\r\nContent-Length: 4\r\n\r\npage";
    // The handler's own exception comes out of Feed, so the caller sees the reason it gave.
    EXPECT_THROW(reader.Feed(bytes.data(), bytes.size()), std::runtime_error);
    EXPECT_EQ(body, "");
}

struct BrokenCase {
    const char* name;
    std::string bytes;
    friend void PrintTo(const BrokenCase& c, std::ostream* out) { *out << c.name; }
};

class BrokenResponseTable : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenResponseTable, IsRefusedWhenFedOrAtTheClose)
{
    Received received;
    HttpResponseReader reader = MakeReader(received);
    const std::string& bytes = GetParam().bytes;
    // Both calls share one check because the fault can show at either: a bad chunk size is wrong
    // as soon as it is read, but 5 of 10 body bytes become an error only when no more can come.
    EXPECT_THROW(
        {
            reader.Feed(bytes.data(), bytes.size());
            reader.FinishAtClose();
        },
        HttpProtocolError);
}

// The truncated chunk announces hexadecimal 10, so 16 bytes, and gets 3. The huge size has 20
// digits, or 80 bits, more than a 64-bit number holds. In the chunk without its line end, "a" is
// the data and "b" stands where the line end belongs.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenResponseTable,
    testing::Values(
        BrokenCase{"nothing", ""},
        BrokenCase{"truncated length body", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nshort"},
        BrokenCase{"truncated headers", "HTTP/1.1 200 OK\r\nContent-Len"},
        BrokenCase{"truncated chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10\r\nabc"},
        BrokenCase{"missing last chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n"},
        BrokenCase{"bad chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n"},
        BrokenCase{"huge chunk size",
                   "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nFFFFFFFFFFFFFFFFFFFF\r\n"},
        BrokenCase{"chunk without its line end",
                   "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nab"},
        BrokenCase{"unknown transfer coding", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\n"},
        BrokenCase{"bad length", "HTTP/1.1 200 OK\r\nContent-Length: 1x\r\n\r\n"},
        BrokenCase{"conflicting lengths",
                   "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n"},
        BrokenCase{"not HTTP", "SSH-2.0-OpenSSH_9.2\r\n"},
        BrokenCase{"bad status", "HTTP/1.1 2x0 OK\r\n\r\n"},
        BrokenCase{"header without colon", "HTTP/1.1 200 OK\r\nBroken\r\n\r\n"},
        BrokenCase{"endless line", "HTTP/1.1 200 OK\r\nX: " + std::string(10000, 'a')},
        BrokenCase{"endless headers", "HTTP/1.1 200 OK\r\n" + [] {
                       // Each line is 37 bytes with its ending, so 3000 of them give 111,000 bytes
                       // of headers made of short lines, with no blank line to close them.
                       std::string lines;
                       for (int i = 0; i < 3000; ++i)
                           lines += "X-Filler: 0123456789012345678901234\r\n";
                       return lines;
                   }()}));

struct UrlCase {
    const char* url;
    const char* host;
    std::uint16_t port;
    const char* target;
    const char* hostHeader;
};

class HttpUrlTable : public testing::TestWithParam<UrlCase> {};

TEST_P(HttpUrlTable, SplitsHostPortAndTarget)
{
    const UrlCase& c = GetParam();
    const HttpUrl url = ParseHttpUrl(c.url);
    EXPECT_EQ(url.host, c.host);
    EXPECT_EQ(url.port, c.port);
    EXPECT_EQ(url.target, c.target);
    EXPECT_EQ(url.HostHeader(), c.hostHeader);
    EXPECT_EQ(url.AbsoluteTarget(), std::string("http://") + c.hostHeader + c.target);
}

INSTANTIATE_TEST_SUITE_P(Cases, HttpUrlTable,
                         testing::Values(UrlCase{"http://updates.example/softwupd/mntr.ini",
                                                 "updates.example", 80, "/softwupd/mntr.ini",
                                                 "updates.example"},
                                         UrlCase{"HTTP://127.0.0.1:8080/a?b=c#frag", "127.0.0.1", 8080,
                                                 "/a?b=c", "127.0.0.1:8080"},
                                         UrlCase{"http://host", "host", 80, "/", "host"},
                                         UrlCase{"http://host?x", "host", 80, "/?x", "host"}));

TEST(HttpUrl, RefusesWhatItCannotFetchSafely)
{
    // Ports run from 1 to 65535, so 0 and 65536 fall just outside, and "8o" ends in a letter. A
    // blank or a line break in the target would split the request line it is written into. User
    // names and bracketed IPv6 hosts are refused too.
    for (const char* url :
         {"https://host/x", "ftp://host/x", "host/x", "http://", "http://:80/x", "http://user:pw@host/x",
          "http://host:0/x", "http://host:65536/x", "http://host:8o/x", "http://host/a b",
          "http://host/x\r\nInjected: 1", "http://[::1]/x"})
        EXPECT_THROW(ParseHttpUrl(url), std::invalid_argument) << url;
    // The highest port is accepted, while empty text is an error and does not fall back to 80.
    EXPECT_EQ(ParsePortNumber("65535"), 65535);
    EXPECT_THROW(ParsePortNumber(""), std::invalid_argument);
}

} // namespace
