#pragma once

// Reads an HTTP/1.x response as its bytes arrive: the status line, the
// headers, and a body framed by Content-Length, by chunked transfer coding or
// by the end of the connection.
//
//   HTTP/1.1 200 OK
//   Content-Length: 5
//
//   hello

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A response that breaks the protocol (or is cut short).
class HttpProtocolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class HttpResponseReader {
public:
    struct Handlers {
        // Called once the final (non-1xx) status line and headers are in,
        // before any body byte; may throw to stop reading.
        std::function<void(int status)> headers;
        std::function<void(const char* data, std::size_t length)> body;
    };

    explicit HttpResponseReader(Handlers handlers);

    // Takes the next received bytes. Bytes after the end of the response are ignored.
    void Feed(const char* data, std::size_t length);
    // The peer closed the connection: fine when the response is complete or its
    // body runs to the close; throws HttpProtocolError when it was cut short.
    void FinishAtClose();

    bool Complete() const { return state_ == State::done; }
    int Status() const { return status_; }
    std::string Reason() const { return reason_; }
    // The first header of that name (any case), empty when absent.
    std::string Header(std::string_view name) const;

private:
    enum class State { statusLine, headers, body, chunkSize, chunkData, chunkDataEnd, trailers, done };
    enum class Framing { none, length, chunked, untilClose };

    // Takes bytes into the current line; true when the line is complete.
    bool TakeLine(const char*& data, const char* end);
    void OnStatusLine(const std::string& line);
    void OnHeaderLine(const std::string& line);
    void OnHeadersEnd();
    void OnChunkSizeLine(const std::string& line);
    // Hands body bytes on; bounded: no more than the remaining count.
    void DeliverBody(const char*& data, const char* end, bool bounded);

    Handlers handlers_;
    State state_ = State::statusLine;
    Framing framing_ = Framing::none;
    std::string line_;
    std::size_t headerBytes_ = 0;
    int status_ = 0;
    std::string reason_;
    std::vector<std::pair<std::string, std::string>> headers_;
    std::uint64_t remaining_ = 0;
};
