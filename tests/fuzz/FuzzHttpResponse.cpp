// HTTP responses: any bytes fed whole and in pieces, then the close of the connection.
// HttpProtocolError is the refusal.
#include "fuzz/FuzzDriver.h"
#include "http/HttpResponseReader.h"

// Feeds the input to two new readers, whole and then in pieces of one to eleven bytes, while
// callbacks count the body bytes and the header calls. The counts are checked after a refusal too,
// because what was handed on before it must also be within bounds.
std::vector<std::string> FuzzSeeds()
{
    return {
        "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello",
        "HTTP/1.0 200 OK\nContent-length:3\n\nabc",
        "HTTP/1.0 200 OK\r\nServer: x\r\n\r\nto the end",
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
        "5\r\nhello\r\nA;name=value\r\n, chunked!\r\n0\r\nTrailer: x\r\n\r\n",
        "HTTP/1.1 200 OK\r\nContent-Length: 99\r\nTransfer-Encoding: Chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n",
        "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok",
        "HTTP/1.1 204 No Content\r\n\r\n",
        "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found",
    };
}

void Fuzz(const std::uint8_t* data, std::size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    // The middle byte picks the size: in the first seed, 43 bytes long, it is 'e' (101), giving
    // pieces of 3.
    const std::size_t piece = size ? 1 + data[size / 2] % 11 : 1;
    for (std::size_t split : {size, piece}) {
        std::size_t body = 0;
        int headerCalls = 0;
        // The callbacks hold references to the two counters, which are therefore declared before
        // the reader.
        HttpResponseReader reader(
            {[&](int) { ++headerCalls; }, [&](const char*, std::size_t length) { body += length; }});
        try {
            for (std::size_t at = 0; at < size; at += split)
                reader.Feed(bytes + at, std::min(split, size - at));
            // A body without a declared length, as in the third seed, ends only here.
            reader.FinishAtClose();
        } catch (const HttpProtocolError&) {
        }
        if (body > size || headerCalls > 1)
            FuzzFail("more body than bytes, or headers handed on twice");
        reader.Status();
        reader.Reason();
        reader.Header("Content-Length");
    }
}
