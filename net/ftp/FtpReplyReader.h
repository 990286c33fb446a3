#pragma once

// Replies of an FTP server's control connection: three-digit code, text,
// possibly over several lines ("123-first", ..., "123 last"). Lines may end
// in CR LF or in a bare LF.

#include <cstddef>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

// A reply that breaks the protocol's form.
class FtpProtocolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct FtpReply {
    int code = 0;
    std::vector<std::string> lines; // without line ends
    const std::string& LastLine() const { return lines.back(); }
    bool Preliminary() const { return code >= 100 && code < 200; }
    bool Positive() const { return code >= 200 && code < 400; }
};

class FtpReplyReader {
public:
    // Takes the next bytes of the connection; throws FtpProtocolError for a
    // line that cannot start a reply, or a line or reply beyond the limits.
    void Feed(const char* data, std::size_t length);
    // The oldest complete reply not yet taken.
    bool HasReply() const { return !replies_.empty(); }
    FtpReply TakeReply();
    void Clear();

    static constexpr std::size_t kMaxLine = 4096;
    static constexpr std::size_t kMaxLines = 200;

private:
    void AddLine(std::string line);

    std::string partial_;
    FtpReply open_; // multi-line reply in progress when it has lines
    std::deque<FtpReply> replies_;
};
