#include "ftp/FtpReplyReader.h"

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The code of a line that starts with three digits and then a blank, a
// hyphen or the line end; 0 for any other line.
int LineCode(const std::string& line, char& separator)
{
    if (line.size() < 3 || !IsDigit(line[0]) || !IsDigit(line[1]) || !IsDigit(line[2]))
        return 0;
    separator = line.size() > 3 ? line[3] : ' ';
    if (separator != ' ' && separator != '-')
        return 0;
    return (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
}

} // namespace

void FtpReplyReader::Feed(const char* data, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i) {
        const char c = data[i];
        if (c == '\n') {
            if (!partial_.empty() && partial_.back() == '\r')
                partial_.pop_back();
            AddLine(std::move(partial_));
            partial_.clear();
            continue;
        }
        if (partial_.size() >= kMaxLine)
            throw FtpProtocolError("FTP reply line longer than " + std::to_string(kMaxLine) + " bytes");
        partial_.push_back(c);
    }
}

void FtpReplyReader::AddLine(std::string line)
{
    char separator = ' ';
    const int code = LineCode(line, separator);
    if (open_.lines.empty()) {
        if (code < 100)
            throw FtpProtocolError("Malformed FTP reply: " + line.substr(0, 80));
        open_.code = code;
        open_.lines.push_back(std::move(line));
        if (separator == '-')
            return;
    } else {
        if (open_.lines.size() >= kMaxLines)
            throw FtpProtocolError("FTP reply " + std::to_string(open_.code) + " goes on beyond " +
                                   std::to_string(kMaxLines) + " lines");
        const bool last = code == open_.code && separator == ' ';
        open_.lines.push_back(std::move(line));
        if (!last)
            return;
    }
    replies_.push_back(std::move(open_));
    open_ = FtpReply{};
}

FtpReply FtpReplyReader::TakeReply()
{
    FtpReply reply = std::move(replies_.front());
    replies_.pop_front();
    return reply;
}

void FtpReplyReader::Clear()
{
    partial_.clear();
    open_ = FtpReply{};
    replies_.clear();
}
