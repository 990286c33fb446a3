// The response side of an HTTP/1.x exchange, fed with received bytes.
#include "http/HttpResponseReader.h"

#include "support/AsciiCase.h"

#include <algorithm>

namespace {

constexpr std::size_t kMaxLine = 8192;
constexpr std::size_t kMaxHeaderBytes = 65536;
// Larger chunk or content sizes are refused rather than risk overflow.
constexpr std::uint64_t kMaxBodySize = std::uint64_t(1) << 40;

std::string_view Trim(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::uint64_t ParseDecimalSize(std::string_view text)
{
    if (text.empty())
        throw HttpProtocolError("Bad Content-Length in HTTP response");
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            throw HttpProtocolError("Bad Content-Length in HTTP response");
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > kMaxBodySize)
            throw HttpProtocolError("Content-Length too large in HTTP response");
    }
    return value;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = AsciiLower(c);
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

HttpResponseReader::HttpResponseReader(Handlers handlers) : handlers_(std::move(handlers)) {}

std::string HttpResponseReader::Header(std::string_view name) const
{
    for (const auto& [key, value] : headers_)
        if (EqualsIgnoringAsciiCase(key, name))
            return value;
    return {};
}

bool HttpResponseReader::TakeLine(const char*& data, const char* end)
{
    const char* newline = std::find(data, end, '\n');
    const std::size_t taken = static_cast<std::size_t>(newline - data);
    if (line_.size() + taken > kMaxLine)
        throw HttpProtocolError("Line too long in HTTP response");
    line_.append(data, taken);
    if (newline == end) {
        data = end;
        return false;
    }
    data = newline + 1;
    if (!line_.empty() && line_.back() == '\r')
        line_.pop_back();
    return true;
}

void HttpResponseReader::Feed(const char* data, std::size_t length)
{
    const char* end = data + length;
    while (data < end && state_ != State::done) {
        switch (state_) {
        case State::statusLine:
        case State::headers:
        case State::chunkSize:
        case State::chunkDataEnd:
        case State::trailers: {
            const char* lineStart = data;
            const bool complete = TakeLine(data, end);
            if (state_ == State::statusLine || state_ == State::headers) {
                headerBytes_ += static_cast<std::size_t>(data - lineStart);
                if (headerBytes_ > kMaxHeaderBytes)
                    throw HttpProtocolError("Header too large in HTTP response");
            }
            if (!complete)
                break;
            std::string line;
            line.swap(line_);
            switch (state_) {
            case State::statusLine:
                OnStatusLine(line);
                break;
            case State::headers:
                if (line.empty())
                    OnHeadersEnd();
                else
                    OnHeaderLine(line);
                break;
            case State::chunkSize:
                OnChunkSizeLine(line);
                break;
            case State::chunkDataEnd:
                if (!line.empty())
                    throw HttpProtocolError("Bad chunk end in HTTP response");
                state_ = State::chunkSize;
                break;
            case State::trailers:
                if (line.empty())
                    state_ = State::done;
                break;
            default:
                break;
            }
            break;
        }
        case State::body:
            DeliverBody(data, end, framing_ == Framing::length);
            if (framing_ == Framing::length && remaining_ == 0)
                state_ = State::done;
            break;
        case State::chunkData:
            DeliverBody(data, end, true);
            if (remaining_ == 0)
                state_ = State::chunkDataEnd;
            break;
        case State::done:
            break;
        }
    }
}

void HttpResponseReader::DeliverBody(const char*& data, const char* end, bool bounded)
{
    std::size_t count = static_cast<std::size_t>(end - data);
    if (bounded) {
        count = static_cast<std::size_t>(std::min<std::uint64_t>(count, remaining_));
        remaining_ -= count;
    }
    if (count > 0 && handlers_.body)
        handlers_.body(data, count);
    data += count;
}

void HttpResponseReader::OnStatusLine(const std::string& line)
{
    // "HTTP/1.1 200 OK"
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (line.size() < 12 || line.compare(0, 7, "HTTP/1.") != 0 || line[8] != ' ' || !isDigit(line[9]) ||
        !isDigit(line[10]) || !isDigit(line[11]) || (line.size() > 12 && line[12] != ' '))
        throw HttpProtocolError("Bad status line in HTTP response: \"" + line.substr(0, 80) + "\"");
    status_ = (line[9] - '0') * 100 + (line[10] - '0') * 10 + (line[11] - '0');
    if (status_ < 100)
        throw HttpProtocolError("Bad status in HTTP response: \"" + line.substr(0, 80) + "\"");
    reason_ = line.size() > 13 ? line.substr(13) : std::string();
    headers_.clear();
    state_ = State::headers;
}

void HttpResponseReader::OnHeaderLine(const std::string& line)
{
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0 || line[0] == ' ' || line[0] == '\t')
        throw HttpProtocolError("Bad header line in HTTP response: \"" + line.substr(0, 80) + "\"");
    headers_.emplace_back(std::string(Trim(std::string_view(line).substr(0, colon))),
                          std::string(Trim(std::string_view(line).substr(colon + 1))));
}

void HttpResponseReader::OnHeadersEnd()
{
    if (status_ < 200) {
        // An interim reply (100 Continue and the like): the real one follows.
        if (status_ == 101)
            throw HttpProtocolError("Unexpected protocol switch in HTTP response");
        state_ = State::statusLine;
        headerBytes_ = 0;
        return;
    }

    const std::string transferCoding = Header("Transfer-Encoding");
    std::string contentLength;
    for (const auto& [key, value] : headers_) {
        if (!EqualsIgnoringAsciiCase(key, "Content-Length"))
            continue;
        if (!contentLength.empty() && contentLength != value)
            throw HttpProtocolError("Conflicting Content-Length in HTTP response");
        contentLength = value;
    }

    if (status_ == 204 || status_ == 304)
        framing_ = Framing::none;
    else if (!transferCoding.empty()) {
        if (!EqualsIgnoringAsciiCase(transferCoding, "chunked"))
            throw HttpProtocolError("Unsupported transfer coding in HTTP response: " + transferCoding);
        framing_ = Framing::chunked;
    } else if (!contentLength.empty()) {
        remaining_ = ParseDecimalSize(contentLength);
        framing_ = remaining_ == 0 ? Framing::none : Framing::length;
    } else
        framing_ = Framing::untilClose;

    if (handlers_.headers)
        handlers_.headers(status_);

    switch (framing_) {
    case Framing::none:
        state_ = State::done;
        break;
    case Framing::chunked:
        state_ = State::chunkSize;
        break;
    case Framing::length:
    case Framing::untilClose:
        state_ = State::body;
        break;
    }
}

void HttpResponseReader::OnChunkSizeLine(const std::string& line)
{
    // "1a2b;extension" in hexadecimal
    const std::string_view size = Trim(std::string_view(line).substr(0, line.find(';')));
    if (size.empty())
        throw HttpProtocolError("Bad chunk size in HTTP response");
    std::uint64_t value = 0;
    for (char c : size) {
        const int digit = HexDigit(c);
        if (digit < 0)
            throw HttpProtocolError("Bad chunk size in HTTP response");
        value = value * 16 + static_cast<unsigned>(digit);
        if (value > kMaxBodySize)
            throw HttpProtocolError("Chunk too large in HTTP response");
    }
    remaining_ = value;
    state_ = value == 0 ? State::trailers : State::chunkData;
}

void HttpResponseReader::FinishAtClose()
{
    if (state_ == State::done)
        return;
    if (state_ == State::body && framing_ == Framing::untilClose) {
        state_ = State::done;
        return;
    }
    if (state_ == State::statusLine && status_ == 0 && line_.empty())
        throw HttpProtocolError("Connection closed without an HTTP response");
    throw HttpProtocolError("Connection closed before the end of the HTTP response");
}
